// The plug-ins inside hosts of the shapes that trouble plug-ins: an audio thread that reads and
// sets parameters while the editor opens, a host that holds one lock around every call into the
// plug-in and takes it again in its callback, a host automating flat out, and a host loading
// several instances against several units.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/midi/virtual_bus.h"
#include "platform/sanitizers.h"
#include "platform/vst/loop_thread.h"
#include "sim/tarno_personality.h"
#include "tests/vst/vst_fixture.h"

#if defined(QV_ADDRESS_SANITIZER)
// The sanitizer's runtime answers how much of the heap is in use (its header is not always there).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace vst_test {
namespace {

// Bytes of heap the process holds now (not counting what the sanitizer keeps back after frees).
std::size_t heapInUse() {
#if defined(QV_ADDRESS_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

// Keeps the plug-ins' loop thread busy from construction until `release` (or the end of scope), as
// a long call on it would.
class LoopThreadHeld {
public:
    LoopThreadHeld() {
        std::promise<void> holding;
        vst::LoopThread::post([&holding, released = mReleased] {
            holding.set_value();
            released.wait();
        });
        holding.get_future().wait();
    }
    ~LoopThreadHeld() { release(); }
    LoopThreadHeld(const LoopThreadHeld&) = delete;
    LoopThreadHeld& operator=(const LoopThreadHeld&) = delete;

    void release() {
        if (!mDone) mRelease.set_value();
        mDone = true;
    }

private:
    std::promise<void> mRelease;
    std::shared_future<void> mReleased = mRelease.get_future().share();
    bool mDone = false;
};

// Ends the process with a message when a scenario has not finished in time: a deadlocked host
// never returns, and the test must not hang until the harness gives up.
class Watchdog {
public:
    Watchdog(std::chrono::seconds limit, const char* what)
        : mThread([this, limit, what] {
              std::unique_lock lock(mMutex);
              if (!mDone.wait_for(lock, limit, [this] { return mDisarmed; })) {
                  std::fprintf(stderr, "%s: no progress after %lld s\n", what,
                               static_cast<long long>(limit.count()));
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mMutex);
            mDisarmed = true;
        }
        mDone.notify_all();
        mThread.join();
    }

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    bool mDisarmed = false;
    std::thread mThread;
};

using AudioThread = VstTest;

// The loop thread is held busy (as while an editor opens on a loaded machine): the host's audio
// thread sets a value, reads it back and runs audio all the same; the change reaches the unit
// once the loop thread is free.
TEST_F(AudioThread, NeverWaitsForTheLoopThread) {
    sim::SimulatedUnit& pelko = addUnit();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    settle();
    LoopThreadHeld busy;

    auto audio = std::async(std::launch::async, [&] {
        host.setParameter(3, 0.25f);
        host.setParameter(4, 0.75f);
        const float mix = host.getParameter(3);
        const float balance = host.getParameter(4);
        const bool passed = host.processBlock(128);
        return std::make_tuple(mix, balance, passed);
    });
    const bool returned = audio.wait_for(10s) == std::future_status::ready;
    busy.release();
    ASSERT_TRUE(returned) << "the audio thread waited for the busy loop thread";
    const auto [mix, balance, passed] = audio.get();
    EXPECT_EQ(mix, 0.25f);
    EXPECT_EQ(balance, 0.75f);
    EXPECT_TRUE(passed);
    ASSERT_TRUE(runUntil([&] { return pelko.parameter(kUnitEng1Mix) == 25; }, 2s))
        << pelko.parameter(kUnitEng1Mix).value_or(-1);
}

// A host thread reads a parameter in a tight loop while the editor opens and closes, at least ten
// times and until the thread made 200,000 reads. The operating system may stop any thread now and
// then, so the measure is how few reads took longer than 50 microseconds, not the single slowest.
TEST_F(AudioThread, ReadsStayFastWhileTheEditorOpensAndCloses) {
    vsthost::PluginHost& host = load();
    host.setParameter(3, 0.5f);
    std::atomic<bool> stop{false};
    std::atomic<long long> calls{0}, slow{0}, slowest{0};
    std::thread reader([&] {
        while (!stop) {
            const auto before = std::chrono::steady_clock::now();
            const float value = host.getParameter(3);
            const auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now() - before)
                                  .count();
            ++calls;
            if (took > 50'000) ++slow;
            if (took > slowest) slowest = took;
            if (value != 0.5f) ADD_FAILURE() << "read " << value;
        }
    });
    for (int i = 0; i < 10 || (calls < 200'000 && i < 1000); ++i) {
        ASSERT_TRUE(host.openEditor());
        host.idleEditor();
        host.closeEditor();
    }
    stop = true;
    reader.join();
    ASSERT_GT(calls.load(), 0);
    EXPECT_LE(slow.load() * 1000, calls.load())
        << slow.load() << " of " << calls.load() << " reads took over 50 us; the slowest "
        << slowest.load() / 1000 << " us";
}

// A host tells the plug-in nothing while the unit's knob turns, then only runs audio, or only idles
// the editor it opened: it hears of the change there, on that thread, inside that call, and from
// no thread of the plug-in's own.
struct HearingCase {
    const char* name;
    bool audio;  // runs audio; else idles its editor
};

class HearingHost : public VstTest, public ::testing::WithParamInterface<HearingCase> {};

TEST_P(HearingHost, HearsOfTheUnitsChangesInsideItsOwnCalls) {
    const HearingCase& c = GetParam();
    sim::SimulatedUnit& pelko = addUnit();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    if (!c.audio) {
        ASSERT_TRUE(host.openEditor());
    }
    settle();
    host.clearAutomations();
    pelko.frontPanelSetParameter(kUnitEng1Mix, 40);
    // The plug-in's poll takes the unit's change on the loop thread; the host is not calling.
    vst::LoopThread::call([] {
        platform::midi::bus::settle();
        platform::runloop::advance(200ms);
    });
    std::thread::id hostThread;
    std::thread running([&] {
        hostThread = std::this_thread::get_id();
        for (int i = 0; i < 100 && host.automations().empty(); ++i) {
            if (c.audio)
                host.processBlock(64);
            else
                host.idleEditor();
        }
    });
    running.join();
    const auto automations = host.automations();
    ASSERT_FALSE(automations.empty());
    for (const vsthost::Automation& a : automations) {
        EXPECT_EQ(a.thread, hostThread);
        EXPECT_TRUE(a.insideHostCall);
    }
    EXPECT_FLOAT_EQ(host.getParameter(3), 40.0f / 99.0f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HearingHost,
                         ::testing::Values(HearingCase{"RunningAudio", true},
                                           HearingCase{"IdlingItsEditor", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A host that frees what it keeps for an instance as soon as effClose returns, while the unit's
// values flow in and the host is busy with work of its own (holding its lock across its calls, or
// not): the plug-in never calls it for that instance afterwards, and never from a thread the
// host did not make the call on; nothing deadlocks. A call from a thread of the plug-in's own
// while the host works is held until the host has closed the instance, as a host busy with its
// own lock would hold it.
struct ClosingCase {
    const char* name;
    bool lock;
};

class ClosingHost : public VstTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingHost, HearsNothingOfAnInstanceAfterClosingIt) {
    const ClosingCase& c = GetParam();
    sim::SimulatedUnit& pelko = addUnit();
    vsthost::PluginHost& host = load();
    host.serialiseCalls(c.lock);
    ASSERT_TRUE(ready(host));
    const Watchdog watchdog(120s, "a host closing an instance deadlocked with the plug-in");

    std::mutex mutex;
    std::condition_variable changed;
    int fromOwnThreads = 0;
    bool closed = false;
    const std::function<void(bool)> hook = [&](bool insideHostCall) {
        if (insideHostCall) return;
        std::unique_lock lock(mutex);
        ++fromOwnThreads;
        changed.notify_all();
        if (!c.lock) changed.wait_for(lock, 10s, [&] { return closed; });
    };
    vsthost::PluginHost::setAutomationHook(&hook);

    // The unit's knob turns and the plug-in's time goes on, on a thread that is not the host's.
    std::atomic<bool> stop{false};
    std::thread unit([&] {
        for (int v = 0; !stop; v = (v + 7) % 99) {
            pelko.frontPanelSetParameter(kUnitEng1Mix, v);
            vst::LoopThread::call([] {
                platform::midi::bus::settle();
                platform::runloop::advance(60ms);
            });
        }
    });
    {
        // The host's own work, under its lock when it holds one across its calls: it goes on until
        // a call reaches it from elsewhere, or for a second.
        std::unique_lock<std::recursive_mutex> hostLock;
        if (c.lock) hostLock = host.holdLock();
        {
            std::unique_lock lock(mutex);
            changed.wait_for(lock, 1s, [&] { return fromOwnThreads > 0; });
        }
        host.close();  // frees what it kept for the instance once effClose returned
        std::lock_guard lock(mutex);
        closed = true;
        changed.notify_all();
    }
    stop = true;
    unit.join();
    vsthost::PluginHost::setAutomationHook(nullptr);
    EXPECT_EQ(vsthost::PluginHost::lateCalls(), 0);
    EXPECT_EQ(fromOwnThreads, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClosingHost,
                         ::testing::Values(ClosingCase{"HoldingItsLock", true},
                                           ClosingCase{"WithoutALock", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A host that holds one lock around every call into the plug-in, its audio calls included, and
// takes the same lock when the plug-in tells it of an automated change. Half a minute of the
// plug-in's time passes with the host's interface thread calling in all the while (the editor's
// idle call when it is open, others when not) and the unit's knobs turning: nothing deadlocks,
// the host hears of the changes, and never from the loop thread.
struct SerialCase {
    const char* name;
    bool unit;
    bool editor;
};

class SerialisingHost : public VstTest, public ::testing::WithParamInterface<SerialCase> {};

TEST_P(SerialisingHost, NeverDeadlocksOverHalfAMinuteOfIdle) {
    const SerialCase& c = GetParam();
    sim::SimulatedUnit* pelko = c.unit ? &addUnit() : nullptr;
    vsthost::PluginHost& host = load();
    host.serialiseCalls(true);
    if (c.unit) {
        ASSERT_TRUE(ready(host));
    }
    if (c.editor) {
        ASSERT_TRUE(host.openEditor());
    }
    host.clearAutomations();
    const std::thread::id loop = loopThread();

    const Watchdog watchdog(120s, "a host that serialises its calls deadlocked with the plug-in");
    std::atomic<bool> stop{false};
    std::thread interface([&] {
        for (int i = 0; !stop; ++i) {
            if (c.editor)
                host.idleEditor();
            else
                host.dispatch(vst::effGetProgram);
            host.getParameter(3);
            host.processBlock(64);
            if (i % 64 == 0) host.text(vst::effGetParamDisplay, 4);
        }
    });
    for (int step = 0; step < 3000; ++step) {  // 30 s of 10 ms
        if (pelko && step % 50 == 0) pelko->frontPanelSetParameter(kUnitEng1Mix, step / 50 % 99);
        vsthost::advance(10ms);
    }
    stop = true;
    interface.join();

    const auto automations = host.automations();
    if (c.unit || c.editor) {
        EXPECT_FALSE(automations.empty());
    }
    for (const vsthost::Automation& a : automations)
        ASSERT_NE(a.thread, loop);
    if (c.unit) {
        EXPECT_FLOAT_EQ(host.getParameter(3), float(2999 / 50 % 99) / 99.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SerialisingHost,
                         ::testing::Values(SerialCase{"UnitEditorOpen", true, true},
                                           SerialCase{"UnitEditorClosed", true, false},
                                           SerialCase{"NoUnitEditorOpen", false, true},
                                           SerialCase{"NoUnitEditorClosed", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A host automating flat out, from two threads, with a unit connected: the heap stays within a
// few megabytes of where it started, and the unit ends with the last value of each parameter.
struct FloodCase {
    const char* name;
    sim::Personality (*unit)();
    int mixIndex;
    int balanceIndex;
    sim::ParamKey mix;
};

class Flood : public VstTest, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(Flood, CostsBoundedMemoryAndTheUnitEndsWithTheLatestValue) {
    const FloodCase& c = GetParam();
    sim::SimulatedUnit& unit = addUnit(c.unit());
    vsthost::PluginHost& host = load(c.name);
    ASSERT_TRUE(ready(host));
    settle();
    unit.setRecording(false);
    // Every line is formatted still, but none is kept.
    const platform::ScopedTraceCapture discard([](std::string_view) {});

    constexpr std::size_t kAllowedGrowth = 16u << 20;
    const std::size_t start = heapInUse();
    std::atomic<std::size_t> peak{start};
    auto automate = [&](int index, float last) {
        for (int i = 0; i < 1'000'000; ++i) {
            host.setParameter(index, float(i % 997) / 996.0f);
            if (i % 4096 == 0) {
                const std::size_t now = heapInUse();
                if (now > peak) peak = now;
            }
        }
        host.setParameter(index, last);
    };
    std::thread first(automate, c.mixIndex, 0.5f);
    std::thread second(automate, c.balanceIndex, 0.25f);
    first.join();
    second.join();
    EXPECT_LT(peak - start, kAllowedGrowth)
        << "the heap grew by " << (peak - start) / 1024 << " kB during the flood";

    EXPECT_FLOAT_EQ(host.getParameter(c.mixIndex), 0.5f);
    ASSERT_TRUE(runUntil([&] { return unit.parameter(c.mix) == 50; }, 5s))
        << "the unit holds " << unit.parameter(c.mix).value_or(-1) << " for the mix";
    settle();
    EXPECT_EQ(unit.parameter(c.mix), 50);  // 0.5 of 99, rounded by the unit's conversion
    EXPECT_FLOAT_EQ(host.getParameter(c.balanceIndex), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, Flood,
    ::testing::Values(FloodCase{"APelko", &sim::pelkoPersonality, 3, 4, kUnitEng1Mix},
                      FloodCase{"ATarno", &sim::tarnoPersonality, 1, 2, kUnitEng1Mix}),
    [](const auto& info) { return std::string(info.param.name); });

using Loading = VstTest;

// What a host only reads is answered at once from what the loop thread published, also while the
// loop thread is busy (an editor opening on a loaded machine): names, value texts, labels, program
// names, properties, identity, can-do. A change the unit made is in them once the plug-in took it.
struct ReadingCase {
    const char* name;
    sim::Personality (*unit)();
    int mixIndex;
};

class ReadingHost : public VstTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingHost, IsAnsweredWithoutWaitingForTheLoopThread) {
    const ReadingCase& c = GetParam();
    sim::SimulatedUnit& unit = addUnit(c.unit());
    vsthost::PluginHost& host = load(c.name);
    ASSERT_TRUE(ready(host));
    settle();
    const std::string mixBefore = host.text(vst::effGetParamDisplay, c.mixIndex);
    unit.frontPanelSetParameter(kUnitEng1Mix, 40);
    ASSERT_TRUE(runUntil([&] { return host.getParameter(c.mixIndex) == 40.0f / 99.0f; }, 5s));

    // Every reading call a host makes while it loads or shows a generic editor, as answered
    // with the loop thread free.
    char midi[] = "receiveVstMidiEvent";
    auto readAll = [&] {
        std::vector<std::string> answers;
        const int params = host.effect()->numParams;
        for (int i = 0; i < params; ++i) {
            for (const auto opcode :
                 {vst::effGetParamName, vst::effGetParamDisplay, vst::effGetParamLabel})
                answers.push_back(host.text(opcode, i));
            answers.push_back(std::to_string(host.dispatch(vst::effCanBeAutomated, i)));
            char properties[256] = {};
            answers.push_back(
                std::to_string(host.dispatch(vst::effGetParameterProperties, i, 0, properties)));
        }
        for (int p = 0; p < host.effect()->numPrograms; ++p)
            answers.push_back(host.text(vst::effGetProgramNameIndexed, p, -1));
        answers.push_back(host.text(vst::effGetProgramName));
        for (const auto opcode :
             {vst::effGetEffectName, vst::effGetVendorString, vst::effGetProductString})
            answers.push_back(host.text(opcode));
        for (const auto opcode :
             {vst::effGetProgram, vst::effGetVendorVersion, vst::effGetPlugCategory,
              vst::effGetVstVersion, vst::effGetTailSize})
            answers.push_back(std::to_string(host.dispatch(opcode)));
        answers.push_back(std::to_string(host.dispatch(vst::effCanDo, 0, 0, midi)));
        return answers;
    };
    const std::vector<std::string> expected = readAll();
    EXPECT_NE(expected[std::size_t(c.mixIndex) * 5 + 1], mixBefore);

    LoopThreadHeld busy;
    auto reading = std::async(std::launch::async, readAll);
    const bool returned = reading.wait_for(10s) == std::future_status::ready;
    busy.release();
    ASSERT_TRUE(returned) << "a reading call waited for the busy loop thread";
    EXPECT_EQ(reading.get(), expected);
}

INSTANTIATE_TEST_SUITE_P(Plugins, ReadingHost,
                         ::testing::Values(ReadingCase{"APelko", &sim::pelkoPersonality, 3},
                                           ReadingCase{"ATarno", &sim::tarnoPersonality, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Starting an instance (open, sample rate, block size, resume) waits for nothing: the settings
// go over in order with the calls after them, which wait for the loop thread as ever.
TEST_F(Loading, TheSettingsOfAStartGoOverWithoutWaiting) {
    vsthost::PluginHost& host = load();
    LoopThreadHeld busy;
    auto starting = std::async(std::launch::async, [&] { host.start(48000, 256); });
    const bool returned = starting.wait_for(10s) == std::future_status::ready;
    busy.release();
    ASSERT_TRUE(returned) << "starting the instance waited for the busy loop thread";
    starting.get();
    EXPECT_EQ(host.dispatch(vst::effGetVendorVersion), 1000);
    EXPECT_TRUE(host.processBlock(256));
}

// An instance is made without waiting for the pause a newly chosen unit's connection prescribes:
// the clock stands still while the host loads, and each instance reports its own unit once the
// connection finished in the background.
TEST_F(Loading, AnInstanceIsMadeWithoutTheNewConnectionsPause) {
    sim::SimulatedUnit& first = addUnit();
    sim::SimulatedUnit& second = addUnit();
    sim::SimulatedUnit& third = addUnit();
    const auto before = platform::runloop::now();
    vsthost::PluginHost& a = load();
    vsthost::PluginHost& b = load();
    vsthost::PluginHost& c = load();
    EXPECT_EQ(platform::runloop::now(), before) << "loading paused the plug-ins' loop";
    ASSERT_TRUE(ready(a));
    ASSERT_TRUE(ready(b));
    ASSERT_TRUE(ready(c));
    settle();
    expectEachDrivesItsOwnUnit(a, c, first, third, 3);
    expectEachDrivesItsOwnUnit(b, c, second, third, 4);
}

}  // namespace
}  // namespace vst_test
