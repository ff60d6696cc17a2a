#include "platform/runloop/clock.h"

#include <mutex>
#include <thread>

namespace platform::runloop {

Duration RealClock::now() const {
    return std::chrono::duration_cast<Duration>(
        std::chrono::steady_clock::now().time_since_epoch());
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

namespace {

std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<Clock>& installed() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}

}  // namespace

std::shared_ptr<Clock> installClock(std::shared_ptr<Clock> clock) {
    if (!clock) clock = std::make_shared<RealClock>();
    std::lock_guard lock(clockMutex());
    std::shared_ptr<Clock> previous = std::move(installed());
    installed() = std::move(clock);
    return previous;
}

std::shared_ptr<Clock> currentClock() {
    std::lock_guard lock(clockMutex());
    return installed();
}

Duration now() {
    return currentClock()->now();
}

std::uint64_t microseconds() {
    return static_cast<std::uint64_t>(now().count());
}

void sleepFor(Duration d) {
    currentClock()->sleepFor(d);
}

ScopedManualClock::ScopedManualClock()
    : mClock(std::make_shared<ManualClock>(Duration{1'000'000})), mPrevious(installClock(mClock)) {}

ScopedManualClock::~ScopedManualClock() {
    installClock(std::move(mPrevious));
}

}  // namespace platform::runloop
