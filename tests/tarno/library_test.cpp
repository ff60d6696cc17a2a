// TarnoEditor's device library against simulated Tarno units: which unit it connects, the
// start-up exchange, choosing another unit, host values and hostile ones, the program sent after
// a host program load, the tap tempo, presets, and the library going away while its unit talks.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "device/base/DeviceTargets.h"
#include "sim/frame_codec.h"
#include "tarno/protocol/XDeviceMsgTarno.h"
#include "tarno/tables/tarno_type_maps.h"
#include "tarno_test_support.h"
#include "tests/device/library/library_fakes.h"

namespace tarno_test {
namespace {

namespace proc = sim::proc;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The effect-type position of a type ID in the Tarno list.
int TypePosition(int typeID) {
    const auto& map = tarno::s_EngMapType;
    return static_cast<int>(std::find(map.begin(), map.end(), static_cast<std::uint32_t>(typeID)) -
                            map.begin());
}

const std::vector<Request> kStartUp = {
    {proc::kWhoAmIRequest, {0x7F, 0x7F, 0x7F}},
    {proc::kParamRequest, {0x30, 0x0A, 0x00}},
    {proc::kWhoAmIRequest, {0x7F, 0x7F, 0x7F}},
    {proc::kParamValue, {0x30, 0x0A, 0x00, 0x01}},
    {proc::kNamesRequest, {0x00}},
    {proc::kNamesRequest, {0x01}},
    {proc::kConfigRequest, {}},
    {proc::kPresetRequest, {0x04, 0x00}},  // after the configuration answer
};

class TarnoLibrary : public TarnoTest {};

TEST_F(TarnoLibrary, OneUnitIsConnectedAtOnceAndTheStartUpExchangeRunsInItsOrder) {
    sim::SimulatedUnit& unit = AddUnit();
    auto lib = Started();
    EXPECT_EQ(Requests(unit), kStartUp);
    // Own IDs, or the wildcard device and product for who-am-I.
    for (const auto& f : unit.received()) {
        const bool any = f.proc == proc::kWhoAmIRequest;
        EXPECT_EQ(f.device, any ? 0x7F : 0x7E) << "proc " << int(f.proc);
        EXPECT_EQ(f.product, any ? 0x7F : 0x01) << "proc " << int(f.proc);
        EXPECT_EQ(f.family, 0x1A);
    }
    EXPECT_EQ(lib->GetConnectMIDIDeviceIndex(), 1);
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_TRUE(unit.guiMode());
    EXPECT_EQ(lib->GetCombinedNamesCount(), 198);
    // Every parameter holds the unit's value: the effect types as their list positions.
    for (int index = 1; index <= 15; ++index) {
        XParamVanta* p = lib->GetParamObj(index);
        ASSERT_NE(p, nullptr);
        const bool tempo = index == slot::kTempo1 || index == slot::kTempo2;
        EXPECT_EQ(p->GetQELParamID() == 0, tempo && !lib->GetTempoFlag(index == slot::kTempo2))
            << "slot " << index;
        if (p->GetQELParamID() == 0) continue;  // no tempo: not a delay
        const auto unitValue = unit.parameter({static_cast<std::uint16_t>(p->GetQELParamID()),
                                               static_cast<std::uint8_t>(p->GetPosition())});
        ASSERT_TRUE(unitValue) << "slot " << index;
        const int expected =
            p->GetKind() == kParamKind_TypeSelector ? TypePosition(*unitValue) : *unitValue;
        EXPECT_EQ(p->GetValue(), static_cast<float>(expected)) << "slot " << index;
        EXPECT_TRUE(owner.WasNotified(index)) << "slot " << index;
    }
    // Nothing more is asked for: the exchange ran once.
    Tick(40);
    EXPECT_EQ(Count(unit, proc::kConfigRequest), 1);
}

TEST_F(TarnoLibrary, WithoutExactlyOneUnitNothingIsConnectedUntilOneIsChosen) {
    for (int present : {0, 2}) {
        SCOPED_TRACE(std::to_string(present) + " units");
        units.clear();
        for (int i = 0; i < present; ++i)
            AddUnit();
        auto lib = NewLibrary();
        Tick(10);
        EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Idle);
        EXPECT_EQ(lib->GetConnectMIDIDeviceIndex(), -1);
        EXPECT_EQ(lib->GetDeviceCount(), present);
        // The connect command asks for a connection; with no unit chosen it cannot happen, and
        // the request stands (the state never becomes "failed").
        lib->MIDIConnectRequest();
        Tick(10);
        EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_ConnectRequested);
        for (const auto& unit : units)
            EXPECT_THAT(unit->received(), IsEmpty());
        if (present == 0) continue;
        EXPECT_TRUE(lib->ConnectMIDIDeviceIndex(2));
        Tick(6);
        EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
        EXPECT_THAT(units[0]->received(), IsEmpty());
        EXPECT_EQ(Requests(*units[1]), kStartUp);
    }
}

TEST_F(TarnoLibrary, ChoosingAnotherUnitAfterGUIModeIdentifiesItAndLeavesTheGUIModeState) {
    sim::SimulatedUnit& first = AddUnit();
    sim::SimulatedUnit& second = AddUnit();
    first.setGuiMode(true);  // another editor left it in GUI mode
    auto lib = NewLibrary();
    lib->ConnectMIDIDeviceIndex(1);
    Tick(6);
    ASSERT_EQ(lib->GetMIDIConnState(), kMIDIConnState_GUIMode);

    EXPECT_TRUE(lib->ConnectMIDIDeviceIndex(2));
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(lib->GetWhoAmIState(), kWhoAmISate_Unknown);
    Tick(6);
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(Requests(second), kStartUp);
    EXPECT_FALSE(first.guiMode());
    EXPECT_TRUE(second.guiMode());
    // The same unit again changes nothing, not even the GUI mode.
    second.clearReceived();
    EXPECT_FALSE(lib->ConnectMIDIDeviceIndex(2));
    EXPECT_THAT(second.received(), IsEmpty());
}

TEST_F(TarnoLibrary, ATypeChangeSendsTheTypeIDAndRepointsTheProcessorsControls) {
    sim::SimulatedUnit& unit = AddUnit();
    auto lib = Started();
    lib->SetParamFromPlugin(slot::kType1, 3.0f);  // away from the Digital Delay
    Settle();
    unit.clearReceived();
    lib->SetParamFromPlugin(slot::kType1, 17.0f, 31.0f);
    Settle();
    ASSERT_EQ(Count(unit, proc::kParamValue), 1);
    EXPECT_EQ(unit.received(proc::kParamValue)[0].payload,
              (std::vector<std::uint8_t>{0x0C, 0x40, 0x02, 0x82, 0x04, 0x09}));
    const int expected[] = {0x74D, 0x747, 0x74E, 0x74C};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(lib->GetParamObj(slot::kControl1_1 + c)->GetQELParamID(), expected[c]);
    EXPECT_TRUE(lib->GetTempoFlag(0));
    EXPECT_EQ(lib->GetTempoMax(0), 5000);
}

TEST_F(TarnoLibrary, TypeSelectorsRefuseHostileValuesBeforeAnythingIsSent) {
    sim::SimulatedUnit& unit = AddUnit();
    auto lib = Started();
    lib->SetParamFromPlugin(slot::kType2, 5.0f);
    Settle();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float value;
        float maximum;
    };
    const Case refused[] = {
        {"32", 32.0f, 31.0f},       {"99", 99.0f, 31.0f},
        {"-1", -1.0f, 31.0f},       {"NaN", nan, 31.0f},
        {"1e9", 1e9f, 31.0f},       {"-1e9", -1e9f, 31.0f},
        {"infinity", inf, 31.0f},   {"31.5", 31.5f, 31.0f},
        {"-0.6", -0.6f, 31.0f},     {"99 with the row's maximum", 99.0f, 99.0f},
        {"NaN maximum", 3.0f, nan},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        unit.clearReceived();
        lib->SetParamFromPlugin(slot::kType2, c.value, c.maximum);
        Settle();
        EXPECT_THAT(unit.received(), IsEmpty());
        EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(slot::kType2)), 5.0f);
    }
    // The ends of the list are still taken.
    for (const auto& [value, typeID] : {std::pair{31.4f, 0x36F}, std::pair{-0.4f, 0x45D}}) {
        unit.clearReceived();
        lib->SetParamFromPlugin(slot::kType2, value, 31.0f);
        Settle();
        EXPECT_EQ(unit.parameter({kParamID_EffectType, kPosition_Proc2}), typeID);
    }
}

TEST_F(TarnoLibrary, AValueFromTheUnitGoesToItsParameterAndTheAudioUnit) {
    sim::SimulatedUnit& unit = AddUnit();
    auto lib = Started();
    owner.notified.clear();
    unit.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc2}, 77);
    unit.frontPanelSetParameter({kParamID_EffectConfig1, kPosition_Global}, 2);
    unit.frontPanelSetParameter({0x999, kPosition_Proc1}, 5);  // no parameter of the editor
    Settle();
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(slot::kMix2)), 77.0f);
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(slot::kProcessorMode)), 2.0f);
    EXPECT_THAT(owner.notified, ElementsAre(slot::kMix2, slot::kProcessorMode));
    EXPECT_TRUE(lib->GetRequestUpdateFlag());
}

TEST_F(TarnoLibrary, AHostProgramLoadSendsEachValueAndThenTheWholeProgram) {
    sim::SimulatedUnit& unit = AddUnit();
    auto lib = Started();
    unit.clearReceived();
    lib->PIPrgramLoadStart(nullptr);
    lib->SetParamFromPlugin(slot::kProcessorMode, 2.0f);
    lib->SetParamFromPlugin(slot::kType1, 17.0f);
    lib->SetParamFromPlugin(slot::kType2, 3.0f);
    lib->SetParamFromPlugin(slot::kMix1, 40.0f);
    lib->PIPrgramLoadEnd(nullptr);
    Settle();
    const int single = Count(unit, proc::kParamValue);
    EXPECT_GE(single, 4);
    EXPECT_EQ(Count(unit, proc::kParamList), 0);

    Tick();
    const auto frames = unit.received();
    ASSERT_GE(frames.size(), 3u);
    const auto& start = frames[frames.size() - 3];
    const auto& list = frames[frames.size() - 2];
    const auto& end = frames[frames.size() - 1];
    EXPECT_EQ(start.proc, proc::kPresetStart);
    EXPECT_EQ(list.proc, proc::kParamList);
    EXPECT_EQ(end.proc, proc::kPresetEnd);
    for (const auto* f : {&start, &list, &end}) {
        EXPECT_EQ(f->device, 0x7F);
        EXPECT_EQ(f->product, 0x7F);
    }
    const auto entries = sim::readParamList(list.payload);
    ASSERT_TRUE(entries);
    // Mode, types, mixes, processor 1's controls and bypass, processor 2's, then processor 1's
    // tempo (a delay); processor 2 runs a plate: no tempo.
    std::vector<std::pair<int, int>> keys;
    for (const sim::ListEntry& e : *entries)
        keys.emplace_back(e.id, e.position);
    EXPECT_THAT(keys, ElementsAre(std::pair{0xC43, 1}, std::pair{0xC40, 2}, std::pair{0xC40, 3},
                                  std::pair{0xC42, 2}, std::pair{0xC42, 3}, std::pair{0x74D, 2},
                                  std::pair{0x747, 2}, std::pair{0x74E, 2}, std::pair{0xC41, 2},
                                  std::pair{0x78A, 3}, std::pair{0x78B, 3}, std::pair{0x78D, 3},
                                  std::pair{0xC41, 3}, std::pair{0x74C, 2}));
    EXPECT_EQ(unit.parameter({0xC43, 1}), 2);
    EXPECT_EQ(unit.parameter({0xC40, 2}), 0x409);
    EXPECT_EQ(unit.parameter({0xC42, 2}), 40);
    Tick(5);
    EXPECT_EQ(Count(unit, proc::kParamList), 1);  // once
}

TEST_F(TarnoLibrary, TapTempoFollowsTheDelayTypesMaximum) {
    sim::SimulatedUnit& unit = AddUnit();
    auto lib = Started();
    auto tap = [&](runloop::Duration after) {
        runloop::advance(after);
        Settle();
        lib->TempoClicked(0);
        Settle();
    };
    lib->SetParamFromPlugin(slot::kType1, 20.0f);  // Mod Delay: at most 2500 ms
    Settle();
    const float control1 = lib->GetParamValue(static_cast<unsigned long>(slot::kControl1_1));
    tap(0ms);  // the first tap measures from nothing: whatever it gave, it starts the count
    unit.clearReceived();
    owner.notified.clear();
    tap(3000ms);
    EXPECT_EQ(Count(unit, proc::kParamValue), 0);
    tap(400ms);
    ASSERT_EQ(Count(unit, proc::kParamValue), 1);
    EXPECT_EQ(unit.parameter({0x753, kPosition_Proc1}), 400);
    EXPECT_EQ(lib->GetTempo(0), 400);
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(slot::kControl1_1)), control1);
    EXPECT_THAT(owner.notified, IsEmpty());

    lib->SetParamFromPlugin(slot::kType1, 17.0f);  // Digital Delay: below 5000 ms
    Settle();
    tap(4999ms);
    EXPECT_EQ(unit.parameter({0x74C, kPosition_Proc1}), 4999);
    lib->TempoClicked(2);  // no such processor
    EXPECT_EQ(lib->GetTempoMax(2), 0);
}

TEST_F(TarnoLibrary, AnIndexThatNamesNoPresetLoadsNothing) {
    sim::SimulatedUnit& unit = AddUnit();
    auto lib = Started();
    unit.clearReceived();
    for (int index : {-1, 198, 199, 100000, std::numeric_limits<int>::min()})
        lib->SetPresetIndex_Combined(index);
    Settle();
    EXPECT_THAT(unit.received(), IsEmpty());
    lib->SetPresetIndex_Combined(101);  // factory preset 3
    Settle();
    ASSERT_EQ(Count(unit, proc::kMovePreset), 1);
    EXPECT_EQ(unit.currentBank(), kBankFactory);
    EXPECT_EQ(unit.currentPreset(), 2);
}

TEST_F(TarnoLibrary, NamesAndTheDeviceMenuAreTheTarnos) {
    AddUnit();
    AddUnit();
    auto lib = NewLibrary();
    std::vector<std::string> names;
    EXPECT_FALSE(lib->GetUserNames(&names));  // none yet
    library_test::FakeMenu menu;
    lib->PopulateADeviceMenu(&menu);
    EXPECT_THAT(menu.items, ElementsAre(" Tarno 0 ", " Tarno 1 "));
    lib->ConnectMIDIDeviceIndex(1);
    Tick(6);
    ASSERT_TRUE(lib->GetUserNames(&names));
    ASSERT_EQ(names.size(), 99u);
    EXPECT_EQ(names[0], "Tarno User 1");
}

TEST_F(TarnoLibrary, TheFileNameIsTheToneNameUntilThePopupNamesThePreset) {
    AddUnit();
    auto lib = Started();
    std::string name;
    lib->FillInToneNameForFile(name);
    EXPECT_EQ(name, "Tarno");
    lib->FillInToneNameForFile(name);  // asking does not change it
    EXPECT_EQ(name, "Tarno");
    lib->SetToneNameFromCombo("Fact 1:  Concert Hall 1");
    lib->FillInToneNameForFile(name);
    EXPECT_EQ(name, "Concert Hall 1");  // the current preset's own name
    lib->SetToneName("From a file");
    lib->FillInToneNameForFile(name);
    EXPECT_EQ(name, "From a file");
}

TEST_F(TarnoLibrary, GoingAwayWhileTheUnitTalksStopsEverything) {
    sim::SimulatedUnit& unit = AddUnit();
    auto lib = Started();
    ASSERT_TRUE(unit.guiMode());
    // The unit reports a stream of values; the library goes while they are on their way.
    for (int i = 0; i < 30; ++i)
        unit.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc1}, i);
    lib.reset();
    Settle();
    EXPECT_FALSE(unit.guiMode());
    unit.clearReceived();
    owner.notified.clear();
    // No timer is left and no input port: nothing asks the unit anything, and what it reports
    // reaches nobody (the sanitizers see any touch of the freed library).
    runloop::advance(5s);
    unit.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc1}, 99);
    Settle();
    runloop::advance(5s);
    Settle();
    EXPECT_THAT(unit.received(), IsEmpty());
    EXPECT_THAT(owner.notified, IsEmpty());
}

}  // namespace
}  // namespace tarno_test
