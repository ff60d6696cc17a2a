// How often the protocol layer reports damaged input: once for each run of it, and never more than
// once a second. A unit (or a cable) that sends nothing but garbage must cost a bounded log, in
// what the layer emits and not only in what a terminal shows.
//
// A run of damage is every bad byte or frame between two good frames; a second without anything
// bad ends it too, so a lone bad byte long after the last report is reported again. A run that
// starts within a second of the last report is reported once that second has passed, if the run
// still goes on then.
#pragma once

#include <chrono>
#include <optional>

#include "platform/runloop/clock.h"

namespace device {

class DamageLog {
public:
    using Duration = platform::runloop::Duration;
    static constexpr Duration kQuietTime = std::chrono::seconds(1);

    // Damage seen at `now`: true when it is to be reported.
    bool admit(Duration now) {
        if (mInRun && now - mLastDamage >= kQuietTime) mInRun = false;
        if (!mInRun) {
            mInRun = true;
            mReported = false;
        }
        mLastDamage = now;
        if (mReported || (mLastReport && now - *mLastReport < kQuietTime)) return false;
        mReported = true;
        mLastReport = now;
        return true;
    }

    // A good frame ends the run.
    void goodInput() { mInRun = false; }

private:
    bool mInRun = false;
    bool mReported = false;
    Duration mLastDamage{};
    std::optional<Duration> mLastReport;
};

}  // namespace device
