/*
 * Runs standard alerts and open or save file dialogs, answering each from the first of three
 * sources available: a responder installed process-wide through the scoped-responder classes, a
 * person at an interactive display, or a fixed default (button 1 for alerts, cancel for file
 * dialogs). The scoped classes swap the single global responder and restore the previous one when
 * destroyed, so they nest. A FileDialog is made through create() and started once with run().
 * Every answer path ends in finish(), which checks the answer, stores the reply, releases its
 * windows and sends the user-action and then the terminate message to the callback.
 */
#include "platform/ui/dialogs.h"

#include <exception>
#include <utility>

#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/input.h"
#include "platform/ui/panels/alert_panel.h"
#include "platform/ui/panels/file_panel.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

// Process-wide responders. An empty function means none is installed, and only the scoped classes
// change them here.
AlertResponder gAlertResponder;
FileDialogResponder gFileResponder;

// Used only in the trace line of an alert nobody answers; plain falls through to "plain".
const char* alertTypeName(AlertType t) {
    switch (t) {
        case AlertType::stop:
            return "stop";
        case AlertType::note:
            return "note";
        case AlertType::caution:
            return "caution";
        case AlertType::plain:
            break;
    }
    return "plain";
}

}  // namespace

// ---- alerts

ScopedAlertResponder::ScopedAlertResponder(AlertResponder responder)
    : mPrevious(std::exchange(gAlertResponder, std::move(responder))) {}

// Restores the responder that was current at construction, so scopes must end in reverse order of
// creation to leave the right one installed.
ScopedAlertResponder::~ScopedAlertResponder() {
    gAlertResponder = std::move(mPrevious);
}

int runStandardAlert(AlertType type, std::string error, std::string explanation,
                     std::vector<std::string> buttons) {
    AlertRequest request{type, std::move(error), std::move(explanation), std::move(buttons)};
    // Guarantees at least one button, so button 1 always exists as the fallback answer.
    if (request.buttons.empty()) request.buttons.push_back("OK");
    if (!gAlertResponder) {
        if (DisplayBackend* display = interactiveDisplay()) {
            AlertPanel panel(request);
            // Over the front window, else near the top of the screen.
            Window& w = panel.window();
            Point at{200, 150};
            // Example: a front window with left 100 and width 600 and a panel 400 wide give x =
            // 100 + (600 - 400) / 2 = 200, with y 40 below the front window's top.
            if (Window* front = frontWindow())
                at = {front->bounds().left() + (front->bounds().width() - w.bounds().width()) / 2,
                      front->bounds().top() + 40};
            w.moveTo(at);
            // Blocks in a modal run until the panel reports an answer.
            display->runModal(w, [&] { return panel.answered(); });
            // A display that went away or a quit meanwhile answers as Escape would (else the
            // default).
            if (panel.answered()) return panel.pressed();
            return panel.cancelButton() ? panel.cancelButton() : kAlertStdAlertOKButton;
        }
        // With no responder and no display, the alert is traced and button 1 answers.
        platform::trace("ui alert (%s): %s / %s\n", alertTypeName(type), request.error.c_str(),
                        request.explanation.c_str());
        return kAlertStdAlertOKButton;
    }
    int pressed = kAlertStdAlertOKButton;
    try {
        // A throwing responder is traced, and the answer stays at button 1.
        pressed = gAlertResponder(request);
    } catch (const std::exception& e) {
        platform::trace("ERROR ui alert responder threw: %s\n", e.what());
    } catch (...) {
        platform::trace("ERROR ui alert responder threw\n");
    }
    // Any answer outside 1 to the button count becomes button 1. For example, with two buttons a
    // responder returning 0 or 3 yields 1.
    if (pressed < 1 || pressed > static_cast<int>(request.buttons.size()))
        pressed = kAlertStdAlertOKButton;
    return pressed;
}

// ---- file dialogs

ScopedFileDialogResponder::ScopedFileDialogResponder(FileDialogResponder responder)
    : mPrevious(std::exchange(gFileResponder, std::move(responder))) {}

// Same reverse-order restore rule as the alert scope.
ScopedFileDialogResponder::~ScopedFileDialogResponder() {
    gFileResponder = std::move(mPrevious);
}

bool isPlainFileName(std::string_view name) {
    // The 255 limit counts bytes, not characters. "." and ".." are refused because they name
    // folders. Example: "notes.txt" passes, while "a/b" and "" fail.
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

FileDialog::FileDialog(FileDialogOptions options, FileDialogCallback callback)
    : mOptions(std::move(options)), mCallback(std::move(callback)) {}

FileDialog::~FileDialog() {
    // Hides a sheet still shown when the dialog is destroyed before finish() released it.
    if (mSheet) mSheet->hideSheet();
}

std::shared_ptr<FileDialog> FileDialog::create(FileDialogOptions options,
                                               FileDialogCallback callback) {
    // Built through shared_ptr because run() calls shared_from_this(). The private constructor
    // leaves create() as the only way to make one.
    return std::shared_ptr<FileDialog>(new FileDialog(std::move(options), std::move(callback)));
}

Status FileDialog::run() {
    // A dialog runs once: a second run(), during or after the first, returns paramErr.
    if (mRunning || mAnswered) return paramErr;
    // A window-modal dialog without a parent takes the app-modal path.
    const bool sheet = mOptions.modality == DialogModality::windowModal && mOptions.parent;
    // An installed responder takes precedence over a person, so person is null whenever a
    // responder exists.
    DisplayBackend* person = gFileResponder ? nullptr : interactiveDisplay();
    if (sheet) {
        if (mOptions.parent->attachedSheet()) {
            platform::trace("ERROR ui file dialog: the parent window already shows a sheet\n");
            return errWindowHasSheet;
        }
        // Headless sheets still get a sheet window; only its size differs from the panel's.
        const Size size = person ? FilePanel::kSize : Size{440, 260};
        mSheet =
            std::make_unique<Window>(WindowClass::sheet, kWindowNoAttributes, Rect{{0, 0}, size});
        mSheet->setName(mOptions.kind == FileDialogKind::getFile ? "open-dialog" : "save-dialog");
        mSheet->setTitle(FilePanel::title(mOptions));
    }
    mRunning = true;
    // Keeps the dialog alive while it runs, even if the creator drops its pointer. finish()
    // releases it.
    mSelf = shared_from_this();
    // Posted tasks hold only this weak pointer, so a dialog already finished and freed is skipped
    // rather than touched.
    std::weak_ptr<FileDialog> weak = mSelf;
    // A closed event on the sheet cancels the dialog. If an answer came first, finish() returns at
    // once.
    if (mSheet)
        mParentGone =
            mSheet->installEventHandler({kEventClassWindow, kEventWindowClosed}, [this](Event&) {
                finish(FileDialogAnswer::cancel());
                return noErr;
            });
    if (person) {
        Window* w = mSheet.get();
        if (!w) {
            mPanelWindow = std::make_unique<Window>(WindowClass::floating, kWindowNoAttributes,
                                                    Rect{{200, 120}, FilePanel::kSize});
            mPanelWindow->setName(mOptions.kind == FileDialogKind::getFile ? "open-dialog"
                                                                           : "save-dialog");
            mPanelWindow->setTitle(FilePanel::title(mOptions));
            w = mPanelWindow.get();
        }
        // The answer is taken on the loop, after the panel's own event handling has ended.
        mPanel = std::make_shared<FilePanel>(mOptions, *w, [weak](FileDialogAnswer a) {
            runloop::post([weak, a = std::move(a)]() mutable {
                if (auto self = weak.lock()) self->finish(std::move(a));
            });
        });
        // The sheet panel is modeless: run() returns now, and the answer arrives later through the
        // posted finish().
        if (sheet) {
            mSheet->showSheet(*mOptions.parent);
            mPanel->takeKeyboard();
            return noErr;
        }
        // finish() clears mSelf, so this copy keeps the dialog alive until runModal and the check
        // below are done.
        auto keep = mSelf;
        person->runModal(*w, [&] { return mAnswered; });
        if (!mAnswered) finish(FileDialogAnswer::cancel());  // the display went, or a quit
        return noErr;
    }
    // Headless: an app-modal dialog is answered before run() returns, while a sheet is shown now
    // and answered from a posted task.
    if (sheet) mSheet->showSheet(*mOptions.parent);
    if (!sheet) {
        answer();
        return noErr;
    }
    // If the parent closed first, finish() has already cancelled; answer() still asks the
    // responder, but its finish() returns early.
    runloop::post([weak] {
        if (auto self = weak.lock()) self->answer();
    });
    return noErr;
}

void FileDialog::answer() {
    // A default-constructed answer is a cancel, so no responder means cancel.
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
    finish(std::move(a));
}

void FileDialog::finish(FileDialogAnswer a) {
    // Only the first answer counts. A later one, such as a posted answer after a parent-close
    // cancel, is dropped.
    if (mAnswered) return;
    auto keep = mSelf;  // stay alive through the callbacks, whatever they drop
    NavReply r;
    r.action = a.action;
    if (a.action == NavUserAction::open || a.action == NavUserAction::choose) {
        // Open and choose need a get-file dialog and at least one file; otherwise the reply
        // becomes a cancel.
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
            // The save folder is also the single selection entry.
            r.selection.push_back(a.folder);
            r.validRecord = true;
        }
    } else {
        // none, cancel and any other action all reply cancel.
        r.action = NavUserAction::cancel;
    }
    mReply = std::move(r);
    // Set before the hides and callbacks, so a re-entrant finish() from them returns at the top.
    mAnswered = true;
    if (mSheet) mSheet->hideSheet();
    if (mPanelWindow) mPanelWindow->hide();
    // The callback sees isRunning() true with the user-action message and false with the terminate
    // message that follows.
    notify(NavEventCallbackMessage::userAction);
    mRunning = false;
    notify(NavEventCallbackMessage::terminate);
    // Released only after both messages, so the callback can still use the windows; the keep copy
    // defers freeing the dialog to the end of this function.
    mParentGone.reset();
    mSheet.reset();
    mPanelWindow.reset();
    mPanel.reset();
    mSelf.reset();
}

void FileDialog::notify(NavEventCallbackMessage message) {
    // Callback exceptions are traced and swallowed, so finish() always sends both messages and
    // completes its cleanup.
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
    // Before finish() there is no reply, hence paramErr. Afterwards the caller gets a copy, valid
    // or cancelled.
    if (!mAnswered) return paramErr;
    out = mReply;
    return noErr;
}

}  // namespace platform::ui
