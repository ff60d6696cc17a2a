/*
 * Sends MIDI bytes to one output from a thread of its own. The thread opens the target through the
 * opener, then takes queued jobs in order, cuts each into frames, paces them with a token-bucket
 * Pacer and hands them to the target's way. A job's completion runs once its bytes were handed
 * over, or, for Ends::carried, once the way (or, when it keeps no count, the pacer's estimate)
 * shows every byte up to the job's end went on. A lone System Exclusive frame may skip the queue
 * and go from the sender's thread when nothing is queued and the pump is not holding the way;
 * mWayMutex keeps the two apart and mMutex guards the queue, flags and completions. Completions
 * run with no pump lock held, so they may post again.
 */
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
// Bytes from here up are real-time bytes.
constexpr std::uint8_t kFirstRealTime = 0xF8;

// Pauses (for the pacer, a full way, the wire) are cut into slices so a pump being closed does
// not wait long.
constexpr auto kLongestPause = std::chrono::milliseconds(50);
// A limited rate (a simulated cable) lets this much of a second's bytes go at once.
constexpr double kLimitedBurstSeconds = 0.1;

}  // namespace

// Cuts bytes into the pieces sent one at a time: each System Exclusive frame from F0 through its
// F7, each stretch of other bytes between them, and, when realTimeApart, each real-time byte
// alone. Example: 90 3C 40 F0 01 F8 02 F7 gives [90 3C 40], [F0 01], [F8], [02 F7]. An F7 with no
// open frame stays in its stretch, and a frame with no F7 runs to the end.
std::vector<std::span<const std::uint8_t>> splitFrames(std::span<const std::uint8_t> bytes,
                                                       bool realTimeApart) {
    std::vector<std::span<const std::uint8_t>> pieces;
    std::size_t start = 0;
    bool inFrame = false;
    // Closes the piece from start up to i, skipping it when empty, and starts the next at i.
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
            // i + 1 keeps the F7 in the frame it ends.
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
    // A smaller burst takes back credit above it at once; a debt (negative credit) is kept.
    if (mCredit > mBurst) mCredit = mBurst;
}

// The first call fills the bucket to the burst; later ones add rate times the time since the last
// call, capped at the burst. Time that does not move forward adds nothing.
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
    // A rate of zero or less means no pacing: no waits, nothing outstanding, nothing spent.
    if (mRate <= 0) return 0;
    accrue(now);
    // Seconds until the credit is back to zero. A piece may then go even when larger than the
    // credit, and spend turns the rest into a debt. Example: rate 1000 and credit -200 give 0.2 s.
    return mCredit >= 0 ? 0 : -mCredit / mRate;
}

double Pacer::outstanding(double now) {
    if (mRate <= 0) return 0;
    accrue(now);
    // Bytes the simulated cable still holds, i.e. how far the credit is below the burst: burst 100
    // and credit -200 give 300.
    return mCredit >= mBurst ? 0 : mBurst - mCredit;
}

double Pacer::untilCarried(double now) {
    // With rate 1000 and 300 outstanding, 0.3 s.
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
    // Opening happens on the pump's thread; waitUntilOpened tells when it is done.
    mThread = std::thread([this] { run(); });
}

OutputPump::~OutputPump() {
    {
        std::lock_guard lock(mMutex);
        mStop = true;
        // Closing the fast path first keeps a sender from handing a frame over once the pump is
        // stopping.
        mayHandOverLocked();
        // A pump asleep in the way's waitForProgress is woken so it sees mStop without waiting out
        // its slice.
        if (mWaiting == Waiting::forWire && !mWayGone && mTarget.way) mTarget.way->wake();
    }
    mWake.notify_all();
    if (!mThread.joinable()) return;
    // Run from the pump's own thread, the destructor cannot join that thread, so it detaches it.
    if (mThread.get_id() == std::this_thread::get_id())
        mThread.detach();
    else
        mThread.join();
}

double OutputPump::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

// One System Exclusive frame and nothing else: no real-time byte, no second frame inside.
bool oneFrame(std::span<const std::uint8_t> bytes) {
    // Example: F0 7E 01 F7 is one frame; F0 01 F8 F7 and F0 01 F0 02 F7 are not, since each byte
    // between the ends must be below 0x80.
    if (bytes.size() < 2 || bytes.front() != kStartOfExclusive || bytes.back() != kEndOfExclusive)
        return false;
    return std::all_of(bytes.begin() + 1, bytes.end() - 1, [](std::uint8_t b) { return b < 0x80; });
}

}  // namespace

// Sends a lone System Exclusive frame from the caller's thread, skipping the queue; false whenever
// the pump must send it instead, and then done is left untouched.
bool OutputPump::handOverAtOnce(std::span<const std::uint8_t> bytes, Completion& done, Ends ends) {
    if (!oneFrame(bytes)) return false;
    // The pump is not sending, nothing waits before this frame, the way is open and of its own
    // pace.
    std::unique_lock way(mWayMutex, std::try_to_lock);
    // try_to_lock fails while the pump holds the way to send, and this frame must not go ahead of
    // that; queued jobs also go first.
    if (!way.owns_lock() || !mMayHandOver.load() || mQueued.load() != 0) return false;
    if (!mTarget.way || !mTarget.standsAsLastSeen || !mTarget.standsAsLastSeen()) return false;
    const Pacing pacing = mTarget.pacing ? mTarget.pacing() : Pacing{};
    // A paced way, or a frame longer than the way's message limit, needs the pump's cutting and
    // waiting.
    if (pacing.bytesPerSecond > 0 ||
        (pacing.maxMessageBytes > 0 && bytes.size() > pacing.maxMessageBytes))
        return false;
    // Full or refused: the pump waits for room, or says why.
    if (mTarget.way->send(bytes, nullptr) != OutputWay::Take::taken) return false;
    mHandedOver += bytes.size();
    if (ends == Ends::carried)
        mCarrying.push_back(Job{bytes, {}, std::move(done), ends, mHandedOver});
    bool wake = false;
    {
        std::lock_guard lock(mMutex);
        // A completion for handing over runs later on the pump's thread, never on the sender's.
        if (ends == Ends::handedOver) mHandedOverDone.push_back(std::move(done));
        // A changed count breaks the pump's wait predicate, so the pump also settles the wire for
        // this frame before it sleeps.
        ++mSentAtOnce;
        // idle() and waitUntilIdle answer no until the pump has seen the wire settle.
        mBusy = true;
        // A pump waiting for the wire completes it with the others of the cycle.
        wake = mWaiting == Waiting::forJobs;
    }
    if (wake) mWake.notify_all();
    return true;
}

void OutputPump::post(std::span<const std::uint8_t> bytes, Completion done, Ends ends) {
    if (handOverAtOnce(bytes, done, ends)) return;
    Waiting waiting = Waiting::no;
    {
        std::lock_guard lock(mMutex);
        // The job keeps only the span, so the bytes must stay valid until the job is done.
        mJobs.push_back(Job{bytes, {}, std::move(done), ends, 0});
        ++mQueued;
        waiting = mWaiting;
        // Out of its wait for the wire at once: the frame goes in this server cycle.
        if (waiting == Waiting::forWire && !mWayGone && mTarget.way) mTarget.way->wake();
    }
    // Notified outside the lock; a pump waiting for the wire was already woken through the way.
    if (waiting == Waiting::forJobs) mWake.notify_all();
}

void OutputPump::postCopy(std::span<const std::uint8_t> bytes, Completion done) {
    Job job;
    // The bytes are copied into the job, so the caller may reuse them at once; copies never take
    // the fast path.
    job.owned.assign(bytes.begin(), bytes.end());
    job.bytes = job.owned;
    job.done = std::move(done);
    Waiting waiting = Waiting::no;
    {
        std::lock_guard lock(mMutex);
        mJobs.push_back(std::move(job));
        ++mQueued;
        waiting = mWaiting;
        if (waiting == Waiting::forWire && !mWayGone && mTarget.way) mTarget.way->wake();
    }
    if (waiting == Waiting::forJobs) mWake.notify_all();
}

void OutputPump::limitRate(double bytesPerSecond) {
    std::lock_guard lock(mMutex);
    mRateLimit = std::max(0.0, bytesPerSecond);
    // Any limit above zero closes the fast path, which cannot pace.
    mayHandOverLocked();
}

void OutputPump::mayHandOverLocked() {
    // mMayHandOver is read by handOverAtOnce without mMutex; it is recomputed under mMutex
    // whenever one of these flags changes.
    mMayHandOver = mOpened && !mDead && !mStop && !mWayGone && mRateLimit <= 0;
}

Status OutputPump::waitUntilOpened(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mMutex);
    // A timeout gives sendFailed; otherwise the status of the open, set for good once mOpened is.
    if (!mIdle.wait_for(lock, timeout, [this] { return mOpened; })) return Status::sendFailed;
    return mOpenStatus;
}

bool OutputPump::dead() const {
    return mDead.load();
}

bool OutputPump::idle() const {
    std::lock_guard lock(mMutex);
    // mBusy also covers frames handed over at once and jobs still waiting on the wire.
    return mOpened && mJobs.empty() && !mBusy;
}

bool OutputPump::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mMutex);
    return mIdle.wait_for(lock, timeout, [this] { return mOpened && mJobs.empty() && !mBusy; });
}

void OutputPump::completeHandedOver() {
    std::vector<Completion> done;
    {
        std::lock_guard lock(mMutex);
        // Swapped out under the lock and run outside it, each with ok.
        done.swap(mHandedOverDone);
    }
    for (Completion& d : done) {
        if (d) detail::runCallback("completion", [&] { d(Status::ok); });
    }
}

void OutputPump::run() {
    pthread_setname_np(pthread_self(), "qv-midi-out");
    Status openStatus = Status::ok;
    {
        std::lock_guard way(mWayMutex);
        try {
            // Done under mWayMutex so no fast-path sender reaches mTarget while it is being filled
            // in.
            openStatus = mOpener(&mTarget);
        } catch (const std::exception& e) {
            trace("ERROR MIDI: %s: %s\n", mLabel.c_str(), e.what());
            openStatus = Status::sendFailed;
        }
        // An opener that says ok but leaves no way counts as failed.
        if (openStatus == Status::ok && !mTarget.way) openStatus = Status::sendFailed;
    }
    if (openStatus != Status::ok)
        trace("ERROR MIDI: cannot open %s: %s\n", mLabel.c_str(), statusText(openStatus));
    {
        std::lock_guard lock(mMutex);
        // Jobs posted to a dead pump finish with the open's status without being sent.
        mDead = openStatus != Status::ok;
        mOpened = true;
        mOpenStatus = openStatus;
        mayHandOverLocked();
    }
    mIdle.notify_all();
    for (;;) {
        completeHandedOver();
        std::vector<std::pair<Job, Status>> finished;
        bool haveJob = false, stopping = false;
        std::uint64_t sentAtOnce = 0;
        {
            // The way is taken before the job, so no sender hands a frame over ahead of it.
            std::lock_guard way(mWayMutex);
            Job job;
            bool dead = false;
            {
                std::lock_guard lock(mMutex);
                if (!mJobs.empty()) {
                    job = std::move(mJobs.front());
                    mJobs.pop_front();
                    --mQueued;
                    haveJob = true;
                    mBusy = true;
                    // A job taken while dead or stopping is failed, not sent: with sendFailed when
                    // stopping, else with the status that killed the pump.
                    dead = mDead || mStop;
                }
                stopping = mStop;
                sentAtOnce = mSentAtOnce;
            }
            if (haveJob) {
                Status status = dead ? (stopping ? Status::sendFailed : openStatus) : Status::ok;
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
                    mayHandOverLocked();
                }
                if (status == Status::ok && job.ends == Ends::carried) {
                    // mHandedOver now includes this job's bytes, so the job finishes once the way
                    // has carried that many.
                    job.end = mHandedOver;
                    mCarrying.push_back(std::move(job));
                } else {
                    finished.emplace_back(std::move(job), status);
                }
                // Earlier carried jobs that have gone on finish in the same pass.
                takeCarried(false, &finished);
            }
        }
        if (haveJob) {
            // Completions run with no lock of the pump held: they may send again.
            for (auto& [done, status] : finished)
                complete(done, status);
            continue;
        }
        // Nothing to send: what is left is the wire.
        bool settled = false;
        {
            std::lock_guard way(mWayMutex);
            // When stopping, jobs not yet carried fail instead of waiting.
            takeCarried(stopping, &finished);
            // Settled: nothing waits on the wire, and the way (or the pacer) shows every
            // handed-over byte carried.
            settled = mCarrying.empty() && carriedUpTo() >= mHandedOver;
        }
        for (auto& [done, status] : finished)
            complete(done, status);
        if (stopping) break;
        std::unique_lock lock(mMutex);
        // Rechecked under mMutex: a post or a fast-path send since the snapshot would otherwise be
        // slept through; the latter shows as mSentAtOnce differing from what was read.
        if (!mJobs.empty() || !mHandedOverDone.empty() || mStop || mSentAtOnce != sentAtOnce)
            continue;
        if (settled) {
            mBusy = false;
            mIdle.notify_all();
            // forJobs tells senders to notify mWake; forWire tells them to wake the way instead.
            mWaiting = Waiting::forJobs;
            mWake.wait(lock, [&] {
                return !mJobs.empty() || !mHandedOverDone.empty() || mStop ||
                       mSentAtOnce != sentAtOnce;
            });
            mWaiting = Waiting::no;
            continue;
        }
        mWaiting = Waiting::forWire;
        lock.unlock();
        // Waited with no lock held, so senders can post or hand over meanwhile.
        waitForWire();
        lock.lock();
        mWaiting = Waiting::no;
    }
    completeHandedOver();
    {
        std::lock_guard lock(mMutex);
        mBusy = false;
        // mWayGone closes the fast path for good and stops senders from waking the way about to be
        // reset.
        mWayGone = true;
        mayHandOverLocked();
    }
    mIdle.notify_all();
    // The way goes on the thread that used it.
    std::lock_guard way(mWayMutex);
    mTarget.way.reset();
}

void OutputPump::complete(Job& job, Status status) {
    if (!job.done) return;
    detail::runCallback("completion", [&] { job.done(status); });
}

std::uint64_t OutputPump::carriedUpTo() {
    // The way's own count wins when it keeps one; otherwise the pacer's outstanding bytes, rounded
    // up, come off what was handed over. Example: 500 handed over and 120.4 outstanding leave 379
    // carried; with no pacing nothing is outstanding and all 500 count.
    if (mTarget.way) {
        if (const std::optional<std::uint64_t> carried = mTarget.way->carried()) return *carried;
    }
    const auto left = static_cast<std::uint64_t>(std::ceil(mPacer.outstanding(now())));
    return mHandedOver - std::min(mHandedOver, left);
}

// Finishes carried jobs from the front. Ends only grow along mCarrying (both threads push the
// current mHandedOver under mWayMutex), so the first job not yet carried stops the pass, unless
// stopping, when it and all after it fail with sendFailed.
void OutputPump::takeCarried(bool stopping, std::vector<std::pair<Job, Status>>* finished) {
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
        if (status == Status::unknownEndpoint) {
            std::lock_guard lock(mMutex);
            mDead = true;
            mayHandOverLocked();
        }
        finished->emplace_back(std::move(mCarrying.front()), status);
        mCarrying.pop_front();
    }
}

void OutputPump::waitForWire() {
    // A way that counts carried bytes is waited on directly, one slice at most.
    if (mTarget.way && mTarget.way->carried()) {
        mTarget.way->waitForProgress(kLongestPause);
        return;
    }
    // Until the pacer says the way carried it all, a slice at a time.
    double seconds = 0;
    {
        std::lock_guard way(mWayMutex);
        seconds = mPacer.untilCarried(now());
    }
    // At least 1 ms so the loop never spins, at most kLongestPause so a stop is seen soon.
    seconds = std::clamp(seconds, 0.001, std::chrono::duration<double>(kLongestPause).count());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

Status OutputPump::checkTarget(bool mayReconnect) {
    // Reconnecting is tried only when asked and the target offers it; a target with no check
    // counts as ok.
    if (mayReconnect && mTarget.reconnect) return mTarget.reconnect();
    return mTarget.check ? mTarget.check() : Status::ok;
}

Status OutputPump::sendJob(const Job& job) {
    // An empty job sends nothing and flushes nothing.
    if (job.bytes.empty()) return Status::ok;
    const Pacing pacing = mTarget.pacing ? mTarget.pacing() : Pacing{};
    double rate = pacing.bytesPerSecond;
    double burst = pacing.burstBytes;
    {
        std::lock_guard lock(mMutex);
        // The limit applies when the way is unpaced or faster, with a burst of at most a tenth of
        // a second's bytes. Example: limit 3000 on an unpaced way with burst 0 gives burst
        // min(3000, 300) = 300.
        if (mRateLimit > 0 && (rate <= 0 || mRateLimit < rate)) {
            rate = mRateLimit;
            burst = std::min(burst > 0 ? burst : rate, rate * kLimitedBurstSeconds);
        }
    }
    mPacer.setPacing(rate, burst);
    bool first = true;
    for (const std::span<const std::uint8_t> piece : splitFrames(job.bytes, pacing.realTimeApart)) {
        // Pieces before an overlong one have already gone when this fails.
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
        // Only a job's first piece may reconnect; later ones only check.
        first = false;
        const Status s = sendPiece(piece, pacing);
        if (s != Status::ok) return s;
    }
    // Flushed once per job, after its last piece.
    mTarget.way->flush();
    return Status::ok;
}

Status OutputPump::waitForPacer() {
    for (;;) {
        // Sleeps in slices of at most kLongestPause and gives up with sendFailed once the pump is
        // stopping.
        const double wait = mPacer.wait(now());
        if (wait <= 0) return Status::ok;
        std::this_thread::sleep_for(std::min<std::chrono::duration<double>>(
            std::chrono::duration<double>(wait), kLongestPause));
        std::lock_guard lock(mMutex);
        if (mStop) return Status::sendFailed;
    }
}

Status OutputPump::sendPiece(std::span<const std::uint8_t> piece, const Pacing& pacing) {
    // The pacer is waited out before the first try only; retries on a full way do not wait on it
    // again.
    if (const Status s = waitForPacer(); s != Status::ok) return s;
    // fullFor bounds how long the way may stay full for this one piece.
    const auto deadline = std::chrono::steady_clock::now() + pacing.fullFor;
    for (;;) {
        std::string why;
        switch (mTarget.way->send(piece, &why)) {
            case OutputWay::Take::taken:
                mHandedOver += piece.size();
                // Credit is spent only once the piece is taken, so a refused try costs nothing.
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
        // Each full try waits for the way to move on, then checks mStop and the target, so a port
        // that went away ends the wait early.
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
