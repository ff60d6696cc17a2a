#include "platform/vst/loop_thread.h"

#include <link.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

#include "platform/midi/midi.h"
#include "platform/trace/trace.h"

namespace platform::vst {
namespace {

struct State {
    std::mutex mutex;
    std::thread thread;
    int users = 0;
    bool stopRequested = false;
    std::atomic<bool> ending{false};
    std::atomic<std::thread::id> loopThreadId{};
    std::atomic<pid_t> loopSystemId{0};
    std::atomic<unsigned long long> calls{0};
    int objectsAtExitHandler = -1;  // loaded objects when the exit handler was last registered
};

// Lives as long as the process: a host may still call while statics are destroyed.
State& state() {
    static State* s = new State;
    return *s;
}

void loopMain() {
    ::pthread_setname_np(::pthread_self(), "qv-loop");
    State& s = state();
    s.loopThreadId = std::this_thread::get_id();
    s.loopSystemId = ::gettid();
    runloop::run();
    s.loopSystemId = 0;
    s.loopThreadId = std::thread::id{};
}

// Joins a thread that was asked to stop from the loop thread itself. Lock held.
void joinStopped(State& s) {
    if (s.thread.joinable() && s.thread.get_id() != std::this_thread::get_id()) s.thread.join();
    s.stopRequested = false;
}

void stopAtExit() {
    LoopThread::stopForExit();
}

int loadedObjects() {
    int count = 0;
    ::dl_iterate_phdr(
        [](dl_phdr_info*, std::size_t, void* n) {
            ++*static_cast<int*>(n);
            return 0;
        },
        &count);
    return count;
}

// Ends the process's plug-in threads when the thread that holds it is the process's first thread
// and its thread-local objects go: that happens first when it calls exit (or returns from main),
// before any exit handler or static destructor runs.
struct ExitWatch {
    ExitWatch() = default;
    ExitWatch(const ExitWatch&) = delete;
    ExitWatch& operator=(const ExitWatch&) = delete;
    ~ExitWatch() {
        if (::gettid() == ::getpid()) LoopThread::stopForExit();
    }
};

}  // namespace

void LoopThread::acquire() {
    // The host waits while a plug-in is made and answers it: the MIDI system's lists come in the
    // background instead of making it wait for a server.
    midi::setListsMayWait(false);
    State& s = state();
    std::lock_guard lock(s.mutex);
    ++s.users;
    if (s.ending) return;
    if (s.users > 1 && !s.stopRequested) return;
    if (s.stopRequested) joinStopped(s);
    if (s.thread.joinable()) return;  // still running for another user
    s.thread = std::thread(loopMain);
}

void LoopThread::release() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.users == 0) {
        trace("ERROR LoopThread::release   more releases than users\n");
        return;
    }
    if (--s.users > 0 || s.ending) return;
    runloop::quit();
    if (s.thread.get_id() == std::this_thread::get_id()) {
        s.stopRequested = true;  // the last user went from the loop thread: joined later
        return;
    }
    if (s.thread.joinable()) s.thread.join();
}

bool LoopThread::running() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.thread.joinable() && !s.stopRequested;
}

bool LoopThread::onLoopThread() {
    return state().loopThreadId.load() == std::this_thread::get_id();
}

pid_t LoopThread::systemThreadId() {
    return state().loopSystemId.load();
}

unsigned long long LoopThread::callCount() {
    return state().calls.load();
}

void LoopThread::call(const std::function<void()>& work) {
    if (onLoopThread()) {
        work();
        return;
    }
    if (ending()) return;
    LoopThreadUser user;
    state().calls.fetch_add(1);
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    runloop::post([&] {
        try {
            work();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    finished.get();
}

void LoopThread::post(runloop::Task work) {
    state().calls.fetch_add(1);
    runloop::post(std::move(work));
}

void LoopThread::watchCallingThread() {
    static thread_local ExitWatch watch;
    (void)watch;
}

void LoopThread::keepExitHandlerFirst() {
    State& s = state();
    const int objects = loadedObjects();
    std::lock_guard lock(s.mutex);
    if (objects == s.objectsAtExitHandler) return;
    s.objectsAtExitHandler = objects;
    // Exit handlers run in the reverse order of their registration, static destructors among
    // them: registered again, this one runs before those of everything loaded so far.
    std::atexit(stopAtExit);
}

void LoopThread::stopForExit() {
    State& s = state();
    std::thread stopping;
    {
        std::lock_guard lock(s.mutex);
        if (s.ending.exchange(true)) return;
        if (s.thread.joinable()) {
            runloop::quit();
            if (s.thread.get_id() != std::this_thread::get_id()) stopping = std::move(s.thread);
        }
    }
    if (stopping.joinable()) stopping.join();
    midi::shutdownSystem();
}

bool LoopThread::ending() {
    return state().ending.load();
}

}  // namespace platform::vst
