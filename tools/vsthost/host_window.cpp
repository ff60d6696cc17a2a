/*
 * Opens an X connection through xcb, creates a black top-level window of the given size on the
 * first screen, names it, registers for the window manager's delete request and maps it. closed()
 * is polled without blocking: it drains every pending event and latches mClosed on a delete
 * request for this window, on its destruction, or on a broken connection. The destructor destroys
 * the window only while the connection still works, then disconnects.
 */
#include "tools/vsthost/host_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vsthost {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

}  // namespace

std::unique_ptr<HostWindow> HostWindow::open(const std::string& display, int width, int height,
                                             const std::string& title, std::string* error) {
    // A null display name makes xcb use $DISPLAY.
    xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        if (error) *error = "no display to show the editor on (DISPLAY)";
        return nullptr;
    }
    std::unique_ptr<HostWindow> w(new HostWindow);
    w->mConnection = c;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    w->mWindow = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    // Sizes are clamped to 1..16384 so they fit the 16-bit fields and are never zero; values must
    // follow the mask's bit order, background pixel before event mask, and structure notify is
    // what delivers the destroy event closed() watches for.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w->mWindow, screen->root, 0, 0,
                      std::uint16_t(std::clamp(width, 1, 16384)),
                      std::uint16_t(std::clamp(height, 1, 16384)), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w->mWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(title.size()), title.data());
    // WM_CLASS holds an instance name and a class name, each ending in a NUL; sizeof counts the
    // literal's final NUL as well.
    static const char kClass[] = "qv-vsthost\0Qv-vsthost";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w->mWindow, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof kClass, kClass);
    // The close button asks the host instead of the window manager ending its connection.
    w->mProtocols = w->atom("WM_PROTOCOLS");
    w->mDeleteWindow = w->atom("WM_DELETE_WINDOW");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w->mWindow, w->mProtocols, XCB_ATOM_ATOM, 32, 1,
                        &w->mDeleteWindow);
    xcb_map_window(c, w->mWindow);
    xcb_flush(c);
    return w;
}

HostWindow::~HostWindow() {
    if (!mConnection) return;
    if (!xcb_connection_has_error(mConnection)) xcb_destroy_window(mConnection, mWindow);
    xcb_disconnect(mConnection);
}

std::uint32_t HostWindow::atom(const char* name) {
    // only_if_exists is 0, so the server creates the atom if it lacks it; xcb allocates the reply
    // with malloc, and FreeDeleter frees it.
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
        mConnection,
        xcb_intern_atom(mConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

bool HostWindow::closed() {
    while (!mClosed) {
        std::unique_ptr<xcb_generic_event_t, FreeDeleter> e(xcb_poll_for_event(mConnection));
        if (!e) break;
        // The top bit marks events sent by another client, as the window manager's close request
        // is, so it is masked off before the type is compared.
        const std::uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e.get());
            if (m->window == mWindow && m->type == mProtocols && m->data.data32[0] == mDeleteWindow)
                mClosed = true;
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(e.get());
            if (d->window == mWindow) mClosed = true;
        }
    }
    // Checked after draining, since a lost display yields no further events.
    if (xcb_connection_has_error(mConnection)) mClosed = true;
    return mClosed;
}

}  // namespace vsthost
