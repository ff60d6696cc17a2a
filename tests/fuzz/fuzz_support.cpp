/*
 * Sets up, once per process, the quiet surroundings every fuzz target needs.
 */
#include <memory>

#include "fuzz_targets.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"

namespace fuzz {

void QuietProcess() {
    // The static runs this lambda on the first call only.
    static const bool done = [] {
        platform::setTraceSink([](std::string_view) {});
        platform::runloop::installClock(std::make_shared<platform::runloop::ManualClock>());
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
