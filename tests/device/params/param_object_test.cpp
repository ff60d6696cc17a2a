// The parameter object: scaling between the host's and the device's range, type positions and
// type IDs, re-pointing of the controls on a type change, what reaches the unit, texts and the
// reverb-time display.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/tables/qel_param_table.h"
#include "device/tables/type_maps.h"
#include "platform/trace/trace.h"
#include "tests/device/params/fake_library.h"

namespace {

using params_test::FakeLibrary;
using params_test::SentMessage;

constexpr float kTypeMax = 31;  // host range of the effect-type selectors
constexpr float kControlMax = 99;

SentMessage value(int id, int position, int v) {
    return {SentMessage::Value, id, position, v};
}
SentMessage type(int id, int position, int v) {
    return {SentMessage::Type, id, position, v};
}

class ParamObjectTest : public ::testing::Test {
protected:
    std::string text(int index) {
        std::string result = "<previous>";
        lib.param(index).GetParamValueString(result);
        return result;
    }
    std::string label(int index) {
        std::string result;
        lib.param(index).GetParamLabelString(result);
        return result;
    }
    void setType(int index, int position) {
        lib.param(index).SetValueFromPlugin(static_cast<float>(position), true, kTypeMax);
    }

    platform::ScopedTraceCapture traces;
    FakeLibrary lib;
};

TEST_F(ParamObjectTest, ControlsStartOnTheFirstHalfRoutingType) {
    EXPECT_FALSE(lib.IsRoutingWholeDNA());
    EXPECT_EQ(lib.param(6).GetQELParamID(), 0x789);  // Small Hall: pre delay
    EXPECT_EQ(lib.param(9).GetQELParamID(), 0);
    EXPECT_FALSE(lib.param(9).IsParamCurrentlyMapped());
    EXPECT_TRUE(lib.param(6).IsParamCurrentlyMapped());
    EXPECT_EQ(lib.param(2).GetCurrentTypeMap().data(), s_EngMapType_HalfDNA.data());
    EXPECT_EQ(lib.param(1).GetCurrentTypeMap().data(), s_Routing.data());
    EXPECT_EQ(lib.param(4).GetQELParamInfo()->label, std::string("Mix"));
}

TEST_F(ParamObjectTest, EffectListFollowsTheRouting) {
    XParamInfoBase* info = lib.GetXParamInfo();
    EXPECT_EQ(info->GetParameterValueStrings(65002)->at(2), " Small Plate");
    lib.setRouting(4);
    for (const std::uint32_t id : {65002u, 65003u}) {
        const std::optional<std::vector<std::string>> list = info->GetParameterValueStrings(id);
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->size(), 32u);
        EXPECT_EQ(list->at(2), " Drum Hall");
        EXPECT_EQ(list->at(31), "  ");
    }
}

TEST_F(ParamObjectTest, TypeChangeInHalfRoutingSendsTheTypeAndRepointsTheControls) {
    setType(2, 17);  // Mono Delay
    EXPECT_EQ(lib.sent(),
              std::vector<SentMessage>{type(kParamID_EffectType, kPosition_Proc1, 0x409)});
    EXPECT_EQ(lib.param(6).GetQELParamID(), 0x74C);
    EXPECT_EQ(lib.param(7).GetQELParamID(), 0x74D);
    EXPECT_EQ(lib.param(8).GetQELParamID(), 0x747);
    EXPECT_EQ(lib.param(9).GetQELParamID(), 0x74E);
    EXPECT_EQ(lib.param(18).GetQELParamID(), 0x74C);
    for (int index = 10; index <= 17; ++index)
        EXPECT_EQ(lib.param(index).GetQELParamID(), 0);
    // Processor 2 is untouched.
    EXPECT_EQ(lib.param(20).GetQELParamID(), 0x789);
    EXPECT_GT(lib.requestUpdates, 0);
    EXPECT_EQ(label(6), "Tempo");

    // The same position again changes nothing.
    lib.sent().clear();
    setType(2, 17);
    EXPECT_TRUE(lib.sent().empty());
}

TEST_F(ParamObjectTest, ControlInWholeRoutingScalesToTheDeviceRange) {
    lib.setRouting(4);
    EXPECT_EQ(lib.sent(),
              std::vector<SentMessage>{type(kParamID_Routing, kPosition_Global, 0x604)});
    setType(2, 22);                                   // Flanger
    ASSERT_EQ(lib.param(10).GetQELParamID(), 0x38D);  // pre delay, 0..200
    lib.sent().clear();

    lib.param(10).SetValueFromPlugin(49.5f, true, kControlMax);
    EXPECT_FLOAT_EQ(lib.param(10).GetValue(), 100.0f);
    EXPECT_EQ(lib.sent(), std::vector<SentMessage>{value(0x38D, 2, 100)});
    lib.param(10).SetValueFromPlugin(49.5f, true, kControlMax);
    EXPECT_EQ(lib.sent().size(), 1u);

    float scaled = 0;
    lib.param(10).GetScaledParamValue(&scaled, kControlMax);
    EXPECT_FLOAT_EQ(scaled, 49.5f);
    EXPECT_EQ(text(10), "10.0ms");
}

TEST_F(ParamObjectTest, TypePositionsAndTypeIDsInBothRoutings) {
    struct Case {
        int routing;
        float position;  // from the host
        int sentTypeID;  // 0: nothing sent
        float stored;    // the selector's value afterwards
    };
    const Case cases[] = {
        {0, 0, 0, 0},  // unchanged from the start: nothing to send
        {0, 17, 0x409, 17},
        {0, 31, 0x0C1, 31},
        {0, 2.6f, 0x460, 3},
        {4, 1, 0x46D, 1},
        {4, 30, 0x0C2, 30},
        {4, 31, 0, 31},  // the placeholder: stored, nothing sent
        {4, 32, 0, 0},   // outside the host range: refused
        {4, -1, 0, 0},   // refused
        {4, std::numeric_limits<float>::quiet_NaN(), 0, 0},  // refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        FakeLibrary fresh;
        if (c.routing != 0) fresh.setRouting(c.routing);
        fresh.sent().clear();
        fresh.param(2).SetValueFromPlugin(c.position, true, kTypeMax);
        if (c.sentTypeID != 0) {
            EXPECT_EQ(fresh.sent(), std::vector<SentMessage>{
                                        type(kParamID_EffectType, kPosition_Proc1, c.sentTypeID)});
        } else {
            EXPECT_TRUE(fresh.sent().empty());
        }
        XParamVanta& selector = fresh.param(2);
        EXPECT_EQ(selector.GetValue(), c.stored);
        // The unit, the preset file and the program message agree on one type.
        const std::uint32_t typeID = selector.GetTypeID();
        EXPECT_EQ(static_cast<int>(typeID), selector.GetValueOrID());
        int id = 0, position = 0, presetValue = -1;
        const bool hasType = selector.GetPresetMsgData(&id, &position, &presetValue);
        EXPECT_EQ(presetValue, static_cast<int>(typeID));
        EXPECT_EQ(hasType, typeID != 0);
        EXPECT_EQ(id, kParamID_EffectType);
        EXPECT_EQ(position, 2);
        if (c.sentTypeID != 0) {
            EXPECT_EQ(static_cast<int>(typeID), c.sentTypeID);
        }
    }
}

TEST_F(ParamObjectTest, TypeLookupsAreBoundedByTheMapInForce) {
    lib.setRouting(4);
    XParamVanta& selector = lib.param(2);
    EXPECT_EQ(selector.GetTypeIDForValue(0), 0x46Eu);
    EXPECT_EQ(selector.GetTypeIDForValue(30), 0x0C2u);
    for (const int outside : {31, 32, 99, 100, -1, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(selector.GetTypeIDForValue(outside), 0u) << outside;
    }
    // A position stored in half routing that the whole map lacks.
    FakeLibrary fresh;
    fresh.param(2).SetValueFromPlugin(31, false, kTypeMax);
    fresh.setRouting(4);
    EXPECT_EQ(fresh.param(2).GetTypeID(), 0u);
    int presetValue = -1;
    EXPECT_FALSE(fresh.param(2).GetPresetMsgData(nullptr, nullptr, &presetValue));
    EXPECT_EQ(presetValue, 0);

    // A value set without side effects far outside every map.
    fresh.param(3).SetValue(1e9f);
    EXPECT_EQ(fresh.param(3).GetTypeID(), 0u);
    fresh.param(3).SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(fresh.param(3).GetTypeID(), 0u);
}

TEST_F(ParamObjectTest, TypeReportsFromTheUnit) {
    lib.setRouting(4);
    lib.param(2).SetValueFromDevice(0x372, 0);  // Flanger
    EXPECT_EQ(lib.param(2).GetValue(), 22.0f);
    EXPECT_EQ(lib.param(10).GetQELParamID(), 0x38D);
    lib.param(2).SetValueFromDevice(0x46E, 0);
    EXPECT_EQ(lib.param(2).GetValue(), 0.0f);
    lib.param(2).SetValueFromDevice(0x123, 0);  // unknown: position 0
    EXPECT_EQ(lib.param(2).GetValue(), 0.0f);
    lib.param(1).SetValueFromDevice(0x602, 0);
    EXPECT_EQ(lib.param(1).GetValue(), 2.0f);
    EXPECT_TRUE(lib.sent().size() == 1u);  // only the routing of setRouting
}

TEST_F(ParamObjectTest, ValuesFromAPresetFile) {
    // A known type is taken and sent as the file gives it.
    lib.param(3).SetValue(0x409, true);
    EXPECT_EQ(lib.param(3).GetValue(), 17.0f);
    EXPECT_EQ(lib.param(20).GetQELParamID(), 0x74C);
    EXPECT_EQ(lib.sent(),
              std::vector<SentMessage>{type(kParamID_EffectType, kPosition_Proc2, 0x409)});
    // An unknown type is refused: the display and the unit keep the current type.
    lib.param(3).SetValue(0x999, true);
    EXPECT_EQ(lib.param(3).GetValue(), 17.0f);
    EXPECT_EQ(lib.sent().size(), 1u);
    // Plain and mapped values are held to the row's range.
    lib.param(20).SetValue(4000, true);
    lib.param(20).SetValue(9000, true);
    lib.param(4).SetValue(-5, true);
    EXPECT_EQ(lib.param(20).GetValue(), 5000.0f);
    EXPECT_EQ(lib.param(4).GetValue(), 0.0f);
    EXPECT_EQ(lib.sent(),
              (std::vector<SentMessage>{type(kParamID_EffectType, kPosition_Proc2, 0x409),
                                        value(0x74C, 3, 4000), value(0x74C, 3, 5000),
                                        value(kParamID_EffectMix, kPosition_Proc1, 0)}));
}

TEST_F(ParamObjectTest, HostValuesAreCheckedBeforeUse) {
    setType(2, 17);  // control 1: 0x74C, 0..5000
    lib.sent().clear();
    XParamVanta& control = lib.param(6);
    control.SetValueFromPlugin(std::numeric_limits<float>::quiet_NaN(), true, kControlMax);
    control.SetValueFromPlugin(std::numeric_limits<float>::infinity(), true, kControlMax);
    control.SetValueFromPlugin(10, true, std::numeric_limits<float>::quiet_NaN());
    control.SetValueFromPlugin(10, true, -1);
    EXPECT_EQ(control.GetValue(), 0.0f);
    EXPECT_TRUE(lib.sent().empty());
    control.SetValueFromPlugin(150, true, kControlMax);
    control.SetValueFromPlugin(-3, true, kControlMax);
    EXPECT_EQ(lib.sent(), (std::vector<SentMessage>{value(0x74C, 2, 5000), value(0x74C, 2, 0)}));
    // In device units (maximum 0) the value is taken as it is.
    control.SetValueFromPlugin(750, false, 0);
    EXPECT_EQ(control.GetValue(), 750.0f);
    EXPECT_EQ(text(6), " 750ms");
    // Unmapped controls store but send nothing.
    lib.param(12).SetValueFromPlugin(50, true, kControlMax);
    EXPECT_EQ(lib.sent().size(), 2u);
}

// Every range of the device table: a value k on the unit reaches the host as h; a host that saved
// h and restores it must give the unit k again, in single messages and in the program message.
TEST_F(ParamObjectTest, EveryRangeRoundTripsBetweenHostAndDevice) {
    std::map<float, int> rowIDByMax;
    for (const QELParamInfo& row : s_QELParamInfo) {
        if (row.paramID != 0) rowIDByMax.try_emplace(row.maxValue, row.paramID);
    }
    int pairs = 0;
    int truncationMisses = 0;
    std::vector<std::string> misses;
    for (const auto& [max, id] : rowIDByMax) {
        for (int k = 0; k <= static_cast<int>(max); ++k) {
            ++pairs;
            XParamVanta onUnit(&lib, 99, id, 2, kParamKind_Plain, 0, {});
            onUnit.SetValueFromDevice(k, 0);
            float host = 0;
            onUnit.GetScaledParamValue(&host, kControlMax);

            XParamVanta restored(&lib, 99, id, 2, kParamKind_Plain, 0, {});
            restored.SetValueFromPlugin(host, false, kControlMax);
            int presetValue = -1;
            restored.GetPresetMsgData(nullptr, nullptr, &presetValue);
            if (static_cast<int>(restored.GetValue()) != k) ++truncationMisses;
            lib.sent().clear();
            restored.SetValue(0.0f);
            restored.SetValueFromPlugin(host, true, kControlMax);
            const int single = lib.sent().empty() ? (k == 0 ? 0 : -1) : lib.sent().back().value;
            float hostAgain = 0;
            restored.GetScaledParamValue(&hostAgain, kControlMax);
            if (presetValue != k || single != k || std::fabs(hostAgain - host) > 1e-4f) {
                misses.push_back("0.." + std::to_string(static_cast<int>(max)) + " value " +
                                 std::to_string(k));
            }
        }
    }
    EXPECT_TRUE(misses.empty()) << misses.size() << " pairs do not come back, first: "
                                << (misses.empty() ? "" : misses.front());
    RecordProperty("range_value_pairs", pairs);
    RecordProperty("pairs_lost_by_truncation", truncationMisses);
    std::cout << "[ ranges ] " << rowIDByMax.size() << " ranges, " << pairs << " pairs; "
              << truncationMisses << " would come back as another integer when truncated\n";
    EXPECT_GT(truncationMisses, 0);  // the reason the program message rounds
}

// Values whose float and double roundings differ (just below a half, or past 2^23): the single
// message, the program message and the preset file still give the unit one integer.
TEST_F(ParamObjectTest, MessagesAndFilesRoundAValueAlike) {
    struct Case {
        float value;
        float auMax;
    };
    const Case cases[] = {{std::nextafter(0.5f, 0.0f), kControlMax},
                          {std::nextafter(0.5f, 0.0f), 0},
                          {8388609.0f, 0},
                          {49.5f, kControlMax}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FakeLibrary fresh;
        XParamVanta& mix = fresh.param(4);  // 0xC42, 0..99
        mix.SetValueFromPlugin(c.value, true, c.auMax);
        ASSERT_EQ(fresh.sent().size(), 1u);
        const int single = fresh.sent().back().value;
        int presetValue = -1;
        EXPECT_TRUE(mix.GetPresetMsgData(nullptr, nullptr, &presetValue));
        EXPECT_EQ(presetValue, single);
        EXPECT_EQ(mix.GetValueOrID(), single);
    }
}

// Without a library (or one without the Vanta tables) the object falls back to the blank row and
// keeps working: it stores values, sends nothing and shows the blank row's texts.
TEST(ParamObjectWithoutLibraryTest, FallsBackToTheBlankRow) {
    platform::ScopedTraceCapture traces;
    XParamVanta control(nullptr, 6, 0x789, 2, kParamKind_Mapped, 0, s_EngParam1Map_HalfDNA);
    EXPECT_EQ(control.GetQELParamInfo(), &s_QELParamInfo[0]);
    EXPECT_NE(traces.text().find("ERROR"), std::string::npos);
    control.SetValueFromPlugin(49.5f, true, kControlMax);
    EXPECT_FLOAT_EQ(control.GetValue(), 49.5f);
    std::string shown;
    control.GetParamValueString(shown);
    EXPECT_EQ(shown, "50");
    control.GetParamLabelString(shown);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(control.GetTypeID(), 0u);
    EXPECT_EQ(control.Calc_RT60(0), std::nullopt);
    EXPECT_EQ(control.Calc_RT60_VantaWholeDNA(), std::optional<float>(0.0f));

    XParamVanta selector(nullptr, kSlotType1, kParamID_EffectType, kPosition_Proc1,
                         kParamKind_TypeSelector, 0, s_Eng1Type_Dependents_PMap);
    EXPECT_EQ(selector.GetQELParamInfo(), &s_QELParamInfo[0]);
    selector.SetValueFromPlugin(3, true, kTypeMax);
    EXPECT_EQ(selector.GetValue(), 3.0f);
    EXPECT_EQ(selector.GetTypeIDForValue(3), 0u);
    int presetValue = -1;
    EXPECT_FALSE(selector.GetPresetMsgData(nullptr, nullptr, &presetValue));
    EXPECT_EQ(presetValue, 0);
}

TEST_F(ParamObjectTest, Labels) {
    EXPECT_EQ(label(4), "Mix 1 ");
    EXPECT_EQ(label(5), "Mix 2 ");
    EXPECT_EQ(label(19), "Blank");
    EXPECT_EQ(label(6), "Pre Delay");
    setType(2, 17);
    EXPECT_EQ(label(7), "Time");
    // An unmapped control keeps its last row.
    lib.param(10).SetMapArray(s_EngParam5Map_WholeDNA);
    lib.param(10).ChangeQELAssignment(22);
    EXPECT_EQ(label(10), "Pre Delay");
    lib.param(10).ChangeQELAssignment(9);
    EXPECT_EQ(lib.param(10).GetQELParamID(), 0x793);
    lib.param(10).ChangeQELAssignment(13);
    EXPECT_EQ(lib.param(10).GetQELParamID(), 0);
    EXPECT_EQ(label(10), "Spread");
    // Positions outside the map change nothing.
    lib.param(10).ChangeQELAssignment(32);
    lib.param(10).ChangeQELAssignment(-1);
    EXPECT_EQ(lib.param(10).GetQELParamID(), 0);
}

TEST_F(ParamObjectTest, ReverbTimeInHalfRouting) {
    struct Case {
        int typePosition;
        int decay;
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0.540f, "540ms"}, {0, 99, 1.800f, "1.80s "}, {12, 50, 3.711f, "3.71s "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typePosition);
        FakeLibrary fresh;
        fresh.param(2).SetValueFromPlugin(static_cast<float>(c.typePosition), false, kTypeMax);
        XParamVanta& decay = fresh.param(7);
        ASSERT_EQ(decay.GetQELParamID(), 0x78B);
        decay.SetValueFromDevice(c.decay, 0);
        const std::optional<float> seconds = decay.Calc_RT60(0);
        ASSERT_TRUE(seconds.has_value());
        EXPECT_FLOAT_EQ(*seconds, c.seconds);
        std::string shown;
        decay.GetParamValueString(shown);
        EXPECT_EQ(shown, c.text);
    }
    // A type position with no reverb data: no result.
    lib.param(7).SetValueFromDevice(50, 0);
    lib.param(2).SetValue(20.0f);
    EXPECT_EQ(lib.param(7).Calc_RT60(0), std::nullopt);
    EXPECT_EQ(text(7), "---");
}

TEST_F(ParamObjectTest, ReverbTimeInWholeRouting) {
    lib.setRouting(4);
    setType(2, 13);  // Spring: size 29 from its row
    XParamVanta& decay = lib.param(7);
    ASSERT_EQ(decay.GetQELParamID(), 0x7A4);
    decay.SetValueFromDevice(0, 0);
    EXPECT_EQ(text(7), "900ms");
    decay.SetValueFromDevice(99, 0);
    EXPECT_EQ(text(7), "3.78s ");

    // Small Hall: the size comes from the room-size control (8..20 m over 0..7).
    setType(2, 0);
    ASSERT_EQ(lib.param(8).GetQELParamID(), 0x79D);
    lib.param(8).SetValueFromDevice(7, 0);  // 20 m
    decay.SetValueFromDevice(0, 0);
    EXPECT_EQ(text(7), "670ms");
    decay.SetValueFromDevice(99, 0);
    EXPECT_EQ(text(7), "3.39s ");
    // A size value outside the table (left from the control's earlier type) is no size the unit
    // has: no time, until a size of the table comes.
    for (const int size : {8, 11, 1000000, -2}) {
        lib.param(8).SetValueFromDevice(size, 0);
        EXPECT_EQ(text(7), "---") << size;
    }
    lib.param(8).SetValueFromDevice(7, 0);
    EXPECT_EQ(text(7), "3.39s ");
    // A type without reverb data gives 0.
    lib.param(2).SetValue(20.0f);
    EXPECT_EQ(decay.Calc_RT60_VantaWholeDNA(), std::optional<float>(0.0f));
}

TEST_F(ParamObjectTest, TextsThatReadTheLibrary) {
    setType(2, 16);  // Studio Delay: control 1 0x753 (format 9), control 2 0x74D (format 27)
    lib.param(6).SetValueFromDevice(500, 0);
    EXPECT_EQ(text(6), " 500ms");
    lib.bpm = true;
    EXPECT_EQ(text(6), "120.0B");

    lib.param(18).SetValueFromDevice(1000, 0);  // the tempo the coefficient applies to
    lib.param(7).SetValueFromDevice(72, 0);
    EXPECT_EQ(text(7), "2.00sec");
    lib.tempoMax[0] = 1500;
    EXPECT_EQ(text(7), "1.50sec");
    lib.param(7).SetValueFromDevice(0, 0);
    EXPECT_EQ(text(7), "250ms");
}

// Every row shows its whole range: catches a table shorter than the row's range.
TEST_F(ParamObjectTest, EveryRowShowsEveryValueOfItsRange) {
    const std::set<std::uint32_t> withoutText = {2, 3, 4, 5, 7, 20, 21, 26, 35, 44, 66, 68};
    std::set<std::uint32_t> seen;
    lib.setRouting(4);
    for (const QELParamInfo& row : s_QELParamInfo) {
        if (!seen.insert(row.paramID).second) continue;  // a repeated ID resolves to its first row
        if (withoutText.count(row.displayFormat)) continue;
        XParamVanta param(&lib, 6, static_cast<int>(row.paramID), 2, kParamKind_Plain, 0, {});
        for (int v = 0; v <= static_cast<int>(row.maxValue); ++v) {
            param.SetValueFromDevice(v, 0);
            std::string shown = "<previous>";
            param.GetParamValueString(shown);
            EXPECT_NE(shown, "<previous>") << std::hex << row.paramID << std::dec << " value " << v;
            if (shown == "<previous>") break;
        }
    }
}

}  // namespace
