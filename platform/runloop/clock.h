// The clock every timer, pause and time stamp of the process follows.
//
// The real clock is the default. Tests install a manual clock: time stands still until the test
// advances it, and a pause (sleepFor) moves it forward at once without waiting.
//
// Reading the real clock takes no lock and touches no object that the process's exit destroys,
// so any thread may read the time at any moment, also while static objects go.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace platform::runloop {

using Duration = std::chrono::microseconds;

class Clock {
public:
    virtual ~Clock() = default;
    // Time since an arbitrary, fixed epoch; never goes backwards.
    virtual Duration now() const = 0;
    // Pauses the calling thread (the manual clock only moves its time forward).
    virtual void sleepFor(Duration d) = 0;
    virtual bool isManual() const { return false; }
};

class RealClock final : public Clock {
public:
    Duration now() const override;
    void sleepFor(Duration d) override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(Duration start = Duration{0}) : mNow(start.count()) {}
    Duration now() const override { return Duration{mNow.load()}; }
    void sleepFor(Duration d) override;
    bool isManual() const override { return true; }

    // Moves time forward to t (never backwards). Timers are fired by runloop::advance, not here.
    void advanceTo(Duration t);

private:
    std::atomic<std::int64_t> mNow;
};

// Installs the process's clock; nullptr restores the real clock. Returns the previous one.
std::shared_ptr<Clock> installClock(std::shared_ptr<Clock> clock);
std::shared_ptr<Clock> currentClock();
// Whether a manual clock is installed (the loop then fires timers only when time is advanced).
bool manualClockInstalled();

Duration now();
// The microsecond counter of the system (follows the installed clock).
std::uint64_t microseconds();
// Every pause of the system goes through here.
void sleepFor(Duration d);

// Installs a fresh manual clock for the lifetime of the object (test fixtures).
class ScopedManualClock {
public:
    ScopedManualClock();
    ~ScopedManualClock();
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;

    ManualClock& clock() { return *mClock; }

private:
    std::shared_ptr<ManualClock> mClock;
    std::shared_ptr<Clock> mPrevious;
};

}  // namespace platform::runloop
