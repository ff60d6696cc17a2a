// The Vanta library's start-up exchange against the simulated unit in each mode (golden frames),
// and two Dual Stereo editors on one unit, each following only its own engine.
#include "tests/device/vanta/vanta_test_support.h"

#include "device/protocol/XDeviceMsgVanta.h"
#include "tests/device/library/library_fakes.h"

namespace vanta_test {
namespace {

// The frames an editor puts on the wire from connecting to the edit buffer: who-am-I to any unit;
// then the GUI-mode request, who-am-I again, GUI mode on, the names of both banks, the MS/BPM
// flag and the configuration; the configuration answer asks for the edit buffer.
std::vector<Frame> GoldenStartUp(const Editor& e, int product) {
    const int d = e.device;
    constexpr int f = 0x1A;
    return {
        {0x7F, 0x7F, 0x7F, 0x01, {0x7F, 0x7F, 0x7F}},
        {d, f, product, 0x40, {0x30, 0x0A, 0x00}},
        {0x7F, 0x7F, 0x7F, 0x01, {0x7F, 0x7F, 0x7F}},
        {d, f, product, 0x41, {0x30, 0x0A, 0x00, 0x01}},
        {d, f, product, 0x21, {0x00}},
        {d, f, product, 0x21, {0x01}},
        {d, f, product, 0x40, {0x30, 0x31, 0x00}},
        {d, f, product, 0x08, {}},
        {d, f, product, 0x2A, {0x04, 0x00}},
    };
}

TEST_P(VantaEditorsTest, StartUpExchangeIsTheVantaUnitsAndEndsWithTheEditBuffer) {
    const Editor& e = GetParam();
    sim::SimulatedUnit& unit = AddUnit(e.unitMode);
    RecordingOwner owner;
    auto lib = NewLibrary(e, &owner);
    Tick(6);

    EXPECT_EQ(Frames(unit), GoldenStartUp(e, sim::vantaProduct(e.unitMode)));
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(lib->GetWhoAmIState(), kWhoAmISate_Answered);
    EXPECT_TRUE(unit.guiMode(e.device));
    EXPECT_FALSE(lib->GetConfigFlag());
    const int bank = e.unitMode == sim::VantaMode::surround ? 25 : 99;
    EXPECT_EQ(lib->GetCombinedNamesCount(), 2 * bank);
    // Both banks are in, whatever their size (the view fills its preset menu on this).
    EXPECT_TRUE(lib->GetNamesLoadedFlag());
    // The edit buffer of the editor's engine arrived: every bound object holds the unit's value.
    int compared = 0;
    for (int slot = 1; slot <= 33; ++slot) {
        XParamVanta* p = lib->GetParamObj(slot);
        if (!p || p->GetQELParamID() == 0 || p->GetKind() == kParamKind_TypeSelector) continue;
        const sim::ParamKey key{static_cast<std::uint16_t>(p->GetQELParamID()),
                                static_cast<std::uint8_t>(p->GetPosition())};
        const auto value = unit.parameter(key, e.device);
        if (!value) continue;  // the other processor's controls in one-effect routing
        EXPECT_EQ(p->GetValue(), static_cast<float>(*value)) << "slot " << slot;
        ++compared;
    }
    EXPECT_GE(compared, 6);
    const auto routing = unit.parameter({kParamID_Routing, kPosition_Global}, e.device);
    ASSERT_TRUE(routing);
    EXPECT_EQ(lib->GetParamObj(kSlotRouting)->GetTypeID(), static_cast<std::uint32_t>(*routing));
}

TEST_P(VantaEditorsTest, TheDeviceMenuNamesVantaUnits) {
    AddUnit(GetParam().unitMode);
    AddUnit(GetParam().unitMode);
    RecordingOwner owner;
    auto lib = NewLibrary(GetParam(), &owner);
    library_test::FakeMenu menu;
    lib->PopulateADeviceMenu(&menu);
    EXPECT_EQ(menu.items, (std::vector<std::string>{" Vanta 0 ", " Vanta 1 "}));
}

// A unit restarted in another mode under the same endpoint names is another unit: the editor
// lost its unit (its edits go nowhere and the unit's knobs do not reach it), and once the unit
// runs in the editor's mode again it is the editor's unit again and gets the edits made meanwhile.
// An editor that meets a unit in another mode at start never takes it for its own.
TEST_P(VantaEditorsTest, AUnitInAnotherModeIsNotTheEditorsUnit) {
    const Editor& e = GetParam();
    const sim::VantaMode other = e.unitMode == sim::VantaMode::dualStereo
                                     ? sim::VantaMode::stereo
                                     : sim::VantaMode::dualStereo;
    // The unit switched off, and on again in `mode` under the same endpoint names.
    auto Restart = [](sim::SimulatedUnit& unit, sim::VantaMode mode) {
        unit.unplug();
        Settle();
        Tick(2);
        unit.restartAs(sim::vantaPersonality(mode));
        Settle();
        Tick(3);
    };
    for (const bool fromStart : {false, true}) {
        SCOPED_TRACE(fromStart ? "in another mode from the start" : "restarted in another mode");
        units.clear();
        sim::SimulatedUnit& unit = AddUnit(fromStart ? other : e.unitMode);
        RecordingOwner owner;
        auto lib = NewLibrary(e, &owner);
        Start(*lib);
        // The first processor's mix (the front mix in Surround mode).
        const XParamVanta* mixObject = lib->GetParamObj(kSlotMix1);
        const sim::ParamKey mix{static_cast<std::uint16_t>(mixObject->GetQELParamID()),
                                static_cast<std::uint8_t>(mixObject->GetPosition())};
        if (!fromStart) {
            ASSERT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
            Restart(unit, other);
        }
        EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Failed);
        EXPECT_EQ(unit.received(sim::proc::kConfigRequest).size(), fromStart ? 0u : 1u);
        unit.clearReceived();
        const float before = lib->GetParamValue(static_cast<unsigned long>(kSlotMix1));
        unit.frontPanelSetParameter(mix, 42);
        lib->SetParamFromPlugin(kSlotMix1, 21.0f, 99.0f);
        Tick(30);
        EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Failed);
        EXPECT_TRUE(unit.received().empty()) << unit.received().size() << " frames";
        EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix1)), 21.0f) << before;

        // Back in the editor's mode: its unit again, with the edit made meanwhile.
        Restart(unit, e.unitMode);
        Tick(5);
        EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
        EXPECT_EQ(unit.received(sim::proc::kConfigRequest).size(), 1u);
        EXPECT_EQ(unit.parameter(mix, e.device), 21);
        EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix1)), 21.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Editors, VantaEditorsTest, ::testing::ValuesIn(kEditors), EditorName);

TEST_F(VantaLibraryTest, TwoDualStereoEditorsOnOneUnitEachFollowOnlyTheirEngine) {
    sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::dualStereo);
    RecordingOwner ownerA, ownerB;
    auto libA = NewLibrary(kDualStereoA, &ownerA);
    auto libB = NewLibrary(kDualStereoB, &ownerB);
    Tick(8);
    ASSERT_EQ(libA->GetMIDIConnState(), kMIDIConnState_Connected);
    ASSERT_EQ(libB->GetMIDIConnState(), kMIDIConnState_Connected);
    const sim::ParamKey mix{kParamID_EffectMix, kPosition_Proc1};
    EXPECT_EQ(libA->GetParamValue(static_cast<unsigned long>(kSlotMix1)),
              static_cast<float>(*unit.parameter(mix, 0)));
    EXPECT_EQ(libB->GetParamValue(static_cast<unsigned long>(kSlotMix1)),
              static_cast<float>(*unit.parameter(mix, 1)));
    EXPECT_TRUE(unit.guiMode(0));
    EXPECT_TRUE(unit.guiMode(1));

    // A knob turned on engine B moves editor B only.
    const float mixA = libA->GetParamValue(static_cast<unsigned long>(kSlotMix1));
    ownerA.notified.clear();
    unit.frontPanelSetParameter(mix, 77, 1);
    Settle();
    EXPECT_EQ(libB->GetParamValue(static_cast<unsigned long>(kSlotMix1)), 77.0f);
    EXPECT_EQ(libA->GetParamValue(static_cast<unsigned long>(kSlotMix1)), mixA);
    EXPECT_TRUE(ownerA.notified.empty());

    // A preset loaded on engine A's panel reloads editor A's edit buffer only.
    unit.clearReceived();
    unit.frontPanelLoadPreset(kBankFactory, 7, 0);
    Settle();
    EXPECT_EQ(libA->GetCurrentPreset(), 7);
    EXPECT_NE(libB->GetCurrentPreset(), 7);
    const auto requests = unit.received(sim::proc::kPresetRequest);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].device, kDeviceID_EngineA);
    EXPECT_EQ(libA->GetParamValue(static_cast<unsigned long>(kSlotMix1)),
              static_cast<float>(*unit.parameter(mix, 0)));

    // A value editor B sends reaches engine B only.
    libB->SetParamFromPlugin(kSlotMix1, 33.0f, 99.0f);
    Settle();
    EXPECT_EQ(unit.parameter(mix, 1), 33);
    EXPECT_NE(unit.parameter(mix, 0), 33);
}

TEST_F(VantaLibraryTest, AProgramLoadedByTheHostGoesOutOnlyWhileTheEditorHoldsTheUnit) {
    struct Case {
        const char* what;
        bool guiModeOnBefore;
        bool sent;
    };
    const Case cases[] = {{"unit free", false, true}, {"another editor in GUI mode", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        units.clear();
        sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::stereo);
        unit.setGuiMode(c.guiModeOnBefore);
        RecordingOwner owner;
        auto lib = NewLibrary(kStereo, &owner);
        lib->PIPrgramLoadStart(nullptr);
        lib->SetParamFromPlugin(kSlotMix1, 12.0f, 99.0f);
        lib->PIPrgramLoadEnd(nullptr);
        Tick(8);
        EXPECT_EQ(lib->GetMIDIConnState(),
                  c.guiModeOnBefore ? kMIDIConnState_GUIMode : kMIDIConnState_Connected);
        EXPECT_EQ(unit.received(sim::proc::kParamList).size(), c.sent ? 1u : 0u);
        EXPECT_EQ(lib->GetSendProgramPendingFlag(), !c.sent);
    }
}

}  // namespace
}  // namespace vanta_test
