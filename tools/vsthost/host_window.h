// The top-level window qv-vsthost shows a plug-in's editor in, as a Linux VST host does: a plain
// X window on a connection of the host's own, whose id the plug-in embeds its editor into. The
// window takes the window manager's close request (its frame's close button), so the host can end
// when the person closes it.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <string>

namespace vsthost {

class HostWindow {
public:
    // Opens the display `display` ("" for $DISPLAY) and shows a window of that size and title;
    // nullptr (with `error`) when there is no display.
    static std::unique_ptr<HostWindow> open(const std::string& display, int width, int height,
                                            const std::string& title, std::string* error);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    std::uint32_t id() const { return mWindow; }

    // Reads what the server sent; true once the person closed the window (the close request,
    // the window destroyed) or the display went away.
    bool closed();

private:
    HostWindow() = default;
    std::uint32_t atom(const char* name);

    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mWindow = 0;
    std::uint32_t mProtocols = 0;
    std::uint32_t mDeleteWindow = 0;
    bool mClosed = false;
};

}  // namespace vsthost
