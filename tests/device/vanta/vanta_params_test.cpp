// The Vanta library's parameter traffic: the pauses after a routing change, the maps of each mode,
// every object that stands for a reported value taking it, control 1 and the tempo, the program
// sent after a host program load, and the Audio Unit's echo of the unit's changes.
#include "tests/device/vanta/vanta_test_support.h"

#include "device/tables/control_maps.h"

namespace vanta_test {
namespace {

std::uint32_t DeviceID(XDeviceLibVanta& lib, int slot) {
    return static_cast<std::uint32_t>(lib.GetParamObj(slot)->GetQELParamID());
}

TEST_F(VantaLibraryTest, SettingTheRoutingWaitsForTheUnitToRebuildItsPath) {
    struct Case {
        Editor editor;
        float routing;
        runloop::Duration pause;
    };
    const Case cases[] = {
        {kDualStereoA, 4.0f, 1500ms}, {kDualStereoA, 0.0f, 300ms},
        {kDualStereoA, 0.0f, 300ms},  // the same value again still waits
        {kStereo, 4.0f, 1500ms},      {kSurround, 1.0f, 300ms},
    };
    RecordingOwner owner;
    std::unique_ptr<XDeviceLibVantaMode> lib;
    for (const Case& c : cases) {
        if (!lib || lib->GetMode() != c.editor.mode) lib = NewLibrary(c.editor, &owner);
        const auto before = runloop::now();
        lib->SetParamFromPlugin(kSlotRouting, c.routing,
                                c.editor.mode == VantaMode::surround ? 1 : 4);
        EXPECT_EQ(runloop::now() - before, c.pause) << c.editor.name << " routing " << c.routing;
        // Other parameters do not wait.
        const auto again = runloop::now();
        lib->SetParamFromPlugin(kSlotMix1, 10.0f, 99.0f);
        EXPECT_EQ(runloop::now(), again);
    }
}

TEST_F(VantaLibraryTest, TheMapsOfEachModeAreInForceFromTheStart) {
    RecordingOwner owner;
    // Dual Stereo: the routing chooses; on routing 0 and type 0 the half-processor controls.
    auto dual = NewLibrary(kDualStereoA, &owner);
    EXPECT_FALSE(dual->IsRoutingWholeDNA());
    EXPECT_EQ(DeviceID(*dual, kSlotControl1_1), s_EngParam1Map_HalfDNA[0]);
    dual->SetParamFromPlugin(kSlotRouting, 4.0f, 4.0f);
    EXPECT_TRUE(dual->IsRoutingWholeDNA());
    EXPECT_EQ(DeviceID(*dual, kSlotControl1_1 + 9), s_EngParam10Map_WholeDNA[0]);

    // Stereo: the whole-processor controls and tempos whatever the routing.
    auto stereo = NewLibrary(kStereo, &owner);
    EXPECT_TRUE(stereo->IsRoutingWholeDNA());
    stereo->SetParamFromPlugin(kSlotRouting, 1.0f, 4.0f);
    stereo->SetParamFromPlugin(kSlotType1, 16.0f, 31.0f);  // Pong Delay
    stereo->SetParamFromPlugin(kSlotType2, 15.0f, 31.0f);  // Mono Delay
    EXPECT_EQ(DeviceID(*stereo, kSlotControl1_1 + 8), s_EngParam9Map_WholeDNA[16]);
    EXPECT_EQ(DeviceID(*stereo, kSlotTempo1), s_EngMapTapTempoWholeDNA[16]);
    EXPECT_EQ(DeviceID(*stereo, kSlotControl1_2 + 7), s_EngParam8Map_WholeDNA[15]);
    EXPECT_EQ(DeviceID(*stereo, kSlotTempo2), s_EngMapTapTempoWholeDNA[15]);

    // Surround: the surround reverb's twelve controls before anyone set the routing, the front
    // and rear mixes on processor 1.
    auto surround = NewLibrary(kSurround, &owner);
    for (int c = 0; c < kNumControls; ++c)
        EXPECT_EQ(DeviceID(*surround, kSlotControl1_1 + c), s_EngParamMaps_SS[c][0])
            << "control " << c + 1;
    EXPECT_EQ(DeviceID(*surround, kSlotMix1), static_cast<std::uint32_t>(kParamID_EffectMixFront));
    EXPECT_EQ(DeviceID(*surround, kSlotMix2), static_cast<std::uint32_t>(kParamID_EffectMixRear));
    EXPECT_EQ(surround->GetParamObj(kSlotMix2)->GetPosition(), kPosition_Proc1);
    std::string front, rear;
    surround->GetParamLabelString(kSlotMix1, front);
    surround->GetParamLabelString(kSlotMix2, rear);
    EXPECT_EQ(front, "Front");
    EXPECT_EQ(rear, "Rear");
    surround->SetParamFromPlugin(kSlotRouting, 1.0f, 1.0f);
    EXPECT_EQ(DeviceID(*surround, kSlotControl1_1), s_EngParamMaps_SS[0][0]);
}

TEST_F(VantaLibraryTest, EveryObjectStandingForAReportedValueTakesIt) {
    sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::dualStereo);
    RecordingOwner owner;
    auto lib = NewLibrary(kDualStereoA, &owner);
    Start(*lib);
    // Processor 1 on Mono Delay: control 1 and the tempo both stand for 0x74C.
    lib->SetParamFromPlugin(kSlotRouting, 0.0f, 4.0f);
    lib->SetParamFromPlugin(kSlotType1, 17.0f, 31.0f);
    Settle();
    ASSERT_EQ(DeviceID(*lib, kSlotControl1_1), 0x74Cu);
    ASSERT_EQ(DeviceID(*lib, kSlotTempo1), 0x74Cu);
    owner.notified.clear();
    unit.frontPanelSetParameter({0x74C, kPosition_Proc1}, 750);
    Settle();
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotControl1_1)), 750.0f);
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotTempo1)), 750.0f);
    EXPECT_EQ(owner.Count(kSlotControl1_1), 1);
    EXPECT_EQ(owner.Count(kSlotTempo1), 1);
}

TEST_F(VantaLibraryTest, ARoutingReportedByTheUnitSwitchesTheMapsWithoutAPause) {
    sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::dualStereo);
    RecordingOwner owner;
    auto lib = NewLibrary(kDualStereoA, &owner);
    Start(*lib);
    lib->SetParamFromPlugin(kSlotRouting, 0.0f, 4.0f);
    Settle();
    const auto before = runloop::now();
    unit.frontPanelSetParameter({kParamID_Routing, kPosition_Global}, 0x604);
    Settle();
    // The pause is for a routing the editor sent; the main loop is not held for the unit's own.
    EXPECT_LT(runloop::now() - before, 300ms);
    EXPECT_TRUE(lib->IsRoutingWholeDNA());
    EXPECT_NE(DeviceID(*lib, kSlotControl1_1 + 4), 0u);  // control 5 exists only in whole routing
}

TEST_F(VantaLibraryTest, ControlOneAndATappedTempoReachTheTempoAndTheAudioUnit) {
    sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::dualStereo);
    RecordingOwner owner;
    auto lib = NewLibrary(kDualStereoA, &owner);
    Start(*lib);
    lib->SetParamFromPlugin(kSlotType1, 17.0f, 31.0f);  // Mono Delay, 0..5000 ms
    Settle();
    unit.clearReceived();
    owner.notified.clear();

    // Control 1 moved by the host: the tempo shows the same delay time, without a second message.
    // The Audio Unit is not told of it (a notice rewrites its preset number) but keeps its copy
    // of the tempo in step, so a document saved now keeps both.
    lib->SetParamFromPlugin(kSlotControl1_1, 9.9f, 99.0f);
    Settle();
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotTempo1)), 500.0f);
    EXPECT_EQ(unit.received(sim::proc::kParamValue).size(), 1u);
    EXPECT_TRUE(owner.notified.empty());
    EXPECT_EQ(owner.Kept(kSlotTempo1), 1);

    // Two taps 400 ms apart (the first after a pause only starts the measure): the tempo goes to
    // the unit, control 1 follows; the Audio Unit is not told, and keeps its copies of both.
    clock.clock().advanceTo(runloop::now() + 6s);
    owner.notified.clear();
    owner.kept.clear();
    lib->TempoClicked(0);
    clock.clock().advanceTo(runloop::now() + 400ms);
    lib->TempoClicked(0);
    Settle();
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotTempo1)), 400.0f);
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotControl1_1)), 400.0f);
    EXPECT_TRUE(owner.notified.empty());
    EXPECT_EQ(owner.Kept(kSlotTempo1), 1);
    EXPECT_EQ(owner.Kept(kSlotControl1_1), 1);
    EXPECT_EQ(unit.parameter({0x74C, kPosition_Proc1}), 400);
}

TEST_F(VantaLibraryTest, AValueComingBackFromTheHostIsNeitherStoredAgainNorSent) {
    sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::stereo);
    RecordingOwner owner;
    auto lib = NewLibrary(kStereo, &owner);
    Start(*lib);
    unit.clearReceived();
    const float before = lib->GetParamValue(static_cast<unsigned long>(kSlotMix1));
    {
        XDeviceLibVanta::EchoScope echo(lib.get());
        lib->SetParamFromPlugin(kSlotMix1, 12.3f, 99.0f);
        const auto at = runloop::now();
        lib->SetParamFromPlugin(kSlotRouting, 4.0f, 4.0f);
        EXPECT_EQ(runloop::now(), at);
    }
    Settle();
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix1)), before);
    EXPECT_TRUE(unit.received().empty());
    EXPECT_FALSE(lib->IsEchoFromDevice());
}

TEST_F(VantaLibraryTest, TheProgramAfterAHostLoadListsTheVantaUnitsEntries) {
    struct Case {
        Editor editor;
        float type1;
        float type2;
        std::vector<int> slots;  // in the message's order
    };
    const Case cases[] = {
        // Reverbs: no tempo.
        {kDualStereoA, 0.0f, 1.0f, {1, 2, 3, 4, 5, 6, 7, 8, 19, 20, 21, 22, 33}},
        // Delays on both processors: the tempos last.
        {kDualStereoB, 17.0f, 16.0f, {1, 2, 3, 4, 5, 6, 7, 8, 19, 20, 21, 22, 33, 18, 32}},
        {kSurround, 0.0f, 0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 19, 20, 21, 22, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor.name);
        units.clear();
        sim::SimulatedUnit& unit = AddUnit(c.editor.unitMode);
        RecordingOwner owner;
        auto lib = NewLibrary(c.editor, &owner);
        Start(*lib);
        lib->SetParamFromPlugin(kSlotRouting, 0.0f, 4.0f);
        lib->SetParamFromPlugin(kSlotType1, c.type1, 31.0f);
        lib->SetParamFromPlugin(kSlotType2, c.type2, 31.0f);
        Settle();
        unit.clearReceived();
        lib->PIPrgramLoadStart(nullptr);
        lib->PIPrgramLoadEnd(nullptr);
        Tick();
        const auto lists = unit.received(sim::proc::kParamList);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].device, kAnyID);
        const auto entries = sim::readParamList(lists[0].payload);
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->size(), c.slots.size());
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            XParamVanta* p = lib->GetParamObj(c.slots[i]);
            EXPECT_EQ((*entries)[i].id, p->GetQELParamID()) << "entry " << i;
            EXPECT_EQ((*entries)[i].position, p->GetPosition()) << "entry " << i;
        }
        EXPECT_EQ(unit.received(sim::proc::kPresetStart).size(), 1u);
        EXPECT_EQ(unit.received(sim::proc::kPresetEnd).size(), 1u);
    }
}

TEST_F(VantaLibraryTest, TheSurroundUnitsBanksHoldTwentyFivePresetsEach) {
    sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::surround);
    RecordingOwner owner;
    auto lib = NewLibrary(kSurround, &owner);
    Start(*lib);
    std::vector<std::string> users, combined;
    ASSERT_TRUE(lib->GetUserNames(&users));
    ASSERT_TRUE(lib->GetCombinedPresetNames(&combined));
    EXPECT_EQ(users.size(), 25u);
    EXPECT_EQ(users[24], unit.preset(kBankUser, 24)->name);
    EXPECT_EQ(combined.size(), 50u);
    EXPECT_EQ(combined[25], "Fact 1:  " + unit.preset(kBankFactory, 0)->name);
    // Combined index 30 is factory preset 6: the unit loads it into the edit buffer.
    lib->SetPresetIndex_Combined(30);
    Settle();
    EXPECT_EQ(unit.currentBank(), kBankFactory);
    EXPECT_EQ(unit.currentPreset(), 5);
    EXPECT_EQ(lib->GetPresetIndex_Combined(), 30);
    // Past the banks: nothing is sent.
    unit.clearReceived();
    lib->SetPresetIndex_Combined(50);
    Settle();
    EXPECT_TRUE(unit.received().empty());
}

}  // namespace
}  // namespace vanta_test
