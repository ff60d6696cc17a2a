// The one-thread rule inside a foreign host: the host calls from threads of its own, the plug-in's
// code runs on the loop thread only, and nothing waits on itself.
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/midi/virtual_bus.h"
#include "platform/vst/loop_thread.h"
#include "sim/tarno_personality.h"
#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

// The process's threads now, by their system id.
std::set<pid_t> threadIds() {
    std::set<pid_t> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(static_cast<pid_t>(std::stol(task.path().filename().string())));
    return ids;
}

std::string threadName(pid_t id) {
    std::ifstream in("/proc/self/task/" + std::to_string(id) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// A thread's state: 'R' running, 'S' asleep waiting for something, ...
char threadState(pid_t id) {
    std::ifstream in("/proc/self/task/" + std::to_string(id) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

// How often each thread went to sleep and was woken again so far.
std::map<pid_t, long> wakeUps(const std::set<pid_t>& ids) {
    std::map<pid_t, long> counts;
    for (const pid_t id : ids) {
        std::ifstream in("/proc/self/task/" + std::to_string(id) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                counts[id] = std::stol(line.substr(line.find(':') + 1));
    }
    return counts;
}

// The threads in `after` that `before` did not have, with their names.
std::string describe(const std::set<pid_t>& ids) {
    std::ostringstream out;
    for (const pid_t id : ids)
        out << " " << id << " (" << threadName(id) << ")";
    return out.str();
}

std::set<pid_t> added(const std::set<pid_t>& before, const std::set<pid_t>& after) {
    std::set<pid_t> more;
    for (const pid_t id : after)
        if (!before.count(id)) more.insert(id);
    return more;
}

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
// host hears of changes on its own threads, inside its calls).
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
    // Every call that needs the plug-in's code was served on the loop thread, the editor's idle
    // calls among them; what a host only reads (parameters, names, texts) never goes there.
    EXPECT_GE(vst::LoopThread::callCount(), 4u * 150u);
}

// Instances of both plug-ins come and go: once the last is closed no thread they started is left
// (the in-process MIDI bus keeps its own, started before), and a new instance works as the first.
TEST_F(HostThreads, TheLastInstanceClosedLeavesNoThreadAndANewOneWorks) {
    sim::SimulatedUnit& pelko = addUnit();
    addUnit(sim::tarnoPersonality());
    pelko.frontPanelSetParameter(kUnitEng1Mix, 1);  // the bus's thread runs from here on
    platform::midi::bus::settle();
    const std::set<pid_t> before = threadIds();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        vsthost::PluginHost& a = load("APelko");
        vsthost::PluginHost& b = load("ATarno");
        ASSERT_TRUE(ready(a));
        ASSERT_TRUE(ready(b));
        if (round == 0) {
            vsthost::PluginHost& c = load("APelko");
            ASSERT_TRUE(c.openEditor());
            settle();
        }
        mHosts.clear();
        EXPECT_EQ(describe(added(before, threadIds())), "");
        EXPECT_FALSE(vst::LoopThread::running());
    }
}

// No thread the plug-ins started wakes without work: an idle instance (the manual clock stands
// still, so its timers are not due) costs none over a second and a half of the wall clock, and of
// 300 host calls that wait for the loop thread, each wakes that thread and no other.
TEST_F(HostThreads, NoThreadOfThePluginsWakesForNothing) {
    const std::set<pid_t> before = threadIds();
    addUnit();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    settle();
    const std::set<pid_t> ours = added(before, threadIds());
    pid_t loop = 0;
    vst::LoopThread::call([&] { loop = ::gettid(); });

    // Watching, not waiting for a result: once the loop thread sleeps, nothing is to happen in
    // this time.
    for (int i = 0; i < 100'000 && threadState(loop) != 'S'; ++i)
        std::this_thread::yield();
    auto start = wakeUps(ours);
    std::this_thread::sleep_for(1500ms);
    auto end = wakeUps(ours);
    for (const pid_t id : ours)
        EXPECT_EQ(end[id] - start[id], 0) << "idle, " << describe({id}) << " woke";

    start = wakeUps(ours);
    for (int i = 0; i < 300; ++i)
        host.dispatch(vst::effEditIdle);
    end = wakeUps(ours);
    for (const pid_t id : ours) {
        const long woke = end[id] - start[id];
        if (id == loop)
            EXPECT_LE(woke, 330) << "the loop thread";
        else
            EXPECT_LE(woke, 3) << describe({id}) << " woke with nothing to do";
    }
}

}  // namespace
}  // namespace vst_test
