#include "platform/runloop/runloop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/runloop/fd_watch.h"
#include "platform/trace/trace.h"

namespace platform::runloop {
namespace {

// Nothing a callback throws may leave the loop: it is reported and the loop goes on.
void runContained(const Task& task, const char* what) {
    try {
        task();
    } catch (const std::exception& e) {
        trace("ERROR main loop: %s raised: %s\n", what, e.what());
    } catch (...) {
        trace("ERROR main loop: %s raised an exception\n", what);
    }
}

bool runContainedAnswer(const std::function<bool()>& f, const char* what) {
    try {
        return f();
    } catch (const std::exception& e) {
        trace("ERROR main loop: %s raised: %s\n", what, e.what());
    } catch (...) {
        trace("ERROR main loop: %s raised an exception\n", what);
    }
    return false;
}

struct WatchEntry {
    int fd;
    std::shared_ptr<FdWatchCallbacks> callbacks;
};

struct TimerEntry {
    Duration fireAt;
    Duration interval;  // zero: one-shot
    std::shared_ptr<Task> callback;
};

int makeWakeFd() {
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) trace("ERROR main loop: no wake descriptor (errno %d)\n", errno);
    return fd;
}

}  // namespace

struct Doorbell::State {
    using WallClock = std::chrono::steady_clock;

    explicit State(Task w) : work(std::move(w)) {}
    State(Look l, Duration every, Duration quietFor)
        : look(std::move(l)), interval(every), quiet(quietFor.count()) {}
    Task work;
    Look look;  // set: the loop looks by itself while it finds something
    const Duration interval{0};
    std::atomic<Duration::rep> quiet{0};
    // What a raising thread reads, on a line of its own that the loop leaves alone while it looks
    // by itself: a raise then misses no cache.
    alignas(64) std::atomic<bool> looking{false};  // the loop looks by itself: no raise needed
    std::atomic<bool> due{false};
    std::atomic<bool> woken{false};  // a wake announced the raise still due
    std::atomic<bool> alive{true};
    // The loop's alone.
    alignas(64) WallClock::time_point lastFound{};
    WallClock::time_point nextLook{};
};

namespace {

// The loop lives as long as the process: a thread may still post while statics are destroyed.
class Loop {
public:
    static Loop& instance() {
        static Loop* loop = new Loop;
        return *loop;
    }

    TimerId addTimer(Duration firstDelay, Duration interval, Task callback) {
        if (firstDelay < Duration::zero()) firstDelay = Duration::zero();
        if (interval < Duration::zero()) interval = Duration::zero();
        std::lock_guard lock(mTimerMutex);
        const TimerId id = mNextTimerId++;
        mTimers.emplace(id, TimerEntry{now() + firstDelay, interval,
                                       std::make_shared<Task>(std::move(callback))});
        wake();
        return id;
    }

    bool removeTimer(TimerId id) {
        std::lock_guard lock(mTimerMutex);
        return mTimers.erase(id) > 0;
    }

    bool hasTimer(TimerId id) {
        std::lock_guard lock(mTimerMutex);
        return mTimers.count(id) > 0;
    }

    void post(Task task) {
        {
            std::lock_guard lock(mPostMutex);
            mPosted.push_back(std::move(task));
        }
        signalWakeFd();
    }

    // ---- doorbells (any thread)

    void addDoorbell(std::shared_ptr<Doorbell::State> bell) {
        std::lock_guard lock(mDoorbellMutex);
        mDoorbells.push_back(std::move(bell));
    }

    void removeDoorbell(const Doorbell::State* bell) {
        std::lock_guard lock(mDoorbellMutex);
        std::erase_if(mDoorbells, [bell](const auto& b) { return b.get() == bell; });
    }

    // ---- watched descriptors (main thread only)

    WatchId addFdWatch(int fd, FdWatchCallbacks callbacks) {
        const WatchId id = mNextWatchId++;
        mWatches.emplace(id,
                         WatchEntry{fd, std::make_shared<FdWatchCallbacks>(std::move(callbacks))});
        return id;
    }

    bool removeFdWatch(WatchId id) { return mWatches.erase(id) > 0; }

    // Runs the work of every doorbell raised since it last ran, and looks at those the loop looks
    // at by itself when their time came (or now, with `lookNow`). True when any work ran or a look
    // found something.
    bool ringDoorbells(bool lookNow = false) {
        mDoorbellRaised.store(false);
        {
            std::lock_guard lock(mDoorbellMutex);
            mRinging = mDoorbells;
        }
        bool ran = false;
        mLookingBells = 0;
        std::optional<Doorbell::State::WallClock::time_point> now;
        for (const auto& bell : mRinging) {
            // A raised doorbell that is looked at is looked at from here on: raises and wakes that
            // come now need no write.
            if (bell->look && bell->due.load()) bell->looking.store(true);
            // Cleared before the raise is taken: a raise after it wakes the loop again. Each is
            // written only when set, so the raising thread's line stays where it is.
            if (bell->woken.load()) bell->woken.store(false);
            const bool raised = bell->due.load() && bell->due.exchange(false);
            if (!bell->alive.load()) continue;
            if (!bell->look) {
                if (!raised) continue;
                ran = true;
                if (bell->work) runContained(bell->work, "doorbell");
                continue;
            }
            if (!raised && !bell->looking.load()) continue;
            if (!now) now = Doorbell::State::WallClock::now();
            if (raised || lookNow || *now >= bell->nextLook)
                ran = lookAt(*bell, *now, raised) || ran;
            if (bell->looking.load()) ++mLookingBells;
        }
        mRinging.clear();
        return ran;
    }

    // One look of a doorbell the loop looks at by itself; true when it found something.
    static bool lookAt(Doorbell::State& bell, Doorbell::State::WallClock::time_point now,
                       bool raised) {
        bell.nextLook = now + bell.interval;
        if (raised) {
            bell.looking.store(true);
            bell.lastFound = now;
        }
        if (runContainedAnswer(bell.look, "doorbell")) {
            bell.lastFound = now;
            return true;
        }
        if (raised || now - bell.lastFound < Duration(bell.quiet.load())) return raised;
        // A quiet spell passed: from here on a raise wakes the loop. One made before it saw this
        // asked for no wake, so the loop looks once more.
        bell.looking.store(false);
        if (!runContainedAnswer(bell.look, "doorbell")) return false;
        bell.looking.store(true);
        bell.lastFound = now;
        return true;
    }

    // When the loop next looks at a doorbell by itself, if it does.
    std::optional<std::chrono::steady_clock::time_point> nextLook() {
        std::lock_guard lock(mDoorbellMutex);
        std::optional<std::chrono::steady_clock::time_point> next;
        for (const auto& bell : mDoorbells)
            if (bell->look && bell->looking.load() && (!next || bell->nextLook < *next))
                next = bell->nextLook;
        return next;
    }

    bool doorbellDue() {
        std::lock_guard lock(mDoorbellMutex);
        return std::any_of(mDoorbells.begin(), mDoorbells.end(),
                           [](const auto& b) { return b->due.load(); });
    }

    // Calls the callback of every watched descriptor that has input now. True when any ran.
    bool serviceFds() {
        if (mWatches.empty()) return false;
        std::vector<pollfd> fds;
        std::vector<WatchId> ids;
        for (const auto& [id, w] : mWatches) {
            fds.push_back({w.fd, POLLIN, 0});
            ids.push_back(id);
        }
        if (::poll(fds.data(), fds.size(), 0) <= 0) return false;
        bool ran = false;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
            auto it = mWatches.find(ids[i]);  // an earlier callback may have removed it
            if (it == mWatches.end()) continue;
            auto callbacks = it->second.callbacks;
            if (callbacks->readable) runContained(callbacks->readable, "descriptor callback");
            ran = true;
        }
        return ran;
    }

    // The before-wait hooks; true when one of them did work.
    bool prepareToWait() {
        std::vector<std::shared_ptr<FdWatchCallbacks>> hooks;
        for (const auto& [id, w] : mWatches)
            if (w.callbacks->beforeWait) hooks.push_back(w.callbacks);
        bool worked = false;
        for (const auto& h : hooks)
            worked = runContainedAnswer(h->beforeWait, "descriptor before-wait hook") || worked;
        return worked;
    }

    bool drainPosted() {
        bool ran = ringDoorbells();
        for (;;) {
            Task task;
            {
                std::lock_guard lock(mPostMutex);
                if (mPosted.empty()) break;
                task = std::move(mPosted.front());
                mPosted.pop_front();
            }
            // A doorbell raised before this work was posted runs first: what a thread handed over
            // stays in the order it handed it over. One the loop looks at by itself is not raised:
            // it is looked at now.
            if (mDoorbellRaised.load() || mLookingBells) ringDoorbells(true);
            ran = true;
            if (task) runContained(task, "posted work");
        }
        return ran;
    }

    // One round: posted work, then every timer due now (each at most once), then posted work again.
    bool runPending() {
        bool ran = drainPosted();
        ran = serviceFds() || ran;
        const Duration cutoff = now();
        std::vector<TimerId> fired;
        for (;;) {
            std::optional<Due> next = earliest(cutoff, fired);
            if (!next) break;
            fired.push_back(next->id);
            fireById(next->id);
            drainPosted();
            ran = true;
        }
        return ran;
    }

    struct Due {
        TimerId id;
        Duration fireAt;
    };

    // The timer due first at `cutoff` (ties go to the older timer), leaving out `exclude`.
    std::optional<Due> earliest(Duration cutoff, const std::vector<TimerId>& exclude = {}) {
        std::lock_guard lock(mTimerMutex);
        std::optional<Due> best;
        for (const auto& [id, e] : mTimers) {
            if (e.fireAt > cutoff) continue;
            if (std::find(exclude.begin(), exclude.end(), id) != exclude.end()) continue;
            if (!best || e.fireAt < best->fireAt) best = Due{id, e.fireAt};
        }
        return best;
    }

    // Fires a timer; it is rescheduled (or, one-shot, removed) before its callback runs, so the
    // callback may remove it or add others.
    void fireById(TimerId id) {
        std::shared_ptr<Task> callback;
        {
            std::lock_guard lock(mTimerMutex);
            auto it = mTimers.find(id);
            if (it == mTimers.end()) return;
            callback = it->second.callback;
            if (it->second.interval == Duration::zero()) {
                mTimers.erase(it);
            } else {
                TimerEntry& e = it->second;
                // Fires missed while the loop was busy are skipped, as an event-loop timer does.
                const Duration current = std::max(now(), e.fireAt);
                const auto missed = (current - e.fireAt) / e.interval;
                e.fireAt += e.interval * (missed + 1);
            }
        }
        runContained(*callback, "timer callback");
    }

    // Sleeps until posted work, a doorbell, a quit request, input on a watched descriptor, the
    // next timer (with the real clock) or `deadline` (none: no limit). Nothing else wakes it: a
    // loop with nothing to do costs no wake-ups.
    void wait(std::optional<std::chrono::steady_clock::time_point> deadline) {
        if (prepareToWait()) return;
        // What was signalled so far is looked at below; a signal after this wakes the poll.
        std::uint64_t drained;
        while (mWakeFd >= 0 && ::read(mWakeFd, &drained, sizeof drained) > 0) {
        }
        if (mQuit || doorbellDue()) return;
        {
            std::lock_guard lock(mPostMutex);
            if (!mPosted.empty() || mWakeRequested) {
                mWakeRequested = false;
                return;
            }
        }
        auto until = deadline;
        if (const auto look = nextLook(); look && (!until || *look < *until)) until = look;
        if (!manualClockInstalled()) {
            if (auto next = earliest(Duration::max())) {
                const Duration left = std::max(next->fireAt - now(), Duration::zero());
                const auto timerWake = std::chrono::steady_clock::now() + left;
                if (!until || timerWake < *until) until = timerWake;
            }
        }
        int timeout = -1;
        if (until) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *until - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, 3'600'000));
        }
        // Without a wake descriptor (the system refused one) the loop looks again now and then.
        if (mWakeFd < 0 && (timeout < 0 || timeout > 10)) timeout = 10;
        mPollFds.clear();
        if (mWakeFd >= 0) mPollFds.push_back({mWakeFd, POLLIN, 0});
        for (const auto& [id, w] : mWatches)
            mPollFds.push_back({w.fd, POLLIN, 0});
        if (::poll(mPollFds.data(), mPollFds.size(), timeout) < 0 && errno != EINTR)
            trace("ERROR main loop: waiting for input failed (errno %d)\n", errno);
        std::lock_guard lock(mPostMutex);
        mWakeRequested = false;
    }

    void wake() {
        {
            std::lock_guard lock(mPostMutex);
            mWakeRequested = true;
        }
        signalWakeFd();
    }

    void signalWakeFd() {
        if (mWakeFd < 0) return;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(mWakeFd, &one, sizeof one);
    }

    std::atomic<bool> mQuit{false};
    std::atomic<bool> mDoorbellRaised{false};  // some doorbell was raised since the loop looked

private:
    std::mutex mTimerMutex;
    std::map<TimerId, TimerEntry> mTimers;
    TimerId mNextTimerId = 1;

    std::mutex mPostMutex;
    std::deque<Task> mPosted;
    bool mWakeRequested = false;

    std::mutex mDoorbellMutex;
    std::vector<std::shared_ptr<Doorbell::State>> mDoorbells;
    std::vector<std::shared_ptr<Doorbell::State>> mRinging;  // the loop's copy while it looks
    int mLookingBells = 0;  // the doorbells the loop looked at by itself when it last rang them

    // Signalled by every post, wake request and doorbell; never closed (the loop lives as long as
    // the process).
    int mWakeFd = makeWakeFd();
    std::map<WatchId, WatchEntry> mWatches;
    WatchId mNextWatchId = 1;
    std::vector<pollfd> mPollFds;
};

}  // namespace

TimerId addTimer(Duration firstDelay, Duration interval, Task callback) {
    return Loop::instance().addTimer(firstDelay, interval, std::move(callback));
}

bool removeTimer(TimerId id) {
    return Loop::instance().removeTimer(id);
}

bool hasTimer(TimerId id) {
    return Loop::instance().hasTimer(id);
}

void post(Task task) {
    Loop::instance().post(std::move(task));
}

bool runPending() {
    return Loop::instance().runPending();
}

namespace {

// Set while the library is loaded, which happens on the process's first thread.
const std::thread::id gFirstThread = std::this_thread::get_id();
// The thread inside run(), if any.
std::atomic<std::thread::id> gRunningThread{};

}  // namespace

bool isLoopThread() {
    const std::thread::id running = gRunningThread.load();
    return std::this_thread::get_id() == (running == std::thread::id{} ? gFirstThread : running);
}

void run() {
    Loop& loop = Loop::instance();
    const std::thread::id outer = gRunningThread.exchange(std::this_thread::get_id());
    while (!loop.mQuit) {
        loop.runPending();
        if (loop.mQuit) break;
        loop.wait(std::nullopt);
    }
    loop.mQuit = false;
    gRunningThread.store(outer);
}

void quit() {
    Loop& loop = Loop::instance();
    loop.mQuit = true;
    loop.wake();
}

bool quitRequested() {
    return Loop::instance().mQuit.load();
}

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds realTimeout) {
    Loop& loop = Loop::instance();
    const auto deadline = std::chrono::steady_clock::now() + realTimeout;
    for (;;) {
        loop.runPending();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        loop.wait(deadline);
    }
}

void advance(Duration d) {
    Loop& loop = Loop::instance();
    std::shared_ptr<Clock> clock = currentClock();
    if (!clock->isManual()) {
        runUntil([] { return false; }, std::chrono::duration_cast<std::chrono::milliseconds>(d));
        return;
    }
    auto& manual = static_cast<ManualClock&>(*clock);
    const Duration target = manual.now() + d;
    loop.serviceFds();
    loop.drainPosted();
    for (;;) {
        const auto next = loop.earliest(target);
        if (!next) break;
        manual.advanceTo(next->fireAt);
        loop.fireById(next->id);
        loop.drainPosted();
    }
    manual.advanceTo(target);
    loop.serviceFds();
    loop.drainPosted();
}

WatchId addFdWatch(int fd, FdWatchCallbacks callbacks) {
    return Loop::instance().addFdWatch(fd, std::move(callbacks));
}

bool removeFdWatch(WatchId id) {
    return Loop::instance().removeFdWatch(id);
}

Timer::Timer(Duration firstDelay, Duration interval, Task callback)
    : mId(addTimer(firstDelay, interval, std::move(callback))) {}

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        reset();
        mId = std::exchange(other.mId, 0);
    }
    return *this;
}

void Timer::reset() {
    if (mId != 0) removeTimer(std::exchange(mId, 0));
}

Doorbell::Doorbell(Task work) : mState(std::make_shared<State>(std::move(work))) {
    Loop::instance().addDoorbell(mState);
}

Doorbell::Doorbell(Look look, Duration interval, Duration quiet)
    : mState(std::make_shared<State>(std::move(look), interval, quiet)) {
    Loop::instance().addDoorbell(mState);
}

Doorbell::~Doorbell() {
    mState->alive.store(false);
    Loop::instance().removeDoorbell(mState.get());
}

bool Doorbell::raise() noexcept {
    // While the loop looks by itself nothing is written: it finds what the raiser left. This load
    // and the loop's clearing of the flag before its last look are ordered (sequentially
    // consistent), so one of the two sees the other.
    if (mState->looking.load()) return false;
    // Written only when not yet due: the lines stay shared while raises repeat.
    if (mState->due.load()) return true;
    mState->due.store(true);
    Loop::instance().mDoorbellRaised.store(true);
    return true;
}

void Doorbell::wake() noexcept {
    if (mState->looking.load()) return;
    if (mState->due.load() && !mState->woken.exchange(true)) Loop::instance().signalWakeFd();
}

void Doorbell::setQuiet(Duration quiet) noexcept {
    mState->quiet.store(quiet.count());
}

struct Mailbox::Token {
    std::atomic<bool> open{true};
};

Mailbox::Mailbox() : mToken(std::make_shared<Token>()) {}

Mailbox::~Mailbox() {
    close();
}

void Mailbox::post(Task task) const {
    std::shared_ptr<Token> token = mToken;
    runloop::post([token, task = std::move(task)] {
        if (token->open.load() && task) task();
    });
}

void Mailbox::close() {
    mToken->open = false;
}

}  // namespace platform::runloop
