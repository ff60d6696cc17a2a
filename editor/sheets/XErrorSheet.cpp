/*
 * Shows the error sheet for a library and an error code: DoErrorSheet stores both, makes the
 * window on first use and shows it unless already shown; the background picture is chosen from the
 * code when the window is made.
 */
#include "editor/sheets/XErrorSheet.h"

namespace ui = platform::ui;

namespace editor_sheets {

XErrorSheet::XErrorSheet(NibSource source, ui::Window* parent, XDeviceLibBase* lib)
    : NibSheet(std::move(source), parent, lib, "XErrorSheet") {}

std::string XErrorSheet::GetBackgroundFilename() const {
    // Only kErrorCodeFirstPicture picks error1.png; any other code gets error2.png.
    return mErrorCode == kErrorCodeFirstPicture ? "error1.png" : "error2.png";
}

void XErrorSheet::Initialize() {
    CreateNibSheetWindow(kWindowName);
    InitBackground();
}

void XErrorSheet::InitBackground() {
    if (!mSheetWindow) return;
    mBackground = GetBackgroundFilename();
    editor_sheets::InitBackground(*mSheetWindow, mSource, mBackground, HasBackgroundPict());
}

Status XErrorSheet::DoErrorSheet(XDeviceLibBase* lib, int code) {
    mDevLib = lib;
    mErrorCode = code;
    if (!mSheetWindow) Initialize();
    return IsShown() ? ui::noErr : ShowSheet();
}

}  // namespace editor_sheets
