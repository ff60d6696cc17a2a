// Connection, identification and the start-up exchange against the simulated unit.
#include "tests/device/library/library_test_support.h"

#include "device/protocol/XDeviceMsgVanta.h"
#include "device/protocol/XMidiPortVanta.h"

namespace library_test {
namespace {

namespace proc = sim::proc;

struct Request {
    std::uint8_t proc;
    std::vector<std::uint8_t> payload;
    bool operator==(const Request&) const = default;
};

std::vector<Request> Requests(const sim::SimulatedUnit& unit) {
    std::vector<Request> requests;
    for (const auto& f : unit.received())
        requests.push_back({f.proc, f.payload});
    return requests;
}

TEST_F(LibraryTest, StartUpExchangeRunsOnceInItsOrderThenLoadsTheEditBuffer) {
    sim::SimulatedUnit unit;
    auto lib = NewLibrary();
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(lib->GetWhoAmIState(), kWhoAmISate_Answered);

    Tick(5);
    const std::vector<Request> expected{
        {proc::kWhoAmIRequest, {0x7F, 0x7F, 0x7F}},
        {proc::kConfigRequest, {}},
        {proc::kParamRequest, {0x30, 0x0A, 0x00}},
        {proc::kWhoAmIRequest, {0x7F, 0x7F, 0x7F}},
        {proc::kParamValue, {0x30, 0x0A, 0x00, 0x01}},
        {proc::kNamesRequest, {0x00}},
        {proc::kNamesRequest, {0x01}},
        {proc::kParamRequest, {0x30, 0x31, 0x00}},
        {proc::kPresetRequest, {0x04, 0x00}},  // after the configuration answer
    };
    EXPECT_EQ(Requests(unit), expected);
    EXPECT_TRUE(unit.guiMode());
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_FALSE(lib->GetConfigFlag());
    EXPECT_EQ(lib->GetCombinedNamesCount(), 198);
    EXPECT_TRUE(lib->GetNamesLoadedFlag());
    // The edit buffer arrived: the unit's mix of processor 1 is the editor's.
    EXPECT_EQ(lib->GetParamValue(4ul),
              static_cast<float>(*unit.parameter({kParamID_EffectMix, kPosition_Proc1})));
    EXPECT_TRUE(owner.WasNotified(4));
    // Every control of both processors holds the unit's value for the effect type in force.
    for (int slot : {6, 7, 8, 9, 18, 20, 21, 22, 23, 32}) {
        XParamVanta* p = lib->GetParamObj(slot);
        if (p->GetQELParamID() == 0) continue;
        const auto key = sim::ParamKey{static_cast<std::uint16_t>(p->GetQELParamID()),
                                       static_cast<std::uint8_t>(p->GetPosition())};
        EXPECT_EQ(p->GetValue(), static_cast<float>(unit.parameter(key).value_or(-1)))
            << "slot " << slot;
    }
}

TEST_F(LibraryTest, ConnectionStateFollowsWhatTheUnitSays) {
    struct Case {
        const char* name;
        bool attach;
        bool guiAlreadyOn;
        bool downloadMode;
        int state;
        int whoAmI;
        bool exchange;
    };
    const Case cases[] = {
        {"no unit", false, false, false, kMIDIConnState_Failed, kWhoAmISate_Unknown, false},
        {"one unit", true, false, false, kMIDIConnState_Connected, kWhoAmISate_Answered, true},
        {"GUI mode already on", true, true, false, kMIDIConnState_GUIMode, kWhoAmISate_Answered,
         true},
        {"waiting for firmware", true, false, true, kMIDIConnState_Connected,
         kWhoAmISate_OSUpdateMode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<sim::SimulatedUnit> unit;
        if (c.attach) {
            unit = std::make_unique<sim::SimulatedUnit>();
            unit->setGuiMode(c.guiAlreadyOn);
            unit->setDownloadMode(c.downloadMode);
        }
        auto lib = NewLibrary();
        Tick(4);
        EXPECT_EQ(lib->GetMIDIConnState(), c.state);
        EXPECT_EQ(lib->GetWhoAmIState(), c.whoAmI);
        if (unit) {
            EXPECT_EQ(Count(*unit, proc::kConfigRequest), c.exchange ? 1 : 0);
            EXPECT_EQ(Count(*unit, proc::kWhoAmIRequest), c.exchange ? 2 : 1);
        }
    }
}

TEST_F(LibraryTest, WhoAmIIsAskedAgainWhileUnanswered) {
    sim::SimulatedUnit unit;
    unit.setSilentTo(proc::kWhoAmIRequest, 1);  // the first request is lost
    auto lib = NewLibrary();
    Tick(20);  // one second
    EXPECT_EQ(lib->GetWhoAmIState(), kWhoAmISate_ReqSent);
    EXPECT_EQ(Count(unit, proc::kWhoAmIRequest), 1);
    Tick(21);  // past two seconds: asked again, answered, the exchange runs
    EXPECT_EQ(lib->GetWhoAmIState(), kWhoAmISate_Answered);
    EXPECT_EQ(Count(unit, proc::kConfigRequest), 1);
    EXPECT_EQ(lib->GetCombinedNamesCount(), 198);
}

TEST_F(LibraryTest, WithTwoUnitsTheUsersChoiceConnectsAndRunsTheExchange) {
    sim::SimulatedUnit first;
    sim::SimulatedUnit second(sim::pelkoPersonality(),
                              sim::EndpointNames::named("Norvane Pelko 2"));
    auto lib = NewLibrary();
    Tick(2);
    EXPECT_EQ(lib->GetDeviceCount(), 2);
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Failed);  // no unit chosen yet
    FakeMenu menu;
    menu.items = {"stale"};
    menu.maximum = 1;
    lib->PopulateADeviceMenu(&menu);
    EXPECT_EQ(menu.items, (std::vector<std::string>{" Device 0 ", " Device 1 "}));
    EXPECT_EQ(menu.maximum, 2);

    EXPECT_TRUE(lib->ConnectMIDIDeviceIndex(2));
    Settle();
    Tick(kNewConnectionTicks + 4);
    EXPECT_EQ(lib->GetConnectMIDIDeviceIndex(), 2);
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(Count(second, proc::kConfigRequest), 1);
    EXPECT_EQ(Count(second, proc::kPresetRequest), 1);
    EXPECT_TRUE(first.received().empty());
    EXPECT_EQ(lib->GetCombinedNamesCount(), 198);

    // The same choice again does nothing at all, not even the GUI-mode-off message.
    second.clearReceived();
    EXPECT_FALSE(lib->ConnectMIDIDeviceIndex(2));
    Settle();
    EXPECT_TRUE(second.received().empty());
}

// The pause a newly chosen unit's endpoints need is a timer: the choice returns at once, the main
// loop goes on meanwhile, and the unit is identified once the second is over, not before.
TEST_F(LibraryTest, ChoosingAUnitPausesOnATimerNotOnTheLoop) {
    sim::SimulatedUnit first;
    sim::SimulatedUnit second(sim::pelkoPersonality(),
                              sim::EndpointNames::named("Norvane Pelko 2"));
    auto lib = NewLibrary();
    Tick(2);
    const runloop::Duration before = runloop::now();
    EXPECT_TRUE(lib->ConnectMIDIDeviceIndex(2));
    EXPECT_EQ(runloop::now(), before);
    Tick(kNewConnectionTicks - 1);
    EXPECT_EQ(Count(second, proc::kWhoAmIRequest), 0);
    EXPECT_EQ(lib->GetWhoAmIState(), kWhoAmISate_Unknown);
    Tick(2);
    EXPECT_EQ(Count(second, proc::kWhoAmIRequest), 1);
    Tick(4);
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(Count(second, proc::kConfigRequest), 1);
    // Chosen again while a pause runs, the pause starts over for the unit chosen last.
    EXPECT_TRUE(lib->ConnectMIDIDeviceIndex(1));
    Tick(10);
    EXPECT_TRUE(lib->ConnectMIDIDeviceIndex(2));
    second.clearReceived();
    Tick(kNewConnectionTicks - 1);
    EXPECT_EQ(Count(second, proc::kWhoAmIRequest), 0);
    Tick(2);
    EXPECT_EQ(Count(second, proc::kWhoAmIRequest), 1);
}

TEST_F(LibraryTest, ReconnectingRunsTheExchangeForTheNewUnitAndForgetsTheOldGuiAnswer) {
    sim::SimulatedUnit first;
    first.setGuiMode(true);
    sim::SimulatedUnit second(sim::pelkoPersonality(),
                              sim::EndpointNames::named("Norvane Pelko 2"));
    auto lib = NewLibrary();
    lib->ConnectMIDIDeviceIndex(1);
    Tick(kNewConnectionTicks + 4);
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_GUIMode);

    lib->ConnectMIDIDeviceIndex(2);
    Tick(kNewConnectionTicks + 4);
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(Count(second, proc::kConfigRequest), 1);
    EXPECT_FALSE(first.guiMode());  // the first unit was taken out of GUI mode
    EXPECT_TRUE(second.guiMode());
}

TEST_F(LibraryTest, AfterAHostProgramLoadAnotherUnitsEditBufferIsStillFetched) {
    sim::SimulatedUnit first;
    sim::SimulatedUnit second(sim::pelkoPersonality(),
                              sim::EndpointNames::named("Norvane Pelko 2"));
    second.frontPanelLoadPreset(kBankUser, 7);  // the second unit holds another program
    auto lib = NewLibrary();
    lib->ConnectMIDIDeviceIndex(1);
    Tick(kNewConnectionTicks + 4);
    // A host restores its document: the program goes to the first unit.
    lib->PIPrgramLoadStart(nullptr);
    lib->SetParamFromPlugin(kSlotMix1, 12.0f, 99.0f);
    lib->PIPrgramLoadEnd(nullptr);
    Tick(2);
    ASSERT_EQ(Count(first, proc::kParamList), 1);

    // The user picks the second unit: its own edit buffer comes in, and nothing the host
    // loaded is pushed onto it.
    second.clearReceived();
    lib->ConnectMIDIDeviceIndex(2);
    Tick(kNewConnectionTicks + 4);
    EXPECT_EQ(Count(second, proc::kPresetRequest), 1);
    EXPECT_EQ(Count(second, proc::kParamList), 0);
    const sim::ParamKey mix{kParamID_EffectMix, kPosition_Proc1};
    ASSERT_NE(*second.parameter(mix), 12);
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix1)),
              static_cast<float>(*second.parameter(mix)));
    EXPECT_EQ(lib->GetCurrentBank(), kBankUser);
    EXPECT_EQ(lib->GetCurrentPreset(), 7);
}

TEST_F(LibraryTest, DestroyingOneLibraryLeavesAnotherWorking) {
    sim::SimulatedUnit first;
    sim::SimulatedUnit second(sim::pelkoPersonality(),
                              sim::EndpointNames::named("Norvane Pelko 2"));
    auto a = NewLibrary();
    auto b = NewLibrary();
    a->ConnectMIDIDeviceIndex(1);
    b->ConnectMIDIDeviceIndex(2);
    Tick(kNewConnectionTicks + 4);
    ASSERT_EQ(Count(first, proc::kConfigRequest), 1);
    ASSERT_EQ(Count(second, proc::kConfigRequest), 1);

    // Input for `a` is still on its way when it goes.
    first.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc1}, 7);
    a.reset();
    Settle();
    EXPECT_FALSE(first.guiMode());

    // `b` still ticks: a program loaded by the host goes out on its next tick.
    second.clearReceived();
    b->PIPrgramLoadStart(nullptr);
    b->SetParamFromPlugin(4, 10.0f, 99.0f);
    b->PIPrgramLoadEnd(nullptr);
    Settle();
    EXPECT_EQ(Count(second, proc::kPresetStart), 0);
    Tick();
    EXPECT_EQ(Count(second, proc::kPresetStart), 1);
    EXPECT_EQ(Count(second, proc::kParamList), 1);
    EXPECT_EQ(Count(second, proc::kPresetEnd), 1);
    EXPECT_TRUE(first.received(proc::kPresetStart).empty());
}

TEST_F(LibraryTest, DestructionTakesTheUnitOutOfGuiModeAndStopsEverything) {
    sim::SimulatedUnit unit;
    auto lib = NewLibrary();
    Tick(3);
    ASSERT_TRUE(unit.guiMode());
    unit.frontPanelLoadPreset(1, 4);  // its notification is in flight
    lib.reset();
    Settle();
    Tick(3);
    EXPECT_FALSE(unit.guiMode());
    EXPECT_EQ(Count(unit, proc::kPresetRequest), 1);  // only the start-up one
}

// --- a unit that goes away and comes back, and one that comes late ---

TEST_F(LibraryTest, AUnitThatGoesAwayAndComesBackIsTheSameUnitAndGetsWhatWasSetMeanwhile) {
    const sim::ParamKey mix{kParamID_EffectMix, kPosition_Proc1};
    const sim::ParamKey mix2{kParamID_EffectMix, kPosition_Proc2};
    struct Case {
        const char* name;
        bool restarted;  // a new unit of the same name (switched off and on), else unplugged
    };
    for (const Case& c :
         {Case{"unplugged and plugged in again", false}, Case{"switched off and on again", true}}) {
        SCOPED_TRACE(c.name);
        auto unit = std::make_unique<sim::SimulatedUnit>();
        const platform::midi::EndpointRef destination = unit->destination();
        auto lib = NewLibrary();
        Tick(5);
        ASSERT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
        ASSERT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix1)),
                  static_cast<float>(*unit->parameter(mix)));

        // The unit goes: the editor says so, and sends nothing into the void.
        if (c.restarted)
            unit.reset();
        else
            unit->unplug();
        Settle();
        Tick();
        EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Failed);
        const std::uint64_t sendsBefore = bus::stats().sysexSends;
        traces.clear();
        lib->SetParamFromPlugin(kSlotMix1, 20.0f, 99.0f);
        Tick(50);
        EXPECT_EQ(bus::stats().sysexSends, sendsBefore);
        EXPECT_FALSE(traces.contains("not sent")) << traces.text();
        EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Failed);

        // Meanwhile its mixes were turned on the unit itself; then it is back.
        if (c.restarted) {
            unit = std::make_unique<sim::SimulatedUnit>();
            unit->setParameter(mix, 77);
            unit->setParameter(mix2, 66);
        } else {
            unit->setParameter(mix, 77);
            unit->setParameter(mix2, 66);
            unit->clearReceived();
            unit->plugIn();
        }
        EXPECT_EQ(unit->destination(), destination);  // the same endpoint
        Settle();
        Tick(5);
        EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
        EXPECT_EQ(lib->GetWhoAmIState(), kWhoAmISate_Answered);
        // Identified and synced again. What the editor set while the unit was away went to it
        // before its edit buffer was fetched; everything else is the unit's.
        EXPECT_EQ(Count(*unit, proc::kConfigRequest), 1);
        EXPECT_EQ(Count(*unit, proc::kPresetRequest), 1);
        EXPECT_TRUE(unit->guiMode());
        EXPECT_EQ(unit->parameter(mix), 20);
        EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix1)), 20.0f);
        EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix2)), 66.0f);
        // A knob turned now reaches it.
        lib->SetParamFromPlugin(kSlotMix1, 55.0f, 99.0f);
        Settle();
        EXPECT_EQ(unit->parameter(mix), 55);
        EXPECT_FALSE(traces.contains("not sent")) << traces.text();
    }
}

TEST_F(LibraryTest, AUnitThatAppearsAfterTheEditorStartedIsFound) {
    auto lib = NewLibrary();
    Tick(2);
    ASSERT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Failed);
    sim::SimulatedUnit unit;
    Settle();
    Tick(5);
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(Count(unit, proc::kConfigRequest), 1);
    EXPECT_EQ(Count(unit, proc::kPresetRequest), 1);
    EXPECT_EQ(lib->GetCombinedNamesCount(), 198);
    EXPECT_TRUE(unit.guiMode());
}

// Values a host sets before any unit is reached (a document opened while the unit is off) go to
// the unit once it appears, effect types first; what nobody set is the unit's.
TEST_F(LibraryTest, ValuesSetBeforeAUnitAppearsGoToIt) {
    const sim::ParamKey mix{kParamID_EffectMix, kPosition_Proc1};
    const sim::ParamKey mix2{kParamID_EffectMix, kPosition_Proc2};
    const sim::ParamKey type1{kParamID_EffectType, kPosition_Proc1};
    auto lib = NewLibrary();
    Tick(2);
    ASSERT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Failed);
    lib->SetParamFromPlugin(kSlotMix1, 12.0f, 99.0f);
    lib->SetParamFromPlugin(kSlotType1, 5.0f, 31.0f);
    const std::uint32_t type5 = lib->GetParamObj(kSlotType1)->GetTypeID();

    sim::SimulatedUnit unit;
    unit.setParameter(mix, 80);
    unit.setParameter(mix2, 81);
    Settle();
    Tick(5);
    ASSERT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(unit.parameter(mix), 12);
    EXPECT_EQ(unit.parameter(type1), static_cast<int>(type5));
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix1)), 12.0f);
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotType1)), 5.0f);
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix2)), 81.0f);
    // The type went before the values that follow it, and before the edit buffer was asked for.
    const std::vector<std::uint8_t> procs = Procs(unit);
    const auto firstValue = std::find(procs.begin(), procs.end(), proc::kParamValue);
    const auto request = std::find(procs.begin(), procs.end(), proc::kPresetRequest);
    EXPECT_LT(firstValue, request);
    const auto values = unit.received(proc::kParamValue);
    std::vector<int> ids;
    for (const auto& f : values) {
        const sim::ParamKey key = sim::PayloadReader(f.payload).key();
        if (key.position != kPosition_Unit) ids.push_back(key.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{kParamID_EffectType, kParamID_EffectMix}));
}

// A host restoring values before the unit is reached may set a control before its engine's
// effect type or the routing: the control goes to the unit as the host set it, on the scale of
// the device parameter it stands for when it goes out, and the library holds it so meanwhile.
TEST_F(LibraryTest, AControlSetBeforeItsTypeGoesOutOnThatTypesScale) {
    struct Step {
        int slot;
        float value;
        float maximum;
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
        int slot;
        sim::ParamKey key;
        int expected;
    } rows[] = {
        {"engine 2's pre-delay, then its type (a vocal plate, 0..200 ms against 0..100)",
         {{kSlotControl1_2, 32.175f, 99.0f}, {kSlotType2, 9.0f, 31.0f}},
         kSlotControl1_2,
         {0x791, kPosition_Proc2},
         65},
        {"engine 1's control 5, its type, then the routing (one flanger on both, 0..200)",
         {{kSlotControl1_1 + 4, 49.5f, 99.0f},
          {kSlotType1, 22.0f, 31.0f},
          {kSlotRouting, 4.0f, 4.0f}},
         kSlotControl1_1 + 4,
         {0x38D, kPosition_Proc1},
         100},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto lib = NewLibrary();
        Tick(2);
        ASSERT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Failed);
        for (const Step& step : r.steps)
            lib->SetParamFromPlugin(step.slot, step.value, step.maximum);
        EXPECT_NEAR(lib->GetParamValue(static_cast<unsigned long>(r.slot)), r.expected, 0.01f);

        sim::SimulatedUnit unit;
        Settle();
        Tick(5);
        ASSERT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
        EXPECT_EQ(unit.parameter(r.key), r.expected);
        EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(r.slot)), r.expected);
        lib.reset();
        Settle();
    }
}

// A unit whose ports are there but that does not answer yet (its connection takes effect a moment
// later, its first who-am-I is lost): what a host sets meanwhile is held, not sent into nothing,
// and goes to the unit once it answers, before its edit buffer is asked for.
TEST_F(LibraryTest, ValuesSetBeforeTheUnitFirstAnswersGoToIt) {
    const sim::ParamKey mix{kParamID_EffectMix, kPosition_Proc1};
    sim::SimulatedUnit unit;
    unit.setParameter(mix, 11);
    unit.setSilent(true);
    auto lib = NewLibrary();
    Tick(2);
    ASSERT_EQ(Count(unit, proc::kConfigRequest), 0);
    lib->SetParamFromPlugin(kSlotMix1, 30.0f, 99.0f);
    Settle();
    unit.setSilent(false);
    Tick(40);
    ASSERT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(Count(unit, proc::kPresetRequest), 1);
    EXPECT_EQ(unit.parameter(mix), 30);
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix1)), 30.0f);
}

// A choice of unit made before the library's first connection attempt (a host choosing for a
// new instance) is the unit that attempt connects: no pause for endpoints that never changed,
// and what a host set meanwhile goes to that unit.
TEST_F(LibraryTest, AChoiceBeforeTheFirstAttemptConnectsThatUnitAtOnce) {
    const sim::ParamKey mix{kParamID_EffectMix, kPosition_Proc1};
    sim::SimulatedUnit first;
    sim::SimulatedUnit second(sim::pelkoPersonality(),
                              sim::EndpointNames::named("Norvane Pelko 2"));
    auto lib = std::make_unique<XDeviceLibVanta>(&owner);
    lib->Initialize();
    lib->SetParamFromPlugin(kSlotMix1, 12.0f, 99.0f);
    EXPECT_TRUE(lib->ConnectMIDIDeviceIndex(2));
    Settle();
    Tick(4);
    EXPECT_EQ(lib->GetConnectMIDIDeviceIndex(), 2);
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(Count(second, proc::kConfigRequest), 1);
    EXPECT_EQ(second.parameter(mix), 12);
    EXPECT_TRUE(first.received().empty());
}

// Told to drive the unit it drives already, the library leaves the connection as it is: no
// GUI mode off, no pause, no start-up exchange, nothing the host set is lost.
TEST_F(LibraryTest, ChoosingTheUnitItDrivesAlreadyLeavesItAlone) {
    const sim::ParamKey mix{kParamID_EffectMix, kPosition_Proc1};
    sim::SimulatedUnit unit;
    auto lib = NewLibrary();
    Tick(5);
    unit.clearReceived();
    EXPECT_TRUE(lib->ConnectMIDIDeviceIndex(1));
    EXPECT_EQ(lib->GetConnectMIDIDeviceIndex(), 1);
    lib->SetParamFromPlugin(kSlotMix1, 34.0f, 99.0f);
    Settle();
    EXPECT_EQ(unit.parameter(mix), 34);
    Tick(kNewConnectionTicks + 4);
    EXPECT_EQ(Procs(unit), std::vector<std::uint8_t>{proc::kParamValue});
    EXPECT_TRUE(unit.guiMode());
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
}

// Libraries told to drive a unit of their own (several instances of a plug-in): the first takes
// the unit present; the second, which had connected that unit by itself, lets go of it and waits;
// a unit whose source shows before its destination is taken once it is whole, by the waiting
// library and by none other.
TEST_F(LibraryTest, LibrariesToldNoUnitEachDriveOneOfTheirOwn) {
    sim::SimulatedUnit first(sim::pelkoPersonality(),
                             sim::EndpointNames::named("Norvane Pelko own 1"));
    auto a = NewLibrary();
    EXPECT_TRUE(a->ConnectMIDIDeviceIndex(kMIDIDeviceIndex_None));
    auto b = NewLibrary();
    ASSERT_TRUE(b->GetMIDIPort()->IsDeviceConnected());  // its first attempt took the only unit
    EXPECT_FALSE(b->ConnectMIDIDeviceIndex(kMIDIDeviceIndex_None));
    EXPECT_FALSE(b->GetMIDIPort()->IsDeviceConnected());
    EXPECT_TRUE(b->IsWaitingForUnit());
    EXPECT_EQ(b->GetConnectMIDIDeviceIndex(), kMIDIDeviceIndex_None);
    Tick(5);
    EXPECT_EQ(a->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_EQ(Count(first, proc::kConfigRequest), 1);

    namespace midi = platform::midi;
    const midi::EndpointInfo names{"Norvane Pelko own 2", "Norvane", "Norvane Pelko"};
    const midi::EndpointRef source = midi::bus::addSource(names);
    Settle();
    Tick(2);
    EXPECT_TRUE(b->IsWaitingForUnit());
    const midi::EndpointRef destination = midi::bus::addDestination(names, [](auto) {});
    Settle();
    Tick(2);
    EXPECT_FALSE(b->IsWaitingForUnit());
    EXPECT_EQ(b->GetConnectMIDIDeviceIndex(), 2);
    EXPECT_EQ(b->GetMIDIPort()->GetSource(), source);
    EXPECT_EQ(a->GetMIDIPort()->GetSource(), first.source());
    a.reset();
    b.reset();
    Settle();
    midi::bus::removeEndpoint(destination);
    midi::bus::removeEndpoint(source);
}

TEST_F(LibraryTest, AnotherUnitComingOrGoingLeavesTheConnectionAlone) {
    sim::SimulatedUnit unit;
    auto lib = NewLibrary();
    Tick(5);
    unit.clearReceived();
    {
        sim::SimulatedUnit other(sim::pelkoPersonality(),
                                 sim::EndpointNames::named("Norvane Pelko 2"));
        Settle();
        Tick(2);
        EXPECT_TRUE(other.received().empty());
    }
    Settle();
    Tick(2);
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Connected);
    EXPECT_TRUE(unit.received().empty());
}

}  // namespace
}  // namespace library_test
