/*
 * Runs the firmware-update sheet. The constructor builds the window and hides both result texts
 * and the OK button. SetProgress moves the bar, and SetResult reveals one text and the OK button,
 * which hides the sheet.
 */
#include "editor/sheets/XUpdateSheet.h"

#include "editor/sheets/SheetControlIDs.h"

namespace ui = platform::ui;

namespace editor_sheets {

XUpdateSheet::XUpdateSheet(NibSource source, ui::Window* parent, XDeviceLibBase* lib)
    : NibSheet(std::move(source), parent, lib, "XUpdateSheet") {
    Initialize();
}

void XUpdateSheet::Initialize() {
    // The pointers are cleared first, so a failed lookup leaves them null, and SetProgress,
    // SetResult and the getters check for that.
    mProgressBar = mTextSuccess = mTextFailed = nullptr;
    CreateNibSheetWindow(kWindowName);
    RequireWindow(kWindowName);
    // No pause here: the sheet only ever acts on OK.
    InstallControlHitHandler(false);
    mProgressBar = &RequireControl(kProgressBarControlID);
    mTextSuccess = &RequireControl(kTextIDSuc);
    mTextFailed = &RequireControl(kTextIDFailed);
    mTextSuccess->hide();
    mTextFailed->hide();
    if (ui::View* ok = FindControl(kUpdateSheetOK)) ok->hide();
}

Status XUpdateSheet::DoUpdateSheet(XDeviceLibBase* lib) {
    mDevLib = lib;
    if (!mSheetWindow) Initialize();
    // A sheet already up is left as it is, so repeated calls during an update do not show it
    // twice.
    return IsShown() ? ui::noErr : ShowSheet();
}

void XUpdateSheet::SetProgress(int percent) {
    // The redraw is skipped when the bar already holds the value.
    if (!mProgressBar || mProgressBar->value() == percent) return;
    mProgressBar->setValue(percent);
    mProgressBar->redraw();
}

void XUpdateSheet::SetResult(bool ok) {
    if (!mTextSuccess || !mTextFailed) return;
    mTextSuccess->setVisible(ok);
    mTextFailed->setVisible(!ok);
    if (ui::View* button = FindControl(kUpdateSheetOK)) button->show();
}

void XUpdateSheet::DoOK() {
    HideSheet();
}

// Cancel and every other command are ignored.
void XUpdateSheet::ControlHit(ui::View&, ui::CommandID command) {
    if (command == kCommandOK) DoOK();
}

bool XUpdateSheet::ShowsSuccess() const {
    return mTextSuccess && mTextSuccess->isVisible();
}

bool XUpdateSheet::ShowsFailure() const {
    return mTextFailed && mTextFailed->isVisible();
}

int XUpdateSheet::GetProgress() const {
    return mProgressBar ? mProgressBar->value() : 0;
}

}  // namespace editor_sheets
