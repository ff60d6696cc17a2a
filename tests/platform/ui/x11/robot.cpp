/*
 * Drives the X server the way a person would, over a connection of its own: pointer moves, buttons
 * and keys are injected with the XTEST extension, and each gesture ends with sync so the server
 * has handled it before the call returns. Keys are named by keysym and turned into keycodes by
 * searching the server's keyboard mapping; a keysym the layout lacks is bound to an empty keycode
 * first. After watchWindows, waitForWindow reports the next window mapped anywhere on the screen,
 * with its position on the root and its size.
 */
#include "tests/platform/ui/x11/robot.h"

#include <poll.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace x11_test {

namespace {

// Pressed around a key whose keysym is found only in the shifted column of the layout.
constexpr std::uint32_t kShiftL = 0xffe1;

struct Free {
    void operator()(void* p) const { std::free(p); }
};

}  // namespace

// On failure the connection is closed and neither mConnection nor mRoot is set; the root used is
// that of the first screen in the setup.
Robot::Robot(const std::string& display) {
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    mConnection = c;
    mRoot = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

Robot::~Robot() {
    if (mConnection) xcb_disconnect(mConnection);
}

// Motion names the root window, so x and y are absolute screen coordinates; buttons and keys name
// no window and ignore x and y. delayMs makes the server wait that long before it handles the
// event.
void Robot::fake(std::uint8_t type, std::uint8_t detail, int x, int y, std::uint32_t delayMs) {
    xcb_test_fake_input(mConnection, type, detail, delayMs,
                        type == XCB_MOTION_NOTIFY ? mRoot : XCB_NONE, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
}

void Robot::moveTo(int x, int y) {
    fake(XCB_MOTION_NOTIFY, 0, x, y);
}
void Robot::press(int button) {
    fake(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button));
}
void Robot::release(int button) {
    fake(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button));
}

void Robot::click(int x, int y, int button) {
    moveTo(x, y);
    press(button);
    release(button);
    sync();
}

void Robot::doubleClick(int x, int y) {
    moveTo(x, y);
    press();
    release();
    press();
    release();
    sync();
}

// Points are interpolated in integers, and the last step always lands on the target: 0 to 10 in 3
// steps moves to 3, 6, then 10. With steps of zero or less, only the press and release are sent.
void Robot::drag(int fromX, int fromY, int toX, int toY, int steps) {
    moveTo(fromX, fromY);
    press();
    for (int i = 1; i <= steps; ++i)
        moveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    release();
    sync();
}

// Each event after the first is held 40 ms by the server, so 5 steps take about (1 + 5 + 1) × 40 =
// 280 ms. Button 1 is always used.
void Robot::dragAtAHandsPace(int fromX, int fromY, int toX, int toY, int steps) {
    constexpr std::uint32_t kStepMs = 40;
    fake(XCB_MOTION_NOTIFY, 0, fromX, fromY);
    fake(XCB_BUTTON_PRESS, 1, 0, 0, kStepMs);
    for (int i = 1; i <= steps; ++i)
        fake(XCB_MOTION_NOTIFY, 0, fromX + (toX - fromX) * i / steps,
             fromY + (toY - fromY) * i / steps, kStepMs);
    fake(XCB_BUTTON_RELEASE, 1, 0, 0, kStepMs);
    sync();
}

void Robot::wheel(int x, int y, int notches) {
    moveTo(x, y);
    // X reports the wheel as buttons 4 (up) and 5 (down): -2 sends two clicks of button 5, and 0
    // only moves the pointer.
    const int button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        press(button);
        release(button);
    }
    sync();
}

// Fetches the whole mapping on every call. Only the first two columns count: column 1 means Shift
// must be held. A keycode whose keysyms are all zero (past the first nine) is remembered as spare,
// the last one found winning. Returns 0 if the mapping cannot be read or the keysym is absent with
// no spare key.
std::uint8_t Robot::keycodeFor(std::uint32_t keysym, bool* shift) {
    const xcb_setup_t* setup = xcb_get_setup(mConnection);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, Free> map(xcb_get_keyboard_mapping_reply(
        mConnection,
        xcb_get_keyboard_mapping(mConnection, static_cast<xcb_keycode_t>(first),
                                 static_cast<std::uint8_t>(count)),
        nullptr));
    if (!map) return 0;
    const int per = map->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    int spare = -1;
    for (int k = 0; k < count; ++k) {
        bool empty = true;
        for (int col = 0; col < per; ++col) {
            const xcb_keysym_t s = syms[k * per + col];
            if (s != 0) empty = false;
            if (s == keysym && col < 2) {
                *shift = col == 1;
                return static_cast<std::uint8_t>(first + k);
            }
        }
        if (empty && k > 8) spare = k;
    }
    if (spare < 0) return 0;
    // A symbol the layout lacks (é, ü, ...): put it on a spare key, as input tools do.
    std::vector<xcb_keysym_t> row(static_cast<std::size_t>(per), keysym);
    xcb_change_keyboard_mapping(mConnection, 1, static_cast<xcb_keycode_t>(first + spare),
                                static_cast<std::uint8_t>(per), row.data());
    sync();
    *shift = false;
    return static_cast<std::uint8_t>(first + spare);
}

// Modifiers go down in the order given and come up in reverse. Shift is added only when the keysym
// needs it: Control-O finds 'o' in column 0, so no Shift.
void Robot::key(std::uint32_t keysym, std::initializer_list<std::uint32_t> holding) {
    std::vector<std::uint8_t> held;
    for (std::uint32_t mod : holding) {
        bool unused = false;
        held.push_back(keycodeFor(mod, &unused));
    }
    bool shift = false;
    const std::uint8_t code = keycodeFor(keysym, &shift);
    bool shiftUnused = false;
    const std::uint8_t shiftCode = shift ? keycodeFor(kShiftL, &shiftUnused) : 0;
    for (std::uint8_t h : held)
        fake(XCB_KEY_PRESS, h);
    if (shift) fake(XCB_KEY_PRESS, shiftCode);
    fake(XCB_KEY_PRESS, code);
    fake(XCB_KEY_RELEASE, code);
    if (shift) fake(XCB_KEY_RELEASE, shiftCode);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        fake(XCB_KEY_RELEASE, *it);
    sync();
}

// Decodes UTF-8 by hand: "é" is C3 A9, giving 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is below
// 0x100 and sent as keysym 0xE9. A stray continuation byte is sent as its own value; a sequence
// cut short at the end uses the bytes that are there.
void Robot::type(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = c;
        std::size_t len = 1;
        if (c >= 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            len = 2;
        }
        for (std::size_t k = 1; k < len && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += len;
        // Latin-1 code points are their own keysyms; the rest live at 0x01000000 + code point.
        key(cp < 0x100 ? cp : 0x01000000u + cp);
    }
}

// Presses or releases the key alone, so it stays down across later calls; a needed Shift is not
// added.
void Robot::hold(std::uint32_t keysym, bool down) {
    bool shift = false;
    const std::uint8_t code = keycodeFor(keysym, &shift);
    fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code);
    sync();
}

// Sets this connection's event mask on the root, so the creation and mapping of top-level windows
// arrive as events.
void Robot::watchWindows() {
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(mConnection, mRoot, XCB_CW_EVENT_MASK, &mask);
    sync();
}

// Events other than MapNotify are dropped as the queue is drained. Translating the window's (0, 0)
// to the root gives its place on the screen. Returns nullopt at the deadline or when the
// connection fails.
std::optional<Robot::Appeared> Robot::waitForWindow(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(mConnection)) {
            std::unique_ptr<xcb_generic_event_t, Free> owned(e);
            if ((e->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
            const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            Appeared a;
            a.id = m->window;
            std::unique_ptr<xcb_get_geometry_reply_t, Free> g(xcb_get_geometry_reply(
                mConnection, xcb_get_geometry(mConnection, m->window), nullptr));
            std::unique_ptr<xcb_translate_coordinates_reply_t, Free> t(
                xcb_translate_coordinates_reply(
                    mConnection, xcb_translate_coordinates(mConnection, m->window, mRoot, 0, 0),
                    nullptr));
            if (!g || !t) continue;
            a.x = t->dst_x;
            a.y = t->dst_y;
            a.width = g->width;
            a.height = g->height;
            return a;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        // In short slices: another thread's request on this connection may read the event into
        // the library's queue without the socket waking this one.
        pollfd p{xcb_get_file_descriptor(mConnection), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 20)));
        if (xcb_connection_has_error(mConnection)) return std::nullopt;
    }
}

// GetInputFocus is a round trip: its reply comes only after the server has handled every request
// sent before it.
void Robot::sync() {
    std::unique_ptr<xcb_get_input_focus_reply_t, Free> r(
        xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
}

}  // namespace x11_test
