// The sheets that ask for one item of a popup and a name: store the edit buffer as a user
// preset (XStoreSheet), rename a user preset (XRenameSheet), choose one of several units
// (XDevSelectSheet) and the generic store sheet for amplifier and cabinet presets
// (XGenStoreSheet, which nothing in this product creates).
//
// Each has the popup 'POPB'/1 and the edit text 'edtx'/1 in its window; showing refills the popup
// from the device library, OK acts on the chosen item (an empty popup, item 0, does nothing) and
// the name (the edit text, "untitled" when it holds none).
#pragma once

#include <string>

#include "editor/sheets/NibSheet.h"
#include "editor/sheets/SheetControlIDs.h"

namespace editor_sheets {

// The name an edit text holds; "untitled" when it holds none (or there is no edit text). The name
// is passed on as it is: the library fits it to what the unit keeps.
std::string NameOfEditText(const platform::ui::View* editText);

// The popup-and-name sheets' common part.
class PopupSheet : public NibSheet {
public:
    // The chosen item (1-based, 0 for none) and the name, as OK reads them.
    int ChosenItem() const;
    std::string EnteredName() const;
    platform::ui::View* GetPopup() const { return mPopup; }
    platform::ui::View* GetEditText() const { return mEditText; }
    // OK acts on the chosen item with the name, when there is a library; item 0 (an empty popup)
    // does nothing.
    void DoOK() override;

protected:
    PopupSheet(NibSource source, platform::ui::Window* parent, XDeviceLibBase* lib,
               std::string className, std::string windowName);
    // Makes the window, installs the handler and finds the popup and the edit text (both
    // required: their absence is raised as the lookup's status).
    void Initialize();
    // Shows the sheet for `lib`, with the popup refilled from it when there is one.
    Status ShowFor(XDeviceLibBase* lib);
    // Fills the popup from the library.
    virtual void Populate(XDeviceLibBase& lib, device::MenuTarget& popup) = 0;
    // What OK does with the chosen item (1-based) and the name.
    virtual void Apply(XDeviceLibBase& lib, int item, const std::string& name) = 0;

    std::string mWindowName;
    platform::ui::View* mPopup = nullptr;
    platform::ui::View* mEditText = nullptr;
};

// Stores the edit buffer as the chosen user preset under the name; made at its first showing.
class XStoreSheet : public PopupSheet {
public:
    static constexpr const char* kWindowName = "sheetStore";
    XStoreSheet(NibSource source, platform::ui::Window* parent, XDeviceLibBase* lib);
    Status DoStoreSheet(XDeviceLibBase* lib);

protected:
    void Populate(XDeviceLibBase& lib, device::MenuTarget& popup) override;
    void Apply(XDeviceLibBase& lib, int item, const std::string& name) override;
};

// Renames the chosen user preset; its window is made by the constructor.
class XRenameSheet : public PopupSheet {
public:
    static constexpr const char* kWindowName = "sheetRename";
    XRenameSheet(NibSource source, platform::ui::Window* parent, XDeviceLibBase* lib);
    Status DoRenameSheet(XDeviceLibBase* lib);

protected:
    void Populate(XDeviceLibBase& lib, device::MenuTarget& popup) override;
    void Apply(XDeviceLibBase& lib, int item, const std::string& name) override;
};

// Connects the chosen unit (item n is the n-th matching unit); its window is made by the
// constructor. The edit text is required though nothing reads it.
class XDevSelectSheet : public PopupSheet {
public:
    static constexpr const char* kWindowName = "sheetDevSelect";
    XDevSelectSheet(NibSource source, platform::ui::Window* parent, XDeviceLibBase* lib);
    Status DoDevSelectSheet(XDeviceLibBase* lib);

protected:
    void Populate(XDeviceLibBase& lib, device::MenuTarget& popup) override;
    void Apply(XDeviceLibBase& lib, int item, const std::string& name) override;
};

// The generic store sheet for amplifier and cabinet presets. It is written against the library
// of the build that has such presets: anything with PopulateMenu_AmpUserNames(MenuTarget*) and
// DoGenStore(int, const std::string&). A new window is made at every showing; OK stores and
// disposes of it (or, with `disposesOnOK` false, stores and hides it like the other sheets).
template <class Library>
class XGenStoreSheet : public NibSheet {
public:
    static constexpr const char* kCabWindowName = "sheetGenStoreCab";
    static constexpr const char* kAmpCabWindowName = "sheetGenStoreAmpCab";

    XGenStoreSheet(NibSource source, platform::ui::Window* parent, Library* lib,
                   bool disposesOnOK = true)
        : NibSheet(std::move(source), parent, nullptr, "XGenStoreSheet"),
          mLibrary(lib),
          mDisposesOnOK(disposesOnOK) {}

    Status DoStoreSheetCab() { return Show(false); }
    Status DoStoreSheetAmpCab() { return Show(true); }
    bool IsAmpCab() const { return mAmpCab; }

    void DoOK() override {
        const std::string name = NameOfEditText(mEditText);
        const int item = mPopup ? ControlValue16(*mPopup) : 0;
        if (mLibrary && item >= 1) mLibrary->DoGenStore(item - 1, name);
        if (mDisposesOnOK) DisposeCurrentSheet();
    }

protected:
    // OK that disposes of the window itself is not followed by the handler's hiding.
    void ControlHit(platform::ui::View& control, platform::ui::CommandID command) override {
        if (command == kCommandOK && mDisposesOnOK)
            DoOK();
        else
            NibSheet::ControlHit(control, command);
    }

private:
    Status Show(bool ampCab) {
        mAmpCab = ampCab;
        DisposeCurrentSheet();
        const char* name = ampCab ? kAmpCabWindowName : kCabWindowName;
        CreateNibSheetWindow(name);
        RequireWindow(name);
        InstallControlHitHandler();
        mPopup = &RequireControl(kPopupButtonPopup);
        mEditText = &RequireControl(kEditTextName);
        if (mLibrary) {
            PopupMenuTarget popup(*mPopup);
            mLibrary->PopulateMenu_AmpUserNames(&popup);
        }
        return ShowSheet();
    }

    Library* mLibrary = nullptr;
    bool mDisposesOnOK = true;
    bool mAmpCab = false;
    platform::ui::View* mPopup = nullptr;
    platform::ui::View* mEditText = nullptr;
};

}  // namespace editor_sheets
