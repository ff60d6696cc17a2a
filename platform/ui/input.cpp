/*
 * Turns mouse, wheel and key input into view tracking calls, toolkit events and commands, and
 * holds the process-wide display backend and popup-menu responder. A press on a control is kept
 * per window in gTracking until its release; a release in a part delivers the class hook, then the
 * hit event, then the control's command. Keys go to the focus view's handlers, then its handleKey,
 * and then to Tab, Return and Escape defaults. Handlers may destroy views or windows, so each step
 * takes a lifetime token first and stops once it has expired. The input helpers (click, drag,
 * typeText, pressKey) drive the same entry points to simulate input.
 */
#include "platform/ui/input.h"

#include <cmath>
#include <exception>
#include <map>
#include <memory>

#include "platform/trace/trace.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

// Null means no display: the free functions then fall back to the window's own bounds, empty
// extents or no work area.
DisplayBackend* gBackend = nullptr;
// When set, it answers popup menus in place of the display; ScopedPopupMenuResponder installs it
// and later restores the previous one.
PopupMenuResponder gPopupResponder;

// A view's pointer is guarded by its lifetime token; the entry goes when the mouse is released, on
// a new press, through forgetWindowInput, or when liveTracking finds the token expired.
struct Tracking {
    View* view = nullptr;
    std::weak_ptr<void> alive;
    MouseTracking state;
};
std::map<const Window*, Tracking> gTracking;

// The control a press is being delivered to (a popup menu it opens belongs to it).
struct Pressed {
    View* view = nullptr;
    std::weak_ptr<void> alive;
} gPressed;

// Saves the previous pressed control and restores it on exit, so a press delivered during another
// press restores the outer one afterwards.
class PressScope {
public:
    explicit PressScope(View& view) : mPrevious(gPressed) {
        gPressed = {&view, view.lifetimeToken()};
    }
    ~PressScope() { gPressed = mPrevious; }
    PressScope(const PressScope&) = delete;
    PressScope& operator=(const PressScope&) = delete;

private:
    Pressed mPrevious;
};

// The end of a track in a part: the class hook, then the hit event, then the command.
void deliverHit(View& view, ControlPartCode part, Modifiers modifiers) {
    // The token is taken first because controlHit, the hit handlers or the command may destroy the
    // view; each later step checks it.
    auto alive = view.lifetimeToken();
    view.controlHit(part, modifiers);
    if (alive.expired()) return;
    Event hit = makeControlEvent(kEventControlHit, view, part, modifiers);
    sendEventToEventTarget(hit, view);
    if (alive.expired()) return;
    // The command goes only when the view has a nonzero command id and is still active and enabled
    // after the hit handlers. It is sent to the view, so it climbs to the window and the
    // application.
    if (view.commandID() != 0 && view.isActiveAndEnabled()) {
        HICommand command;
        command.attributes = kHICommandFromControl;
        command.commandID = view.commandID();
        command.control = &view;
        Event e = makeCommandEvent(command);
        e.setParameter<Modifiers>(kEventParamKeyModifiers, modifiers);
        sendEventToEventTarget(e, view);
    }
}

bool acceptsInput(const Window& window) {
    // A window-modal sheet blocks its parent; hidden windows get nothing.
    return window.isVisible() && window.attachedSheet() == nullptr;
}

// Whether the window shows a control with this command, enabled or not (a Cancel that cannot be
// pressed now still says there is something to cancel).
bool showsButton(Window& window, CommandID command) {
    bool found = false;
    window.rootView().forEach([&](View& v) {
        found = v.commandID() == command && v.isVisibleInWindow();
        return !found;
    });
    return found;
}

// A track whose view was destroyed is erased here, so callers get null instead of a dangling view.
Tracking* liveTracking(const Window& window) {
    auto it = gTracking.find(&window);
    if (it == gTracking.end()) return nullptr;
    if (it->second.alive.expired()) {
        gTracking.erase(it);
        return nullptr;
    }
    return &it->second;
}

}  // namespace

void setDisplayBackend(DisplayBackend* backend) {
    gBackend = backend;
}
DisplayBackend* displayBackend() {
    return gBackend;
}

// Null both without a backend and with a non-interactive one; popUpMenuSelect then turns to the
// responder.
DisplayBackend* interactiveDisplay() {
    return gBackend && gBackend->isInteractive() ? gBackend : nullptr;
}

// The default uses the window's own bounds origin, the same value the free function falls back to
// without a backend.
Point DisplayBackend::screenOrigin(const Window& window) const {
    return window.bounds().origin;
}

Point screenOrigin(const Window& window) {
    return gBackend ? gBackend->screenOrigin(window) : window.bounds().origin;
}

FrameExtents frameExtents(Window& window) {
    return gBackend ? gBackend->frameExtents(window) : FrameExtents{};
}

std::optional<Rect> workArea() {
    return gBackend ? gBackend->workArea() : std::nullopt;
}

// Without a backend this logs and answers errInvalidWindowRef.
Status embedInNativeWindow(Window& window, std::uintptr_t nativeParent) {
    if (!gBackend) {
        platform::trace("ERROR ui embedding a window needs a display\n");
        return errInvalidWindowRef;
    }
    return gBackend->embedWindow(window, nativeParent);
}

// std::exchange installs the new responder and keeps the old one, so nested scopes restore in
// reverse order.
ScopedPopupMenuResponder::ScopedPopupMenuResponder(PopupMenuResponder responder)
    : mPrevious(std::exchange(gPopupResponder, std::move(responder))) {}

ScopedPopupMenuResponder::~ScopedPopupMenuResponder() {
    gPopupResponder = std::move(mPrevious);
}

namespace detail {

MenuItemIndex respondToPopupMenu(const Menu& menu, MenuItemIndex current) {
    // With no responder there is no choice, and the answer is 0.
    if (!gPopupResponder) return 0;
    MenuItemIndex chosen = 0;
    // The responder's exceptions are caught and logged and count as no choice. A chosen item
    // counts only if the menu says it is enabled.
    try {
        chosen = gPopupResponder(menu, current);
    } catch (const std::exception& e) {
        platform::trace("ERROR ui popup menu responder threw: %s\n", e.what());
        return 0;
    } catch (...) {
        platform::trace("ERROR ui popup menu responder threw\n");
        return 0;
    }
    return menu.isItemEnabled(chosen) ? chosen : 0;
}

void forgetWindowInput(const Window& window) {
    // The map is keyed by address, so erasing here stops a later window at the same address from
    // inheriting the track.
    gTracking.erase(&window);
}

}  // namespace detail

PopupOrigin detail::pressedControlOrigin() {
    // The origin is empty when no control is being pressed or it was destroyed; otherwise it gives
    // the control's window and its frame width as the minimum menu width.
    if (!gPressed.view || gPressed.alive.expired()) return {};
    PopupOrigin origin;
    origin.window = gPressed.view->window();
    origin.minWidth = gPressed.view->frame().width();
    return origin;
}

MenuItemIndex popUpMenuSelect(Menu& menu, Point globalTopLeft, MenuItemIndex currentItem) {
    return popUpMenuSelect(menu, globalTopLeft, currentItem, detail::pressedControlOrigin());
}

MenuItemIndex popUpMenuSelect(Menu& menu, Point globalTopLeft, MenuItemIndex currentItem,
                              const PopupOrigin& origin) {
    // An installed responder takes precedence over an interactive display; with neither, the menu
    // answers 0.
    if (!gPopupResponder)
        if (DisplayBackend* display = interactiveDisplay()) {
            const MenuItemIndex chosen =
                display->popUpMenu(menu, globalTopLeft, currentItem, origin);
            return menu.isItemEnabled(chosen) ? chosen : 0;
        }
    return detail::respondToPopupMenu(menu, currentItem);
}

namespace input {

bool mouseDown(Window& window, Point where, Modifiers modifiers, int clickCount) {
    if (!acceptsInput(window)) return false;
    gTracking.erase(&window);  // a press without a release before it ends that track
    ControlPartCode part = kControlNoPart;
    // hitView also reports the part under the point, which later decides whether a hit is
    // delivered.
    View* view = window.rootView().hitView(where, &part);
    if (!view || !view->isActiveAndEnabled()) return false;
    auto alive = view->lifetimeToken();
    // Focus moves before tracking starts, so the control already has focus while it tracks.
    if (view->acceptsFocus()) window.setKeyboardFocus(view);
    MouseTracking t;
    t.where = t.start = t.lastPoint = view->convertFromWindow(where);
    t.modifiers = modifiers;
    // Tracking coordinates are local to the view; a click count below 1 is raised to 1.
    t.clickCount = std::max(1, clickCount);
    bool continues = false;
    {
        // The press scope covers only trackMouseDown, so a popup opened there knows which control
        // it belongs to.
        PressScope pressing(*view);
        continues = view->trackMouseDown(t, part);
    }
    // A view destroyed during tracking still counts as consumed input.
    if (alive.expired()) return true;
    // When trackMouseDown wants no further tracking, the press ends at once, with a hit if it
    // landed in a part.
    if (!continues) {
        if (part != kControlNoPart) deliverHit(*view, part, modifiers);
        return true;
    }
    // Otherwise the state is stored, and later drags and the release go to this view.
    gTracking[&window] = Tracking{view, alive, t};
    return true;
}

bool mouseDragged(Window& window, Point where, Modifiers modifiers) {
    Tracking* tr = liveTracking(window);
    if (!tr) return false;
    tr->state.where = tr->view->convertFromWindow(where);
    tr->state.modifiers = modifiers;
    // The token and view are copied because trackMouseDragged may erase or replace the map entry,
    // leaving tr dangling.
    auto alive = tr->alive;
    View* view = tr->view;
    view->trackMouseDragged(tr->state);
    if (alive.expired()) return true;
    // The track is looked up again for the same reason; with autoAdvanceLastPoint set, the next
    // drag's lastPoint is this drag's point.
    if (Tracking* again = liveTracking(window); again && again->state.autoAdvanceLastPoint)
        again->state.lastPoint = again->state.where;
    return true;
}

bool mouseUp(Window& window, Point where, Modifiers modifiers) {
    Tracking* tr = liveTracking(window);
    if (!tr) return false;
    // The track is copied and erased before trackMouseUp, so input arriving during that call
    // starts fresh instead of seeing this track.
    Tracking done = *tr;
    gTracking.erase(&window);
    done.state.where = done.view->convertFromWindow(where);
    done.state.modifiers = modifiers;
    const ControlPartCode part = done.view->trackMouseUp(done.state);
    if (done.alive.expired()) return true;
    if (part != kControlNoPart) deliverHit(*done.view, part, modifiers);
    return true;
}

bool keyDown(Window& window, const KeyInput& key) {
    if (!acceptsInput(window)) return false;
    View* focus = window.keyboardFocus();
    Event e(kEventClassKeyboard, kEventRawKeyDown);
    e.setParameter<std::string>(kEventParamKeyText, key.text);
    // A key without a symbol uses its text as its symbol.
    e.setParameter<std::string>(kEventParamKeySymbol, key.symbol.empty() ? key.text : key.symbol);
    e.setParameter<std::uint32_t>(kEventParamKeyCode, key.code);
    e.setParameter<Modifiers>(kEventParamKeyModifiers, key.modifiers);
    e.setParameter<Window*>(kEventParamWindowRef, &window);
    auto windowAlive = window.lifetimeToken();
    if (focus) {
        auto alive = focus->lifetimeToken();
        e.setParameter<View*>(kEventParamDirectObject, focus);
        // Any answer but "not handled" ends the key here, a failed or throwing handler's
        // included.
        if (sendEventToEventTarget(e, *focus) != eventNotHandledErr) return true;
        if (alive.expired()) return true;
        if (focus->handleKey(key)) return true;
    } else if (const Status s = sendEventToEventTarget(e, window); s != eventNotHandledErr) {
        // With no focus the window's handlers get the key, and the answer is true only when one
        // answered noErr.
        return s == noErr;
    }
    if (windowAlive.expired()) return true;
    if (key.code == kKeyTab) {
        // Without a focus view, Tab is not taken.
        if (!focus) return false;
        window.advanceKeyboardFocus((key.modifiers & shiftKey) != 0);
        return true;
    }
    // A key nobody took: Return presses the window's OK button, Escape its Cancel button, or,
    // in a sheet that shows no Cancel button (a report with only OK), its OK button.
    if (key.code == kKeyReturn || key.code == kKeyEscape) {
        View* button = window.findButton(key.code == kKeyReturn ? kHICommandOK : kHICommandCancel);
        if (!button && key.code == kKeyEscape && window.windowClass() == WindowClass::sheet &&
            !showsButton(window, kHICommandCancel))
            button = window.findButton(kHICommandOK);
        if (button) {
            deliverHit(*button, kControlButtonPart, key.modifiers);
            return true;
        }
    }
    return false;
}

bool mouseWheel(Window& window, Point where, int delta, Modifiers modifiers) {
    // A zero delta is ignored, as is a window that takes no input.
    if (!acceptsInput(window) || delta == 0) return false;
    // The deepest visible view under the point, whether or not it answers a part.
    View* view = &window.rootView();
    Point local = where;
    if (!view->isVisible() || !view->bounds().contains(local)) return false;
    for (bool deeper = true; deeper;) {
        deeper = false;
        // Children are tried from the last index to the first, each in its own coordinates; the
        // first visible one containing the point becomes the next level.
        for (std::size_t i = view->subviewCount(); i-- > 0;) {
            View* child = view->subviewAt(i);
            const Point inChild = local - child->frame().origin;
            if (child->isVisible() && child->bounds().contains(inChild)) {
                view = child;
                local = inChild;
                deeper = true;
                break;
            }
        }
    }
    auto alive = view->lifetimeToken();
    Event e(kEventClassMouse, kEventMouseWheelMoved);
    e.setParameter<View*>(kEventParamDirectObject, view);
    // The location is given in window coordinates, not the local point found by the search.
    e.setParameter<Point>(kEventParamMouseLocation, where);
    e.setParameter<int>(kEventParamMouseWheelDelta, delta);
    e.setParameter<Modifiers>(kEventParamKeyModifiers, modifiers);
    if (sendEventToEventTarget(e, *view) != eventNotHandledErr) return true;
    if (alive.expired()) return true;
    // If no handler took the wheel, it goes to the view and then each parent in turn, skipping
    // inactive or disabled ones.
    for (View* v = view; v; v = v->parent())
        if (v->isActiveAndEnabled() && v->handleWheel(delta, modifiers)) return true;
    return false;
}

bool click(Window& window, Point where, Modifiers modifiers) {
    // The release is sent only when the press was accepted; its own answer is ignored.
    if (!mouseDown(window, where, modifiers)) return false;
    mouseUp(window, where, modifiers);
    return true;
}

bool clickView(View& view, Modifiers modifiers) {
    Window* w = view.window();
    if (!w || !view.isVisibleInWindow()) return false;
    // The click lands on the centre of the view's frame in window coordinates.
    return click(*w, view.frameInWindow().center(), modifiers);
}

bool drag(Window& window, Point from, Point to, int steps, Modifiers modifiers) {
    if (!mouseDown(window, from, modifiers)) return false;
    // For example, from (0,0) to (10,0) with 2 steps drags through (5,0) and (10,0), then releases
    // at (10,0); fewer than 1 step counts as 1.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        mouseDragged(window, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f},
                     modifiers);
    }
    mouseUp(window, to, modifiers);
    return true;
}

bool dragView(View& view, double dx, double dy, int steps, Modifiers modifiers) {
    Window* w = view.window();
    if (!w || !view.isVisibleInWindow()) return false;
    const Point from = view.frameInWindow().center();
    return drag(*w, from, {from.x + dx, from.y + dy}, steps, modifiers);
}

bool choosePopupItem(View& popup, MenuItemIndex item) {
    // The responder answers `item` for any menu, and the scope restores the previous responder
    // after the click. Because a responder is set, popUpMenuSelect skips the display.
    ScopedPopupMenuResponder answer([item](const Menu&, MenuItemIndex) { return item; });
    return clickView(popup);
}

bool typeText(Window& window, std::string_view text) {
    bool any = false;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = 1;
        const auto c = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte, and the end of the text cuts it short. For
        // example, "é" (C3 A9) becomes one key with two bytes, while a lone continuation byte
        // becomes a one-byte key.
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        len = std::min(len, text.size() - i);
        KeyInput k;
        k.text = std::string(text.substr(i, len));
        // keyDown is evaluated first, so every character is sent even after one was refused; the
        // result is true if any was taken.
        any = keyDown(window, k) || any;
        i += len;
    }
    return any;
}

bool pressKey(Window& window, std::uint32_t keyCode, Modifiers modifiers) {
    // The key has no text, so its symbol is empty too.
    KeyInput k;
    k.code = keyCode;
    k.modifiers = modifiers;
    return keyDown(window, k);
}

View* trackedView(const Window& window) {
    Tracking* tr = liveTracking(window);
    return tr ? tr->view : nullptr;
}

}  // namespace input

}  // namespace platform::ui
