#include "tests/platform/ui/x11/window_manager.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace x11_test {

namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, Free>;

}  // namespace

WindowManager::WindowManager(const std::string& display) {
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    mConnection = c;
    mRoot = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Every window that is made, shown, moved or hidden wakes a wait.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, mRoot, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

WindowManager::~WindowManager() {
    if (mConnection) xcb_disconnect(mConnection);
}

std::uint32_t WindowManager::atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        mConnection,
        xcb_intern_atom(mConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return r ? r->atom : std::uint32_t{XCB_ATOM_NONE};
}

std::optional<WindowManager::Shown> WindowManager::find(const std::string& title) {
    if (!ok()) return std::nullopt;
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, mRoot), nullptr));
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = children[i];
        Reply<xcb_get_property_reply_t> name(
            xcb_get_property_reply(mConnection,
                                   xcb_get_property(mConnection, 0, w, XCB_ATOM_WM_NAME,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                   nullptr));
        if (!name || std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                                 static_cast<std::size_t>(
                                     xcb_get_property_value_length(name.get()))) != title)
            continue;
        Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(
            mConnection, xcb_get_window_attributes(mConnection, w), nullptr));
        if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        Reply<xcb_get_geometry_reply_t> g(
            xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, w), nullptr));
        if (!g) continue;
        return Shown{w, g->x, g->y, g->width, g->height};
    }
    return std::nullopt;
}

std::optional<WindowManager::Shown> WindowManager::waitFor(const std::string& title,
                                                           std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (auto shown = find(title)) return shown;
        // What woke us is read; only the windows' state matters.
        while (xcb_generic_event_t* e = xcb_poll_for_event(mConnection))
            std::free(e);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(mConnection)) return std::nullopt;
        // A title set after the window was shown wakes nothing: look again now and then.
        pollfd p{xcb_get_file_descriptor(mConnection), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
    }
}

void WindowManager::requestClose(std::uint32_t window) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = atom("WM_PROTOCOLS");
    m.data.data32[0] = atom("WM_DELETE_WINDOW");
    m.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(mConnection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(mConnection);
}

bool WindowManager::exists(std::uint32_t window) {
    Reply<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, window), nullptr));
    return g != nullptr;
}

}  // namespace x11_test
