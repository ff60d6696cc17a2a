#include "platform/runloop/runloop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/trace/trace.h"

namespace rl = platform::runloop;
using namespace std::chrono_literals;

namespace {

class RunloopTest : public ::testing::Test {
protected:
    rl::ScopedManualClock clock;
    std::vector<std::string> log;
};

TEST_F(RunloopTest, TimersFireInTimeOrderOnTheManualClock) {
    rl::Timer fast(0ms, 50ms, [&] { log.push_back("50ms@" + std::to_string(rl::microseconds())); });
    rl::Timer slow(100ms, 250ms,
                   [&] { log.push_back("250ms@" + std::to_string(rl::microseconds())); });
    rl::Timer once(75ms, 0ms, [&] { log.push_back("once@" + std::to_string(rl::microseconds())); });
    const auto t0 = rl::microseconds();
    auto at = [t0](int ms) { return std::to_string(t0 + ms * 1000); };

    rl::advance(0ms);
    EXPECT_EQ(log, (std::vector<std::string>{"50ms@" + at(0)}));

    log.clear();
    rl::advance(400ms);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "50ms@" + at(50), "once@" + at(75), "50ms@" + at(100), "250ms@" + at(100),
                       "50ms@" + at(150), "50ms@" + at(200), "50ms@" + at(250), "50ms@" + at(300),
                       "50ms@" + at(350), "250ms@" + at(350), "50ms@" + at(400)}));
    EXPECT_FALSE(once.active());
    EXPECT_EQ(rl::microseconds(), t0 + 400'000);
}

TEST_F(RunloopTest, NothingFiresUntilTimeMoves) {
    int fired = 0;
    rl::Timer t(10ms, 10ms, [&] { ++fired; });
    EXPECT_FALSE(rl::runUntil([&] { return fired > 0; }, 20ms));
    EXPECT_EQ(fired, 0);
    rl::advance(9ms);
    EXPECT_EQ(fired, 0);
    rl::advance(1ms);
    EXPECT_EQ(fired, 1);
}

TEST_F(RunloopTest, SleepCostsNothingAndMissedFiresAreSkipped) {
    int fired = 0;
    rl::Timer t(50ms, 50ms, [&] {
        if (++fired == 1) rl::sleepFor(1s);  // a 1 s pause inside a callback
    });
    const auto before = std::chrono::steady_clock::now();
    rl::advance(50ms);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
    EXPECT_EQ(fired, 1);
    // Overdue after the pause, it fires once, then keeps to its grid: the twenty fires it missed
    // are not replayed.
    rl::advance(0ms);
    EXPECT_EQ(fired, 2);
    rl::advance(40ms);
    EXPECT_EQ(fired, 2);
    rl::advance(10ms);
    EXPECT_EQ(fired, 3);
}

TEST_F(RunloopTest, TimersCanBeRemovedFromInsideAnyCallback) {
    rl::TimerId a = 0, b = 0, c = 0;
    std::vector<char> order;
    a = rl::addTimer(10ms, 10ms, [&] {
        order.push_back('a');
        rl::removeTimer(b);  // another timer, due at the same time
        rl::removeTimer(a);  // itself
    });
    b = rl::addTimer(10ms, 10ms, [&] { order.push_back('b'); });
    c = rl::addTimer(10ms, 10ms, [&] {
        order.push_back('c');
        rl::removeTimer(c);
    });
    rl::advance(50ms);
    EXPECT_EQ(order, (std::vector<char>{'a', 'c'}));
    EXPECT_FALSE(rl::hasTimer(a));
    EXPECT_FALSE(rl::hasTimer(b));
    EXPECT_FALSE(rl::hasTimer(c));

    // Removal from inside posted work, and a timer object reset by its own callback.
    rl::Timer self;
    int selfFired = 0;
    self = rl::Timer(5ms, 5ms, [&] {
        ++selfFired;
        self.reset();
    });
    rl::advance(20ms);
    EXPECT_EQ(selfFired, 1);
}

TEST_F(RunloopTest, PostedWorkFromManyThreadsArrivesInOrderPerThread) {
    constexpr int kThreads = 4, kPerThread = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> total{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                rl::post([&, t, i] {
                    seen[t].push_back(i);
                    ++total;
                });
            }
        });
    }
    for (auto& th : threads)
        th.join();
    ASSERT_TRUE(rl::runUntil([&] { return total == kThreads * kPerThread; }, 5s));
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(seen[t][i], i);
    }
}

TEST_F(RunloopTest, RunUntilWaitsForWorkPostedLater) {
    std::atomic<bool> done{false};
    std::thread poster([&] {
        std::this_thread::sleep_for(20ms);
        rl::post([&] { done = true; });
    });
    EXPECT_TRUE(rl::runUntil([&] { return done.load(); }, 5s));
    poster.join();
}

// A doorbell's work runs once for any number of raises, on the loop, and before work posted
// after the raise, also when the raise comes while the loop is already at work.
TEST_F(RunloopTest, ADoorbellRunsOnceForManyRaisesAndBeforeWorkPostedAfterIt) {
    std::vector<std::string> order;
    rl::Doorbell bell([&] { order.push_back("bell"); });
    for (int i = 0; i < 3; ++i)
        bell.raise();
    rl::post([&] {
        order.push_back("first");
        bell.raise();  // as another thread's change would come
        rl::post([&] { order.push_back("second"); });
    });
    rl::advance(0ms);
    EXPECT_EQ(order, (std::vector<std::string>{"bell", "first", "bell", "second"}));
}

// Rung from another thread, it wakes a loop that waits for nothing else.
TEST_F(RunloopTest, ADoorbellRungFromAnotherThreadWakesTheLoop) {
    std::atomic<int> runs{0};
    rl::Doorbell bell([&] { ++runs; });
    std::thread ringer([&] { bell.ring(); });
    EXPECT_TRUE(rl::runUntil([&] { return runs.load() == 1; }, 5s));
    ringer.join();
}

// Raised block after block from another thread (a host's audio), a doorbell that is looked at
// wakes the loop once: the loop then looks by itself every millisecond and takes what comes, and
// the raises ask for no wake. After a quiet spell it stops looking, and the next raise wakes it.
// (Raises made before the loop got round to the first one ask for a wake too; it writes once.)
TEST_F(RunloopTest, ADoorbellRaisedBlockAfterBlockWakesTheLoopOnce) {
    constexpr int kBlocks = 300;
    std::atomic<int> queued{0}, taken{0}, wakes{0}, wakesOnceLooking{0};
    std::atomic<bool> produced{false};
    // A long quiet spell: a loaded machine may stop the raising thread for a while.
    rl::Doorbell bell(
        [&] {
            const int n = queued.exchange(0);
            taken += n;
            return n > 0;
        },
        1ms, 2s);
    auto block = [&] {
        const bool looked = taken > 0;
        ++queued;
        if (bell.raise()) {
            ++wakes;
            if (looked) ++wakesOnceLooking;
            bell.wake();
        }
    };
    std::thread audio([&] {
        for (int i = 0; i < kBlocks; ++i) {
            block();
            // Blocks about a millisecond apart, waited for without a system call.
            const auto next = std::chrono::steady_clock::now() + 1ms;
            while (std::chrono::steady_clock::now() < next) {
            }
        }
        produced = true;
    });
    EXPECT_TRUE(rl::runUntil([&] { return produced && taken == kBlocks; }, 20s)) << taken;
    audio.join();
    EXPECT_GE(wakes.load(), 1);
    EXPECT_EQ(wakesOnceLooking.load(), 0);

    // Quiet: the loop stops looking, and a raise asks for a wake again.
    bell.setQuiet(20ms);
    rl::runUntil([] { return false; }, 300ms);
    block();
    EXPECT_EQ(wakesOnceLooking.load(), 1);
    EXPECT_TRUE(rl::runUntil([&] { return taken == kBlocks + 1; }, 5s));
}

TEST_F(RunloopTest, MailboxDropsWorkOnceClosed) {
    int ran = 0;
    {
        rl::Mailbox box;
        box.post([&] { ++ran; });
        rl::runPending();
        EXPECT_EQ(ran, 1);
        box.post([&] { ++ran; });
        // The owner goes away before the loop gets to the work.
    }
    rl::runPending();
    EXPECT_EQ(ran, 1);
}

TEST_F(RunloopTest, WhatACallbackThrowsIsReportedAndTheLoopGoesOn) {
    platform::ScopedTraceCapture traces;
    int after = 0;
    rl::Timer thrower(0ms, 10ms, [] { throw std::runtime_error("knob fell off"); });
    rl::Timer counter(0ms, 10ms, [&] { ++after; });
    rl::post([] { throw 7; });
    rl::post([&] { ++after; });
    rl::advance(20ms);
    EXPECT_EQ(after, 4);  // three fires of the counter and the work posted behind the thrower
    EXPECT_TRUE(thrower.active());
    EXPECT_TRUE(traces.contains("ERROR main loop: timer callback raised: knob fell off"));
    EXPECT_TRUE(traces.contains("ERROR main loop: posted work raised an exception"));
}

TEST_F(RunloopTest, RunReturnsOnQuit) {
    int ticks = 0;
    rl::Timer t(0ms, 10ms, [&] { ++ticks; });
    // With the manual clock, run() only sees work that is due; posted work moves time on.
    rl::post([&] {
        rl::advance(20ms);
        rl::quit();
    });
    rl::run();
    EXPECT_EQ(ticks, 3);  // at 0, 10 and 20 ms

    // A quit from another thread ends a loop that has nothing to do.
    std::thread other([] { rl::quit(); });
    rl::run();
    other.join();
}

TEST(RunloopRealClock, AdvanceRunsTheLoopForRealTime) {
    int fired = 0;
    rl::Timer t(0ms, 5ms, [&] { ++fired; });
    rl::advance(30ms);
    EXPECT_GE(fired, 1);  // at least the immediate fire, however loaded the machine is
}

}  // namespace
