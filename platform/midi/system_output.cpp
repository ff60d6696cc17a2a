#include "platform/midi/system_output.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/midi/backend.h"
#include "platform/trace/trace.h"

namespace platform::midi::system {
namespace {

constexpr std::uint8_t kStartOfExclusive = 0xF0;
constexpr std::uint8_t kEndOfExclusive = 0xF7;
constexpr std::uint8_t kFirstRealTime = 0xF8;

// Pauses (for the pacer, a full way, the wire) are cut into slices so a pump being closed does
// not wait long.
constexpr auto kLongestPause = std::chrono::milliseconds(50);
// A limited rate (a simulated cable) lets this much of a second's bytes go at once.
constexpr double kLimitedBurstSeconds = 0.1;

}  // namespace

std::vector<std::span<const std::uint8_t>> splitFrames(std::span<const std::uint8_t> bytes,
                                                       bool realTimeApart) {
    std::vector<std::span<const std::uint8_t>> pieces;
    std::size_t start = 0;
    bool inFrame = false;
    auto cutBefore = [&](std::size_t i) {
        if (i > start) pieces.push_back(bytes.subspan(start, i - start));
        start = i;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        if (b >= kFirstRealTime && realTimeApart) {
            // A message of its own wherever it stands; a frame around it goes on after it.
            cutBefore(i);
            pieces.push_back(bytes.subspan(i, 1));
            start = i + 1;
        } else if (b == kStartOfExclusive) {
            cutBefore(i);
            inFrame = true;
        } else if (b == kEndOfExclusive && inFrame) {
            cutBefore(i + 1);
            inFrame = false;
        }
    }
    cutBefore(bytes.size());
    return pieces;
}

// --- Pacer ---

void Pacer::setPacing(double bytesPerSecond, double burstBytes) {
    mRate = std::max(0.0, bytesPerSecond);
    mBurst = std::max(0.0, burstBytes);
    if (mCredit > mBurst) mCredit = mBurst;
}

void Pacer::accrue(double now) {
    if (!mStarted) {
        mStarted = true;
        mCredit = mBurst;
        mLast = now;
        return;
    }
    if (now > mLast) {
        mCredit = std::min(mBurst, mCredit + (now - mLast) * mRate);
        mLast = now;
    }
}

double Pacer::wait(double now) {
    if (mRate <= 0) return 0;
    accrue(now);
    return mCredit >= 0 ? 0 : -mCredit / mRate;
}

double Pacer::outstanding(double now) {
    if (mRate <= 0) return 0;
    accrue(now);
    return mCredit >= mBurst ? 0 : mBurst - mCredit;
}

double Pacer::untilCarried(double now) {
    return mRate <= 0 ? 0 : outstanding(now) / mRate;
}

void Pacer::spend(double now, std::size_t bytes) {
    if (mRate <= 0) return;
    accrue(now);
    mCredit -= static_cast<double>(bytes);
}

// --- OutputPump ---

OutputPump::OutputPump(std::string label, Opener opener)
    : mLabel(std::move(label)), mOpener(std::move(opener)) {
    mThread = std::thread([this] { run(); });
}

OutputPump::~OutputPump() {
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    if (!mThread.joinable()) return;
    if (mThread.get_id() == std::this_thread::get_id())
        mThread.detach();
    else
        mThread.join();
}

double OutputPump::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void OutputPump::post(std::span<const std::uint8_t> bytes, Completion done, Ends ends) {
    {
        std::lock_guard lock(mMutex);
        mJobs.push_back(Job{bytes, {}, std::move(done), ends, 0});
    }
    mWake.notify_all();
}

void OutputPump::postCopy(std::span<const std::uint8_t> bytes, Completion done) {
    {
        std::lock_guard lock(mMutex);
        Job job;
        job.owned.assign(bytes.begin(), bytes.end());
        job.bytes = job.owned;
        job.done = std::move(done);
        mJobs.push_back(std::move(job));
    }
    mWake.notify_all();
}

void OutputPump::limitRate(double bytesPerSecond) {
    std::lock_guard lock(mMutex);
    mRateLimit = std::max(0.0, bytesPerSecond);
}

Status OutputPump::waitUntilOpened(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mMutex);
    if (!mIdle.wait_for(lock, timeout, [this] { return mOpened; })) return Status::sendFailed;
    return mOpenStatus;
}

bool OutputPump::dead() const {
    std::lock_guard lock(mMutex);
    return mDead;
}

bool OutputPump::idle() const {
    std::lock_guard lock(mMutex);
    return mOpened && mJobs.empty() && !mBusy;
}

bool OutputPump::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mMutex);
    return mIdle.wait_for(lock, timeout, [this] { return mOpened && mJobs.empty() && !mBusy; });
}

void OutputPump::run() {
    pthread_setname_np(pthread_self(), "qv-midi-out");
    Status openStatus = Status::ok;
    try {
        openStatus = mOpener(&mTarget);
    } catch (const std::exception& e) {
        trace("ERROR MIDI: %s: %s\n", mLabel.c_str(), e.what());
        openStatus = Status::sendFailed;
    }
    if (openStatus == Status::ok && !mTarget.way) openStatus = Status::sendFailed;
    if (openStatus != Status::ok)
        trace("ERROR MIDI: cannot open %s: %s\n", mLabel.c_str(), statusText(openStatus));
    {
        std::lock_guard lock(mMutex);
        mDead = openStatus != Status::ok;
        mOpened = true;
        mOpenStatus = openStatus;
    }
    mIdle.notify_all();
    for (;;) {
        Job job;
        bool dead = false;
        {
            std::unique_lock lock(mMutex);
            if (mJobs.empty() && !mStop) {
                // Nothing to send: what is left is the wire.
                lock.unlock();
                completeCarried(false);
                const bool settled = mCarrying.empty() && carriedUpTo() >= mHandedOver;
                if (!settled) {
                    waitForWire();
                    continue;
                }
                lock.lock();
                if (mJobs.empty() && !mStop) {
                    mBusy = false;
                    mIdle.notify_all();
                    mWake.wait(lock, [this] { return !mJobs.empty() || mStop; });
                }
            }
            if (mJobs.empty()) break;
            job = std::move(mJobs.front());
            mJobs.pop_front();
            mBusy = true;
            dead = mDead || mStop;
        }
        Status status = dead ? (mStop ? Status::sendFailed : openStatus) : Status::ok;
        if (!dead) {
            try {
                status = sendJob(job);
            } catch (const std::exception& e) {
                trace("ERROR MIDI: %s: %s\n", mLabel.c_str(), e.what());
                status = Status::sendFailed;
            }
        }
        if (status == Status::unknownEndpoint) {
            std::lock_guard lock(mMutex);
            // The port went away: the pump is done; a new one looks for the port again.
            if (!mDead) openStatus = status;
            mDead = true;
        }
        if (status == Status::ok && job.ends == Ends::carried) {
            job.end = mHandedOver;
            mCarrying.push_back(std::move(job));
        } else {
            complete(job, status);
        }
        completeCarried(false);
    }
    completeCarried(true);
    {
        std::lock_guard lock(mMutex);
        mBusy = false;
    }
    mIdle.notify_all();
    // The way goes on the thread that used it.
    mTarget.way.reset();
}

void OutputPump::complete(Job& job, Status status) {
    if (!job.done) return;
    detail::runCallback("completion", [&] { job.done(status); });
}

std::uint64_t OutputPump::carriedUpTo() {
    if (mTarget.way) {
        if (const std::optional<std::uint64_t> carried = mTarget.way->carried()) return *carried;
    }
    const auto left = static_cast<std::uint64_t>(std::ceil(mPacer.outstanding(now())));
    return mHandedOver - std::min(mHandedOver, left);
}

void OutputPump::completeCarried(bool stopping) {
    if (mCarrying.empty()) return;
    const std::uint64_t carried = carriedUpTo();
    while (!mCarrying.empty()) {
        Status status = Status::sendFailed;
        if (carried >= mCarrying.front().end) {
            // The last frames went on; a port that went meanwhile did not get them.
            status = checkTarget();
        } else if (!stopping) {
            return;
        }
        Job job = std::move(mCarrying.front());
        mCarrying.pop_front();
        if (status == Status::unknownEndpoint) {
            std::lock_guard lock(mMutex);
            mDead = true;
        }
        complete(job, status);
    }
}

void OutputPump::waitForWire() {
    if (mTarget.way && mTarget.way->carried()) {
        mTarget.way->waitForProgress(kLongestPause);
        return;
    }
    // Until the pacer says the way carried it all, a slice at a time.
    const double seconds = std::clamp(mPacer.untilCarried(now()), 0.001,
                                      std::chrono::duration<double>(kLongestPause).count());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

Status OutputPump::checkTarget(bool mayReconnect) {
    if (mayReconnect && mTarget.reconnect) return mTarget.reconnect();
    return mTarget.check ? mTarget.check() : Status::ok;
}

Status OutputPump::sendJob(const Job& job) {
    if (job.bytes.empty()) return Status::ok;
    const Pacing pacing = mTarget.pacing ? mTarget.pacing() : Pacing{};
    double rate = pacing.bytesPerSecond;
    double burst = pacing.burstBytes;
    {
        std::lock_guard lock(mMutex);
        if (mRateLimit > 0 && (rate <= 0 || mRateLimit < rate)) {
            rate = mRateLimit;
            burst = std::min(burst > 0 ? burst : rate, rate * kLimitedBurstSeconds);
        }
    }
    mPacer.setPacing(rate, burst);
    bool first = true;
    for (const std::span<const std::uint8_t> piece : splitFrames(job.bytes, pacing.realTimeApart)) {
        if (pacing.maxMessageBytes > 0 && piece.size() > pacing.maxMessageBytes) {
            trace(
                "ERROR MIDI: %s: a frame of %zu bytes is longer than the %zu bytes the way "
                "carries\n",
                mLabel.c_str(), piece.size(), pacing.maxMessageBytes);
            return Status::messageTooLong;
        }
        // The port may go at any time during a long send (a restore takes minutes on a cable):
        // every frame is sent only while the way to it still stands.
        if (const Status s = checkTarget(first); s != Status::ok) return s;
        first = false;
        const Status s = sendPiece(piece, pacing);
        if (s != Status::ok) return s;
    }
    mTarget.way->flush();
    return Status::ok;
}

Status OutputPump::waitForPacer() {
    for (;;) {
        const double wait = mPacer.wait(now());
        if (wait <= 0) return Status::ok;
        std::this_thread::sleep_for(std::min<std::chrono::duration<double>>(
            std::chrono::duration<double>(wait), kLongestPause));
        std::lock_guard lock(mMutex);
        if (mStop) return Status::sendFailed;
    }
}

Status OutputPump::sendPiece(std::span<const std::uint8_t> piece, const Pacing& pacing) {
    if (const Status s = waitForPacer(); s != Status::ok) return s;
    const auto deadline = std::chrono::steady_clock::now() + pacing.fullFor;
    for (;;) {
        std::string why;
        switch (mTarget.way->send(piece, &why)) {
            case OutputWay::Take::taken:
                mHandedOver += piece.size();
                mPacer.spend(now(), piece.size());
                return Status::ok;
            case OutputWay::Take::failed:
                trace("ERROR MIDI: %s: %s\n", mLabel.c_str(), why.c_str());
                return Status::sendFailed;
            case OutputWay::Take::full:
                break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            trace("ERROR MIDI: %s: the way stayed full for %lld ms\n", mLabel.c_str(),
                  static_cast<long long>(pacing.fullFor.count()));
            return Status::sendFailed;
        }
        mTarget.way->waitForProgress(kLongestPause);
        {
            std::lock_guard lock(mMutex);
            if (mStop) return Status::sendFailed;
        }
        if (mTarget.check) {
            const Status s = mTarget.check();
            if (s != Status::ok) return s;
        }
    }
}

}  // namespace platform::midi::system
