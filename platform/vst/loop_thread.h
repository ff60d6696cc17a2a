// The main loop inside a host that never runs it.
//
// A VST host calls a plug-in from threads of its own (its user-interface thread, often its audio
// thread, sometimes a worker), and never runs our main loop. Yet everything of the system lives on
// that loop: the wrapped editor's device library runs on timers, MIDI input is posted to the loop,
// the editor's window is served from it. So while plug-ins live in a process, the platform runs
// the main loop on a thread of its own ("qv-loop"), shared by every plug-in instance of the
// process, and the host calls that need the plug-in's code are handed to that thread: the
// one-thread rule holds as it does in our own programs.
//
// - `call` runs work on the loop thread and waits for it (at once when already there). The loop
//   thread never calls a host (effect_link.h), so a host that holds its own lock while it waits
//   here cannot deadlock with it.
// - `post` hands work over without waiting, in order with every other call.
// - Each plug-in instance holds the thread (`acquire`/`release`); when the last one goes, the loop
//   is stopped and the thread joined, and the next instance starts it again.
// - The end of the process: a host may exit with instances still open. The thread is stopped
//   before anything of the process is destroyed when the host's thread that called into the
//   plug-ins ends the process (its thread-local objects go first), and otherwise by an exit
//   handler registered after the plug-in libraries were loaded. Either stops the MIDI system's
//   work too (midi.h, shutdownSystem), and every later call runs nothing.
//
// A process that runs the main loop on a thread of its own (our programs, the tests that drive the
// manual clock) does not host VST plug-ins in this way; the two never meet in one process.
#pragma once

#include <sys/types.h>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/runloop/runloop.h"

namespace platform::vst {

class LoopThread {
public:
    // Counts one user; starts the thread with the first.
    static void acquire();
    // Ends one user; the last stops the loop and joins the thread (from the loop thread itself the
    // thread is only asked to stop, and joined by the next start or at exit).
    static void release();
    static bool running();
    // True on the thread that runs the loop for the plug-ins.
    static bool onLoopThread();
    // The system's id of the loop thread while it runs, else 0 (tests look it up in /proc).
    static pid_t systemThreadId();
    // How many calls were handed to the loop thread so far (tests and benchmarks).
    static unsigned long long callCount();

    // Runs `work` on the loop thread and waits; what it throws is thrown here. Starts the thread
    // for the call when no plug-in holds it. Once the process is ending it runs nothing.
    static void call(const std::function<void()>& work);
    template <class F>
    static auto callFor(F&& work) -> std::invoke_result_t<F> {
        using R = std::invoke_result_t<F>;
        if constexpr (std::is_void_v<R>) {
            call(std::function<void()>(std::forward<F>(work)));
        } else {
            R result{};
            call([&] { result = work(); });
            return result;
        }
    }
    // Hands work to the loop thread without waiting (starts nothing: without a running thread the
    // work waits in the loop's queue for the next start).
    static void post(runloop::Task work);

    // A host's thread that calls into the plug-ins: if it is the one that ends the process, the
    // thread is stopped before anything else of the exit runs. Cheap after the first call.
    static void watchCallingThread();
    // Registers the exit handler again, so it runs before the static objects of libraries loaded
    // since (the wrapped editors' bundles) are destroyed.
    static void keepExitHandlerFirst();
    // The process is ending: stops the thread and the MIDI system's work; later calls run nothing.
    static void stopForExit();
    static bool ending();
};

// Holds the loop thread for its lifetime.
class LoopThreadUser {
public:
    LoopThreadUser() { LoopThread::acquire(); }
    ~LoopThreadUser() { LoopThread::release(); }
    LoopThreadUser(const LoopThreadUser&) = delete;
    LoopThreadUser& operator=(const LoopThreadUser&) = delete;
};

}  // namespace platform::vst
