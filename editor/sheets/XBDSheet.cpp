/*
 * Drives the bulk-dump sheet through its modes: DoBDSheet shows backup progress with Cancel,
 * ShowRestoreRunning shows a restore going out with OK and no bar, and ShowResult shows how either
 * ended, with OK. All three go through Show, which makes the window on first use, changes the text
 * only when it differs, picks the visible button for the mode and shows the sheet only when it is
 * not already shown. Cancel asks the device library to end the backup and hides the sheet itself
 * only when there is no library or nothing was cancelled; OK just hides.
 */
#include "editor/sheets/XBDSheet.h"

#include "device/library/XDeviceLibBase.h"
#include "editor/sheets/SheetControlIDs.h"
#include "platform/trace/trace.h"

namespace ui = platform::ui;

namespace editor_sheets {

XBDSheet::XBDSheet(NibSource source, ui::Window* parent, XDeviceLibBase* lib)
    : NibSheet(std::move(source), parent, lib, "XBDSheet") {}

// Called by Show when no window exists yet; a nib without "sheetBulkDump" leaves mSheetWindow null
// and installs no handler. Each hit pauses one second first.
void XBDSheet::Initialize() {
    CreateNibSheetWindow(kWindowName);
    // A backup that stalls must not leave a window-modal sheet without a way out: its buttons
    // work (Cancel while it runs, OK once it has ended).
    InstallControlHitHandler();
}

// Singular only for exactly one: 0 gives "0 frames received", 1 gives "1 frame received".
std::string XBDSheet::ProgressText(int frames) {
    return "Backing up the unit\xE2\x80\xA6  " + std::to_string(frames) +
           (frames == 1 ? " frame" : " frames") + " received";
}

std::string XBDSheet::ReasonText(const device::Result& why) {
    // The mode the backup is from is what the user needs to know to restore it.
    if (why.status == device::Status::otherMode && !why.text.empty()) return why.text;
    return device::StatusText(why.status);
}

std::string XBDSheet::ResultText(const BulkDumpResult& result) {
    using Outcome = BulkDumpResult::Outcome;
    const std::string why = ReasonText(result.why);
    // Restores and backups word each outcome differently; the none outcome gives an empty text.
    if (result.operation == BulkDumpResult::Operation::restore) {
        switch (result.outcome) {
            case Outcome::succeeded:
                // A succeeded restore whose status is empty means the file had no frames, which is
                // told apart from a complete send.
                if (result.why.status == device::Status::empty)
                    return "The file held nothing: no frame went out to the unit. Its presets and "
                           "names were read again.";
                return "The restore is complete: every frame went out to the unit.";
            case Outcome::failed:
                return "The restore failed: " + why +
                       ". The unit's memory may be restored only in part.";
            case Outcome::refused:
                return "The restore could not start: " + why + ".";
            case Outcome::running:
                // Passes an empty name, so the running text names no file.
                return RestoreRunningText({});
            case Outcome::none:
                break;
        }
        return {};
    }
    switch (result.outcome) {
        case Outcome::succeeded:
            return "The backup is complete.";
        case Outcome::failed:
            // Cancelling is a failure with the cancelled status, told without a reason.
            if (result.why.status == device::Status::cancelled)
                return "The backup was cancelled. The chosen file was not changed.";
            return "The backup failed: " + why + ". The chosen file was not changed.";
        case Outcome::refused:
            return "The backup could not start: " + why + ".";
        case Outcome::running:
            // A running backup reads as 0 frames received.
            return ProgressText(0);
        case Outcome::none:
            break;
    }
    return {};
}

std::string XBDSheet::RestoreRunningText(const std::string& fileName) {
    if (fileName.empty()) return "Restoring the unit\xE2\x80\xA6";
    return "Restoring the unit from \xE2\x80\x9C" + fileName + "\xE2\x80\x9D\xE2\x80\xA6";
}

// If the window is still missing after Initialize, ShowSheet is called only for its trace and
// missing-window status; mMode is set only once a window exists.
Status XBDSheet::Show(Mode mode, const std::string& text) {
    if (!mSheetWindow) Initialize();
    if (!mSheetWindow) return ShowSheet();  // reports the missing window
    mMode = mode;
    if (ui::View* line = FindControl(kBulkDumpText)) {
        // The text is set and redrawn only when it differs, so repeated progress calls with the
        // same count do not redraw.
        if (line->data<std::string>(ui::kControlStaticTextCFStringTag) != text) {
            line->setData(ui::kControlStaticTextCFStringTag, text);
            line->redraw();
        }
    }
    // OK shows for outcome and restoring, Cancel only for progress.
    if (ui::View* ok = FindControl(kBulkDumpOK))
        ok->setVisible(mode == Mode::outcome || mode == Mode::restoring);
    if (ui::View* cancel = FindControl(kBulkDumpCancel)) cancel->setVisible(mode == Mode::progress);
    // An already shown sheet is only updated, not shown again, since the parent refuses a second
    // sheet.
    return IsShown() ? ui::noErr : ShowSheet();
}

Status XBDSheet::DoBDSheet(int value) {
    const Status s = Show(Mode::progress, ProgressText(value));
    // The bar is shown and set to the frame count, redrawn only when the value changes; Show's
    // status is returned either way.
    if (ui::View* progress = FindControl(controlID_bdprog)) {
        progress->show();
        if (progress->value() != value) {
            progress->setValue(value);
            progress->redraw();
        }
    }
    return s;
}

Status XBDSheet::ShowResult(const BulkDumpResult& result) {
    const Status s = Show(Mode::outcome, ResultText(result));
    // A full bar for a complete backup or restore; none for one that failed, nor for a file that
    // held nothing.
    if (ui::View* progress = FindControl(controlID_bdprog)) {
        // The bar is set full in every case; only its visibility differs, visible for a success
        // that was not an empty file.
        const bool complete = result.outcome == BulkDumpResult::Outcome::succeeded &&
                              result.why.status != device::Status::empty;
        progress->setValue(progress->maximum());
        progress->setVisible(complete);
    }
    return s;
}

Status XBDSheet::ShowRestoreRunning(const std::string& fileName) {
    const Status s = Show(Mode::restoring, RestoreRunningText(fileName));
    // How far a send has gone is not known: no bar.
    if (ui::View* progress = FindControl(controlID_bdprog)) progress->hide();
    return s;
}

void XBDSheet::Hide() {
    // mMode becomes hidden even when there is no window to hide.
    mMode = Mode::hidden;
    HideSheet();
}

void XBDSheet::DoOK() {
    Hide();
}

std::string XBDSheet::GetText() const {
    const ui::View* line = FindControl(kBulkDumpText);
    // Empty when the control or its text is missing.
    return line ? line->data<std::string>(ui::kControlStaticTextCFStringTag).value_or("") : "";
}

// Handles Cancel and OK itself instead of hiding through the owner window as the base does; when
// CancelBulkDump returns true the sheet stays up to show the failed outcome, and other commands
// fall to the base, which ignores them.
void XBDSheet::ControlHit(ui::View& control, ui::CommandID command) {
    if (command == kCommandCancel) {
        // The backup ends as failed; the view shows how at its next look.
        if (!mDevLib || !mDevLib->CancelBulkDump()) Hide();
        return;
    }
    if (command == kCommandOK) {
        DoOK();
        return;
    }
    NibSheet::ControlHit(control, command);
}

}  // namespace editor_sheets
