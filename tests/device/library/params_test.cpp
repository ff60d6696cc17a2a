// Parameter traffic and tap tempo against the simulated unit.
#include "tests/device/library/library_test_support.h"

#include <optional>

#include "device/tables/control_maps.h"
#include "device/tables/qel_param_table.h"
#include "device/tables/type_maps.h"
#include "sim/frame_codec.h"

namespace library_test {
namespace {

namespace proc = sim::proc;

using Entry = sim::ListEntry;

// The entries of a parameter-list payload, which must be exactly such a list.
std::vector<Entry> ListEntries(const sim::Bytes& payload) {
    // readParamList gives an empty optional when the payload is not a well-formed list. The EXPECT
    // records that failure, and the empty fallback makes the callers' size assertions fail instead
    // of reading entries that are not there.
    const auto entries = sim::readParamList(payload);
    EXPECT_TRUE(entries.has_value());
    return entries.value_or(std::vector<Entry>{});
}

// Looks only at the newest kParamValue frame the unit received, reading its key before its value.
// If the value does not decode, it becomes -1, so it cannot match any expected Entry. Gives
// nullopt when nothing was sent.
std::optional<Entry> LastValueSent(const sim::SimulatedUnit& unit) {
    const auto frames = unit.received(proc::kParamValue);
    if (frames.empty()) return std::nullopt;
    sim::PayloadReader in(frames.back().payload);
    const sim::ParamKey key = in.key();
    return Entry{key.id, key.position, in.value().value_or(-1)};
}

// A half-routing effect type whose control 1 is the delay time its tempo parameter shows.
int DelayTypePosition() {
    // Scans every type position for one whose tap-tempo entry is one of the two listed IDs and
    // whose control 1 entry is that same ID. Callers assert against -1, which means no such type
    // exists.
    for (int t = 0; t < static_cast<int>(kControlMapSize); ++t) {
        const auto tempo = ParamMapEntry(s_EngMapTapTempo, t);
        if ((tempo == 0x753 || tempo == 0x74C) &&
            ParamMapEntry(s_EngParamMaps_HalfDNA[0], t) == tempo) {
            return t;
        }
    }
    return -1;
}

// A half-routing effect type without a tempo parameter.
int TypeWithoutTempo() {
    // A zero tap-tempo entry marks a type with no tempo parameter. The first such position is
    // returned, or -1 if every type has one.
    for (int t = 0; t < static_cast<int>(kControlMapSize); ++t) {
        if (ParamMapEntry(s_EngMapTapTempo, t) == 0) return t;
    }
    return -1;
}

// Gives the maximum of the parameter-info row with this ID, or 0.0f when no row has that ID. A
// full-scale host value is expected to reach this device value.
float RowMax(int id) {
    for (const auto& row : s_QELParamInfo) {
        if (static_cast<int>(row.paramID) == id) return row.maxValue;
    }
    return 0.0f;
}

class ParamsTest : public LibraryTest {
protected:
    sim::SimulatedUnit unit;
    std::unique_ptr<XDeviceLibVanta> lib;

    // The library is made only once per test, and three timer ticks carry it through the start-up
    // exchange. Clearing the unit's log and the owner's notices afterwards leaves each test seeing
    // only its own traffic.
    void Connect() {
        if (!lib) lib = NewLibrary();
        Tick(3);
        unit.clearReceived();
        owner.notified.clear();
    }
    // Sets processor 1's effect type from the host (its type ID goes to the unit).
    void SetType1(int position) {
        // Host index 2 is processor 1's type. 31.0f is the host maximum given with it, the same
        // one the program-load test uses for indexes 2 and 3.
        lib->SetParamFromPlugin(2, static_cast<float>(position), 31.0f);
        Settle();
    }
};

TEST_F(ParamsTest, HostValuesAreScaledToTheDeviceRangeAndSentOnce) {
    Connect();
    lib->SetParamFromPlugin(1, 4.0f, 4.0f);  // both processors run one effect
    SetType1(22);                            // the flanger of the whole-routing list
    XParamVanta* control5 = lib->GetParamObj(10);
    ASSERT_NE(control5, nullptr);
    ASSERT_EQ(control5->GetQELParamID(), 0x38D);  // pre-delay, 0..200
    unit.clearReceived();
    // 49.5 of a host maximum of 99 is half scale, which on the row's 0..200 range gives 100. The
    // second, identical call finds the value unchanged.
    lib->SetParamFromPlugin(10, 49.5f, 99.0f);
    lib->SetParamFromPlugin(10, 49.5f, 99.0f);  // no change: nothing more is sent
    Settle();
    EXPECT_EQ(control5->GetValue(), 100.0f);
    ASSERT_EQ(Count(unit, proc::kParamValue), 1);
    EXPECT_EQ(LastValueSent(unit), (Entry{0x38D, 2, 100}));
    EXPECT_EQ(unit.parameter({0x38D, 2}), 100);
    EXPECT_TRUE(owner.WasNotified(10));
}

TEST_F(ParamsTest, ATypeChangeIsSentAsTypeIdAndRepointsTheControls) {
    Connect();
    SetType1(17);
    EXPECT_EQ(LastValueSent(unit), (Entry{kParamID_EffectType, kPosition_Proc1,
                                          static_cast<int>(s_EngMapType_HalfDNA[17])}));
    // Controls 1 to 12 are host indexes 6 to 17. Each must now carry its own map's entry for type
    // 17, and index 18 must carry the tap-tempo map's entry.
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(lib->GetParamObj(6 + c)->GetQELParamID(),
                  static_cast<int>(ParamMapEntry(s_EngParamMaps_HalfDNA[c], 17)))
            << "control " << c + 1;
    }
    EXPECT_EQ(lib->GetParamObj(18)->GetQELParamID(),
              static_cast<int>(ParamMapEntry(s_EngMapTapTempo, 17)));
    EXPECT_TRUE(lib->GetRequestUpdateFlag());
}

TEST_F(ParamsTest, ValuesFromTheUnitReachTheEditorAndTheHost) {
    Connect();
    // Host index 5 is processor 2's mix. With a host maximum of 99, the scaled value equals the
    // device value, 61.
    unit.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc2}, 61);
    Settle();
    EXPECT_EQ(lib->GetParamValue(5ul), 61.0f);
    EXPECT_TRUE(owner.WasNotified(5));
    float scaled = 0;
    ASSERT_TRUE(lib->GetScaledParamValue(5, &scaled, 99.0f));
    EXPECT_FLOAT_EQ(scaled, 61.0f);

    // A parameter the editor has no object for is dropped.
    owner.notified.clear();
    unit.frontPanelSetParameter({0x1234, 2}, 5);
    Settle();
    EXPECT_TRUE(owner.notified.empty());

    // The milliseconds/BPM flag is kept even before the start-up exchange.
    unit.frontPanelSetParameter({kParamID_MSorBPM, kPosition_Unit}, 1);
    Settle();
    EXPECT_TRUE(lib->IsTimeDisplayBPM());
}

TEST_F(ParamsTest, ARoutingReportAloneSwitchesTheControlMaps) {
    Connect();
    // Processor 1's type is read before the routing changes, so the whole-routing ID can be looked
    // up for that same type.
    const int type1 = static_cast<int>(lib->GetParamValue(2ul));
    unit.frontPanelSetParameter({kParamID_Routing, kPosition_Global},
                                static_cast<int>(s_Routing[4]));
    Settle();
    EXPECT_TRUE(lib->IsRoutingWholeDNA());
    for (int c = 0; c < 12; ++c) {
        // The map arrays are compared by data pointer, so each control must point at the
        // whole-routing table itself. Index 32 keeps the half-routing tempo map.
        EXPECT_EQ(lib->GetParamObj(6 + c)->GetMapArray().data(), s_EngParamMaps_WholeDNA[c].data());
    }
    EXPECT_EQ(lib->GetParamObj(18)->GetMapArray().data(), s_EngMapTapTempoWholeDNA.data());
    EXPECT_EQ(lib->GetParamObj(32)->GetMapArray().data(), s_EngMapTapTempo.data());

    // The next knob move goes out under the whole-routing device parameter.
    const int wholeID = static_cast<int>(ParamMapEntry(s_EngParamMaps_WholeDNA[0], type1));
    EXPECT_EQ(lib->GetParamObj(6)->GetQELParamID(), wholeID);
    // A zero ID means this type has no control 1 under whole routing, so nothing is sent. A full
    // host value of 99 of 99 should arrive as the row's maximum.
    if (wholeID != 0) {
        lib->SetParamFromPlugin(6, 99.0f, 99.0f);
        Settle();
        EXPECT_EQ(LastValueSent(unit), (Entry{wholeID, 2, static_cast<int>(RowMax(wholeID))}));
    }
}

TEST_F(ParamsTest, TheDelayTimeOfControlOneIsMirroredInTheTempo) {
    const int delayType = DelayTypePosition();
    ASSERT_GE(delayType, 0);
    Connect();
    SetType1(delayType);
    // For this type, control 1 (index 6) and the tempo (index 18) share one device ID, so a change
    // to either must show on both.
    const int delayID = lib->GetParamObj(6)->GetQELParamID();
    ASSERT_EQ(lib->GetParamObj(18)->GetQELParamID(), delayID);
    unit.clearReceived();
    owner.notified.clear();

    lib->SetParamFromPlugin(6, 400.0f, 0.0f);  // device units
    Settle();
    EXPECT_EQ(lib->GetParamValue(18ul), 400.0f);
    // Two host indexes change, but they share one device parameter, so only one message goes out
    // while both are notified.
    EXPECT_EQ(Count(unit, proc::kParamValue), 1);  // one message, for control 1
    EXPECT_TRUE(owner.WasNotified(18));
    EXPECT_TRUE(owner.WasNotified(6));

    // A unit-side change to the shared ID must also update both indexes.
    unit.frontPanelSetParameter({static_cast<std::uint16_t>(delayID), 2}, 750);
    Settle();
    EXPECT_EQ(lib->GetParamValue(6ul), 750.0f);
    EXPECT_EQ(lib->GetParamValue(18ul), 750.0f);
}

TEST_F(ParamsTest, AProgramLoadedBeforeTheUnitIsConnectedIsSentOnceAfterTheExchange) {
    // Connect is not used here, and nothing settles after Initialize. The program is therefore
    // loaded before the start-up exchange has happened.
    lib = std::make_unique<XDeviceLibVanta>(&owner);
    lib->Initialize();
    lib->PIPrgramLoadStart(nullptr);
    // The 28 values not listed are zero-initialised.
    const float values[34] = {1, 0, 3, 5, 40, 60};  // routing 0, types 3 and 5, mixes 40 and 60
    for (int i = 0; i < 34; ++i)
        lib->SetParamFromPlugin(i, values[i], i == 2 || i == 3 ? 31 : 99);
    lib->PIPrgramLoadEnd(nullptr);
    Settle();
    // The ticks let the delayed exchange run and the held program go out.
    Tick(4);

    ASSERT_EQ(Count(unit, proc::kPresetStart), 1);
    ASSERT_EQ(Count(unit, proc::kParamList), 1);
    ASSERT_EQ(Count(unit, proc::kPresetEnd), 1);
    // Not a value on its own: the program went out as one message, after the exchange, and the
    // configuration answer no longer replaces it with the unit's edit buffer.
    EXPECT_EQ(Count(unit, proc::kParamValue), 1);  // only GUI mode on
    EXPECT_EQ(Count(unit, proc::kPresetRequest), 0);
    const auto procs = Procs(unit);
    const auto start = std::find(procs.begin(), procs.end(), proc::kPresetStart);
    // More than one names request comes before the preset start, which shows the program waited
    // for the exchange.
    EXPECT_GT(std::count(procs.begin(), start, proc::kNamesRequest), 1);

    const auto entries = ListEntries(unit.received(proc::kParamList).front().payload);
    ASSERT_GE(entries.size(), 6u);
    EXPECT_EQ(entries[0],
              (Entry{kParamID_Routing, kPosition_Global, static_cast<int>(s_Routing[0])}));
    EXPECT_EQ(entries[1], (Entry{kParamID_EffectType, kPosition_Proc1,
                                 static_cast<int>(s_EngMapType_HalfDNA[3])}));
    // Flattening the keys lets at() return an entry's index in the list. For a pair that is not
    // there it returns keys.size().
    std::vector<std::pair<int, int>> keys;
    for (const auto& [id, position, value] : entries)
        keys.emplace_back(id, position);
    auto at = [&](int id, int position) {
        return std::find(keys.begin(), keys.end(), std::pair{id, position}) - keys.begin();
    };
    EXPECT_EQ(entries[at(kParamID_EffectMix, kPosition_Proc1)].value, 40);
    EXPECT_EQ(entries[at(kParamID_EffectMix, kPosition_Proc2)].value, 60);
    EXPECT_EQ(entries[at(kParamID_EffectType, kPosition_Proc2)].value,
              static_cast<int>(s_EngMapType_HalfDNA[5]));
    EXPECT_LT(at(kParamID_EffectEnable, kPosition_Proc1),
              at(kParamID_EffectMix, kPosition_Proc1));  // bypass 1 before mix 1
    EXPECT_LT(at(kParamID_EffectMix, kPosition_Proc1),
              at(kParamID_EffectType, kPosition_Proc2));  // processor 1 before processor 2
    // Processor 2's controls 5 to 12 are not part of the program.
    for (int c = 4; c < 12; ++c) {
        const int id = static_cast<int>(ParamMapEntry(s_EngParamMaps_HalfDNA[c], 5));
        if (id != 0) {
            // Position 3 holds processor 2's controls, while processor 1's use 2, as the other
            // tests show. Reaching keys.size() means the entry is absent.
            EXPECT_EQ(at(id, 3), static_cast<long>(keys.size()));
        }
    }
    // The unit holds the program now.
    EXPECT_EQ(unit.parameter({kParamID_EffectMix, kPosition_Proc2}), 60);

    // Further ticks must not send the program again.
    Tick(3);
    EXPECT_EQ(Count(unit, proc::kParamList), 1);
}

TEST_F(ParamsTest, WithWholeRoutingTheProgramHoldsOnlyProcessorOne) {
    Connect();
    lib->PIPrgramLoadStart(nullptr);
    // Host routing 4 is whole routing, which the first entry confirms through s_Routing[4]. The
    // list must then hold no entry at processor 2's position.
    lib->SetParamFromPlugin(1, 4.0f, 4.0f);
    lib->SetParamFromPlugin(2, 2.0f, 31.0f);
    lib->PIPrgramLoadEnd(nullptr);
    Tick();
    const auto entries = ListEntries(unit.received(proc::kParamList).at(0).payload);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0],
              (Entry{kParamID_Routing, kPosition_Global, static_cast<int>(s_Routing[4])}));
    for (const auto& [id, position, value] : entries)
        EXPECT_NE(position, 3) << std::hex << id;
}

TEST_F(ParamsTest, TapTempoTakesTheIntervalBetweenTwoTaps) {
    const int delayType = DelayTypePosition();
    ASSERT_GE(delayType, 0);
    Connect();
    SetType1(delayType);
    // The tempo maximum is in milliseconds and must exceed 500 so that the 500 ms tap counts.
    const int max = lib->GetTempoMax(0);
    ASSERT_GT(max, 500);
    ASSERT_TRUE(lib->GetTempoFlag(0));
    unit.clearReceived();

    struct Tap {
        int afterMs;
        int tempo;  // expected tempo after the tap
        int sent;   // tempo messages so far
    };
    // Each delay is added to the manual clock before the click. The tempo becomes the interval
    // since the previous tap, unless that interval is a bounce or exceeds the maximum. An expected
    // value of -1 means the starting tempo is kept.
    const Tap taps[] = {
        {max + 1000, -1, 0},  // the first tap only starts the measurement
        {500, 500, 1},        // 500 ms
        {8, 500, 1},          // a bounce: ignored
        {max + 500, 500, 1},  // a pause longer than the maximum: restarts
        {400, 400, 2},
    };
    int first = static_cast<int>(lib->GetParamValue(18ul));
    for (const Tap& tap : taps) {
        runloop::advance(std::chrono::milliseconds(tap.afterMs));
        // The flag is cleared before every tap, which shows that each click, even an ignored one,
        // asks the editor to refresh.
        lib->SetRequestUpdateFlag(false);
        lib->TempoClicked(0);
        Settle();
        EXPECT_EQ(lib->GetTempo(0), tap.tempo < 0 ? first : tap.tempo) << tap.afterMs;
        EXPECT_EQ(Count(unit, proc::kParamValue), tap.sent) << tap.afterMs;
        EXPECT_TRUE(lib->GetRequestUpdateFlag());
    }
    // The interval reaches the unit under the tempo's device ID, which this type shares with
    // control 1.
    EXPECT_EQ(lib->GetParamValue(6ul), 400.0f);  // control 1 shows it too
    EXPECT_EQ(
        unit.parameter({static_cast<std::uint16_t>(lib->GetParamObj(18)->GetQELParamID()), 2}),
        400);

    unit.clearReceived();
    // Tap indexes out of range send nothing.
    lib->TempoClicked(2);
    lib->TempoClicked(-1);
    Settle();
    EXPECT_TRUE(unit.received().empty());
}

TEST_F(ParamsTest, TapsOnAnEffectWithoutTempoChangeNothing) {
    const int plain = TypeWithoutTempo();
    ASSERT_GE(plain, 0);
    Connect();
    SetType1(plain);
    ASSERT_FALSE(lib->GetTempoFlag(0));
    const float control1 = lib->GetParamValue(6ul);
    unit.clearReceived();
    // The second 300 ms interval would be a valid tempo, yet a type without tempo changes nothing.
    for (int ms : {0, 300, 300}) {
        runloop::advance(std::chrono::milliseconds(ms));
        lib->TempoClicked(0);
    }
    Settle();
    EXPECT_EQ(lib->GetParamValue(6ul), control1);
    EXPECT_TRUE(unit.received().empty());
}

TEST_F(ParamsTest, HostValuesThatAreNotNumbersAreRefused) {
    Connect();
    const float before = lib->GetParamValue(4ul);
    // NaN and infinity leave the value unchanged, as do indexes below 0 or past the parameter
    // count. GetParamObj likewise returns null for -1 and 100.
    lib->SetParamFromPlugin(4, std::numeric_limits<float>::quiet_NaN(), 99.0f);
    lib->SetParamFromPlugin(4, std::numeric_limits<float>::infinity(), 99.0f);
    lib->SetParamFromPlugin(-3, 1.0f, 99.0f);
    lib->SetParamFromPlugin(150, 1.0f, 99.0f);
    Settle();
    EXPECT_EQ(lib->GetParamValue(4ul), before);
    EXPECT_TRUE(unit.received().empty());
    EXPECT_EQ(lib->GetParamObj(-1), nullptr);
    EXPECT_EQ(lib->GetParamObj(100), nullptr);
}

}  // namespace
}  // namespace library_test
