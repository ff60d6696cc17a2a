// The pause the sheets and the setup drawer make on a click, before they act on it. It goes
// through the runloop stand-in: on the tests' manual clock it costs nothing; on a real clock it
// blocks the main loop for that second.
#pragma once

#include <chrono>

#include "platform/runloop/runloop.h"

namespace editor_sheets::pause {

// A click in a sheet or the drawer settles (a button's highlight, a popup closing) before the
// unit is asked to act on it.
inline void beforeActingOnAClick() {
    platform::runloop::sleepFor(std::chrono::seconds(1));
}

}  // namespace editor_sheets::pause
