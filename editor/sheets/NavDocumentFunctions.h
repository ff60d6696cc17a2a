// A separate group of document dialogs the plug-in carries beside the view's own file dialogs
// (EditorAUViewFiles.cpp): saving a window's document as a PDF file and opening a picture.
//
// Saving never deletes a file it replaces: the new file is written beside it and takes its place
// (platform::cf::FileReplacement), and only as the person agreed in the dialog.
//
// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/dialogs.h"

namespace editor_sheets {

using NavStatus = platform::ui::Status;

// What a document dialog keeps while it runs: the dialog, whether it re-enables the 'open'
// command when it ends, and the caller's data.
struct NavDocumentRecord {
    std::shared_ptr<platform::ui::FileDialog> dialog;
    bool reenableOpenCommand = false;
    const void* data = nullptr;
};

// The file type and creator a saved document gets, and the ones an opened picture has.
inline constexpr platform::FourCharCode kPDFFileType = platform::fourCharCode("PDF ");
inline constexpr platform::FourCharCode kPDFCreator = platform::fourCharCode("prvw");
inline constexpr platform::FourCharCode kPictureFileType = platform::fourCharCode("PICT");
inline constexpr platform::FourCharCode kAnyCreator = platform::fourCharCode("****");

// The status a replaced file that cannot be given up reports, and the one an alert ignores besides
// noErr.
inline constexpr NavStatus fBsyErr = -47;
inline constexpr NavStatus kErrorAlertIgnoredStatus = 128;

// A window-modal Save dialog on `window` proposing "<window title>.pdf".
NavStatus DoSaveAsPDF(platform::ui::Window* window, const void* data);
// An application-modal Open dialog for pictures; noErr when the person cancels.
NavStatus DoOpenDocument();
// The dialogs' callback: a save makes the file; the end of the dialog lets the record go.
void NavEventProc(platform::ui::NavEventCallbackMessage message, platform::ui::FileDialog& dialog,
                  std::shared_ptr<NavDocumentRecord>& record);
// Makes the file of a save reply (empty; the document's writer fills it), inside the folder
// chosen, replacing an existing one only as agreed. A file that cannot be replaced shows the
// alert "NoDelete error format".
NavStatus DoFSRefSave(const platform::ui::NavReply& reply);
// Unless `status` is noErr or 128: a stop alert whose text is the main bundle's string for `key`
// with the status put in for its number ("%d", "%ld" or "%i").
void DoErrorAlert(NavStatus status, const std::string& key);

}  // namespace editor_sheets
