// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#include "editor/sheets/NavDocumentFunctions.h"

#include <filesystem>
#include <new>

#include "platform/app/main_bundle.h"
#include "platform/cf/file_ref.h"
#include "platform/trace/trace.h"
#include "platform/ui/window.h"

namespace ui = platform::ui;
namespace cf = platform::cf;

namespace editor_sheets {

namespace {

// Statuses DoFSRefSave answers for an existing file, a failed write and an unusable name.
constexpr NavStatus dupFNErr = -48;
constexpr NavStatus ioErr = -36;
constexpr NavStatus bdNamErr = -37;

// The dialog's callback holds the record, and the record holds the dialog. The cycle is broken
// when the dialog terminates or when run fails.
NavStatus Run(ui::FileDialogOptions options, bool reenableOpenCommand, const void* data) {
    std::shared_ptr<NavDocumentRecord> record;
    try {
        record = std::make_shared<NavDocumentRecord>();
    } catch (const std::bad_alloc&) {
        // If allocation fails, no dialog is made.
        return ui::memFullErr;
    }
    record->reenableOpenCommand = reenableOpenCommand;
    record->data = data;
    // The dialog holds the record through its callback; the record lets the dialog go at its end.
    record->dialog = ui::FileDialog::create(
        std::move(options), [record](ui::NavEventCallbackMessage m, ui::FileDialog& d) mutable {
            NavEventProc(m, d, record);
        });
    // The local copy keeps the dialog alive through run even if terminate drops the record's hold
    // during it.
    std::shared_ptr<ui::FileDialog> dialog = record->dialog;
    const NavStatus s = dialog->run();
    // Only the record's hold on the dialog is dropped here.
    if (s != ui::noErr) record->dialog.reset();
    return s;
}

// The key's text with the status put in for its number.
std::string Formatted(std::string text, NavStatus status) {
    // Example: "Error %d" with status -47 gives "Error -47". Only the first placeholder found,
    // tried in this order, is replaced.
    for (const char* spec : {"%ld", "%d", "%i"})
        if (const auto at = text.find(spec); at != std::string::npos) {
            text.replace(at, std::char_traits<char>::length(spec), std::to_string(status));
            break;
        }
    return text;
}

}  // namespace

NavStatus DoSaveAsPDF(ui::Window* window, const void* data) {
    ui::FileDialogOptions o;
    o.kind = ui::FileDialogKind::putFile;
    o.parent = window;
    o.modality = ui::DialogModality::windowModal;
    // Without a window the proposed name is just ".pdf".
    o.proposedName = (window ? window->title() : std::string()) + ".pdf";
    o.saveFileType = kPDFFileType;
    o.saveCreator = kPDFCreator;
    return Run(std::move(o), false, data);
}

NavStatus DoOpenDocument() {
    ui::FileDialogOptions o;
    o.kind = ui::FileDialogKind::getFile;
    o.modality = ui::DialogModality::appModal;
    o.creator = kAnyCreator;
    o.fileTypes = {kPictureFileType};
    // Answered before run() returns; a cancel is no error.
    return Run(std::move(o), true, nullptr);
}

void NavEventProc(ui::NavEventCallbackMessage message, ui::FileDialog& dialog,
                  std::shared_ptr<NavDocumentRecord>& record) {
    // Only a save-as action writes; other user actions are ignored.
    if (message == ui::NavEventCallbackMessage::userAction) {
        ui::NavReply reply;
        if (dialog.getReply(reply) == ui::noErr && reply.action == ui::NavUserAction::saveAs)
            DoFSRefSave(reply);
    } else if (message == ui::NavEventCallbackMessage::terminate && record) {
        // The record passed here is the callback's own capture, so resetting it ends the
        // callback's hold on the record.
        record->dialog.reset();
        record.reset();
    }
}

NavStatus DoFSRefSave(const ui::NavReply& reply) {
    // An invalid reply, an empty folder or a name that is not a plain file name all give bdNamErr.
    if (!reply.validRecord || reply.saveFolder.empty() || !ui::isPlainFileName(reply.saveFileName))
        return bdNamErr;
    const cf::FileRef file(reply.saveFolder / reply.saveFileName);
    std::error_code ec;
    // symlink_status makes a dangling link count as an existing file; a failed lookup counts as no
    // file.
    if (std::filesystem::exists(std::filesystem::symlink_status(file.path(), ec)) &&
        !reply.replacing)
        return dupFNErr;
    cf::FileError why = cf::FileError::none;
    std::string error;
    // The file is written through a replacement with the ".new" suffix, and both begin and commit
    // must succeed.
    auto replacement = cf::FileReplacement::begin(file, ".new", &why, &error);
    if (replacement && replacement->commit(&why, &error)) return ui::noErr;
    platform::trace("ERROR DoFSRefSave   %s: %s \n", file.path().c_str(), error.c_str());
    // Only these two failures raise an alert; any other failure returns ioErr silently.
    if (why == cf::FileError::notWritable || why == cf::FileError::cannotReplace) {
        DoErrorAlert(fBsyErr, "NoDelete error format");
        return fBsyErr;
    }
    return ioErr;
}

void DoErrorAlert(NavStatus status, const std::string& key) {
    // No alert is shown for success or for the ignored status.
    if (status == ui::noErr || status == kErrorAlertIgnoredStatus) return;
    std::string text = key;
    // Without a main bundle the key itself is shown as the text.
    if (const auto bundle = platform::app::MainBundle::ofExecutable())
        text = bundle->localizedString(key);
    ui::runStandardAlert(ui::AlertType::stop, Formatted(std::move(text), status), "");
}

}  // namespace editor_sheets
