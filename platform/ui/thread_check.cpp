/*
 * Delegates the main-thread test to the run loop and keeps the abort switch in an atomic flag, so
 * any thread may read or set it.
 */
#include "platform/ui/thread_check.h"

#include <atomic>
#include <cstdlib>

#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"

namespace platform::ui {

namespace {

#ifdef NDEBUG
// Release builds only log a violation unless the switch is turned on.
std::atomic<bool> gAbort{false};
#else
std::atomic<bool> gAbort{true};
#endif

}  // namespace

bool isMainThread() {
    return runloop::isLoopThread();
}

void checkMainThread(const char* what) {
    if (isMainThread()) return;
    platform::trace("ERROR ui %s called off the main thread\n", what);
    if (gAbort.load()) std::abort();
}

void setAbortOnThreadViolation(bool on) {
    gAbort.store(on);
}

bool abortsOnThreadViolation() {
    return gAbort.load();
}

}  // namespace platform::ui
