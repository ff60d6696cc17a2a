#include "platform/runloop/clock.h"

#include <mutex>
#include <thread>

namespace platform::runloop {

namespace {

Duration steadyNow() {
    return std::chrono::duration_cast<Duration>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// The real clock needs no object: while no other clock is installed, time is read from the
// system's steady clock without a lock, so a MIDI thread stamping every packet and a loop reading
// the time on every round never contend. An installed clock (a test's manual clock) is reached
// under a lock through a shared pointer, so it cannot go while a reader still uses it.
struct Installed {
    std::mutex mutex;
    std::shared_ptr<Clock> clock;  // null: the real clock
    std::shared_ptr<Clock> real = std::make_shared<RealClock>();
};

// Never destroyed, and `gInstalled` is a plain atomic: threads that still read the time while the
// process's static objects are destroyed find both intact.
Installed& installed() {
    static Installed* i = new Installed;
    return *i;
}
std::atomic<bool> gInstalled{false};

// The installed clock, or null for the real one.
std::shared_ptr<Clock> installedClock() {
    if (!gInstalled.load()) return nullptr;
    Installed& i = installed();
    std::lock_guard lock(i.mutex);
    return i.clock;
}

}  // namespace

Duration RealClock::now() const {
    return steadyNow();
}

void RealClock::sleepFor(Duration d) {
    if (d > Duration::zero()) std::this_thread::sleep_for(d);
}

void ManualClock::sleepFor(Duration d) {
    if (d > Duration::zero()) mNow.fetch_add(d.count());
}

void ManualClock::advanceTo(Duration t) {
    std::int64_t current = mNow.load();
    while (t.count() > current && !mNow.compare_exchange_weak(current, t.count())) {
    }
}

std::shared_ptr<Clock> installClock(std::shared_ptr<Clock> clock) {
    Installed& i = installed();
    std::lock_guard lock(i.mutex);
    std::shared_ptr<Clock> previous = i.clock ? std::move(i.clock) : i.real;
    // The real clock handed back by an earlier call is the default again, not an installed one.
    i.clock = clock == i.real ? nullptr : std::move(clock);
    gInstalled.store(i.clock != nullptr);
    return previous;
}

std::shared_ptr<Clock> currentClock() {
    if (std::shared_ptr<Clock> clock = installedClock()) return clock;
    Installed& i = installed();
    std::lock_guard lock(i.mutex);
    return i.real;
}

bool manualClockInstalled() {
    const std::shared_ptr<Clock> clock = installedClock();
    return clock && clock->isManual();
}

Duration now() {
    if (const std::shared_ptr<Clock> clock = installedClock()) return clock->now();
    return steadyNow();
}

std::uint64_t microseconds() {
    return static_cast<std::uint64_t>(now().count());
}

void sleepFor(Duration d) {
    if (const std::shared_ptr<Clock> clock = installedClock()) {
        clock->sleepFor(d);
        return;
    }
    if (d > Duration::zero()) std::this_thread::sleep_for(d);
}

ScopedManualClock::ScopedManualClock()
    : mClock(std::make_shared<ManualClock>(Duration{1'000'000})), mPrevious(installClock(mClock)) {}

ScopedManualClock::~ScopedManualClock() {
    installClock(std::move(mPrevious));
}

}  // namespace platform::runloop
