// QV-Edit on a display: the X display its windows go to, opened at start and kept for the
// program's life, and what ends the person's session besides the Quit menu item. The main
// window's close box is the Quit menu item (while a restore is going out the person is asked
// first); losing the display's connection, and SIGTERM or SIGINT (a session's end, Control-C in
// the terminal) end it without asking, as Quit does: the controller takes the unit out of its GUI
// mode and closes the editor (a restore stops at a frame boundary), then the main loop ends and
// the program ends normally.
#pragma once

#include <memory>
#include <string>

#include "host/program/quit_signals.h"
#include "platform/ui/events.h"
#include "platform/ui/x11/display.h"

namespace qvedit {

struct DisplayStart {
    std::unique_ptr<platform::ui::x11::Display> display;  // null: no display
    // Set when X11 was asked for by name and could not be opened: the start fails.
    std::string error;
    // Why "auto" goes on without the display DISPLAY names.
    std::string note;
};

// `option` is --display's word (empty: QV_DISPLAY, else auto). "auto" without a display that
// answers gives no display and no error: the program goes on without one.
DisplayStart openDisplay(const std::string& option);

// The screen's size goes to the application's screen model (the splash is centred on it, windows
// are kept reachable inside it).
void reportScreen(const platform::ui::x11::Display& display);

// While it lives, the main nib's main window's close box quits as the Quit menu item does, and
// losing the display, SIGTERM and SIGINT end the application as its Quit does, without asking.
class QuitTriggers {
public:
    explicit QuitTriggers(platform::ui::x11::Display& display);
    ~QuitTriggers();
    QuitTriggers(const QuitTriggers&) = delete;
    QuitTriggers& operator=(const QuitTriggers&) = delete;

    // The session ended because the display went away.
    bool displayLost() const { return mDisplayLost; }
    // The signal that ended it, or 0.
    int quitSignal() const { return mQuitSignal; }

private:
    platform::ui::x11::Display& mDisplay;
    platform::ui::EventHandlerRegistration mWindowClosed;
    bool mDisplayLost = false;
    int mQuitSignal = 0;
    QuitSignals mSignals;
};

}  // namespace qvedit
