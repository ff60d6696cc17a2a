// What the editor's sheets and its setup drawer share: the nib they make their windows from, the
// sheet window itself (made from the nib, kept once made, hidden by OK and Cancel), the lookup of
// its controls, the common control-hit handler, the background picture and an adapter that lets
// the device library fill a popup's menu.
//
// A window or a control the code needs and the nib lacks is reported (an ERROR line) and raised
// as the lookup's status (thrown by value, `platform::ui::Status`): a sheet made while the view is
// created fails the view's creation with it; a view command that makes one catches it. Nothing
// dereferences a missing window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "device/base/DeviceTargets.h"
#include "platform/ui/class_registry.h"
#include "platform/ui/events.h"
#include "platform/ui/menu.h"
#include "platform/ui/nib.h"
#include "platform/ui/window.h"

class XDeviceLibBase;

namespace platform::ui {
class CAUCarbonViewNib;
}

namespace editor_sheets {

using platform::ui::ControlID;
using platform::ui::Status;

// Command IDs of the sheets' buttons (OK has two trailing blanks), and the ones that are
// recognised and ignored.
inline constexpr platform::ui::CommandID kCommandOK = platform::fourCharCode("ok  ");
inline constexpr platform::ui::CommandID kCommandCancel = platform::fourCharCode("not!");
inline constexpr platform::ui::CommandID kCommandStoreSheet = platform::fourCharCode("rSPS");
inline constexpr platform::ui::CommandID kCommandRenameSheet = platform::fourCharCode("rRPS");

// The statuses a missing window or control is raised as.
inline constexpr Status kWindowMissingErr = platform::ui::errInvalidWindowRef;
inline constexpr Status kControlMissingErr = platform::ui::errUnknownControl;

// The root control of a sheet or the drawer, which receives the background picture.
inline constexpr ControlID kRootControlID{platform::fourCharCode("AUid"), 9999};

// Where a sheet or the drawer makes its window: the plug-in's bundle (by identifier), the nib of
// that name in it, and the class scope the view registered its control classes in (the nib's
// controls are made in it, so two bundles sharing an identifier keep their classes apart).
class NibSource {
public:
    NibSource() = default;
    NibSource(std::string bundleID, std::string nibName, std::filesystem::path resources,
              std::optional<platform::ui::Nib> nib, const platform::ui::ViewClassScope* scope,
              platform::ui::ImageCacheRef images);
    // A kit view's source: its bundle, the nib it named (the one it loaded), its class scope.
    static NibSource ForView(const platform::ui::CAUCarbonViewNib& view);

    const std::string& BundleID() const { return mBundleID; }
    const std::string& NibName() const { return mNibName; }
    const platform::ui::ImageCacheRef& Images() const { return mImages; }

    // A new window `name` of the nib, hidden; null (and an ERROR line naming `who`) when the nib
    // or the window cannot be made.
    std::unique_ptr<platform::ui::Window> CreateWindow(std::string_view name,
                                                       std::string_view who) const;
    // A new view of the bundle's registered class `controlName` ("<bundle id>.<name>"); null when
    // the class is not registered.
    std::unique_ptr<platform::ui::View> CreateView(std::string_view controlName) const;

private:
    std::string mBundleID;
    std::string mNibName;
    std::filesystem::path mResources;
    mutable std::optional<platform::ui::Nib> mNib;  // loaded on first use when not given
    const platform::ui::ViewClassScope* mScope = nullptr;
    platform::ui::ImageCacheRef mImages;
};

// The control `id` of `window`; an ERROR line naming `who` and the status thrown when the window
// or the control is missing.
platform::ui::View& RequireControl(platform::ui::Window* window, ControlID id,
                                   std::string_view who);

// The background of a sheet or the drawer: the picture `filename` of the bundle drawn over the
// root control 'AUid'/9999 by the kit's picture class, when `withPicture`; the window's plain
// dialog background when the bundle has no such image.
void InitBackground(platform::ui::Window& window, const NibSource& source,
                    const std::string& filename, bool withPicture);

// A popup control's menu as the device library fills it (items from 1). The popup gets a menu
// when it has none.
class PopupMenuTarget : public device::MenuTarget {
public:
    explicit PopupMenuTarget(platform::ui::View& popup);
    bool HasMenu() const override { return mMenu != nullptr; }
    int GetMaximum() const override;
    void SetMaximum(int maximum) override;
    void DeleteItems(int first, int last) override;
    void InsertItem(const std::string& text, int afterItem) override;

private:
    platform::ui::View& mPopup;
    platform::ui::MenuRef mMenu;
};

// A sheet made from the nib: the window, its parent and the device library it acts on. The window
// is made once (by the derived sheet's Initialize), shown over the parent, hidden by OK and
// Cancel, and kept for the next showing.
class NibSheet {
public:
    virtual ~NibSheet();
    NibSheet(const NibSheet&) = delete;
    NibSheet& operator=(const NibSheet&) = delete;

    platform::ui::Window* GetSheetWindow() const { return mSheetWindow.get(); }
    bool IsShown() const { return mSheetWindow && mSheetWindow->isSheetShown(); }
    XDeviceLibBase* GetDevLib() const { return mDevLib; }
    // What OK does (after the handler's pause); the handler hides the sheet afterwards.
    virtual void DoOK() {}
    // Hides the sheet; it is kept for the next showing.
    void HideSheet();

protected:
    NibSheet(NibSource source, platform::ui::Window* parent, XDeviceLibBase* lib,
             std::string className);

    // Makes the window `name` from the nib after disposing the current one; a window the nib
    // lacks leaves none (reported).
    void CreateNibSheetWindow(std::string_view name);
    void DisposeCurrentSheet();
    // The window made, else the missing-window status thrown (reported).
    platform::ui::Window& RequireWindow(std::string_view name) const;
    platform::ui::View& RequireControl(ControlID id) const;
    // Null when the window or the control is missing.
    platform::ui::View* FindControl(ControlID id) const;
    // Shows the window as a sheet of the parent: noErr, the missing-window status (reported) or
    // the parent's refusal (it shows another sheet).
    Status ShowSheet();

    // The common control-hit handler: every hit that reaches the sheet window pauses (unless
    // `pauseFirst` is false), then ControlHit acts on the control's command.
    void InstallControlHitHandler(bool pauseFirst = true);
    // 'not!' hides the sheet, 'ok  ' runs DoOK and hides it; everything else does nothing.
    virtual void ControlHit(platform::ui::View& control, platform::ui::CommandID command);

    const std::string& ClassName() const { return mClassName; }

    // The parent, while it exists (a host may close its window before the view).
    platform::ui::Window* ParentWindow() const;

    NibSource mSource;
    platform::ui::Window* mParentWindow = nullptr;
    std::unique_ptr<platform::ui::Window> mSheetWindow;
    XDeviceLibBase* mDevLib = nullptr;

private:
    std::weak_ptr<void> mParentAlive;
    std::string mClassName;
    // A window disposed of while one of its own handlers runs goes when the next one is made.
    std::unique_ptr<platform::ui::Window> mRetiredWindow;
    platform::ui::EventHandlerRegistration mHandler;
};

// A control's value as a 16-bit signed number, as the sheets and the drawer read values.
std::int16_t ControlValue16(const platform::ui::View& control);

}  // namespace editor_sheets
