// Input and display: the headless input API and the seam for a display backend.
//
// Programs and tests feed mouse and key input through these functions; a display backend will
// feed what the user does through the very same calls (window content coordinates). The toolkit
// hit-tests the point, lets the control track the mouse (a knob or slider changes its value, a
// button its hilite and state, a popup opens its menu), and on release sends the control-hit and
// command events. Keys go to the window's focused view (its handlers, the window's and the
// application's, then the view itself); a Return or Escape nobody took presses the window's OK or
// Cancel button, as in a dialog (Escape in a sheet with only OK presses OK). Popup menus are
// answered by the popup-menu responder, which a backend replaces with a real menu and a test with
// its choice.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/menu.h"
#include "platform/ui/types.h"
#include "platform/ui/view.h"

namespace platform::ui {

class Window;

// What a display backend learns from the toolkit. Not owned; install nullptr to remove.
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual void windowShown(Window&) {}
    virtual void windowHidden(Window&) {}
    virtual void windowMoved(Window&) {}
    // Something in the window was invalidated or asked to be drawn now.
    virtual void windowNeedsDisplay(Window&) {}
    virtual void windowDestroyed(Window&) {}

    // A person answers popup menus, alerts and file dialogs on this display (responders, when
    // installed, still answer first).
    virtual bool isInteractive() const { return false; }
    // Pops the menu up with the current item over the global point; answers the item or 0.
    virtual MenuItemIndex popUpMenu(const Menu&, Point /*globalTopLeft*/, MenuItemIndex /*current*/,
                                    const PopupOrigin& /*origin*/) {
        return 0;
    }
    // Shows `modal` and runs the main loop, with input going to it alone, until `done` answers
    // true or the display goes away.
    virtual void runModal(Window& /*modal*/, const std::function<bool()>& /*done*/) {}
    // Shows the window inside a window of another program, named by its native handle (an X
    // window id), as a plug-in editor lives in its host's window.
    virtual Status embedWindow(Window&, std::uintptr_t /*nativeParent*/) {
        return errInvalidWindowRef;
    }
    // Where the window's content starts on the screen: its bounds' origin, except for a window
    // inside another program's window, whose bounds are its place in that window.
    virtual Point screenOrigin(const Window& window) const;
    // What a window manager puts around the window on the screen (none without one); before the
    // window was first shown, what it says it will put there.
    virtual FrameExtents frameExtents(Window& /*window*/) { return {}; }
    // The part of the screen windows may use (without the desktop's panels), when the display
    // knows it.
    virtual std::optional<Rect> workArea() { return std::nullopt; }
    // The display's clipboard (clipboard.h): false when the display has none (the process keeps
    // the text itself). A request's answer may come later, on the main loop.
    virtual bool setClipboardText(const std::string& /*text*/) { return false; }
    virtual bool requestClipboardText(const std::function<void(std::string)>& /*done*/) {
        return false;
    }
};
void setDisplayBackend(DisplayBackend* backend);
DisplayBackend* displayBackend();
// The backend when a person answers menus and dialogs on it, else nullptr.
DisplayBackend* interactiveDisplay();
// Where the window's content starts on the screen (the backend's answer; without one, the
// window's bounds' origin).
Point screenOrigin(const Window& window);
// The backend's answers; without one, no frame and no work area.
FrameExtents frameExtents(Window& window);
std::optional<Rect> workArea();
// Embeds the window in a native parent through the display backend (errInvalidWindowRef without
// one).
Status embedInNativeWindow(Window& window, std::uintptr_t nativeParent);

// Chooses an item of a popped-up menu: answers the item (1-based) or 0 for no choice.
using PopupMenuResponder = std::function<MenuItemIndex(const Menu& menu, MenuItemIndex current)>;

// Installs a popup-menu responder for its lifetime (without one, menus close without a choice).
class ScopedPopupMenuResponder {
public:
    explicit ScopedPopupMenuResponder(PopupMenuResponder responder);
    ~ScopedPopupMenuResponder();
    ScopedPopupMenuResponder(const ScopedPopupMenuResponder&) = delete;
    ScopedPopupMenuResponder& operator=(const ScopedPopupMenuResponder&) = delete;

private:
    PopupMenuResponder mPrevious;
};

namespace input {

// The raw feed, in the window's content coordinates. Answers whether a view took the input.
// `clickCount` is 2 for the second press of a double click.
bool mouseDown(Window& window, Point where, Modifiers modifiers = 0, int clickCount = 1);
bool mouseDragged(Window& window, Point where, Modifiers modifiers = 0);
bool mouseUp(Window& window, Point where, Modifiers modifiers = 0);
bool keyDown(Window& window, const KeyInput& key);
// Wheel notches over a point (positive: up, away from the user). The view under the point and its
// enclosing views get kEventMouseWheelMoved, then their handleWheel, until one takes it.
bool mouseWheel(Window& window, Point where, int delta, Modifiers modifiers = 0);

// Conveniences built on the feed.
bool click(Window& window, Point where, Modifiers modifiers = 0);
// Clicks the middle of a visible view of a shown window.
bool clickView(View& view, Modifiers modifiers = 0);
// Presses at `from`, drags in `steps` even steps to `to`, releases there.
bool drag(Window& window, Point from, Point to, int steps = 4, Modifiers modifiers = 0);
// Drags from the middle of the view by (dx, dy).
bool dragView(View& view, double dx, double dy, int steps = 4, Modifiers modifiers = 0);
// Clicks a popup control and chooses `item` (0: closes the menu without a choice).
bool choosePopupItem(View& popup, MenuItemIndex item);
// Types UTF-8 text into the focused view, one character at a time.
bool typeText(Window& window, std::string_view text);
bool pressKey(Window& window, std::uint32_t keyCode, Modifiers modifiers = 0);

// The view being tracked in the window (between mouse down and up), or nullptr.
View* trackedView(const Window& window);

}  // namespace input

namespace detail {
// Answers a popped-up menu through the installed responder.
MenuItemIndex respondToPopupMenu(const Menu& menu, MenuItemIndex current);
void forgetWindowInput(const Window& window);
// The origin of a menu popped up now by the control being pressed (none outside a press).
PopupOrigin pressedControlOrigin();
}  // namespace detail

}  // namespace platform::ui
