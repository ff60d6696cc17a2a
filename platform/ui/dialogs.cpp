#include "platform/ui/dialogs.h"

#include <exception>
#include <utility>

#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

AlertResponder gAlertResponder;
FileDialogResponder gFileResponder;

const char* alertTypeName(AlertType t) {
    switch (t) {
        case AlertType::stop:
            return "stop";
        case AlertType::note:
            return "note";
        case AlertType::caution:
            return "caution";
        default:
            return "plain";
    }
}

}  // namespace

// ---- alerts

ScopedAlertResponder::ScopedAlertResponder(AlertResponder responder)
    : mPrevious(std::exchange(gAlertResponder, std::move(responder))) {}

ScopedAlertResponder::~ScopedAlertResponder() {
    gAlertResponder = std::move(mPrevious);
}

int runStandardAlert(AlertType type, std::string error, std::string explanation,
                     std::vector<std::string> buttons) {
    AlertRequest request{type, std::move(error), std::move(explanation), std::move(buttons)};
    if (request.buttons.empty()) request.buttons.push_back("OK");
    if (!gAlertResponder) {
        platform::trace("ui alert (%s): %s / %s\n", alertTypeName(type), request.error.c_str(),
                        request.explanation.c_str());
        return kAlertStdAlertOKButton;
    }
    int pressed = kAlertStdAlertOKButton;
    try {
        pressed = gAlertResponder(request);
    } catch (const std::exception& e) {
        platform::trace("ERROR ui alert responder threw: %s\n", e.what());
    } catch (...) {
        platform::trace("ERROR ui alert responder threw\n");
    }
    if (pressed < 1 || pressed > static_cast<int>(request.buttons.size()))
        pressed = kAlertStdAlertOKButton;
    return pressed;
}

// ---- file dialogs

ScopedFileDialogResponder::ScopedFileDialogResponder(FileDialogResponder responder)
    : mPrevious(std::exchange(gFileResponder, std::move(responder))) {}

ScopedFileDialogResponder::~ScopedFileDialogResponder() {
    gFileResponder = std::move(mPrevious);
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

FileDialog::FileDialog(FileDialogOptions options, FileDialogCallback callback)
    : mOptions(std::move(options)), mCallback(std::move(callback)) {}

FileDialog::~FileDialog() {
    if (mSheet) mSheet->hideSheet();
}

std::shared_ptr<FileDialog> FileDialog::create(FileDialogOptions options,
                                               FileDialogCallback callback) {
    return std::shared_ptr<FileDialog>(new FileDialog(std::move(options), std::move(callback)));
}

Status FileDialog::run() {
    if (mRunning || mAnswered) return paramErr;
    const bool sheet = mOptions.modality == DialogModality::windowModal && mOptions.parent;
    if (sheet) {
        if (mOptions.parent->attachedSheet()) {
            platform::trace("ERROR ui file dialog: the parent window already shows a sheet\n");
            return errWindowHasSheet;
        }
        mSheet = std::make_unique<Window>(WindowClass::sheet, kWindowNoAttributes,
                                          Rect::make(0, 0, 440, 260));
        mSheet->setName(mOptions.kind == FileDialogKind::getFile ? "open-dialog" : "save-dialog");
        mSheet->setTitle(mOptions.message);
        mSheet->showSheet(*mOptions.parent);
    }
    mRunning = true;
    mSelf = shared_from_this();
    if (!sheet) {
        answer();
        return noErr;
    }
    std::weak_ptr<FileDialog> weak = mSelf;
    runloop::post([weak] {
        if (auto self = weak.lock()) self->answer();
    });
    return noErr;
}

void FileDialog::answer() {
    auto keep = mSelf;  // stay alive through the callbacks, whatever they drop
    FileDialogAnswer a;
    if (!gFileResponder) {
        platform::trace("ui file dialog: no responder, cancelled\n");
    } else {
        try {
            a = gFileResponder(mOptions);
        } catch (const std::exception& e) {
            platform::trace("ERROR ui file dialog responder threw: %s\n", e.what());
            a = FileDialogAnswer::cancel();
        } catch (...) {
            platform::trace("ERROR ui file dialog responder threw\n");
            a = FileDialogAnswer::cancel();
        }
    }
    NavReply r;
    r.action = a.action;
    if (a.action == NavUserAction::open || a.action == NavUserAction::choose) {
        if (mOptions.kind != FileDialogKind::getFile || a.files.empty()) {
            platform::trace("ERROR ui file dialog: an open answer without a file; cancelled\n");
            r.action = NavUserAction::cancel;
        } else {
            r.selection = a.files;
            r.validRecord = true;
        }
    } else if (a.action == NavUserAction::saveAs) {
        // The name is the user's text; a dialog never lets it name a folder.
        if (mOptions.kind != FileDialogKind::putFile || !isPlainFileName(a.name)) {
            platform::trace("ERROR ui file dialog: save name \"%s\" refused; cancelled\n",
                            a.name.c_str());
            r.action = NavUserAction::cancel;
        } else {
            r.saveFolder = a.folder;
            r.saveFileName = a.name;
            r.replacing = a.replacing;
            r.selection.push_back(a.folder);
            r.validRecord = true;
        }
    } else {
        r.action = NavUserAction::cancel;
    }
    mReply = std::move(r);
    mAnswered = true;
    if (mSheet) mSheet->hideSheet();
    notify(NavEventCallbackMessage::userAction);
    mRunning = false;
    notify(NavEventCallbackMessage::terminate);
    mSheet.reset();
    mSelf.reset();
}

void FileDialog::notify(NavEventCallbackMessage message) {
    if (!mCallback) return;
    try {
        mCallback(message, *this);
    } catch (const std::exception& e) {
        platform::trace("ERROR ui file dialog callback threw: %s\n", e.what());
    } catch (...) {
        platform::trace("ERROR ui file dialog callback threw\n");
    }
}

Status FileDialog::getReply(NavReply& out) const {
    if (!mAnswered) return paramErr;
    out = mReply;
    return noErr;
}

}  // namespace platform::ui
