#include "platform/ui/x11/keyboard.h"

// The XKB protocol header names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

namespace platform::ui::x11 {

namespace {

// The UTF-8 text of a key in that state; empty for a control character.
std::string printableText(xkb_state* state, xcb_keycode_t keycode) {
    char text[64] = {};
    const int n = xkb_state_key_get_utf8(state, keycode, text, sizeof text);
    if (n <= 0 || static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7f) return {};
    return std::string(text, static_cast<std::size_t>(std::min<int>(n, sizeof text - 1)));
}

}  // namespace

Modifiers modifiersFromState(std::uint16_t state) {
    Modifiers m = 0;
    if (state & XCB_MOD_MASK_SHIFT) m |= shiftKey;
    if (state & XCB_MOD_MASK_LOCK) m |= alphaLock;
    if (state & XCB_MOD_MASK_CONTROL) m |= controlKey;
    if (state & XCB_MOD_MASK_1) m |= optionKey;
    if (state & XCB_MOD_MASK_4) m |= cmdKey;
    return m;
}

Keyboard::~Keyboard() {
    if (mState) xkb_state_unref(mState);
    if (mKeymap) xkb_keymap_unref(mKeymap);
    if (mContext) xkb_context_unref(mContext);
}

bool Keyboard::start(xcb_connection_t* connection, std::string* error) {
    mConnection = connection;
    std::uint8_t base = 0;
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &base, nullptr)) {
        if (error) *error = "the X server offers no keyboard extension (XKB)";
        return false;
    }
    mEventBase = base;
    mContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    mDeviceId = xkb_x11_get_core_keyboard_device_id(connection);
    if (!mContext || mDeviceId < 0) {
        if (error) *error = "the X server's keyboard cannot be read";
        return false;
    }
    // Told when the key map changes, so typed text follows the server's map.
    const std::uint16_t events =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    xcb_xkb_select_events(connection, static_cast<xcb_xkb_device_spec_t>(mDeviceId), events, 0,
                          events, 0xff, 0xff, nullptr);
    reload();
    if (!mKeymap) {
        if (error) *error = "the X server's key map cannot be read";
        return false;
    }
    return true;
}

bool Keyboard::handleEvent(const xcb_generic_event_t* event) {
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        reload();
        return true;
    }
    if (type != mEventBase || mEventBase == 0) return false;
    const std::uint8_t xkbType = reinterpret_cast<const std::uint8_t*>(event)[1];
    if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY) reload();
    return true;
}

void Keyboard::reload() {
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(mContext, mConnection, mDeviceId,
                                                        XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return;  // keep the map we had
    xkb_state* state = xkb_x11_state_new_from_device(keymap, mConnection, mDeviceId);
    if (!state) {
        xkb_keymap_unref(keymap);
        return;
    }
    if (mState) xkb_state_unref(mState);
    if (mKeymap) xkb_keymap_unref(mKeymap);
    mKeymap = keymap;
    mState = state;
}

std::optional<KeyInput> Keyboard::translate(xcb_keycode_t keycode, std::uint16_t state) const {
    if (!mKeymap || !mState) return std::nullopt;
    // The event's own state decides (core modifier bits are XKB's first eight modifiers; the group
    // sits in bits 13-14), so no key-by-key state tracking can drift.
    xkb_state* s = xkb_state_new(mKeymap);
    if (!s) return std::nullopt;
    xkb_state_update_mask(s, state & 0xff, 0, 0, 0, 0, (state >> 13) & 3);
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(s, keycode);
    KeyInput key;
    key.modifiers = modifiersFromState(state);
    switch (sym) {
        case XKB_KEY_BackSpace:
            key.code = kKeyBackspace;
            break;
        case XKB_KEY_Tab:
        case XKB_KEY_ISO_Left_Tab:
            key.code = kKeyTab;
            break;
        case XKB_KEY_Return:
        case XKB_KEY_KP_Enter:
            key.code = kKeyReturn;
            break;
        case XKB_KEY_Escape:
            key.code = kKeyEscape;
            break;
        case XKB_KEY_Left:
        case XKB_KEY_KP_Left:
            key.code = kKeyLeft;
            break;
        case XKB_KEY_Right:
        case XKB_KEY_KP_Right:
            key.code = kKeyRight;
            break;
        case XKB_KEY_Up:
        case XKB_KEY_KP_Up:
            key.code = kKeyUp;
            break;
        case XKB_KEY_Down:
        case XKB_KEY_KP_Down:
            key.code = kKeyDown;
            break;
        case XKB_KEY_Delete:
        case XKB_KEY_KP_Delete:
            key.code = kKeyDelete;
            break;
        case XKB_KEY_Home:
        case XKB_KEY_KP_Home:
            key.code = kKeyHome;
            break;
        case XKB_KEY_End:
        case XKB_KEY_KP_End:
            key.code = kKeyEnd;
            break;
        default: {
            key.text = printableText(s, keycode);
            // The character under shift alone: a key equivalent (Control+O) matches it, though
            // control turns the key's text into a control character, which carries no text. With
            // no modifier but shift held it is the text itself.
            if ((state & 0xff & ~XCB_MOD_MASK_SHIFT) == 0) {
                key.symbol = key.text;
            } else {
                xkb_state_update_mask(s, state & XCB_MOD_MASK_SHIFT, 0, 0, 0, 0, (state >> 13) & 3);
                key.symbol = printableText(s, keycode);
            }
            break;
        }
    }
    xkb_state_unref(s);
    if (key.code == 0 && key.text.empty() && key.symbol.empty()) return std::nullopt;
    return key;
}

}  // namespace platform::ui::x11
