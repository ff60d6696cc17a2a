/*
 * Builds one editor window for a hosted unit. editorForAudioUnit runs initWithAudioUnit, which
 * picks the view description, opens that view component, makes the window from the cached nib,
 * embeds the view, and then installs the close handlers. A failing step logs through error and
 * answers false, so the factory returns null. Only a view component that will not open throws
 * instead. The destructor removes the handlers and hides the window, then closes the view
 * component before the window is released.
 */
#include "host/AUEditController.h"

#include <cmath>
#include <optional>

#include "platform/app/application.h"
#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/au/view_component.h"
#include "platform/trace/trace.h"
#include "platform/ui/nib.h"

namespace au = platform::au;
namespace ui = platform::ui;

namespace {

// The statuses of the nib steps, with the platform's numbers.
constexpr au::OSStatus kNibFileNotFoundErr = -10960;
constexpr au::OSStatus kNibObjectNotFoundErr = -10962;
constexpr au::OSStatus kNoMainBundleErr = -10961;

// The editor nib, read once per process (again only when the main bundle changes).
struct EditorNib {
    // The main bundle's folder the nib was read from; a different folder later means the nib is
    // read again.
    std::filesystem::path folder;
    std::optional<ui::Nib> nib;
};

EditorNib& editorNib() {
    // Held through a static pointer to a heap object, so the cache is never destroyed at process
    // exit.
    static EditorNib* cache = new EditorNib;
    return *cache;
}

}  // namespace

std::unique_ptr<AUEditController> AUEditController::editorForAudioUnit(
    au::ComponentInstance unit, bool forceGeneric, AUEditControllerDelegate* delegate) {
    // The constructor is private, so std::make_unique cannot reach it and new is used instead.
    std::unique_ptr<AUEditController> controller(new AUEditController);
    // Dropping the half-built controller runs its destructor, which closes whatever view component
    // and window were already made.
    if (!controller->initWithAudioUnit(unit, forceGeneric, delegate)) return nullptr;
    return controller;
}

bool AUEditController::initWithAudioUnit(au::ComponentInstance unit, bool forceGeneric,
                                         AUEditControllerDelegate* delegate) {
    // The unit is stored first because choosing the view description asks this unit for its view
    // list.
    _editUnit = unit;
    _delegate = delegate;
    initializeEditViewComponentDescription(forceGeneric);
    if (!createCarbonWindow()) return false;
    if (!instalWindowCloseHandler()) return false;
    // cocoaWindow aliases the owned window; the other methods test it rather than _carbonWindow.
    cocoaWindow = _carbonWindow.get();
    cocoaWindow->hide();
    return true;
}

void AUEditController::initializeEditViewComponentDescription(bool forceGeneric) {
    _editUnitCD = kGenericViewDescription;
    if (forceGeneric) return;
    // Only whole descriptions are read: a list shorter than one leaves the generic view.
    const std::vector<au::ComponentDescription> views = au::getViewList(_editUnit);
    // Only the first offered view is used; an empty list keeps the generic view.
    if (!views.empty()) _editUnitCD = views.front();
}

bool AUEditController::createCarbonWindow() {
    // This failure throws instead of answering false, so editorForAudioUnit passes the exception
    // on to its caller.
    if (au::openComponent(_editUnitCD, &_editView) != au::noErr || !_editView) {
        _editView = nullptr;
        throw AUEditorComponentError("could not open audio unit editor component");
    }

    const platform::app::MainBundle* bundle = platform::app::Application::shared().mainBundle();
    if (!bundle) return error("Create carbon nib reference", kNoMainBundleErr);
    EditorNib& cache = editorNib();
    // The nib is read on first use and again only when the main bundle sits in another folder;
    // otherwise every editor reuses it.
    if (!cache.nib || cache.folder != bundle->folder()) {
        auto loaded = ui::Nib::load(bundle->resources(), kEditorNibName, bundle->images());
        if (!loaded) {
            platform::trace("ERROR %s\n", loaded.error().c_str());
            return error("Create carbon nib reference", kNibFileNotFoundErr);
        }
        // The cache changes only after a successful load, so a failed load keeps the earlier nib
        // and folder.
        cache.nib = loaded.take();
        cache.folder = bundle->folder();
    }

    auto made = cache.nib->createWindow(kEditorWindowName);
    if (!made) return error("Create carbon window from nib", kNibObjectNotFoundErr);
    _carbonWindow = made.take();
    _carbonWindow->hide();

    ui::View& root = _carbonWindow->rootView();
    const ui::Rect rootBounds = root.bounds();
    au::ViewCreateParams params;
    params.window = _carbonWindow.get();
    params.parentPane = &root;
    params.x = 0;
    params.y = 0;
    // The view spans the root from 0,0, with the root's right and bottom edges taken as its width
    // and height.
    params.width = static_cast<float>(rootBounds.right());
    params.height = static_cast<float>(rootBounds.bottom());
    // Counting subviews first lets the view that createView embeds be found as the new last
    // subview.
    const std::size_t before = root.subviewCount();
    const au::OSStatus status = au::createView(_editView, _editUnit, params);
    if (status != au::noErr) return error("Create carbon view", status);

    // The view control is what the view component embedded in the root control.
    if (root.subviewCount() > before) {
        const ui::Rect viewBounds = root.subviewAt(root.subviewCount() - 1)->bounds();
        // The window takes the embedded view's size, rounded half up: a 407.6 by 300.4 view gives
        // a 408 by 300 window.
        _carbonWindow->setSize(
            {std::trunc(viewBounds.width() + 0.5), std::trunc(viewBounds.height() + 0.5)});
    }
    _carbonWindow->moveTo(kEditorWindowPosition);
    return true;
}

bool AUEditController::instalWindowCloseHandler() {
    mCloseHandler = _carbonWindow->installEventHandler(
        ui::EventTypeSpec{ui::kEventClassWindow, ui::kEventWindowClosed}, [this](ui::Event&) {
            auEditwindowClosed();
            return ui::noErr;
        });
    if (!mCloseHandler.installed()) return error("Install close window handler", ui::paramErr);
    // The person's close request goes to the delegate first. It may close the editor while it
    // asks, so nothing of this object is touched once it answered.
    mCloseRequestHandler = _carbonWindow->installEventHandler(
        ui::EventTypeSpec{ui::kEventClassWindow, ui::kEventWindowClose}, [this](ui::Event&) {
            AUEditControllerDelegate* delegate = _delegate;
            // When the delegate refuses, noErr swallows the close and keeps the window open;
            // eventNotHandledErr lets the default close go on, which also happens when there is no
            // delegate.
            return delegate && !delegate->auEditwindowShouldClose(*this) ? ui::noErr
                                                                         : ui::eventNotHandledErr;
        });
    return true;
}

AUEditController::~AUEditController() {
    // The handlers go first, so no window event can reach this object while it is being torn down.
    mCloseHandler.reset();
    mCloseRequestHandler.reset();
    if (cocoaWindow) cocoaWindow->hide();
    // The view goes before the window that holds its controls.
    if (_editView) au::closeComponent(_editView);
    _editView = nullptr;
    cocoaWindow = nullptr;
    _carbonWindow.reset();
}

void AUEditController::setVisibility(bool visible) {
    if (!cocoaWindow) return;
    if (visible)
        cocoaWindow->select();
    else
        cocoaWindow->hide();
}

ui::Rect AUEditController::getWindowPosition() const {
    return cocoaWindow ? cocoaWindow->bounds() : ui::Rect{};
}

void AUEditController::auEditwindowClosed() {
    if (_delegate) _delegate->auEditwindowClosed(*this);
}

bool AUEditController::error(const std::string& step, au::OSStatus status) const {
    // The status also appears as four characters, with its bits read as an unsigned code.
    platform::trace("%s failed; %i / %s\n", step.c_str(), static_cast<int>(status),
                    platform::fourCharCodeChars(static_cast<std::uint32_t>(status)).c_str());
    return false;
}
