/*
 * Implements the popup-and-name sheets. PopupSheet makes the window and finds its popup and edit
 * text. ShowFor refills the popup through the subclass's Populate and then shows the sheet. DoOK
 * reads the chosen 1-based item and the name and hands them to Apply. The store, rename and
 * device-select sheets differ only in how they fill the popup and which library call Apply makes.
 * The store sheet is made at its first showing; the other two are made in their constructors.
 */
#include "editor/sheets/XNameSheets.h"

#include "device/library/XDeviceLibBase.h"
#include "device/protocol/XDeviceMsgIDs.h"
#include "platform/trace/trace.h"
#include "platform/ui/standard_controls.h"

namespace ui = platform::ui;

namespace editor_sheets {

namespace {

constexpr const char* kUntitledName = "untitled";

}  // namespace

// A missing field, a failed read and an empty string all give "untitled". Nothing is trimmed, so a
// name of spaces passes as it is.
std::string NameOfEditText(const ui::View* editText) {
    if (!editText) return kUntitledName;
    const auto text = editText->data<std::string>(ui::kControlEditTextCFStringTag);
    if (!text || text->empty()) return kUntitledName;
    return *text;
}

// --- PopupSheet

PopupSheet::PopupSheet(NibSource source, ui::Window* parent, XDeviceLibBase* lib,
                       std::string className, std::string windowName)
    : NibSheet(std::move(source), parent, lib, std::move(className)),
      mWindowName(std::move(windowName)) {}

void PopupSheet::Initialize() {
    // The pointers are cleared first, so a failed lookup leaves them null rather than pointing at
    // an earlier window's controls.
    mPopup = nullptr;
    mEditText = nullptr;
    CreateNibSheetWindow(mWindowName);
    RequireWindow(mWindowName);
    InstallControlHitHandler();
    mPopup = &RequireControl(kPopupButtonPopup);
    mEditText = &RequireControl(kEditTextName);
    // The field takes no more of a name than the unit keeps.
    if (auto* field = dynamic_cast<ui::EditText*>(mEditText))
        field->setMaxCharacters(static_cast<std::size_t>(kPresetNameChars));
}

Status PopupSheet::ShowFor(XDeviceLibBase* lib) {
    mDevLib = lib;
    if (!mSheetWindow) Initialize();
    // Without a library the popup keeps what it last held.
    if (mDevLib && mPopup) {
        PopupMenuTarget popup(*mPopup);
        Populate(*mDevLib, popup);
    }
    // The edit text keeps what it held at the last showing.
    return ShowSheet();
}

int PopupSheet::ChosenItem() const {
    return mPopup ? ControlValue16(*mPopup) : 0;
}

std::string PopupSheet::EnteredName() const {
    return NameOfEditText(mEditText);
}

// Choosing the third item with the name "Lead" calls Apply(lib, 3, "Lead"). The store and rename
// sheets then pass 2 to the library.
void PopupSheet::DoOK() {
    const std::string name = EnteredName();
    const int item = ChosenItem();
    if (mDevLib && item >= 1) Apply(*mDevLib, item, name);
}

// --- XStoreSheet

XStoreSheet::XStoreSheet(NibSource source, ui::Window* parent, XDeviceLibBase* lib)
    : PopupSheet(std::move(source), parent, lib, "XStoreSheet", kWindowName) {}

Status XStoreSheet::DoStoreSheet(XDeviceLibBase* lib) {
    return ShowFor(lib);
}

void XStoreSheet::Populate(XDeviceLibBase& lib, device::MenuTarget& popup) {
    lib.PopulateAPresetMenu_UserNames(&popup);
}

// The popup is 1-based and the library's preset index is 0-based, so item 1 stores into preset 0.
void XStoreSheet::Apply(XDeviceLibBase& lib, int item, const std::string& name) {
    lib.DoStore(item - 1, name);
}

// --- XRenameSheet

XRenameSheet::XRenameSheet(NibSource source, ui::Window* parent, XDeviceLibBase* lib)
    : PopupSheet(std::move(source), parent, lib, "XRenameSheet", kWindowName) {
    Initialize();
}

Status XRenameSheet::DoRenameSheet(XDeviceLibBase* lib) {
    return ShowFor(lib);
}

void XRenameSheet::Populate(XDeviceLibBase& lib, device::MenuTarget& popup) {
    lib.PopulateAPresetMenu_UserNames(&popup);
}

void XRenameSheet::Apply(XDeviceLibBase& lib, int item, const std::string& name) {
    lib.DoRenamePreset(item - 1, name);
}

// --- XDevSelectSheet

XDevSelectSheet::XDevSelectSheet(NibSource source, ui::Window* parent, XDeviceLibBase* lib)
    : PopupSheet(std::move(source), parent, lib, "XDevSelectSheet", kWindowName) {
    Initialize();
}

Status XDevSelectSheet::DoDevSelectSheet(XDeviceLibBase* lib) {
    return ShowFor(lib);
}

void XDevSelectSheet::Populate(XDeviceLibBase& lib, device::MenuTarget& popup) {
    lib.PopulateADeviceMenu(&popup);
}

void XDevSelectSheet::Apply(XDeviceLibBase& lib, int item, const std::string&) {
    // Item n is the n-th matching unit, the 1-based position the library connects.
    lib.ConnectMIDIDeviceIndex(item);
}

}  // namespace editor_sheets
