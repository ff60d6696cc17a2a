// The keyboard of an X display: the server's key map (through XKB), and key presses translated
// into the toolkit's key input (UTF-8 text, the codes of control keys, the modifiers, and the
// key's symbol, which a menu's key equivalent matches even where Control leaves no text).
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/view.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform::ui::x11 {

// The toolkit's modifiers of an X state mask: shift, control, option (Alt) and command (Super).
Modifiers modifiersFromState(std::uint16_t state);

class Keyboard {
public:
    Keyboard() = default;
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Sets up XKB on the connection and reads the key map; false (with `error`) when the server
    // has no usable XKB.
    bool start(xcb_connection_t* connection, std::string* error);
    // Takes the events that change the key map (and reads it again); false for other events.
    bool handleEvent(const xcb_generic_event_t* event);
    // Reads the key map again (the server's map changed).
    void reload();

    // The key input of a key press, or nothing for keys the toolkit does not use (modifiers alone).
    std::optional<KeyInput> translate(xcb_keycode_t keycode, std::uint16_t state) const;

private:
    xcb_connection_t* mConnection = nullptr;
    xkb_context* mContext = nullptr;
    xkb_keymap* mKeymap = nullptr;
    xkb_state* mState = nullptr;
    std::int32_t mDeviceId = -1;
    std::uint8_t mEventBase = 0;
};

}  // namespace platform::ui::x11
