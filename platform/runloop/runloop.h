// The process's main loop: timers, work posted from other threads, run/quit.
//
// Everything the system does runs on this loop. An exception escaping a timer callback or posted
// work is reported as an ERROR trace line and the loop goes on. Other threads (the MIDI thread)
// hand work over with post(); it runs on the loop in posting order. Timers fire on the loop
// according to the installed clock (clock.h): with the manual clock they fire only when advance()
// moves time on.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/runloop/clock.h"

namespace platform::runloop {

using Task = std::function<void()>;
using TimerId = std::uint64_t;  // 0 is never a timer

// Adds a timer. It fires first after `firstDelay`, then every `interval`; a zero interval makes
// it a one-shot timer that removes itself after firing. Main thread only.
TimerId addTimer(Duration firstDelay, Duration interval, Task callback);
// Removes a timer; safe from inside any callback, its own included. False if it was not there.
bool removeTimer(TimerId id);
bool hasTimer(TimerId id);

// Hands work to the loop from any thread.
void post(Task task);

// Runs posted work and due timers once, without waiting. True when anything ran.
bool runPending();
// Runs the loop until quit() is called.
void run();
// Makes run() return (a quit made before run() starts ends its next call); any thread.
void quit();
// Whether a quit is waiting for run() to end: a modal wait inside run() ends at once, so the quit
// is not held up by a dialog or menu nobody will answer.
bool quitRequested();
// The thread that owns the loop: the one inside run() while it runs (a plug-in inside a foreign
// host runs the loop on a thread of its own), else the thread the process started on.
bool isLoopThread();
// Runs the loop until `done` answers true (checked after every round of work) or `realTimeout`
// of wall-clock time has passed. With the manual clock time does not move here: only posted work
// (MIDI input) and timers already due run. Returns the final answer of `done`.
bool runUntil(const std::function<bool()>& done,
              std::chrono::milliseconds realTimeout = std::chrono::seconds(5));
// Moves time forward by `d`, firing every timer that falls due on the way, in order, with posted
// work drained between them. With the real clock it runs the loop for `d`.
void advance(Duration d);

// Main-loop timer owned by an object: removed when the object goes.
class Timer {
public:
    Timer() = default;
    Timer(Duration firstDelay, Duration interval, Task callback);
    ~Timer() { reset(); }
    Timer(Timer&& other) noexcept : mId(std::exchange(other.mId, 0)) {}
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void reset();
    TimerId id() const { return mId; }
    bool active() const { return mId != 0 && hasTimer(mId); }

private:
    TimerId mId = 0;
};

// Work the loop runs when another thread asks for it, handed over without a lock and without an
// allocation: the way in from a host's audio thread. `raise` marks the work due, and the loop runs
// it the next time it looks; `wake` makes the loop look now (one write to a descriptor, and only
// when a raise is waiting that no earlier wake announced); `ring` does both. Any number of raises
// before the work runs cost one run, and it runs ahead of work posted after the raise. The work
// runs on the loop; the doorbell may be made and destroyed on any thread, and a run already under
// way when it is destroyed still finishes, so the work keeps what it uses alive itself (a weak
// pointer, say).
//
// A doorbell raised again and again (block after block of a host's audio) is made with a `look`
// instead: once raised, the loop also runs it by itself every `interval`, for as long as it finds
// something to do (`look` answers whether it did), and stops when `quiet` passed without. While the
// loop looks by itself a raise writes nothing and wakes nobody, so whoever raises leaves what it
// hands over where `look` finds it (a flag, a queue) before raising; the loop then also looks
// before each piece of posted work, so what was handed over stays ahead of work posted after it.
// The looks follow the wall clock, as the loop's own waiting does, also under a manual clock.
class Doorbell {
public:
    using Look = std::function<bool()>;

    explicit Doorbell(Task work);
    Doorbell(Look look, Duration interval, Duration quiet);
    ~Doorbell();
    Doorbell(const Doorbell&) = delete;
    Doorbell& operator=(const Doorbell&) = delete;

    // Marks the work due (any thread). Answers whether a wake is needed for the loop to look now:
    // false while it looks by itself.
    bool raise() noexcept;
    void wake() noexcept;  // any thread
    void ring() noexcept {
        if (raise()) wake();
    }
    // How long the loop goes on looking without finding anything (any thread).
    void setQuiet(Duration quiet) noexcept;

    struct State;

private:
    std::shared_ptr<State> mState;
};

// Posts work that runs only while its mailbox exists. An object whose callbacks reach the loop from
// another thread keeps one: work still queued when the object goes is dropped, never run against a
// destroyed object. The mailbox itself must be destroyed on the main loop's thread.
class Mailbox {
public:
    Mailbox();
    ~Mailbox();
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    void post(Task task) const;  // any thread
    // Drops everything posted so far and all later posts (used when the owner starts to go away).
    void close();

private:
    struct Token;
    std::shared_ptr<Token> mToken;
};

}  // namespace platform::runloop
