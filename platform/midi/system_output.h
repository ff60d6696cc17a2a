// Output to one port of the system's MIDI (internal to platform/midi): sends are queued and go
// out on the port's own thread, frame by frame, paced so that no buffer on the way overflows. The
// caller never waits for the transfer.
//
// A send completes with the status of its worst piece: as soon as its last frame was handed to
// the way, or, for a send whose caller waits for the outcome, once the way has carried that frame
// on (and the port is still connected). The pump waits for the wire only where it must: while
// the way is full, and when nothing else is to be done. A single frame that a way of its own
// pace (JACK's) takes at once is handed over on the sender's thread, without waking the pump;
// its completion still runs on the pump's thread, with the others of that server cycle.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/midi/midi.h"
#include "platform/midi/system_probe.h"
#include "platform/midi/system_session.h"

namespace platform::midi::system {

// The pieces a send goes out in: every frame from its F0 up to and including its F7, and every
// run of bytes outside a frame, in order (a frame without its F7 ends the bytes). With
// `realTimeApart` a real-time byte (F8 to FF) is a piece of its own wherever it stands, inside a
// frame too, which is then cut around it (Pacing::realTimeApart).
std::vector<std::span<const std::uint8_t>> splitFrames(std::span<const std::uint8_t> bytes,
                                                       bool realTimeApart);

// A rate with a burst allowance, on a clock in seconds. A piece may go once the credit is not
// negative, however long it is; the debt it leaves is paid before the next.
class Pacer {
public:
    void setPacing(double bytesPerSecond, double burstBytes);
    // Seconds to wait at `now` before the next piece may go.
    double wait(double now);
    void spend(double now, std::size_t bytes);
    // The bytes spent that the way has not carried yet at `now` (what the credit lacks of a whole
    // burst).
    double outstanding(double now);
    // Seconds at `now` until the way has carried everything spent.
    double untilCarried(double now);

private:
    void accrue(double now);

    double mRate = 0;  // 0: no limit
    double mBurst = 0;
    double mCredit = 0;
    bool mStarted = false;
    double mLast = 0;
};

class OutputPump {
public:
    using Completion = std::function<void(Status)>;
    // When a send completes.
    enum class Ends {
        handedOver,  // its last frame was handed to the way
        carried,     // the way carried its last frame on
    };

    // What the pump sends through, made on the pump's own thread (opening can take a while).
    struct Target {
        std::unique_ptr<OutputWay> way;
        // Asked before each piece: ok while the way to the port still stands.
        std::function<Status()> check;
        // Asked as a send starts: the way to a port that went and is back is made again.
        std::function<Status()> reconnect;
        std::function<Pacing()> pacing;
        // Whether the way to the port stands by what the system said last (nothing asked now): a
        // frame may then be handed over on the sender's thread. None: never.
        std::function<bool()> standsAsLastSeen;
    };
    using Opener = std::function<Status(Target* target)>;

    OutputPump(std::string label, Opener opener);
    // Finishes the piece in hand; sends still queued complete with sendFailed. Not from the
    // pump's own thread (a completion).
    ~OutputPump();
    OutputPump(const OutputPump&) = delete;
    OutputPump& operator=(const OutputPump&) = delete;

    // Queues bytes the caller keeps alive until `done` has run (on the pump's thread).
    void post(std::span<const std::uint8_t> bytes, Completion done, Ends ends = Ends::handedOver);
    // Queues a copy of the bytes.
    void postCopy(std::span<const std::uint8_t> bytes, Completion done = {});
    // A lower rate than the port's own (a simulated DIN cable); 0 lifts it.
    void limitRate(double bytesPerSecond);

    // Waits until the pump has opened its port: how that went (sendFailed after `timeout`).
    Status waitUntilOpened(std::chrono::milliseconds timeout);
    // The port could not be opened or went away: every later send fails at once.
    bool dead() const;
    // Nothing queued, every send completed, and everything handed to the way carried on.
    bool idle() const;
    bool waitUntilIdle(std::chrono::milliseconds timeout);

private:
    struct Job {
        std::span<const std::uint8_t> bytes;
        std::vector<std::uint8_t> owned;
        Completion done;
        Ends ends = Ends::handedOver;
        std::uint64_t end = 0;  // where its last byte stands among all bytes handed over
    };
    enum class Waiting { no, forJobs, forWire };

    void run();
    // Hands a single frame over on the sender's thread when nothing stands in its way; false:
    // the pump takes it.
    bool handOverAtOnce(std::span<const std::uint8_t> bytes, Completion& done, Ends ends);
    // Runs the completions of the frames senders handed over.
    void completeHandedOver();
    Status sendJob(const Job& job);
    Status sendPiece(std::span<const std::uint8_t> piece, const Pacing& pacing);
    // Whether the way to the port still stands (ok), or why not; as a send starts, the way to a
    // port that came back is made again (`mayReconnect`), never in the middle of one.
    Status checkTarget(bool mayReconnect = false);
    // Until the pacer allows the next piece.
    Status waitForPacer();
    // How far the way has carried the bytes handed to it.
    std::uint64_t carriedUpTo();
    // Takes the sends waiting for the wire that it has carried (all of them, `stopping`), with
    // how they ended; with mWayMutex held.
    void takeCarried(bool stopping, std::vector<std::pair<Job, Status>>* finished);
    // Waits a while for the way to carry more.
    void waitForWire();
    void complete(Job& job, Status status);
    // With mMutex held: whether a sender may hand a frame over itself.
    void mayHandOverLocked();
    static double now();

    const std::string mLabel;
    Opener mOpener;

    // The way and what goes through it: the pump's thread, or a sender handing over at once.
    std::mutex mWayMutex;
    Target mTarget;
    Pacer mPacer;
    std::uint64_t mHandedOver = 0;
    std::deque<Job> mCarrying;  // sent, waiting for the wire

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<Job> mJobs;
    std::vector<Completion> mHandedOverDone;  // handed over by their senders, to complete
    std::uint64_t mSentAtOnce = 0;            // frames senders handed over, all told
    Waiting mWaiting = Waiting::no;
    bool mBusy = false;
    bool mOpened = false;
    bool mWayGone = false;
    Status mOpenStatus = Status::ok;
    bool mStop = false;
    std::atomic<bool> mDead{false};
    double mRateLimit = 0;
    // Read by senders without the lock: whether the pump is open for frames handed over at once,
    // and how many jobs wait.
    std::atomic<bool> mMayHandOver{false};
    std::atomic<std::size_t> mQueued{0};
    std::thread mThread;
};

}  // namespace platform::midi::system
