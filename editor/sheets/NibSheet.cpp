/*
 * Makes sheet windows and views from a plug-in's nib and runs one sheet at a time over a parent
 * window. NibSource records where the nib lives and loads it on first use when none was given.
 * NibSheet keeps the window made through it, looks controls up (RequireControl throws the missing
 * status, FindControl returns null), shows it only while the parent's lifetime token lives, and
 * routes control hits through ControlHit. A window is disposed by dropping its handler, hiding it
 * and parking it in mRetiredWindow until the next window is made. PopupMenuTarget hands a popup's
 * menu to the device library, creating one when the popup has none.
 */
#include "editor/sheets/NibSheet.h"

#include <utility>

#include "editor/sheets/SheetPauses.h"
#include "platform/kit/au_carbon_view_nib.h"
#include "platform/kit/image_cache.h"
#include "platform/trace/trace.h"
#include "platform/ui/standard_controls.h"

namespace ui = platform::ui;

namespace editor_sheets {

namespace {

// The dialog background a window takes when its picture is missing.
constexpr ui::Color kDialogBackground{0.91, 0.91, 0.91, 1};

}  // namespace

// --- NibSource

NibSource::NibSource(std::string bundleID, std::string nibName, std::filesystem::path resources,
                     std::optional<ui::Nib> nib, const ui::ViewClassScope* scope,
                     ui::ImageCacheRef images)
    : mBundleID(std::move(bundleID)),
      mNibName(std::move(nibName)),
      mResources(std::move(resources)),
      mNib(std::move(nib)),
      mScope(scope),
      mImages(std::move(images)) {}

// Prefers the view's bundle identifier and falls back to its bundle ID when that is empty; a view
// without a bundle gives an empty resources path, so CreateWindow can never load a nib itself and
// relies on the one taken here.
NibSource NibSource::ForView(const ui::CAUCarbonViewNib& view) {
    const platform::cf::Bundle* bundle = view.GetBundle();
    std::optional<ui::Nib> nib;
    // Takes the view's already loaded nib when it has one, so CreateWindow need not load it.
    if (view.GetNib()) nib = *view.GetNib();
    return NibSource(
        view.GetBundleIdentifier().empty() ? view.GetBundleID() : view.GetBundleIdentifier(),
        view.GetWindowNibName(), bundle ? bundle->resourcesFolder() : std::filesystem::path(),
        std::move(nib), &view.GetClassScope(), view.GetImages());
}

std::unique_ptr<ui::Window> NibSource::CreateWindow(std::string_view name,
                                                    std::string_view who) const {
    const std::string nameText(name);
    const std::string whoText(who);
    // The nib is loaded on the first window asked for, and only when none was given and a
    // resources folder is known; mNib is mutable so a const source can keep it. A failed load
    // leaves mNib empty, so the next call tries again.
    if (!mNib && !mResources.empty()) {
        auto loaded = ui::Nib::load(ui::ResourceFolder(mResources), mNibName, mImages);
        if (loaded) mNib = loaded.take();
    }
    if (!mNib) {
        platform::trace("ERROR %s::CreateNibSheetWindow   no nib \"%s\" in the bundle \"%s\" \n",
                        whoText.c_str(), mNibName.c_str(), mBundleID.c_str());
        return nullptr;
    }
    // The class scope is kept active while the nib builds the window, so its custom controls are
    // made from this view's registered classes; the Active object lives until the function
    // returns.
    std::optional<ui::ViewClassScope::Active> active;
    if (mScope) active.emplace(*mScope);
    auto window = mNib->createWindow(name);
    if (!window) {
        platform::trace(
            "ERROR %s::CreateNibSheetWindow   no window \"%s\" in the nib \"%s\": %s \n",
            whoText.c_str(), nameText.c_str(), mNibName.c_str(), window.error().c_str());
        return nullptr;
    }
    return window.take();
}

// Builds the class ID from the bundle ID and the control name, and returns null instead of
// creating a class that is not registered; the scope is active for both the check and the
// creation.
std::unique_ptr<ui::View> NibSource::CreateView(std::string_view controlName) const {
    std::optional<ui::ViewClassScope::Active> active;
    if (mScope) active.emplace(*mScope);
    const std::string classID = ui::makeClassID(mBundleID, controlName);
    if (!ui::isViewClassRegistered(classID)) return nullptr;
    return ui::createViewOfClass(classID);
}

// --- lookups and the background

ui::View& RequireControl(ui::Window* window, ControlID id, std::string_view who) {
    // Both misses are traced and then thrown by value as a Status, never returned: a missing
    // window gives kWindowMissingErr, a missing control kControlMissingErr, so callers get a
    // reference or unwind.
    const std::string whoText(who);
    if (!window) {
        platform::trace("ERROR %s::Initialize   no window to find %s in \n", whoText.c_str(),
                        ui::controlIDText(id).c_str());
        throw kWindowMissingErr;
    }
    ui::View* control = window->findByID(id);
    if (!control) {
        platform::trace("ERROR %s::Initialize   the window \"%s\" has no control %s  s=%d \n",
                        whoText.c_str(), window->name().c_str(), ui::controlIDText(id).c_str(),
                        kControlMissingErr);
        throw kControlMissingErr;
    }
    return *control;
}

void InitBackground(ui::Window& window, const NibSource& source, const std::string& filename,
                    bool withPicture) {
    // The plain dialog grey is set only when the image cache lacks the file; the picture view
    // below is still added whenever withPicture is set and the root exists.
    if (!ui::TImageCache::GetImage(source.Images().get(), filename))
        window.setBackgroundColor(kDialogBackground);
    ui::View* root = window.findByID(kRootControlID);
    // Without the root control 'AUid'/9999 there is nothing to draw the picture into, so only the
    // colour step applies.
    if (!root || !withPicture) return;
    std::unique_ptr<ui::View> picture = source.CreateView(ui::TPngPictControl::GetControlName());
    if (!picture) {
        platform::trace("ERROR InitBackground   no picture class for \"%s\" \n", filename.c_str());
        return;
    }
    picture->setTitle(filename);
    // The picture fills the root's bounds and is shown as it is added as a subview.
    picture->setFrame(root->bounds());
    root->addSubview(std::move(picture)).show();
}

// --- PopupMenuTarget

PopupMenuTarget::PopupMenuTarget(ui::View& popup) : mPopup(popup) {
    // Reuses a menu the popup already carries; otherwise it creates one and keeps it only when
    // setData succeeds, so HasMenu is false when the popup refuses it and each menu edit below
    // does nothing.
    if (auto menu = popup.data<ui::MenuRef>(ui::kControlPopupButtonMenuRefTag); menu && *menu) {
        mMenu = *menu;
        return;
    }
    ui::MenuRef menu = ui::Menu::create(1);
    if (popup.setData(ui::kControlPopupButtonMenuRefTag, menu) == ui::noErr) mMenu = menu;
}

int PopupMenuTarget::GetMaximum() const {
    return mPopup.maximum();
}

void PopupMenuTarget::SetMaximum(int maximum) {
    mPopup.setMaximum(maximum);
    // Invalidated so the popup redraws with the new maximum.
    mPopup.invalidate();
}

void PopupMenuTarget::DeleteItems(int first, int last) {
    if (!mMenu || last < first) return;
    // Turns the inclusive range into a count: first 2 and last 5 delete 4 items starting at item
    // 2; an inverted range is ignored above.
    mMenu->deleteItems(first, last - first + 1);
    mPopup.invalidate();
}

void PopupMenuTarget::InsertItem(const std::string& text, int afterItem) {
    if (!mMenu) return;
    mMenu->insertItem(text, afterItem);
    mPopup.invalidate();
}

// --- NibSheet

NibSheet::NibSheet(NibSource source, ui::Window* parent, XDeviceLibBase* lib, std::string className)
    : mSource(std::move(source)),
      mParentWindow(parent),
      mDevLib(lib),
      mParentAlive(parent ? parent->lifetimeToken() : std::weak_ptr<void>()),
      mClassName(std::move(className)) {}

// mParentWindow is a raw pointer; the weak lifetime token taken at construction tells whether it
// still exists, so a closed parent reads as null.
ui::Window* NibSheet::ParentWindow() const {
    return mParentAlive.expired() ? nullptr : mParentWindow;
}

// The handler is removed before the window is hidden, so no event reaches the lambda that captures
// this while the sheet is being destroyed.
NibSheet::~NibSheet() {
    mHandler.reset();
    if (mSheetWindow) mSheetWindow->hideSheet();
}

void NibSheet::CreateNibSheetWindow(std::string_view name) {
    // Disposing moves the current window into mRetiredWindow and the reset then frees it, so no
    // earlier window remains; a window the nib lacks leaves mSheetWindow null.
    DisposeCurrentSheet();
    mRetiredWindow.reset();
    mSheetWindow = mSource.CreateWindow(name, mClassName);
}

// Drops the handler and hides the window, then parks it instead of destroying it, so a dispose
// called from one of the window's own handlers does not free the window under that handler.
void NibSheet::DisposeCurrentSheet() {
    if (!mSheetWindow) return;
    mHandler.reset();
    mSheetWindow->hideSheet();
    mRetiredWindow = std::move(mSheetWindow);
}

ui::Window& NibSheet::RequireWindow(std::string_view name) const {
    // Traces and throws rather than returning, so a derived Initialize fails the view's creation
    // with the status.
    if (!mSheetWindow) {
        platform::trace("ERROR %s::Initialize   no sheet window \"%s\"  s=%d \n",
                        mClassName.c_str(), std::string(name).c_str(), kWindowMissingErr);
        throw kWindowMissingErr;
    }
    return *mSheetWindow;
}

ui::View& NibSheet::RequireControl(ControlID id) const {
    return editor_sheets::RequireControl(mSheetWindow.get(), id, mClassName);
}

ui::View* NibSheet::FindControl(ControlID id) const {
    return mSheetWindow ? mSheetWindow->findByID(id) : nullptr;
}

// A parent that is gone returns errInvalidWindowRef without a trace; a parent that refuses the
// sheet is traced and its status returned.
Status NibSheet::ShowSheet() {
    if (!mSheetWindow) {
        platform::trace("ERROR %s   no sheet window to show  s=%d \n", mClassName.c_str(),
                        kWindowMissingErr);
        return kWindowMissingErr;
    }
    ui::Window* parent = ParentWindow();
    if (!parent) return ui::errInvalidWindowRef;
    const Status s = mSheetWindow->showSheet(*parent);
    if (s != ui::noErr)
        platform::trace("ERROR %s   the sheet cannot be shown  s=%d \n", mClassName.c_str(), s);
    return s;
}

void NibSheet::HideSheet() {
    if (mSheetWindow) mSheetWindow->hideSheet();
}

void NibSheet::InstallControlHitHandler(bool pauseFirst) {
    // Does nothing without a window. The registration replaces any earlier one in mHandler; the
    // lambda captures this, which is why the destructor and DisposeCurrentSheet reset mHandler
    // before the window goes.
    if (!mSheetWindow) return;
    mHandler = mSheetWindow->installEventHandler(
        ui::EventTypeSpec{ui::kEventClassControl, ui::kEventControlHit},
        [this, pauseFirst](ui::Event& e) {
            ui::View* control = e.control();
            // A hit without a control is left to other handlers; any hit with one is reported
            // handled, whatever its command.
            if (!control) return ui::eventNotHandledErr;
            const ui::CommandID command = control->commandID();
            // The pause comes before ControlHit, so OK's action runs only after the click has
            // settled.
            if (pauseFirst) pause::beforeActingOnAClick();
            ControlHit(*control, command);
            return ui::noErr;
        });
}

void NibSheet::ControlHit(ui::View& control, ui::CommandID command) {
    // Hides the control's own window rather than mSheetWindow; OK runs DoOK first, so DoOK sees
    // the sheet still shown. Any other command is ignored.
    ui::Window* owner = control.window();
    if (command == kCommandCancel) {
        if (owner) owner->hideSheet();
    } else if (command == kCommandOK) {
        DoOK();
        if (owner) owner->hideSheet();
    }
}

// The cast wraps to 16 bits: a value of 70000 reads as 4464.
std::int16_t ControlValue16(const ui::View& control) {
    return static_cast<std::int16_t>(control.value());
}

}  // namespace editor_sheets
