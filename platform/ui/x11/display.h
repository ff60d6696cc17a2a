// The X11 display backend: every window of the toolkit as a real window on an X server, drawn with
// Cairo, with the user's mouse and keyboard fed into the same input calls the headless mode uses.
//
// A program opens the display once (`openDisplay`, normally through `startDisplay`, which follows
// the option or the environment); the display then installs itself as the toolkit's backend and
// serves the X connection from the main loop (one thread: the loop waits on the connection beside
// its timers and posted work). Windows are created on the server when first shown: documents and
// floating windows with their titles, sheets as modal dialogs of their parent placed at its top,
// drawers at their parent's edge, overlays (the splash, menus) without decoration. A sheet and the
// drawers are hidden and shown again with their parent, and the keys of a window showing a sheet
// go to the sheet. Drawing is double-buffered: the invalid views are drawn into the window's
// picture and only those areas are copied to the server; an expose copies from the picture
// without drawing. Popup menus, alerts and file dialogs are answered by the person at the
// display; a popup menu closes without a choice when its control's window is hidden or goes.
//
// A lost connection is reported once as an error; the display then stops serving (windows live on
// headless) and `connected()` answers false.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runloop/fd_watch.h"
#include "platform/runloop/runloop.h"
#include "platform/ui/graphics.h"
#include "platform/ui/input.h"
#include "platform/ui/x11/keyboard.h"

#include <xcb/xcb.h>

namespace platform::ui {
class MenuPanel;
}

namespace platform::ui::x11 {

enum class DisplayError {
    none,
    noDisplayName,      // DISPLAY is not set and no name was given
    cannotConnect,      // no X server answers at that name
    unsupportedScreen,  // the screen is not 24-bit true colour with 32-bit pixels
    noKeyboard,         // the server's keyboard cannot be read
    alreadyOpen,        // a display backend is installed already
    unknownMode,        // the option or QV_DISPLAY names no display kind
};

class NativeWindow;

class Display final : public DisplayBackend {
public:
    struct Opened;
    // Opens the display `name` ("" for $DISPLAY) and installs it as the toolkit's backend.
    static Opened open(const std::string& name = "");
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool connected() const { return mConnection != nullptr; }
    const std::string& name() const { return mName; }
    Size screenSize() const { return mScreenSize; }

    // Handles the events that arrived and paints every window that needs it; what the main loop
    // does before it sleeps.
    void update();
    // Paints, then waits until the server has handled every request sent so far, and handles the
    // events that came back meanwhile.
    void sync();

    // The window's pixels as the server holds them (read back from the X server); nullptr when the
    // window is not on the server.
    std::shared_ptr<Image> screenshot(const Window& window);
    // The X window id of a toolkit window (0 when it has none yet), and back.
    std::uint32_t nativeId(const Window& window) const;
    Window* windowForNativeId(std::uint32_t id) const;
    // The window running modally now (an alert, a dialog), or nullptr.
    Window* modalWindow() const { return mModal.empty() ? nullptr : mModal.back(); }
    // The popup menu window open now, or nullptr.
    Window* popupWindow() const;

    // How many requests of ours the server refused so far (each is traced as its error comes
    // back).
    std::uint64_t refusedRequests() const { return mRefusedRequests; }

    // Called once when the connection to the server is lost (after the error is reported).
    void setLostHandler(std::function<void()> handler) { mLostHandler = std::move(handler); }

    // ---- DisplayBackend
    void windowShown(Window& w) override;
    void windowHidden(Window& w) override;
    void windowMoved(Window& w) override;
    void windowNeedsDisplay(Window& w) override;
    void windowDestroyed(Window& w) override;
    bool isInteractive() const override { return connected(); }
    MenuItemIndex popUpMenu(const Menu& menu, Point globalTopLeft, MenuItemIndex current,
                            const PopupOrigin& from) override;
    void runModal(Window& modal, const std::function<bool()>& done) override;
    Status embedWindow(Window& w, std::uintptr_t nativeParent) override;
    // An embedded window is asked where it is on the screen (its host may have moved it).
    Point screenOrigin(const Window& w) const override;
    // The window manager's answers (desktop.cpp): the window's _NET_FRAME_EXTENTS once it framed
    // it, before that what it would give a window of that kind (_NET_REQUEST_FRAME_EXTENTS);
    // _NET_WORKAREA of the current desktop.
    FrameExtents frameExtents(Window& w) override;
    std::optional<Rect> workArea() override;
    // The clipboard (display_clipboard.cpp) is the CLIPBOARD selection: a copy makes this program
    // its owner (it answers other programs' requests for UTF8_STRING, STRING, TEXT and TARGETS); a
    // paste asks the owner for UTF-8 text (else Latin-1) and answers when the text arrives.
    bool setClipboardText(const std::string& text) override;
    bool requestClipboardText(const std::function<void(std::string)>& done) override;

    // For the window code: the connection and what it was set up with.
    xcb_connection_t* connection() const { return mConnection; }
    xcb_screen_t* screen() const { return mScreen; }
    xcb_visualtype_t* visual() const { return mVisual; }
    std::uint32_t atom(const char* name);

private:
    Display() = default;
    bool connect(const std::string& name, DisplayError* cause, std::string* error);
    // The event dispatch (display_events.cpp). Handles every event already read; reads more when
    // `readSocket`. False once the connection is gone.
    bool drainEvents(bool readSocket);
    void dispatch(xcb_generic_event_t* event);
    void handleButton(NativeWindow& nw, bool press, int button, Point at, std::uint16_t state,
                      std::uint32_t time);
    // A menu bar's popup gives way to the bar's menu `index`.
    void switchPopupTo(int index);
    // Input for `w` is dropped while another window runs modally (sheets of the modal window and
    // its drawers still take it).
    bool takesInput(const Window& w) const;
    void connectionLost();
    NativeWindow* nativeFor(const Window& w) const;
    NativeWindow* nativeForId(std::uint32_t id) const;
    NativeWindow& ensureNative(Window& w);
    void paintAll();
    // The clipboard's conversations with other programs (display_clipboard.cpp).
    void answerSelectionRequest(const xcb_selection_request_event_t& e);
    void askClipboardOwner(std::uint32_t target);
    void clipboardArrived(const xcb_selection_notify_event_t& e);
    void finishPaste(const std::string& text);

    std::string mName;
    xcb_connection_t* mConnection = nullptr;
    xcb_screen_t* mScreen = nullptr;
    xcb_visualtype_t* mVisual = nullptr;
    Size mScreenSize;
    Keyboard mKeyboard;
    runloop::FdWatch mWatch;
    std::map<std::string, std::uint32_t> mAtoms;
    std::map<const Window*, std::unique_ptr<NativeWindow>> mNatives;
    std::vector<Window*> mModal;
    std::function<void()> mLostHandler;
    std::uint64_t mRefusedRequests = 0;

    // The popup menu being shown, with its grab, and where it came from (a menu bar's menu
    // gives way to another of the bar's menus: the pointer on its title, Left or Right).
    MenuPanel* mPopup = nullptr;
    const PopupOrigin* mPopupOrigin = nullptr;
    int mPopupSwitch = -1;

    // The clipboard: an unmapped window of ours owns the selection and receives what is pasted.
    std::uint32_t mClipboardWindow = 0;
    std::string mClipboardText;
    bool mOwnsClipboard = false;
    // The time of the last key or button press (the selection is owned from the person's act).
    std::uint32_t mLastInputTime = XCB_CURRENT_TIME;
    // Pastes waiting for the owner's answer, the type asked for, and how long they wait.
    std::vector<std::function<void(std::string)>> mPastes;
    std::uint32_t mPasteTarget = 0;
    runloop::Timer mPasteTimer;

    // Double clicks: the last press.
    struct LastPress {
        std::uint32_t window = 0;
        std::uint32_t time = 0;
        Point at;
        int count = 0;
    } mLastPress;
};

struct Display::Opened {
    std::unique_ptr<Display> display;  // nullptr on failure
    DisplayError cause = DisplayError::none;
    std::string error;  // the reason, for the user
};

// The class every window of the program names itself with on the display (WM_CLASS: the
// instance and the class name), so a window manager and a person's desktop tell the programs apart.
// By default the program's name, and that name with a capital first letter ("qv-auhost",
// "Qv-auhost"); a program sets its own before it shows a window.
struct WindowClassNames {
    std::string instance;
    std::string className;
};
void setWindowClass(WindowClassNames names);
WindowClassNames windowClass();

// Which display a program shows its windows on.
enum class DisplayMode { headless, x11 };

// The mode asked for: `option` ("x11", "headless" or "auto"; empty: the environment's QV_DISPLAY,
// else "auto"), where "auto" is X11 when DISPLAY is set. Nothing (with `error`) for an unknown
// word.
std::optional<DisplayMode> chooseDisplayMode(const std::string& option, std::string* error);

// Opens the display the option or environment asks for; headless gives no display and no error.
Display::Opened startDisplay(const std::string& option = "");

// Whether the option (empty: QV_DISPLAY) names X11 itself rather than "auto": a program treats a
// display it cannot open then as its own failure, while "auto" may go on without one.
bool isX11Requested(const std::string& option);

}  // namespace platform::ui::x11
