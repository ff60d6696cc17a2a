// ATarno end to end against a simulated Tarno: the host's changes reach the unit in its own
// ranges (values 0..1 on the host's side: mode / 3, type / 31, knobs / 99), the unit's changes
// reach the host through the automation callback in the read-back order, every factory program
// goes to the unit whole, taps on both engines set the unit's tempos and light the tempo lights,
// inserting the plug-in leaves the unit's edit buffer alone, and instances drive their own units.
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/ui/input.h"
#include "sim/tarno_personality.h"
#include "sim/unit_facts.h"
#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

// Where the simulated Tarno keeps what the tests look at: the processor mode at the program's
// global position, each processor's type, mix and enable switch at its own.
constexpr sim::ParamKey kTarnoMode{kParamID_EffectConfig1, kPosition_Global};
constexpr sim::ParamKey kTarnoType[2] = {{kParamID_EffectType, kPosition_Proc1},
                                         {kParamID_EffectType, kPosition_Proc2}};
constexpr sim::ParamKey kTarnoMix[2] = {{kParamID_EffectMix, kPosition_Proc1},
                                        {kParamID_EffectMix, kPosition_Proc2}};
constexpr sim::ParamKey kTarnoEnable[2] = {{kParamID_EffectEnable, kPosition_Proc1},
                                           {kParamID_EffectEnable, kPosition_Proc2}};

// The unit's own ID of an effect type (its facts, not the editor's tables).
int typeID(int type) {
    return sim::tarnoFacts().effectType(false, type)->typeID;
}

// Single values the unit received for its program (positions 1 to 3; position 0 holds the
// unit-wide settings such as GUI mode, which the editor's start-up sets).
std::size_t programValuesReceived(const sim::SimulatedUnit& unit) {
    std::size_t n = 0;
    for (const sim::ReceivedFrame& f : unit.received(sim::proc::kParamValue))
        if (sim::PayloadReader(f.payload).key().position != kPosition_Unit) ++n;
    return n;
}

class AtarnoWithUnit : public VstTest {
protected:
    sim::SimulatedUnit& addTarno() { return addUnit(sim::tarnoPersonality()); }
    vsthost::PluginHost& loadReady() {
        vsthost::PluginHost& host = load("ATarno");
        EXPECT_TRUE(ready(host));
        settle();
        return host;
    }
    // Sets processor p's type on the unit's front panel and waits for the host to see it.
    void frontPanelType(sim::SimulatedUnit& unit, vsthost::PluginHost& host, int p, int type) {
        unit.frontPanelSetParameter(kTarnoType[p], typeID(type));
        const int index = p == 0 ? 3 : 9;
        ASSERT_TRUE(runUntil([&] { return std::lround(host.getParameter(index) * 31) == type; }));
    }
};

TEST_F(AtarnoWithUnit, InsertingThePluginLeavesTheUnitsEditBufferAlone) {
    sim::SimulatedUnit& tarno = addTarno();
    const sim::ParamMap before = tarno.editBuffer();
    vsthost::PluginHost& host = loadReady();
    settle(1500ms);
    EXPECT_EQ(count(tarno, sim::proc::kParamList), 0u);
    EXPECT_EQ(programValuesReceived(tarno), 0u);
    EXPECT_EQ(tarno.editBuffer(), before);
    // The host now sees the unit's values.
    EXPECT_FLOAT_EQ(host.getParameter(1), float(*tarno.parameter(kTarnoMix[0])) / 99.0f);
    EXPECT_FLOAT_EQ(host.getParameter(0), float(*tarno.parameter(kTarnoMode)) / 3.0f);
    const auto type2 = std::lround(host.getParameter(9) * 31);
    EXPECT_EQ(typeID(int(type2)), *tarno.parameter(kTarnoType[1]));
}

TEST_F(AtarnoWithUnit, HostChangesReachTheUnitInItsOwnRanges) {
    sim::SimulatedUnit& tarno = addTarno();
    vsthost::PluginHost& host = loadReady();
    struct Row {
        int index;
        float value;
        sim::ParamKey key;
        int expected;
    } rows[] = {
        {1, 0.5f, kTarnoMix[0], 50},  // 49.5 of 99, rounded by the unit's conversion
        {2, 1.0f, kTarnoMix[1], 99},
        {0, 2.0f / 3.0f, kTarnoMode, 2},  // "Dual Stereo"
        {0, 1.0f, kTarnoMode, 3},
        {0, 0.0f, kTarnoMode, 0},
        {3, 7.0f / 31.0f, kTarnoType[0], typeID(7)},
        {9, 19.0f / 31.0f, kTarnoType[1], typeID(19)},
        {9, 1.0f, kTarnoType[1], typeID(31)},
        {8, 0.0f, kTarnoEnable[0], 0},
        {14, 1.0f, kTarnoEnable[1], 1},
    };
    for (const Row& r : rows) {
        host.setParameter(r.index, r.value);
        ASSERT_TRUE(runUntil([&] { return tarno.parameter(r.key) == r.expected; }, 2s))
            << "parameter " << r.index << " = " << r.value << ": the unit holds "
            << tarno.parameter(r.key).value_or(-1) << ", not " << r.expected;
        EXPECT_FLOAT_EQ(host.getParameter(r.index), r.value);
    }
    // A tempo value other than exactly 1.0 sends nothing.
    settle();
    tarno.clearReceived();
    host.setParameter(7, 0.99f);
    host.setParameter(13, 0.5f);
    settle();
    EXPECT_TRUE(tarno.received().empty());
}

// A knob turned on the unit: the full update tells the host every announced value, in the
// Audio Unit's order, never the routing or the types (which the plug-in takes quietly).
TEST_F(AtarnoWithUnit, FrontPanelChangesReachTheHostInTheReadBackOrder) {
    sim::SimulatedUnit& tarno = addTarno();
    vsthost::PluginHost& host = loadReady();
    host.clearAutomations();
    tarno.frontPanelSetParameter(kTarnoMix[0], 40);
    const std::vector<int> order = {1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14};
    ASSERT_TRUE(runUntil([&] { return host.automations().size() >= order.size(); }, 2s));
    settle();
    const auto seen = host.automations();
    ASSERT_EQ(seen.size() % order.size(), 0u);
    const std::thread::id loop = loopThread();
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].index, order[i % order.size()]) << "call " << i;
        EXPECT_NE(seen[i].thread, loop);
    }
    EXPECT_FLOAT_EQ(host.getParameter(1), 40.0f / 99.0f);
    // The mode and a type come back too, without automation calls.
    host.clearAutomations();
    tarno.frontPanelSetParameter(kTarnoMode, 3);
    frontPanelType(tarno, host, 1, 25);
    ASSERT_TRUE(runUntil([&] { return host.getParameter(0) == 1.0f; }, 2s));
    for (const vsthost::Automation& a : host.automations()) {
        EXPECT_NE(a.index, 0);
        EXPECT_NE(a.index, 3);
        EXPECT_NE(a.index, 9);
    }
}

// Every factory program reaches the unit, ending with the whole program as one list after the
// load brackets, with the unit's own mode, type IDs, mixes (0..99) and switches. ("Default", the
// program current at insertion, took the unit's values then: the host test has its own.)
TEST_F(AtarnoWithUnit, EveryFactoryProgramGoesToTheUnitWhole) {
    sim::SimulatedUnit& tarno = addTarno();
    vsthost::PluginHost& host = loadReady();
    struct Row {
        const char* name;
        int mode, type1, type2, mix1, mix2, enable1, enable2;
    } rows[] = {
        {"Big Vocal Verb", 1, 3, 8, 62, 99, 0, 0},     {"Pop Vocals", 2, 18, 13, 50, 99, 0, 0},
        {"Chorus + Plate", 3, 24, 9, 99, 99, 0, 0},    {"Extra Roomy", 1, 4, 0, 99, 99, 0, 0},
        {"Acoustic Chamber", 1, 18, 5, 99, 99, 1, 0},  {"Echoverb", 1, 17, 0, 25, 95, 0, 0},
        {"Quickie", 1, 0, 17, 99, 99, 1, 0},           {"Giant Snare", 1, 16, 10, 62, 90, 0, 0},
        {"Smooth Drm Plate", 1, 23, 11, 99, 50, 0, 0}, {"Rich Drum Hall", 1, 23, 10, 99, 59, 0, 0},
    };
    // Start from values none of the programs has, so each program's arrival shows.
    tarno.frontPanelSetParameter(kTarnoMix[1], 1);
    ASSERT_TRUE(runUntil([&] { return std::lround(host.getParameter(2) * 99) == 1; }));
    settle();
    for (int p = 1; p < 11; ++p) {
        const Row& r = rows[p - 1];
        tarno.clearReceived();
        host.dispatch(vst::effSetProgram, 0, p);
        ASSERT_TRUE(runUntil([&] { return count(tarno, sim::proc::kParamList) == 1; }, 3s))
            << r.name;
        settle();
        EXPECT_EQ(tarno.parameter(kTarnoMode), r.mode) << r.name;
        EXPECT_EQ(tarno.parameter(kTarnoType[0]), typeID(r.type1)) << r.name;
        EXPECT_EQ(tarno.parameter(kTarnoType[1]), typeID(r.type2)) << r.name;
        EXPECT_EQ(tarno.parameter(kTarnoMix[0]), r.mix1) << r.name;
        EXPECT_EQ(tarno.parameter(kTarnoMix[1]), r.mix2) << r.name;
        EXPECT_EQ(tarno.parameter(kTarnoEnable[0]), r.enable1) << r.name;
        EXPECT_EQ(tarno.parameter(kTarnoEnable[1]), r.enable2) << r.name;
    }
}

// Taps on parameters 7 and 13 set the tempo of each processor's delay on the unit; 5 ticks later
// the full update tells the host the tempo (below the tap value 1.0: replaying it taps nothing);
// lights blink at the tempo in every routing: engine 2 on " Pong Delay" at 400 ms toggles every
// 200 ms, engine 1 on a reverb stays dark.
TEST_F(AtarnoWithUnit, TapsSetTheTemposAndTheLightsBlink) {
    sim::SimulatedUnit& tarno = addTarno();
    vsthost::PluginHost& host = loadReady();
    host.setParameter(0, 1.0f);          // " Mono Split "
    frontPanelType(tarno, host, 0, 17);  // " Digital Delay"
    frontPanelType(tarno, host, 1, 19);  // " Pong Delay"
    settle();
    const std::uint16_t tempo1 = sim::tarnoFacts().effectType(false, 17)->tempo;
    const std::uint16_t tempo2 = sim::tarnoFacts().effectType(false, 19)->tempo;
    struct Tap {
        int index;
        std::chrono::milliseconds apart;
        sim::ParamKey key;
    } taps[] = {{7, 500ms, {tempo1, kPosition_Proc1}}, {13, 400ms, {tempo2, kPosition_Proc2}}};
    for (const Tap& t : taps) {
        host.setParameter(t.index, 1.0f);
        settle(t.apart);
        host.clearAutomations();
        host.setParameter(t.index, 1.0f);
        // The interval the loop measured: the taps' hand-over runs on its ticks.
        ASSERT_TRUE(runUntil(
            [&] {
                return std::abs(tarno.parameter(t.key).value_or(0) - int(t.apart.count())) <= 20;
            },
            2s))
            << "tap on " << t.index << ": the unit holds " << tarno.parameter(t.key).value_or(-1);
        // The full update follows 5 ticks later and tells the host the tempo: a value, never
        // the tap itself.
        ASSERT_TRUE(runUntil(
            [&] {
                const auto seen = host.automations();
                return std::any_of(seen.begin(), seen.end(), [&](const vsthost::Automation& a) {
                    return a.index == t.index;
                });
            },
            1s))
            << t.index;
        for (const vsthost::Automation& a : host.automations()) {
            if (a.index != t.index) continue;
            EXPECT_LT(a.value, 1.0f);
        }
    }
    // The longest tempo, set on the unit's panel, comes back just below the tap value.
    tarno.frontPanelSetParameter(taps[0].key, *sim::tarnoFacts().maxValue(tempo1));
    ASSERT_TRUE(runUntil([&] { return host.getParameter(7) > 0.99f; }, 2s)) << host.getParameter(7);
    EXPECT_LT(host.getParameter(7), 1.0f);
    frontPanelType(tarno, host, 0, 2);  // engine 1 on " Small Plate": no tempo
    ASSERT_TRUE(host.openEditor());
    settle(200ms);
    std::set<int> light1;
    int toggles = 0, last = valueOf(-6);
    for (int i = 0; i < 120; ++i) {
        vsthost::advance(10ms);
        light1.insert(valueOf(-5));
        const int now = valueOf(-6);
        if (now != last) ++toggles;
        last = now;
    }
    EXPECT_EQ(light1, (std::set<int>{0}));
    // 1.2 s at a toggle every 200 ms.
    EXPECT_GE(toggles, 5);
    EXPECT_LE(toggles, 7);
}

TEST_F(AtarnoWithUnit, TwoInstancesDriveTwoUnits) {
    sim::SimulatedUnit& first = addTarno();
    sim::SimulatedUnit& second = addTarno();
    vsthost::PluginHost& a = load("ATarno");
    vsthost::PluginHost& b = load("ATarno");
    ASSERT_TRUE(ready(a));
    ASSERT_TRUE(ready(b));
    settle();
    expectEachDrivesItsOwnUnit(a, b, first, second, 1);
}

// TarnoEditor's Audio Unit waits for a choice when several units are present; a lone ATarno
// takes the first.
TEST_F(AtarnoWithUnit, AloneWithTwoUnitsItDrivesTheFirst) {
    sim::SimulatedUnit& first = addTarno();
    sim::SimulatedUnit& second = addTarno();
    vsthost::PluginHost& host = loadReady();
    first.clearReceived();
    second.clearReceived();
    host.setParameter(2, 0.7f);
    ASSERT_TRUE(runUntil([&] { return first.parameter(kTarnoMix[1]) == 69; }, 2s));
    EXPECT_TRUE(second.received().empty());
}

}  // namespace
}  // namespace vst_test
