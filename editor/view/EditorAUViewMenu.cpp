// The view's sheets and setup drawer (made when the window is finished), the control menu that
// runs them, and the two idle steps that drive the bulk-dump and firmware-update sheets.
#include <array>

#include "device/library/XDeviceLibVanta.h"
#include "editor/sheets/XBDSheet.h"
#include "editor/sheets/XErrorSheet.h"
#include "editor/sheets/XMessageErrorSheet.h"
#include "editor/sheets/XNameSheets.h"
#include "editor/sheets/XSetupDrawer.h"
#include "editor/sheets/XUpdateSheet.h"
#include "editor/view/EditorAUViewVanta.h"
#include "platform/trace/trace.h"

namespace ui = platform::ui;
using editor_sheets::NibSource;
using platform::fourCharCode;

namespace {

constexpr std::array<EditorAUViewVanta::ControlMenuItem, 11> kControlMenuItems = {{
    {" ", false, 0},
    {"Store Program", false, fourCharCode("xsps")},
    {"Rename Program", false, fourCharCode("xrps")},
    {" ", true, 0},
    {"Open Program", false, fourCharCode("open")},
    {"Save Program", false, fourCharCode("save")},
    {" ", true, 0},
    {"Backup", false, fourCharCode("xbkp")},
    {"Restore", false, fourCharCode("xres")},
    {" ", true, 0},
    {"Select Device", false, fourCharCode("xdsl")},
}};

}  // namespace

void EditorAUViewVanta::CreateSheets() {
    ui::Window* window = GetCarbonWindow();
    const NibSource source = NibSource::ForView(*this);
    mStoreSheet = std::make_unique<editor_sheets::XStoreSheet>(source, window, mDevLib);
    mRenameSheet = std::make_unique<editor_sheets::XRenameSheet>(source, window, mDevLib);
    mDevSelectSheet = std::make_unique<editor_sheets::XDevSelectSheet>(source, window, mDevLib);
    mSetupDrawer = MakeSetupDrawer(source);
    mUpdateSheet = std::make_unique<editor_sheets::XUpdateSheet>(source, window, mDevLib);
    if (ViewBuild().errorSheetShowsMessage)
        mErrorSheet = std::make_unique<editor_sheets::XMessageErrorSheet>(source, window, mDevLib);
    else
        mErrorSheet = std::make_unique<editor_sheets::XErrorSheet>(source, window, mDevLib);
    mBDSheet = std::make_unique<editor_sheets::XBDSheet>(source, window, mDevLib);
}

std::unique_ptr<editor_sheets::XSetupDrawer> EditorAUViewVanta::MakeSetupDrawer(
    const NibSource& source) {
    return std::make_unique<editor_sheets::XSetupDrawer>(source, GetCarbonWindow(),
                                                         GetEditAudioUnit());
}

editor_sheets::XMessageErrorSheet* EditorAUViewVanta::GetMessageErrorSheet() const {
    return dynamic_cast<editor_sheets::XMessageErrorSheet*>(mErrorSheet.get());
}

// --- the control menu

std::span<const EditorAUViewVanta::ControlMenuItem> EditorAUViewVanta::ControlMenuItems() {
    return kControlMenuItems;
}

void EditorAUViewVanta::InitControlMenu() {
    View* popup = FindControl(controlID_ConMenu);
    if (!popup) return;
    const ui::MenuRef menu = PopupMenu(controlID_ConMenu);
    if (!menu) return;
    menu->deleteAllItems();
    // The store and rename items name the build's unit.
    for (const ControlMenuItem& item : kControlMenuItems) {
        std::string text = item.text;
        if (item.command == fourCharCode("xsps")) text = ViewBuild().storeItemText;
        if (item.command == fourCharCode("xrps")) text = ViewBuild().renameItemText;
        menu->appendItem(text, item.separator ? ui::kMenuItemAttrSeparator : 0);
    }
    popup->setMaximum(kControlMenuMaximum);
    popup->setValue(1);
    // Nothing shows it again; Idle hides it whenever the host asks.
    popup->hide();
}

void EditorAUViewVanta::DoControlMenu() {
    const std::int32_t v = GetControl32BitValueByID(controlID_ConMenu);
    SetControl32BitValueByID(controlID_ConMenu, 1);
    if (v < 1 || v > kControlMenuMaximum) {
        platform::trace("ERROR EditorAUViewVanta::DoControlMenu   command unknown \n");
        return;
    }
    std::uint32_t word = 0;
    if (v == kControlMenuDeviceSelectAlso)
        word = fourCharCode("xdsl");
    else if (v <= static_cast<std::int32_t>(kControlMenuItems.size()))
        word = kControlMenuItems[static_cast<std::size_t>(v - 1)].command;
    if (word != 0) DoCommand(nullptr, word);
}

// --- the sheets Idle drives

void EditorAUViewVanta::UpdateBulkDumpSheet(XDeviceLibVanta& lib) {
    if (!mBDSheet) return;
    mBDSheet->SetDevLib(&lib);
    if (const int counter = lib.InBulkDumpMode(); counter != 0) {
        mBDSheet->DoBDSheet(counter);
        return;
    }
    if (mBackupWatched) {
        // The backup this view started has ended (or never started): how, until OK.
        mBackupWatched = false;
        mBDSheet->ShowResult(lib.GetBulkDumpResult());
        return;
    }
    if (mRestoreWatched) {
        // A restore has ended when its last frame went out (or the send failed); until then the
        // sheet (or the user's OK) stays as it is.
        if (lib.IsRestoreRunning()) return;
        mRestoreWatched = false;
        mBDSheet->ShowResult(lib.GetBulkDumpResult());
        return;
    }
    // A dump this view did not start has ended; an outcome stays until OK.
    if (mBDSheet->GetMode() == editor_sheets::XBDSheet::Mode::progress) mBDSheet->Hide();
}

void EditorAUViewVanta::UpdateFirmwareSheet(XDeviceLibVanta& lib) {
    if (!mUpdateSheetActive || !mUpdateSheet) return;
    const int state = lib.GetOSUpdateState();
    // An update that never started opens nothing.
    if (state == XDeviceLibVanta::kOSUpdateState_Off) return;
    mUpdateSheet->DoUpdateSheet(&lib);
    if (state == XDeviceLibVanta::kOSUpdateState_Refused) {
        mUpdateSheet->SetResult(false);
        mUpdateSheetActive = false;
        return;
    }
    mUpdateSheet->SetProgress(static_cast<int>(100.0f * lib.OSUpdate_GetPercentComplete()));
    // Only the unit's confirmation is success; the sheet stays until OK.
    if (state == XDeviceLibVanta::kOSUpdateState_Succeeded) {
        mUpdateSheet->SetProgress(100);  // the whole image is in, whatever the sectors covered
        mUpdateSheet->SetResult(true);
        mUpdateSheetActive = false;
    } else if (state == XDeviceLibVanta::kOSUpdateState_Failed) {
        mUpdateSheet->SetResult(false);
        mUpdateSheetActive = false;
    }
}
