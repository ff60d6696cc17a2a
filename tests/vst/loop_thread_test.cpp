// The one-thread rule inside a foreign host: the host calls from threads of its own, the plug-in's
// code runs on the loop thread only, and nothing waits on itself.
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/vst/loop_thread.h"
#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

TEST(LoopThread, CallsRunThereAndNestedCallsDoNotWait) {
    std::thread::id where;
    bool nestedRan = false;
    vst::LoopThread::call([&] {
        where = std::this_thread::get_id();
        EXPECT_TRUE(vst::LoopThread::onLoopThread());
        vst::LoopThread::call([&] { nestedRan = true; });  // already there: runs at once
    });
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_TRUE(nestedRan);
    EXPECT_FALSE(vst::LoopThread::onLoopThread());
    // What the work throws reaches the caller; the thread goes on.
    EXPECT_THROW(vst::LoopThread::call([] { throw std::runtime_error("refused"); }),
                 std::runtime_error);
    EXPECT_EQ(vst::LoopThread::callFor([] { return 7; }), 7);
    // Without users the thread is stopped again.
    EXPECT_FALSE(vst::LoopThread::running());
}

TEST(LoopThread, StopsWithTheLastUserAndStartsAgain) {
    vst::LoopThread::acquire();
    vst::LoopThread::acquire();
    EXPECT_TRUE(vst::LoopThread::running());
    vst::LoopThread::release();
    EXPECT_TRUE(vst::LoopThread::running());
    vst::LoopThread::release();
    EXPECT_FALSE(vst::LoopThread::running());
    // Work posted while it was stopped waits for the next start.
    std::atomic<bool> ran{false};
    vst::LoopThread::post([&] { ran = true; });
    vst::LoopThread::call([] {});
    EXPECT_TRUE(ran);
}

using HostThreads = VstTest;

// A host calling from four threads at once (its interface, its audio thread, workers) while the
// unit turns knobs: every call is served, and no automation call comes from the loop thread (the
// host hears of changes on a thread of its own, or on the delivery thread).
TEST_F(HostThreads, CallsFromTheHostsThreadsRunOnTheLoopThread) {
    sim::SimulatedUnit& pelko = addUnit();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    ASSERT_TRUE(host.openEditor());
    const std::thread::id loop = loopThread();

    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 150; ++i) {
                const int index = 3 + (i + t) % 20;
                host.setParameter(index, float(i % 100) / 99.0f);
                host.getParameter(index);
                host.text(vst::effGetParamDisplay, index);
                host.dispatch(vst::effEditIdle);
                host.dispatch(vst::effGetProgram);
                if (t == 0 && i % 50 == 0) host.dispatch(vst::effSetProgram, 0, i / 50);
                if (t == 1) host.processBlock(64);
            }
        });
    }
    std::thread unitPanel([&] {
        for (int v = 0; !stop && v < 2000; ++v)
            pelko.frontPanelSetParameter(kUnitEng1Mix, v % 99);
    });
    for (auto& t : threads)
        t.join();
    stop = true;
    unitPanel.join();
    settle();  // the poll runs, automation calls arrive

    const auto automations = host.automations();
    ASSERT_FALSE(automations.empty());
    for (const vsthost::Automation& a : automations)
        EXPECT_NE(a.thread, loop);
    // Every dispatcher call was served on the loop thread (parameter reads never go there).
    EXPECT_GE(vst::LoopThread::callCount(), 4u * 150u * 3u);
}

}  // namespace
}  // namespace vst_test
