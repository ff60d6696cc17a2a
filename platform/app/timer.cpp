#include "platform/app/timer.h"

#include <cmath>

namespace platform::app {

namespace runloop = platform::runloop;

namespace {

runloop::Duration toDuration(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return runloop::Duration{0};
    return std::chrono::duration_cast<runloop::Duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

std::shared_ptr<Timer> Timer::scheduledTimer(double seconds, Callback callback, bool repeats) {
    std::shared_ptr<Timer> timer(new Timer(seconds, std::move(callback), repeats));
    const runloop::Duration interval = toDuration(seconds);
    // The loop's task holds the timer until it is invalidated (or a one-shot timer has fired).
    timer->mId = runloop::addTimer(
        interval, repeats ? std::max(interval, runloop::Duration{1}) : runloop::Duration{0},
        [timer] {
            if (!timer->mRepeats) timer->mId = 0;
            if (timer->mCallback) timer->mCallback(*timer);
        });
    return timer;
}

Timer::~Timer() = default;

void Timer::invalidate() {
    if (mId == 0) return;
    const runloop::TimerId id = mId;
    mId = 0;
    runloop::removeTimer(
        id);  // drops the loop's reference: the last one may be this call's caller's
}

void Timer::fire() {
    auto self = shared_from_this();
    if (!mRepeats) invalidate();
    if (mCallback) mCallback(*this);
}

}  // namespace platform::app
