// The pauses the family's protocol prescribes between messages, one helper per pause with the
// reason for it. They go through the runloop stand-in, so on the tests' manual clock they cost
// nothing; on a real clock the short ones block the calling thread (the main loop), which is why
// each is a few milliseconds. The one long pause, after choosing another unit, is a timer.
#pragma once

#include <chrono>
#include <utility>

#include "platform/runloop/runloop.h"

namespace device::pause {

using namespace std::chrono_literals;

// At start-up the unit answers the GUI-mode request before the rest of the exchange reaches it.
inline void afterGUIModeRequest() {
    platform::runloop::sleepFor(10ms);
}

// The unit takes in one start-up message before the next arrives.
inline void betweenStartUpRequests() {
    platform::runloop::sleepFor(1ms);
}

// A names answer is long: the unit sends it before it takes the next request.
inline void afterNameRequest() {
    platform::runloop::sleepFor(2ms);
}

// The unit answers a configuration request (the Vanta unit's follows a preset move) before it
// takes the next message.
inline void afterConfigRequest() {
    platform::runloop::sleepFor(2ms);
}

// The unit finishes moving a preset into the edit buffer before the edit buffer is asked for.
inline void afterPresetMove() {
    platform::runloop::sleepFor(2ms);
}

// The unit takes a whole program into its edit buffer before the edit buffer is asked for.
inline void afterProgramSent() {
    platform::runloop::sleepFor(2ms);
}

// The unit applies every value of an opened preset file before its edit buffer is asked for.
inline void afterPresetFileApplied() {
    platform::runloop::sleepFor(3ms);
}

// A Vanta unit rebuilds its signal path when its routing is set: its processors take no
// parameter for a while, longer when both go into one effect.
inline void afterRoutingChange() {
    platform::runloop::sleepFor(300ms);
}
inline void afterWholeRoutingChange() {
    platform::runloop::sleepFor(1500ms);
}

// A newly chosen unit's endpoints settle before it is identified. A whole second: it is waited for
// with a main-loop timer that runs `next` afterwards, so the loop (and a host waiting for it)
// goes on meanwhile. The timer goes with the returned object.
inline platform::runloop::Timer forNewConnection(platform::runloop::Task next) {
    return platform::runloop::Timer(1s, platform::runloop::Duration::zero(), std::move(next));
}

}  // namespace device::pause
