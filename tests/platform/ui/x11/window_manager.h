// What a window manager does to a program's windows, for the tests of programs on a display: a
// connection of its own that finds the top-level windows shown on the server by their title and
// asks one to close (WM_DELETE_WINDOW), as a window's close button in its frame does.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace x11_test {

class WindowManager {
public:
    explicit WindowManager(const std::string& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool ok() const { return mConnection != nullptr; }

    struct Shown {
        std::uint32_t id = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // A top-level window with this title that is shown now (inside a window manager's frame or
    // not), with its place on the screen.
    std::optional<Shown> find(const std::string& title);
    // Where a window is on the screen now.
    std::optional<Shown> geometry(std::uint32_t window);
    // Its WM_CLASS: the instance and the class name.
    std::pair<std::string, std::string> windowClass(std::uint32_t window);
    std::string title(std::uint32_t window);
    // The height of the frame a window manager put above the window (0 without one).
    int frameTop(std::uint32_t window);
    // Waits until one is shown (the server's notifications wake the wait), at most `limit`.
    std::optional<Shown> waitFor(const std::string& title,
                                 std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Waits until `done` answers true, asking again whenever the server tells of windows or of
    // the root's properties, and now and then; at most `limit`. The final answer of `done`.
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(30));
    // The close request a window manager sends when the person clicks the frame's close button.
    void requestClose(std::uint32_t window);
    // The window still exists on the server (shown or not).
    bool exists(std::uint32_t window);
    // The part of the screen the window manager gives windows (without the desktop's panels):
    // its _NET_WORKAREA for the current desktop.
    std::optional<Shown> workArea();

private:
    std::uint32_t atom(const char* name);
    std::string textProperty(std::uint32_t window, std::uint32_t property);
    std::optional<Shown> shownWithTitle(std::uint32_t window, const std::string& title, int depth);

    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mRoot = 0;
};

// A desktop's panel along the top of the screen, `height` pixels high, as a dock that reserves its
// strip (a window manager then keeps windows below it). Shown while the object lives.
class DesktopPanel {
public:
    DesktopPanel(const std::string& display, int height);
    ~DesktopPanel();
    DesktopPanel(const DesktopPanel&) = delete;
    DesktopPanel& operator=(const DesktopPanel&) = delete;

    bool ok() const { return mConnection != nullptr; }
    // Hides and shows it again (a window manager that is still starting may miss it).
    void showAgain();

private:
    xcb_connection_t* mConnection = nullptr;
    std::uint32_t mWindow = 0;
};

}  // namespace x11_test
