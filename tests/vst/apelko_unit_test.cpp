// APelko end to end against a simulated Pelko: the host's changes reach the unit (values
// normalised to 0..1 on the host's side), the unit's changes reach the host through the
// automation callback, programs go to the unit whole, inserting the plug-in leaves the unit's
// edit buffer alone, and two instances drive two units.
#include <algorithm>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "platform/ui/input.h"
#include "platform/vst/loop_thread.h"
#include "sim/unit_facts.h"
#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

using ApelkoWithUnit = VstTest;

TEST_F(ApelkoWithUnit, InsertingThePluginLeavesTheUnitsEditBufferAlone) {
    sim::SimulatedUnit& pelko = addUnit();
    const sim::ParamMap before = pelko.editBuffer();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    settle(1500ms);
    EXPECT_EQ(count(pelko, sim::proc::kParamList), 0u);
    EXPECT_EQ(pelko.editBuffer(), before);
    // The host now sees the unit's values.
    EXPECT_FLOAT_EQ(host.getParameter(3), float(*pelko.parameter(kUnitEng1Mix)) / 99.0f);
}

TEST_F(ApelkoWithUnit, HostChangesReachTheUnitInItsOwnRanges) {
    sim::SimulatedUnit& pelko = addUnit();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    settle();
    // What the unit holds for a routing or type position: its own IDs, from its own facts.
    auto routingID = [](int routing) {
        return sim::buildProgram(sim::pelkoFacts(), routing, 0, 0, 0).at(kUnitRouting);
    };
    auto type2ID = [](int type) {
        return sim::buildProgram(sim::pelkoFacts(), 0, 0, type, 0).at(kUnitEng2Type);
    };
    struct Row {
        int index;
        float value;
        sim::ParamKey key;
        int expected;
    } rows[] = {
        {3, 0.5f, kUnitEng1Mix, 50},  // 49.5 of 99, rounded by the unit's conversion
        {3, 1.0f, kUnitEng1Mix, 99},
        {0, 0.5f, kUnitRouting, routingID(2)},  // routings are quarters
        {0, 0.25f, kUnitRouting, routingID(1)},
        {0, 0.0f, kUnitRouting, routingID(0)},
        {2, 8.0f / 31.0f, kUnitEng2Type, type2ID(8)},
    };
    for (const Row& r : rows) {
        host.setParameter(r.index, r.value);
        ASSERT_TRUE(runUntil([&] { return pelko.parameter(r.key) == r.expected; }, 2s))
            << "parameter " << r.index << " = " << r.value << ": the unit holds "
            << pelko.parameter(r.key).value_or(-1) << ", not " << r.expected;
        EXPECT_FLOAT_EQ(host.getParameter(r.index), r.value);
    }
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 3), "99");
    // A tempo value other than exactly 1.0 sends nothing.
    settle();
    pelko.clearReceived();
    host.setParameter(17, 0.99f);
    settle();
    EXPECT_TRUE(pelko.received().empty());
}

TEST_F(ApelkoWithUnit, FrontPanelChangesReachTheHostThroughAutomation) {
    sim::SimulatedUnit& pelko = addUnit();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    settle();
    // All announced parameters come in one full update: 22 calls, never the routing or types.
    const auto first = host.automations();
    EXPECT_EQ(first.size() % 22, 0u);
    const std::thread::id loop = loopThread();
    for (const vsthost::Automation& a : first) {
        EXPECT_GE(a.index, 3);
        EXPECT_LE(a.index, 32);
        EXPECT_NE(a.thread, loop);
    }
    host.clearAutomations();
    pelko.frontPanelSetParameter(kUnitEng1Mix, 40);
    ASSERT_TRUE(runUntil(
        [&] {
            const auto seen = host.automations();
            return std::any_of(seen.begin(), seen.end(), [](const vsthost::Automation& a) {
                return a.index == 3 && a.value == 40.0f / 99.0f;
            });
        },
        2s));
    EXPECT_FLOAT_EQ(host.getParameter(3), 40.0f / 99.0f);
}

TEST_F(ApelkoWithUnit, AProgramGoesToTheUnitWhole) {
    sim::SimulatedUnit& pelko = addUnit();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    settle();
    pelko.clearReceived();
    host.dispatch(vst::effSetProgram, 0, 9);  // "Smooth Drm Plate"
    const sim::ParamMap expected =
        sim::buildProgram(sim::pelkoFacts(), 1, 31, 11, 0);  // 0.25: "Cascade"
    ASSERT_TRUE(
        runUntil([&] { return pelko.parameter(kUnitEng1Type) == expected.at(kUnitEng1Type); }, 3s))
        << pelko.parameter(kUnitEng1Type).value_or(-1);
    EXPECT_EQ(pelko.parameter(kUnitEng2Type), expected.at(kUnitEng2Type));
    EXPECT_EQ(pelko.parameter(kUnitRouting), expected.at(kUnitRouting));
    EXPECT_EQ(pelko.parameter(kUnitEng1Mix), 99);
    // Sent between the program-load brackets as one program, not value by value.
    EXPECT_EQ(count(pelko, sim::proc::kParamValue), 0u);
}

// Stepping through the programs with a unit: after each the unit's values come back in a full
// read-back. A program keeps what it stored: the tempo the unit measured is the plug-in's value,
// but it is not written into the program, and a value the unit holds as it was sent comes back
// as it was stored, so a host saving its bank saves the programs' own values.
TEST_F(ApelkoWithUnit, ProgramsKeepTheirStoredValuesAfterAReadBack) {
    addUnit();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    settle();
    // What each program holds: selected without time passing, so nothing is read back yet.
    std::vector<std::vector<float>> stored(11);
    for (int p = 0; p < 11; ++p) {
        host.dispatch(vst::effSetProgram, 0, p);
        for (int i = 0; i < 33; ++i)
            stored[std::size_t(p)].push_back(host.getParameter(i));
    }
    for (int p = 0; p < 11; ++p) {
        host.clearAutomations();
        host.dispatch(vst::effSetProgram, 0, p);
        ASSERT_TRUE(runUntil([&] { return !host.automations().empty(); }, 3s)) << p;
        settle();
    }
    for (int p = 0; p < 11; ++p) {
        host.dispatch(vst::effSetProgram, 0, p);
        for (int i = 0; i < 33; ++i)
            EXPECT_EQ(host.getParameter(i), stored[std::size_t(p)][std::size_t(i)])
                << "program " << p << ", parameter " << i;
    }
}

TEST_F(ApelkoWithUnit, TwoInstancesDriveTwoUnits) {
    sim::SimulatedUnit& first = addUnit();
    sim::SimulatedUnit& second = addUnit();
    vsthost::PluginHost& a = load();
    vsthost::PluginHost& b = load();
    ASSERT_TRUE(ready(a));
    ASSERT_TRUE(ready(b));
    settle();
    // Each has the factory programs, whatever the other did with its own.
    a.dispatch(vst::effSetProgram, 0, 9);
    char renamed[] = "Mine";
    a.dispatch(vst::effSetProgramName, 0, 0, renamed);
    EXPECT_EQ(b.text(vst::effGetProgramNameIndexed, 9, -1), "Smooth Drm Plate");
    expectEachDrivesItsOwnUnit(a, b, first, second, 3);
}

// Engine 1 on a delay blinks at its tapped tempo; engine 2 on a reverb stays dark. A reopened
// editor blinks again at once, without waiting for the tempo to change.
TEST_F(ApelkoWithUnit, TheTempoLightsBlinkForDelays) {
    sim::SimulatedUnit& pelko = addUnit();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    // On the unit's front panel: cascade, engine 1 " Tape Delay" with its tempo, engine 2
    // " Large Plate".
    const sim::ParamMap program = sim::buildProgram(sim::pelkoFacts(), 1, 18, 3, 5);
    for (const auto& [key, value] : program)
        if (key.position == 1 || key.position == 2) pelko.frontPanelSetParameter(key, value);
    ASSERT_TRUE(runUntil([&] { return std::lround(host.getParameter(1) * 31) == 18; }));
    settle();
    // Two taps half a second apart: a tempo of 500 ms.
    host.setParameter(17, 1.0f);
    settle(500ms);
    host.setParameter(17, 1.0f);
    settle();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(host.openEditor());
        std::set<int> light1, light2;
        for (int i = 0; i < 300; ++i) {
            vsthost::advance(10ms);
            light1.insert(valueOf(-5));
            light2.insert(valueOf(-6));
        }
        EXPECT_EQ(light1, (std::set<int>{0, 1})) << "round " << round;
        EXPECT_EQ(light2, (std::set<int>{0})) << "round " << round;
        host.closeEditor();
    }
}

}  // namespace
}  // namespace vst_test
