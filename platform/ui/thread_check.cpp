#include "platform/ui/thread_check.h"

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/trace/trace.h"

namespace platform::ui {

namespace {

// Initialised while the shared library is loaded, which happens on the process's first thread.
const std::thread::id gMainThread = std::this_thread::get_id();

#ifdef NDEBUG
std::atomic<bool> gAbort{false};
#else
std::atomic<bool> gAbort{true};
#endif

}  // namespace

bool isMainThread() {
    return std::this_thread::get_id() == gMainThread;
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
