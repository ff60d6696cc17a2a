// Repeating and one-shot timers of the application layer, on the main loop.
//
// A scheduled timer stays alive while it is valid, whether or not its creator keeps a reference
// (the loop holds it); invalidate() removes it. An exception escaping the callback is reported by
// the loop, and a repeating timer keeps running.
#pragma once

#include <functional>
#include <memory>

#include "platform/runloop/runloop.h"

namespace platform::app {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    // First fires after `seconds`, then every `seconds` when `repeats`. Main thread only.
    static std::shared_ptr<Timer> scheduledTimer(double seconds, Callback callback, bool repeats);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void invalidate();
    bool isValid() const { return mId != 0; }
    double timeInterval() const { return mSeconds; }
    // Runs the callback now (a one-shot timer is then invalid).
    void fire();

private:
    Timer(double seconds, Callback callback, bool repeats)
        : mSeconds(seconds), mCallback(std::move(callback)), mRepeats(repeats) {}

    double mSeconds;
    Callback mCallback;
    bool mRepeats;
    platform::runloop::TimerId mId = 0;
};

}  // namespace platform::app
