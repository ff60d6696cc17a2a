// A person at the X server, for the display tests: a connection of its own that moves the pointer,
// presses buttons and keys through the server's test extension (XTEST), so the application
// receives them exactly as it receives a user's input.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace x11_test {

class Robot {
public:
    explicit Robot(const std::string& display);
    ~Robot();
    Robot(const Robot&) = delete;
    Robot& operator=(const Robot&) = delete;

    bool ok() const { return mConnection != nullptr; }

    // Screen coordinates.
    void moveTo(int x, int y);
    void press(int button = 1);
    void release(int button = 1);
    void click(int x, int y, int button = 1);
    void doubleClick(int x, int y);
    // Presses at `from`, moves in steps to `to`, releases there.
    void drag(int fromX, int fromY, int toX, int toY, int steps = 8);
    // The same with the server spacing the steps as a hand does (a window manager takes a drag
    // of its frame only from events that are not all at one instant).
    void dragAtAHandsPace(int fromX, int fromY, int toX, int toY, int steps = 8);
    void wheel(int x, int y, int notches);  // positive: up

    // Presses and releases the key that gives the X keysym, with shift when the symbol needs it
    // (or a spare key is mapped to it), holding the given modifier keysyms.
    void key(std::uint32_t keysym, std::initializer_list<std::uint32_t> holding = {});
    // Types UTF-8 text character by character.
    void type(std::string_view text);

    // Holds or lets go of a key (a modifier during a drag).
    void hold(std::uint32_t keysym, bool down);

    // Waits until the server has handled everything sent (the events are then on their way).
    void sync();

    // From now on, notices every window that appears on the screen.
    void watchWindows();
    // The next window that appears (its place on the screen), or nothing after `limit`.
    struct Appeared {
        std::uint32_t id = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Appeared> waitForWindow(
        std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    // `delayMs`: the server holds the event that long after the one before.
    void fake(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0,
              std::uint32_t delayMs = 0);
    // The key code and whether shift is needed for a keysym (mapping a spare key when none).
    std::uint8_t keycodeFor(std::uint32_t keysym, bool* shift);

    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mRoot = 0;
};

}  // namespace x11_test
