// The view's file dialogs: open and save a preset file, back the unit's memory up to a bulk-dump
// file and restore it from one (and the firmware dialog nothing reaches). Each dialog is a sheet
// on the view's window with a callback of its own; the callback hands the chosen file to the
// device library, which reads and writes the files.
//
// Outside input is checked here: a chosen file must carry the extension of its kind, a typed
// save name stays inside the folder chosen, an existing file is replaced only when the user
// agreed to it (and then by the library's write-and-rename, never by deleting it first), and a
// restore the library refuses is shown to the user with its reason.
#include <algorithm>
#include <cctype>

#include "device/library/XDeviceLibVanta.h"
#include "editor/builds/EditorBuildSettings.h"
#include "editor/sheets/XBDSheet.h"
#include "editor/sheets/XUpdateSheet.h"
#include "editor/view/EditorAUViewVanta.h"
#include "platform/cf/utf8.h"
#include "platform/trace/trace.h"

namespace ui = platform::ui;
namespace cf = platform::cf;
namespace fs = std::filesystem;

namespace {

// Statuses of the file steps, with the platform's numbers.
constexpr EditorAUViewVanta::OSStatus ioErr = -36;
constexpr EditorAUViewVanta::OSStatus bdNamErr = -37;
constexpr EditorAUViewVanta::OSStatus dupFNErr = -48;
// The library is not known (yet): nothing is handed to it.
constexpr EditorAUViewVanta::OSStatus kNoLibraryErr = ui::paramErr;
// A chosen file that is not of the kind the dialog asked for.
constexpr EditorAUViewVanta::OSStatus kNotMatchingFileErr = ui::paramErr;

constexpr const char* kOpenFileErrorTitle = "OPEN FILE ERROR";
constexpr const char* kRestoreErrorTitle = "RESTORE ERROR";
constexpr const char* kUntitled = "untitled";
// The longest file name a folder takes, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;

bool HasExtension(const fs::path& file, const std::string& extension) {
    std::string ext = file.extension().string();
    if (ext.empty()) return false;  // a file without one never matches
    ext.erase(0, 1);
    return ext.size() == extension.size() &&
           std::equal(ext.begin(), ext.end(), extension.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

ui::FileDialogOptions DialogOptions(ui::FileDialogKind kind) {
    ui::FileDialogOptions o;
    o.kind = kind;
    o.modality = ui::DialogModality::windowModal;
    return o;
}

}  // namespace

std::string EditorAUViewVanta::ProposedPresetFileName(const std::string& toneName,
                                                      const std::string& extension) {
    // The name comes from the unit: it may hold anything. It never names a folder.
    std::string name = cf::repairUtf8(toneName);
    std::replace(name.begin(), name.end(), '/', '_');
    const auto first = name.find_first_not_of(' ');
    const auto last = name.find_last_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    // No "." or "..", and no hidden file: leading dots become underscores.
    for (char& c : name) {
        if (c != '.') break;
        c = '_';
    }
    if (name.empty()) name = kUntitled;
    name = cf::cutUtf8(std::move(name), kMaxFileNameBytes - extension.size() - 1);
    return name + "." + extension;
}

// --- running a dialog

EditorAUViewVanta::OSStatus EditorAUViewVanta::RunFileDialog(ui::FileDialogOptions options,
                                                             NavCallback callback) {
    options.parent = GetCarbonWindow();
    std::weak_ptr<int> alive = mAliveToken;
    auto dialog = ui::FileDialog::create(
        std::move(options),
        [this, alive, callback](ui::NavEventCallbackMessage message, ui::FileDialog& d) {
            if (alive.expired()) return;  // the view went while its dialog was open
            (this->*callback)(message, d);
        });
    mFileDialog = dialog;
    const OSStatus s = dialog->run();
    if (s != ui::noErr) {
        platform::trace("ERROR EditorAUViewVanta   the file dialog cannot run  s=%d \n", s);
        if (mFileDialog == dialog) mFileDialog.reset();
    }
    return s;
}

EditorAUViewVanta::OSStatus EditorAUViewVanta::DoOpenPreset() {
    ui::FileDialogOptions o = DialogOptions(ui::FileDialogKind::getFile);
    o.extensions = {CurrentEditorBuild().view.presetExtension};
    o.creator = kFileCreator;
    o.fileTypes = {kPresetFileType};
    return RunFileDialog(std::move(o), &EditorAUViewVanta::NavEventCallback);
}

EditorAUViewVanta::OSStatus EditorAUViewVanta::DoSaveAsPreset() {
    const std::string& extension = CurrentEditorBuild().view.presetExtension;
    std::string toneName;
    if (XDeviceLibVanta* lib = DevLib()) lib->FillInToneNameForFile(toneName);
    ui::FileDialogOptions o = DialogOptions(ui::FileDialogKind::putFile);
    o.proposedName = ProposedPresetFileName(toneName, extension);
    o.extensions = {extension};
    o.saveFileType = kPresetFileType;
    o.saveCreator = kFileCreator;
    return RunFileDialog(std::move(o), &EditorAUViewVanta::NavEventCallback);
}

EditorAUViewVanta::OSStatus EditorAUViewVanta::DoSaveBulkDump() {
    ui::FileDialogOptions o = DialogOptions(ui::FileDialogKind::putFile);
    o.proposedName = kBulkDumpFileName;
    o.extensions = {kBulkDumpFileExtension};
    o.saveFileType = kPresetFileType;
    o.saveCreator = kFileCreator;
    return RunFileDialog(std::move(o), &EditorAUViewVanta::NavEventCallback_BulkDump);
}

EditorAUViewVanta::OSStatus EditorAUViewVanta::DoOpenBulkDump() {
    // Only a bulk-dump file is offered: what goes to the unit must be one.
    ui::FileDialogOptions o = DialogOptions(ui::FileDialogKind::getFile);
    o.extensions = {kBulkDumpFileExtension};
    return RunFileDialog(std::move(o), &EditorAUViewVanta::NavEventCallback_BulkDump);
}

EditorAUViewVanta::OSStatus EditorAUViewVanta::DoOpenFirmware() {
    return RunFileDialog(DialogOptions(ui::FileDialogKind::getFile),
                         &EditorAUViewVanta::NavEventCallback_Firmware);
}

// --- callbacks

void EditorAUViewVanta::NavEventCallback(ui::NavEventCallbackMessage message,
                                         ui::FileDialog& dialog) {
    HandleNavEvent(message, dialog, &EditorAUViewVanta::OpenPresetFile,
                   &EditorAUViewVanta::SavePresetFile);
}

void EditorAUViewVanta::NavEventCallback_BulkDump(ui::NavEventCallbackMessage message,
                                                  ui::FileDialog& dialog) {
    HandleNavEvent(message, dialog, &EditorAUViewVanta::OpenBulkDumpFile,
                   &EditorAUViewVanta::SaveBulkDumpFile);
}

void EditorAUViewVanta::NavEventCallback_Firmware(ui::NavEventCallbackMessage message,
                                                  ui::FileDialog& dialog) {
    HandleNavEvent(message, dialog, &EditorAUViewVanta::OpenFirmwareFile, nullptr);
}

void EditorAUViewVanta::HandleNavEvent(ui::NavEventCallbackMessage message, ui::FileDialog& dialog,
                                       FileFunction open, FileFunction save) {
    if (message == ui::NavEventCallbackMessage::userAction) {
        ui::NavReply reply;
        if (dialog.getReply(reply) != ui::noErr) return;
        if (reply.action == ui::NavUserAction::open && open)
            (this->*open)(reply);
        else if (reply.action == ui::NavUserAction::saveAs && save)
            (this->*save)(reply);
    } else if (message == ui::NavEventCallbackMessage::terminate) {
        // The dialog is done: the view lets it go.
        if (mFileDialog.get() == &dialog) mFileDialog.reset();
    }
}

// --- the chosen files

std::optional<cf::FileRef> EditorAUViewVanta::OpenedFile(const ui::NavReply& reply) {
    if (!reply.validRecord || reply.selection.empty()) return std::nullopt;
    mFileRef = cf::FileRef(reply.selection.front());
    return mFileRef;
}

std::optional<cf::FileRef> EditorAUViewVanta::SaveTarget(const ui::NavReply& reply,
                                                         OSStatus* status) const {
    *status = ui::noErr;
    const fs::path folder = reply.saveFolder;
    // The typed name is a name in the folder chosen, nothing else.
    if (!reply.validRecord || folder.empty() || !ui::isPlainFileName(reply.saveFileName)) {
        platform::trace("ERROR EditorAUViewVanta   save name \"%s\" refused \n",
                        reply.saveFileName.c_str());
        *status = bdNamErr;
        return std::nullopt;
    }
    const fs::path file = folder / reply.saveFileName;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec)) && !reply.replacing) {
        platform::trace("ERROR EditorAUViewVanta   %s exists and is not to be replaced \n",
                        file.c_str());
        *status = dupFNErr;
        return std::nullopt;
    }
    return cf::FileRef(file);
}

EditorAUViewVanta::OSStatus EditorAUViewVanta::OpenPresetFile(const ui::NavReply& reply) {
    const auto file = OpenedFile(reply);
    if (!file) return ui::paramErr;
    if (!HasExtension(file->path(), CurrentEditorBuild().view.presetExtension)) {
        mPendingPresetFile.reset();
        ui::runStandardAlert(ui::AlertType::stop, kOpenFileErrorTitle, "Not a matching file type");
        return kNotMatchingFileErr;
    }
    QueuePresetOpen(*file);
    return ui::noErr;
}

EditorAUViewVanta::OSStatus EditorAUViewVanta::SavePresetFile(const ui::NavReply& reply) {
    OSStatus s = ui::noErr;
    const auto file = SaveTarget(reply, &s);
    if (!file) return s;
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return kNoLibraryErr;
    // The library writes a new file beside the old one and renames it over it when complete.
    return lib->SavePresetFile(*file) ? ui::noErr : ioErr;
}

EditorAUViewVanta::OSStatus EditorAUViewVanta::SaveBulkDumpFile(const ui::NavReply& reply) {
    OSStatus s = ui::noErr;
    const auto file = SaveTarget(reply, &s);
    if (!file) return s;
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return kNoLibraryErr;
    // The dump goes to a temporary file that replaces the chosen one only when it is complete;
    // Idle follows it in the bulk-dump sheet and shows how it ended.
    lib->SaveBulkDumpFile(*file);
    mBackupWatched = true;
    return lib->GetBulkDumpResult().outcome == BulkDumpResult::Outcome::refused ? ioErr : ui::noErr;
}

EditorAUViewVanta::OSStatus EditorAUViewVanta::OpenBulkDumpFile(const ui::NavReply& reply) {
    const auto file = OpenedFile(reply);
    if (!file) return ui::paramErr;
    if (!HasExtension(file->path(), kBulkDumpFileExtension)) {
        ui::runStandardAlert(ui::AlertType::stop, kOpenFileErrorTitle,
                             "Not a matching bulk dump file");
        return kNotMatchingFileErr;
    }
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return kNoLibraryErr;
    // The library sends nothing but a bulk dump of its unit; what it refuses, it says why.
    lib->OpenBulkDumpFile(*file);
    const BulkDumpResult& result = lib->GetBulkDumpResult();
    if (result.outcome == BulkDumpResult::Outcome::refused) {
        ui::runStandardAlert(
            ui::AlertType::stop, kRestoreErrorTitle,
            "The unit's memory was not restored from \xE2\x80\x9C" + file->name() +
                "\xE2\x80\x9D: " + editor_sheets::XBDSheet::ReasonText(result.why) + ".");
        return ioErr;
    }
    // The restore goes out for a while; Idle shows how it ended.
    mRestoreWatched = true;
    if (mBDSheet) mBDSheet->ShowRestoreRunning(file->name());
    return ui::noErr;
}

EditorAUViewVanta::OSStatus EditorAUViewVanta::OpenFirmwareFile(const ui::NavReply& reply) {
    const auto file = OpenedFile(reply);
    if (!file) return ui::paramErr;
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return kNoLibraryErr;
    lib->OSUpdate(*file);
    mUpdateSheetActive = true;
    return ui::noErr;
}
