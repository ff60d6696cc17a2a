#include "platform/midi/system_output.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <utility>

#include "platform/midi/backend.h"
#include "platform/trace/trace.h"

namespace platform::midi::system {
namespace {

constexpr std::uint8_t kStartOfExclusive = 0xF0;
constexpr std::uint8_t kEndOfExclusive = 0xF7;
constexpr std::uint8_t kFirstRealTime = 0xF8;

// A system that refuses a piece because its buffers are full gets this long to take it.
constexpr auto kRefusedRetryFor = std::chrono::seconds(2);
constexpr auto kRefusedRetryPause = std::chrono::milliseconds(5);
// Pauses for the pacer are cut into slices so a pump being closed does not wait long.
constexpr auto kLongestPause = std::chrono::milliseconds(50);
// A limited rate (a simulated cable) lets this much of a second's bytes go at once.
constexpr double kLimitedBurstSeconds = 0.1;

// The library's words when the ALSA sequencer's pool is full (it tries nothing itself).
bool refusedForNow(const std::vector<std::string>& errors) {
    return std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("error sending MIDI message") != std::string::npos;
    });
}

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

double Pacer::untilCarried(double now) {
    if (mRate <= 0) return 0;
    accrue(now);
    return mCredit >= mBurst ? 0 : (mBurst - mCredit) / mRate;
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
    if (mThread.joinable()) mThread.join();
}

std::function<void()> OutputPump::flushFor(Api api, RtMidiOut* out) {
    if (!out) return {};
    switch (api) {
        case Api::alsa:
            return [out] {
                static const unsigned char nothing = 0;
                out->sendMessage(&nothing, 0);
            };
        case Api::jack:
            return {};
    }
    return {};
}

void OutputPump::post(std::span<const std::uint8_t> bytes, Completion done) {
    {
        std::lock_guard lock(mMutex);
        mJobs.push_back(Job{bytes, {}, std::move(done)});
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
    return mJobs.empty() && !mBusy;
}

bool OutputPump::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mMutex);
    return mIdle.wait_for(lock, timeout, [this] { return mJobs.empty() && !mBusy; });
}

void OutputPump::run() {
    Status openStatus = Status::ok;
    try {
        openStatus = mOpener(mErrors, &mTarget);
    } catch (const std::exception& e) {
        trace("ERROR MIDI: %s: %s\n", mLabel.c_str(), e.what());
        openStatus = Status::sendFailed;
    }
    if (openStatus == Status::ok && !mTarget.out) openStatus = Status::sendFailed;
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
            mWake.wait(lock, [this] { return !mJobs.empty() || mStop; });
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
        complete(job, status);
        {
            std::lock_guard lock(mMutex);
            mBusy = false;
            if (mJobs.empty()) mIdle.notify_all();
        }
    }
    // The library's object goes on the thread that used it.
    mTarget.out.reset();
}

void OutputPump::complete(Job& job, Status status) {
    if (!job.done) return;
    detail::runCallback("completion", [&] { job.done(status); });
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
    if (mTarget.flush) mTarget.flush();
    // The last frames are on their way once the way had the time to carry them; a port that
    // went meanwhile did not get them.
    if (const Status s = waitForPacer(pacing, true); s != Status::ok) return s;
    return checkTarget();
}

Status OutputPump::waitForPacer(const Pacing& pacing, bool whole) {
    auto now = [&pacing] {
        if (pacing.clock) return pacing.clock();
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    for (;;) {
        const double wait = whole ? mPacer.untilCarried(now()) : mPacer.wait(now());
        if (wait <= 0) return Status::ok;
        std::this_thread::sleep_for(std::min<std::chrono::duration<double>>(
            std::chrono::duration<double>(wait), kLongestPause));
        std::lock_guard lock(mMutex);
        if (mStop) return Status::sendFailed;
    }
}

Status OutputPump::sendPiece(std::span<const std::uint8_t> piece, const Pacing& pacing) {
    auto now = [&pacing] {
        if (pacing.clock) return pacing.clock();
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    if (const Status s = waitForPacer(pacing); s != Status::ok) return s;
    const auto deadline = std::chrono::steady_clock::now() + kRefusedRetryFor;
    for (;;) {
        mErrors.clear();
        mTarget.out->sendMessage(piece.data(), piece.size());
        const std::vector<std::string> errors = mErrors.take();
        if (errors.empty()) {
            mPacer.spend(now(), piece.size());
            return Status::ok;
        }
        if (!pacing.retryRefused || !refusedForNow(errors) ||
            std::chrono::steady_clock::now() >= deadline) {
            trace("ERROR MIDI: %s: %s\n", mLabel.c_str(), errors.front().c_str());
            return Status::sendFailed;
        }
        std::this_thread::sleep_for(kRefusedRetryPause);
        if (mTarget.check) {
            const Status s = mTarget.check();
            if (s != Status::ok) return s;
        }
    }
}

}  // namespace platform::midi::system
