#include "platform/vst/loop_thread.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

#include "platform/trace/trace.h"
#include "platform/vst/effect_link.h"

namespace platform::vst {
namespace {

struct State {
    std::mutex mutex;
    std::thread thread;
    int users = 0;
    bool stopRequested = false;
    std::atomic<std::thread::id> loopThreadId{};
    std::atomic<unsigned long long> calls{0};
    bool exitHandlerInstalled = false;
};

// Lives as long as the process: a host may still call while statics are destroyed.
State& state() {
    static State* s = new State;
    return *s;
}

void loopMain() {
    ::pthread_setname_np(::pthread_self(), "qv-loop");
    state().loopThreadId = std::this_thread::get_id();
    runloop::run();
    state().loopThreadId = std::thread::id{};
}

// Joins a thread that was asked to stop from the loop thread itself. Lock held.
void joinStopped(State& s) {
    if (s.thread.joinable() && s.thread.get_id() != std::this_thread::get_id()) s.thread.join();
    s.stopRequested = false;
}

void stopAtExit() {
    stopHostCallDelivery();
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.thread.joinable() || s.thread.get_id() == std::this_thread::get_id()) return;
    runloop::quit();
    s.thread.join();
    s.users = 0;
}

}  // namespace

void LoopThread::acquire() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.users++ > 0 && !s.stopRequested) return;
    if (s.stopRequested) joinStopped(s);
    if (s.thread.joinable()) return;  // still running for another user
    s.thread = std::thread(loopMain);
    if (!s.exitHandlerInstalled) {
        s.exitHandlerInstalled = true;
        std::atexit(stopAtExit);
    }
}

void LoopThread::release() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.users == 0) {
        trace("ERROR LoopThread::release   more releases than users\n");
        return;
    }
    if (--s.users > 0) return;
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

unsigned long long LoopThread::callCount() {
    return state().calls.load();
}

void LoopThread::call(const std::function<void()>& work) {
    if (onLoopThread()) {
        work();
        return;
    }
    LoopThreadUser user;
    const HostCallWaiting waiting;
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

}  // namespace platform::vst
