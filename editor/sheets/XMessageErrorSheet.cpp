/*
 * Shows the error sheet with a caller's text in its 'Emsg' message control, makes the window on
 * first use with the common control-hit handler, and reads the shown text back.
 */
#include "editor/sheets/XMessageErrorSheet.h"

#include "editor/sheets/SheetControlIDs.h"

namespace ui = platform::ui;

namespace editor_sheets {

void XMessageErrorSheet::Initialize() {
    XErrorSheet::Initialize();
    InstallControlHitHandler();
}

Status XMessageErrorSheet::DoErrorSheet(XDeviceLibBase* lib, const std::string& text) {
    mDevLib = lib;
    if (!mSheetWindow) Initialize();
    if (ui::View* message = FindControl(controlID_Emsg)) {
        message->setData(ui::kControlStaticTextCFStringTag, text);
        message->redraw();
    }
    // When the sheet is already up, only the text changes, so it is not shown twice.
    return IsShown() ? ui::noErr : ShowSheet();
}

std::string XMessageErrorSheet::GetMessage() const {
    const ui::View* message = FindControl(controlID_Emsg);
    if (!message) return {};
    return message->data<std::string>(ui::kControlStaticTextCFStringTag).value_or("");
}

}  // namespace editor_sheets
