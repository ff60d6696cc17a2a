// What the desktop's window manager says about the screen: the frame it puts around a window and
// the part of the screen its panels leave to windows. Windows state static gravity, so a place the
// program gives is the content's; to keep a title bar on the screen the program counts the frame.
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/window.h"
#include "platform/ui/x11/display.h"
#include "platform/ui/x11/native_window.h"
#include "platform/ui/x11/xcb_reply.h"

namespace platform::ui::x11 {

namespace {

// How long a window manager may take to say what frame it would give a window. It answers within
// a few milliseconds; one that never does leaves the frame out of the count.
constexpr std::chrono::milliseconds kFrameAnswerWait{1000};
// Between two looks when nothing arrives from the server meanwhile.
constexpr int kFrameAnswerPollMs = 10;

// `count` 32-bit values of a window's property from `offset` on, or nothing when it has fewer.
std::optional<std::vector<std::uint32_t>> cardinals(xcb_connection_t* c, xcb_window_t window,
                                                    xcb_atom_t property, xcb_atom_t type,
                                                    std::uint32_t offset, std::uint32_t count) {
    XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, offset, count), nullptr));
    if (!r || r->format != 32 ||
        xcb_get_property_value_length(r.get()) < static_cast<int>(count * 4))
        return std::nullopt;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<std::uint32_t>(v, v + count);
}

std::optional<FrameExtents> readFrameExtents(Display& display, xcb_window_t window) {
    const auto v = cardinals(display.connection(), window, display.atom("_NET_FRAME_EXTENTS"),
                             XCB_ATOM_CARDINAL, 0, 4);
    if (!v) return std::nullopt;
    return FrameExtents{double((*v)[0]), double((*v)[1]), double((*v)[2]), double((*v)[3])};
}

// Whether the window manager running now lists `feature` among the ones it supports.
bool windowManagerSupports(Display& display, const char* feature) {
    xcb_connection_t* c = display.connection();
    XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, display.screen()->root, display.atom("_NET_SUPPORTED"),
                         XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (!r || r->format != 32) return false;
    const auto* atoms = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    const auto* end = atoms + xcb_get_property_value_length(r.get()) / 4;
    return std::find(atoms, end, display.atom(feature)) != end;
}

// The frame the window manager would give a window of that kind, asked of it for a stand-in
// window never shown (asked for the window itself, a window manager may tell it of a place in
// that frame as though it were shown).
FrameExtents frameEstimate(Display& display, WindowClass kind) {
    if (!windowManagerSupports(display, "_NET_REQUEST_FRAME_EXTENTS")) return {};
    xcb_connection_t* c = display.connection();
    const xcb_window_t root = display.screen()->root;
    const xcb_window_t standIn = xcb_generate_id(c);
    // Its property changes wake the wait for the answer.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, standIn, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &mask);
    setKindProperties(display, standIn, kind);
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = standIn;
    ask.type = display.atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    // The window manager answers in its own time (the wall clock's, whatever clock the program
    // runs on).
    FrameExtents answer;
    const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerWait;
    for (;;) {
        if (const auto known = readFrameExtents(display, standIn)) {
            answer = *known;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(c)) break;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), kFrameAnswerPollMs)));
    }
    xcb_destroy_window(c, standIn);
    xcb_flush(c);
    return answer;
}

}  // namespace

std::optional<FrameExtents> NativeWindow::frameExtents() {
    if (mGone) return std::nullopt;
    return readFrameExtents(mDisplay, mId);
}

FrameExtents Display::frameExtents(Window& w) {
    if (!connected() || !w.hasFrame()) return {};
    if (NativeWindow* nw = nativeFor(w)) {
        if (nw->embedded()) return {};
        if (const auto known = nw->frameExtents()) return *known;
    }
    // Not shown yet (or not framed yet): what the window manager would give it.
    return frameEstimate(*this, w.windowClass());
}

std::optional<Rect> Display::workArea() {
    if (!connected()) return std::nullopt;
    const xcb_window_t root = mScreen->root;
    const auto desktop =
        cardinals(mConnection, root, atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1);
    const std::uint32_t current = desktop ? (*desktop)[0] : 0;
    const auto area =
        cardinals(mConnection, root, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, current * 4, 4);
    if (!area || (*area)[2] == 0 || (*area)[3] == 0) return std::nullopt;
    return Rect::make((*area)[0], (*area)[1], (*area)[2], (*area)[3]);
}

}  // namespace platform::ui::x11
