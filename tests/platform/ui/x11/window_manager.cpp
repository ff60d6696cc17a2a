/*
 * Implements two X clients for the display tests, each on its own connection. WindowManager
 * watches the root for changes to its children and properties. find walks the root's children and
 * two levels below each, looking for a viewable window whose WM_NAME equals the title; waitFor and
 * waitUntil repeat such checks, woken by those notifications or every 100 ms. Its other methods
 * read properties and geometry straight from the server, or send the close message a frame's
 * button sends. DesktopPanel maps a full-width dock that reserves a strip at the top while its
 * connection stays open.
 */
#include "tests/platform/ui/x11/window_manager.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace x11_test {

namespace {

// xcb replies are malloc'd and owned by the caller; Reply frees each one with std::free.
struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, Free>;

}  // namespace

// On a failed connect mConnection stays null and ok() answers false; of the methods here only find
// checks it.
WindowManager::WindowManager(const std::string& display) {
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    mConnection = c;
    mRoot = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Every window that is made, shown, moved or hidden wakes a wait, and so does a change of the
    // root's properties (the work area).
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    // SubstructureNotify on the root reports top-level windows and frames being created, mapped,
    // configured or destroyed. The flush sends the request before any wait starts.
    xcb_change_window_attributes(c, mRoot, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

WindowManager::~WindowManager() {
    if (mConnection) xcb_disconnect(mConnection);
}

// only_if_exists is 0, so an unknown name is created on the server; a failed request gives
// XCB_ATOM_NONE.
std::uint32_t WindowManager::atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        mConnection,
        xcb_intern_atom(mConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return r ? r->atom : std::uint32_t{XCB_ATOM_NONE};
}

// Reads at most 256 32-bit units (1024 bytes) of any type, so longer values are cut there. A
// missing property or failed request gives an empty string.
std::string WindowManager::textProperty(std::uint32_t window, std::uint32_t property) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        mConnection,
        xcb_get_property(mConnection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!r) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

std::optional<WindowManager::Shown> WindowManager::shownWithTitle(std::uint32_t w,
                                                                  const std::string& title,
                                                                  int depth) {
    // Needs the exact WM_NAME bytes and a viewable map state, which also requires every ancestor
    // to be mapped.
    if (textProperty(w, XCB_ATOM_WM_NAME) == title) {
        Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(
            mConnection, xcb_get_window_attributes(mConnection, w), nullptr));
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
            if (auto shown = geometry(w)) return shown;
    }
    // A window manager keeps a program's windows inside frames of its own.
    if (depth == 0) return std::nullopt;
    // find passes depth 2, so a root child, its children and its grandchildren are compared, and
    // nothing deeper.
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, w), nullptr));
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // The search goes depth first, in the tree query's stacking order with the lowest window
    // first; the first match wins when several windows share the title.
    for (int i = 0; i < count; ++i)
        if (auto shown = shownWithTitle(children[i], title, depth - 1)) return shown;
    return std::nullopt;
}

std::optional<WindowManager::Shown> WindowManager::find(const std::string& title) {
    if (!ok()) return std::nullopt;
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, mRoot), nullptr));
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i)
        if (auto shown = shownWithTitle(children[i], title, 2)) return shown;
    return std::nullopt;
}

// Size comes from the geometry request and position from translating the window's origin to root
// coordinates, so a window inside a frame gets its place on the screen. Either request failing
// gives nothing.
std::optional<WindowManager::Shown> WindowManager::geometry(std::uint32_t window) {
    Reply<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, window), nullptr));
    if (!g) return std::nullopt;
    Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
        mConnection, xcb_translate_coordinates(mConnection, window, mRoot, 0, 0), nullptr));
    if (!t) return std::nullopt;
    return Shown{window, t->dst_x, t->dst_y, g->width, g->height};
}

std::pair<std::string, std::string> WindowManager::windowClass(std::uint32_t window) {
    // WM_CLASS is two NUL-terminated strings, instance then class: "app\0App\0" gives {"app",
    // "App"}. With no NUL the whole value is the instance and the class is empty.
    const std::string both = textProperty(window, XCB_ATOM_WM_CLASS);
    const auto nul = both.find('\0');
    if (nul == std::string::npos) return {both, {}};
    std::string cls = both.substr(nul + 1);
    if (!cls.empty() && cls.back() == '\0') cls.pop_back();
    return {both.substr(0, nul), cls};
}

std::string WindowManager::title(std::uint32_t window) {
    return textProperty(window, XCB_ATOM_WM_NAME);
}

int WindowManager::frameTop(std::uint32_t window) {
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(mConnection,
                               xcb_get_property(mConnection, 0, window, atom("_NET_FRAME_EXTENTS"),
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr));
    // Anything but four CARDINALs (16 bytes) gives 0; extents {2, 2, 28, 2} give 28.
    if (!r || xcb_get_property_value_length(r.get()) != 16) return 0;
    const auto* extents = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return static_cast<int>(extents[2]);  // left, right, top, bottom
}

std::optional<WindowManager::Shown> WindowManager::waitFor(const std::string& title,
                                                           std::chrono::milliseconds limit) {
    std::optional<Shown> shown;
    // shown keeps the result of the last check, including the one made at the deadline.
    waitUntil([&] { return (shown = find(title)).has_value(); }, limit);
    return shown;
}

bool WindowManager::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        // What woke us is read; only the windows' state matters.
        while (xcb_generic_event_t* e = xcb_poll_for_event(mConnection))
            std::free(e);
        // Whole milliseconds left; poll waits at most 100 of them, so even a silent server has the
        // condition asked about ten times a second.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // At the deadline, or once the connection has failed, the condition gets one last check,
        // so a change that came just in time still counts.
        if (left.count() <= 0 || xcb_connection_has_error(mConnection)) return done();
        // A title set after the window was shown wakes nothing: look again now and then.
        pollfd p{xcb_get_file_descriptor(mConnection), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
    }
}

void WindowManager::requestClose(std::uint32_t window) {
    // The ICCCM close request: a format-32 WM_PROTOCOLS message with WM_DELETE_WINDOW and a
    // timestamp in its first two fields.
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = atom("WM_PROTOCOLS");
    m.data.data32[0] = atom("WM_DELETE_WINDOW");
    m.data.data32[1] = XCB_CURRENT_TIME;
    // An empty event mask with no propagation delivers the event to the client that created the
    // window; the flush sends it at once.
    xcb_send_event(mConnection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(mConnection);
}

std::optional<WindowManager::Shown> WindowManager::workArea() {
    Reply<xcb_get_property_reply_t> desktop(
        xcb_get_property_reply(mConnection,
                               xcb_get_property(mConnection, 0, mRoot, atom("_NET_CURRENT_DESKTOP"),
                                                XCB_ATOM_CARDINAL, 0, 1),
                               nullptr));
    std::uint32_t current = 0;
    if (desktop && xcb_get_property_value_length(desktop.get()) == 4)
        current = *static_cast<const std::uint32_t*>(xcb_get_property_value(desktop.get()));
    // _NET_WORKAREA holds x, y, width and height for each desktop, and the offset counts 32-bit
    // units, so desktop 1 reads values 4 to 7. A missing _NET_CURRENT_DESKTOP means desktop 0.
    Reply<xcb_get_property_reply_t> area(
        xcb_get_property_reply(mConnection,
                               xcb_get_property(mConnection, 0, mRoot, atom("_NET_WORKAREA"),
                                                XCB_ATOM_CARDINAL, current * 4, 4),
                               nullptr));
    if (!area || xcb_get_property_value_length(area.get()) != 16) return std::nullopt;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(area.get()));
    return Shown{mRoot, static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                 static_cast<int>(v[3])};
}

bool WindowManager::exists(std::uint32_t window) {
    // Get-geometry fails for a destroyed window, so any reply means the window still exists.
    Reply<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, window), nullptr));
    return g != nullptr;
}

DesktopPanel::DesktopPanel(const std::string& display, int height) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display.c_str(), &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    mConnection = c;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto atom = [c](const char* name) {
        Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint16_t width = screen->width_in_pixels;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, width,
                      static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                        1, &dock);
    // left, right, top, bottom; then each strip's start and end along its edge.
    const auto h = static_cast<std::uint32_t>(height);
    // Only top and top_end_x are set: on a 1024-pixel-wide screen with height 30 this reserves 30
    // rows over x 0 to 1023.
    const std::uint32_t strut[12] = {0, 0, h, 0, 0, 0, 0, 0, 0, width - 1u, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    // _NET_WM_STRUT takes the first four values of the same array: the left, right, top and bottom
    // sizes.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32,
                        4, strut);
    // Mapped only after its type and struts are set, so a window manager sees them at the map. The
    // server removes the window when the destructor disconnects.
    xcb_map_window(c, w);
    xcb_flush(c);
    mWindow = w;
}

void DesktopPanel::showAgain() {
    if (!mConnection) return;
    // Unmapping and then mapping makes the map happen anew, so a window manager started after the
    // first map handles the dock.
    xcb_unmap_window(mConnection, mWindow);
    xcb_map_window(mConnection, mWindow);
    xcb_flush(mConnection);
}

DesktopPanel::~DesktopPanel() {
    if (mConnection) xcb_disconnect(mConnection);
}

}  // namespace x11_test
