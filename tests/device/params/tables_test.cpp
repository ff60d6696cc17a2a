// The parameter tables: their lengths, the ID dictionary, the maps built from the effect-type rows
// and the list texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "device/params/XParamInfoVanta.h"
#include "device/params/au_parameter_table.h"
#include "device/protocol/XDeviceMsgIDs.h"
#include "device/tables/control_maps.h"
#include "device/tables/qel_param_table.h"
#include "device/tables/type_maps.h"
#include "device/tables/value_strings.h"
#include "platform/trace/trace.h"

namespace {

// Each test gets a fresh XParamInfoVanta, built with a null argument, and a trace capture that
// records trace output for the whole test.
class ParamTablesTest : public ::testing::Test {
protected:
    // Lives for the whole test. EveryIDAMapNamesHasItsOwnRow clears it and then expects it to stay
    // empty, so resolving a known ID must emit no trace text.
    platform::ScopedTraceCapture mTraces;
    // Every query in these tests runs on an object constructed with nullptr.
    XParamInfoVanta mInfo{nullptr};

    // Turns a row pointer returned by a lookup into its index in s_QELParamInfo by pointer
    // subtraction, so &s_QELParamInfo[95] gives 95. It only means something for pointers into that
    // array.
    int rowIndexOf(const QELParamInfo* row) const {
        return static_cast<int>(row - s_QELParamInfo.data());
    }
};

// Pins the table at 437 rows, both in the array and through GetNumberOfQELParams. Row 0 is the
// blank row that unknown-ID lookups fall back to, so its fields are checked exactly.
TEST_F(ParamTablesTest, DeviceTableHas437RowsWithABlankFirstRow) {
    ASSERT_EQ(s_QELParamInfo.size(), 437u);
    EXPECT_EQ(mInfo.GetNumberOfQELParams(), 437);
    const QELParamInfo& blank = s_QELParamInfo[0];
    EXPECT_EQ(blank.paramID, 0u);
    EXPECT_STREQ(blank.label, "");
    EXPECT_STREQ(blank.internalName, "");
    EXPECT_EQ(blank.displayFormat, 1u);
    EXPECT_EQ(blank.minValue, 0.0f);
    EXPECT_EQ(blank.maxValue, 99.0f);
}

// Every row needs non-null strings, an empty prefix, a minimum of exactly zero and a maximum
// strictly above it. SCOPED_TRACE tags any failure with the row's ID.
TEST_F(ParamTablesTest, RowsHaveStringsAndAnUpwardRange) {
    for (const QELParamInfo& row : s_QELParamInfo) {
        SCOPED_TRACE(row.paramID);
        ASSERT_NE(row.internalName, nullptr);
        ASSERT_NE(row.label, nullptr);
        ASSERT_NE(row.prefix, nullptr);
        ASSERT_NE(row.unitSuffix, nullptr);
        EXPECT_STREQ(row.prefix, "");
        EXPECT_EQ(row.minValue, 0.0f);
        EXPECT_GT(row.maxValue, row.minValue);
    }
}

// Groups row indices by ID to find repeats. Exactly two IDs appear twice, at rows 95/99 and
// 96/100. A lookup must return the earlier row, so 0x3C2 gives row 95, labelled Speed, and never
// row 99.
TEST_F(ParamTablesTest, OnlyTheTwoKnownIDsRepeatAndTheFirstRowWins) {
    // Indices are pushed in scan order, so rows.front() is always the first row that carries that
    // ID.
    std::map<std::uint32_t, std::vector<int>> rowsByID;
    for (std::size_t i = 0; i < s_QELParamInfo.size(); ++i) {
        rowsByID[s_QELParamInfo[i].paramID].push_back(static_cast<int>(i));
    }
    std::map<std::uint32_t, std::vector<int>> repeated;
    for (const auto& [id, rows] : rowsByID) {
        if (rows.size() > 1) repeated[id] = rows;
    }
    const std::map<std::uint32_t, std::vector<int>> expected = {{0x3C2, {95, 99}},
                                                                {0x3C3, {96, 100}}};
    EXPECT_EQ(repeated, expected);

    const QELParamInfo* speed = mInfo.GetQELParamInfo(0x3C2);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(rowIndexOf(speed), 95);
    EXPECT_STREQ(speed->label, "Speed");
    EXPECT_EQ(speed->displayFormat, 1u);
    EXPECT_EQ(rowIndexOf(mInfo.GetQELParamInfo(0x3C3)), 96);

    // Every other ID resolves to its own row.
    for (const auto& [id, rows] : rowsByID) {
        // Runs for every ID, the repeated ones and ID 0 included: the index returned must be the
        // first occurrence the scan recorded.
        EXPECT_EQ(mInfo.GetIndexFromIDOnly(static_cast<int>(id)), rows.front()) << id;
    }
}

// IDs missing from the table fall back to index 0, the blank row's address and an empty name, not
// null or an error. That covers a negative value and one wider than 16 bits. The two known IDs at
// the end show that the name lookup still returns real names.
TEST_F(ParamTablesTest, UnknownIDsResolveToTheBlankRow) {
    for (const int id : {0x1, 0x7FF, 0xFFFF, -1, 0x12345}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(mInfo.GetIndexFromIDOnly(id), 0);
        EXPECT_EQ(mInfo.GetQELParamInfo(id), &s_QELParamInfo[0]);
        EXPECT_EQ(mInfo.GetParamQELName(id), "");
    }
    EXPECT_EQ(mInfo.GetParamQELName(kParamID_EffectType), "EffectType_1");
    EXPECT_EQ(mInfo.GetParamQELName(0x79C), "Reverb Level");
}

// Only the EffectType row carries a routing-dependent map and only the Routing row carries
// s_Routing. The pointer comparison shows the row refers to the shared array rather than holding
// its own. Every other row has an empty map, and QELParams_GetMap returns the row's map by ID.
TEST_F(ParamTablesTest, OnlyTheTypeSelectorRowsCarryTypeMaps) {
    for (const QELParamInfo& row : s_QELParamInfo) {
        if (row.paramID == kParamID_EffectType) {
            EXPECT_TRUE(IsRoutingDependentTypeMap(row.typeMap));
        } else if (row.paramID == kParamID_Routing) {
            EXPECT_EQ(row.typeMap.data(), s_Routing.data());
            EXPECT_EQ(row.typeMap.size(), 5u);
        } else {
            EXPECT_TRUE(row.typeMap.empty()) << row.paramID;
        }
    }
    EXPECT_EQ(mInfo.QELParams_GetMap(kParamID_Routing).data(), s_Routing.data());
    EXPECT_TRUE(mInfo.QELParams_GetMap(kParamID_EffectMix).empty());
}

// QELParams_GetMinMax returns true for a known ID and writes the row's range as ints through the
// two pointers. The -1 starting values show both outputs get overwritten: 0xCC gives 0..208 and
// 0x74C gives a maximum of 5000.
TEST_F(ParamTablesTest, MinMaxAsIntegers) {
    int min = -1;
    int max = -1;
    ASSERT_TRUE(mInfo.QELParams_GetMinMax(0xCC, &min, &max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 208);
    ASSERT_TRUE(mInfo.QELParams_GetMinMax(0x74C, &min, &max));
    EXPECT_EQ(max, 5000);
}

// Fixes the map lengths. The whole-routing type map has 31 entries and the half-routing one 32;
// the routing maps have 5 and 2, and the dependents maps 13 each. Every per-control map in all
// three families, and both tap-tempo maps, has 32 entries, one per effect-type position.
TEST_F(ParamTablesTest, MapLengths) {
    EXPECT_EQ(s_EngMapType_WholeDNA.size(), 31u);
    EXPECT_EQ(s_EngMapType_HalfDNA.size(), 32u);
    EXPECT_EQ(s_Routing.size(), 5u);
    EXPECT_EQ(s_RoutingSS.size(), 2u);
    EXPECT_EQ(s_Eng1Type_Dependents_PMap.size(), 13u);
    EXPECT_EQ(s_Eng2Type_Dependents_PMap.size(), 13u);
    for (const auto* maps :
         {&s_EngParamMaps_WholeDNA, &s_EngParamMaps_HalfDNA, &s_EngParamMaps_SS}) {
        for (const ParamMap map : *maps)
            EXPECT_EQ(map.size(), 32u);
    }
    EXPECT_EQ(s_EngMapTapTempo.size(), 32u);
    EXPECT_EQ(s_EngMapTapTempoWholeDNA.size(), 32u);
}

// Collects every non-zero ID from all control and tap-tempo maps, where zero marks an unused slot.
// Each one must resolve to a row above the blank row. The check for more than 100 IDs keeps the
// test from passing on a near-empty set.
TEST_F(ParamTablesTest, EveryIDAMapNamesHasItsOwnRow) {
    std::vector<ParamMap> maps(s_EngParamMaps_WholeDNA.begin(), s_EngParamMaps_WholeDNA.end());
    maps.insert(maps.end(), s_EngParamMaps_HalfDNA.begin(), s_EngParamMaps_HalfDNA.end());
    maps.insert(maps.end(), s_EngParamMaps_SS.begin(), s_EngParamMaps_SS.end());
    maps.push_back(s_EngMapTapTempo);
    maps.push_back(s_EngMapTapTempoWholeDNA);
    std::set<std::uint32_t> ids;
    for (const ParamMap map : maps) {
        for (const std::uint32_t id : map) {
            if (id != 0) ids.insert(id);
        }
    }
    EXPECT_GT(ids.size(), 100u);
    // Cleared here so only traces from the lookups below count.
    mTraces.clear();
    for (const std::uint32_t id : ids) {
        EXPECT_GT(mInfo.GetIndexFromIDOnly(static_cast<int>(id)), 0) << std::hex << id;
    }
    EXPECT_EQ(mTraces.text(), "");
}

// s_EngParamMaps_WholeDNA is indexed [control][type position]. The column at a type's position
// must equal that type's row across all 12 controls. The five sampled positions run from 0 to 30
// and cover both reverb and modulation types.
TEST_F(ParamTablesTest, WholeRoutingMapsAreBuiltFromTheTypeRows) {
    struct Case {
        int position;
        const EffectTypeRow* row;
    };
    const Case cases[] = {{0, &s_RevType_SmallHall_2},
                          {9, &s_RevTypeRoom_5},
                          {11, &s_RevTypeGated_2},
                          {22, &s_ModTypeFlange_5},
                          {30, &s_ModTypeCompressor}};
    for (const Case& c : cases) {
        for (std::size_t control = 0; control < 12; ++control) {
            // The failure message numbers controls from 1, while the index starts at 0.
            EXPECT_EQ(s_EngParamMaps_WholeDNA[control][static_cast<std::size_t>(c.position)],
                      (*c.row)[control])
                << "type " << c.position << " control " << control + 1;
        }
    }
    // Room drives controls 1..9, Gated Reverb controls 1..3.
    const std::vector<std::uint32_t> room = {0x789, 0x78B, 0x78E, 0x792, 0x793, 0x7A2,
                                             0x794, 0x799, 0x79A, 0,     0,     0};
    const std::vector<std::uint32_t> gated = {0x791, 0x78C, 0x78E, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint32_t>(s_RevTypeRoom_5.begin(), s_RevTypeRoom_5.end()), room);
    EXPECT_EQ(std::vector<std::uint32_t>(s_RevTypeGated_2.begin(), s_RevTypeGated_2.end()), gated);
    // Position 31 is the placeholder: no control, no tempo.
    for (const ParamMap map : s_EngParamMaps_WholeDNA)
        EXPECT_EQ(map[31], 0u);
    // The whole-routing tap-tempo map has tempo IDs only where a type has one: positions 14 and 15
    // do, while positions 21 and 31 hold 0.
    EXPECT_EQ(s_EngMapTapTempoWholeDNA[31], 0u);
    EXPECT_EQ(s_EngMapTapTempoWholeDNA[14], 0x753u);
    EXPECT_EQ(s_EngMapTapTempoWholeDNA[15], 0x74Cu);
    EXPECT_EQ(s_EngMapTapTempoWholeDNA[21], 0u);
}

// Half routing uses only controls 1..4. Every map for controls 5..12 (indices 4..11) must be zero
// at all 32 positions.
TEST_F(ParamTablesTest, HalfRoutingDrivesFourControls) {
    for (std::size_t control = 4; control < 12; ++control) {
        for (const std::uint32_t id : s_EngParamMaps_HalfDNA[control])
            EXPECT_EQ(id, 0u);
    }
    // Mono Delay (17) and Compressor (31).
    EXPECT_EQ(s_EngParam1Map_HalfDNA[17], 0x74Cu);
    EXPECT_EQ(s_EngParam2Map_HalfDNA[17], 0x74Du);
    EXPECT_EQ(s_EngParam3Map_HalfDNA[17], 0x747u);
    EXPECT_EQ(s_EngParam4Map_HalfDNA[17], 0x74Eu);
    // Mono Delay's tempo entry is the same ID as its control 1.
    EXPECT_EQ(s_EngMapTapTempo[17], 0x74Cu);
    // Compressor, at position 31, drives controls 1 and 3 but not 4, and has no tempo ID.
    EXPECT_EQ(s_EngParam1Map_HalfDNA[31], 0x0CAu);
    EXPECT_EQ(s_EngParam3Map_HalfDNA[31], 0x0CBu);
    EXPECT_EQ(s_EngParam4Map_HalfDNA[31], 0u);
    EXPECT_EQ(s_EngMapTapTempo[31], 0u);
    // The type maps give the type ID held at each position, here half-routing position 17 and
    // whole-routing position 0.
    EXPECT_EQ(s_EngMapType_HalfDNA[17], 0x409u);
    EXPECT_EQ(s_EngMapType_WholeDNA[0], 0x46Eu);
}

// The surround maps hold the single surround reverb row at position 0 for each control. All 31
// other positions are zero.
TEST_F(ParamTablesTest, SurroundMapsHoldTheSurroundRowInEntryZero) {
    for (std::size_t control = 0; control < 12; ++control) {
        const ParamMap map = s_EngParamMaps_SS[control];
        EXPECT_EQ(map[0], s_RevType_SS[control]);
        EXPECT_TRUE(
            std::all_of(map.begin() + 1, map.end(), [](std::uint32_t id) { return id == 0; }));
    }
    EXPECT_EQ(s_RevType_SS[2], 0x7A3u);
}

// The dependents maps hold consecutive indices: 6..18 for processor 1 and 20..32 for processor 2.
// These line up with the AU table checked below, where 17 is Processor1_Control12, 20 is
// Processor2_Control1 and 32 is Processor2_Tempo.
TEST_F(ParamTablesTest, DependentsAreTheControlsAndTempoOfEachProcessor) {
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(s_Eng1Type_Dependents_PMap[i], 6 + i);
        EXPECT_EQ(s_Eng2Type_Dependents_PMap[i], 20 + i);
    }
}

// Checks 34 AU parameters. getParamInfoArray returns the static array itself. Every entry is
// readable, writable and has a name string, with an empty unit name and clump 0.
TEST_F(ParamTablesTest, AudioUnitParameterTable) {
    ASSERT_EQ(mInfo.getNumberOfPIParams(), 34);
    namespace au = platform::au;
    const au::ParameterInfo* info = mInfo.getParamInfoArray();
    ASSERT_EQ(info, s_AUParamInfoArray.data());
    const std::uint32_t flags = au::parameterFlag::isReadable | au::parameterFlag::isWritable |
                                au::parameterFlag::hasNameString;
    for (int i = 0; i < 34; ++i) {
        EXPECT_EQ(info[i].flags, flags) << i;
        EXPECT_EQ(info[i].unitName, "");
        EXPECT_EQ(info[i].clumpID, 0u);
    }
    EXPECT_EQ(info[0].name, "Preset Number");
    EXPECT_EQ(info[0].minValue, 1.0f);
    EXPECT_EQ(info[0].maxValue, 20.0f);
    EXPECT_EQ(info[2].maxValue, 31.0f);
    EXPECT_EQ(info[2].unit, au::ParameterUnit::indexed);
    EXPECT_EQ(info[17].name, "Processor1_Control12");
    EXPECT_EQ(info[17].cfNameString, "Proc1 Control12");
    EXPECT_EQ(info[17].unit, au::ParameterUnit::generic);
    EXPECT_EQ(info[20].name, "Processor2_Control1");
    EXPECT_EQ(info[33].defaultValue, 1.0f);

    // Label lookups by index return a C string or an optional string. Indices outside 0..33,
    // negative ones included, return nullptr and nullopt instead of reading past the array.
    EXPECT_STREQ(mInfo.getParamsLabelCFString(1), "Proc Mode");
    EXPECT_EQ(mInfo.getParamsLongLabelCFString(32), std::optional<std::string>("Processor2_Tempo"));
    for (const int outside : {34, 35, -1, 1000}) {
        EXPECT_EQ(mInfo.getParamsLabelCFString(outside), nullptr);
        EXPECT_EQ(mInfo.getParamsLongLabelCFString(outside), std::nullopt);
    }
}

// Every modifier lookup reports failure: a false return, an index of -1, or nullopt. The
// out-parameters keep their starting values of 7 and 5, so a failed lookup never writes to them.
TEST_F(ParamTablesTest, ModifierLookupsFindNothing) {
    int id = 7;
    int position = 7;
    EXPECT_FALSE(mInfo.GetIDPositionFromIndex(3, &id, &position));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(mInfo.GetIndexFromIDPosition(kParamID_EffectType, kPosition_Proc1), -1);
    EXPECT_EQ(
        mInfo.getParamsLongLabelCFStringFromModIDPosition(kParamID_EffectType, kPosition_Proc1),
        std::nullopt);
    int min = 5;
    int max = 5;
    EXPECT_FALSE(
        mInfo.getParamsMinMaxFromModIDPosition(kParamID_EffectType, kPosition_Proc1, &min, &max));
    EXPECT_EQ(min, 5);
    EXPECT_EQ(max, 5);
}

using Strings = std::vector<std::string>;

// Value-string lists are keyed by published IDs from 65000. The preset-number list is zero-based,
// so entry 7 is " P8 ". Each case checks the list's full length but only its leading entries.
TEST_F(ParamTablesTest, ValueStringsByPublishedID) {
    ASSERT_EQ(ppVal_PNum[7], std::string(" P8 "));
    struct Case {
        std::uint32_t id;
        std::size_t count;
        std::vector<std::string> first;  // the first entries
    };
    const Case cases[] = {
        {65000, 20, {" P1", " P2"}},
        {65001, 5, {"  Dual Mono", "  Cascade", "  Parallel", "  Mono Split", "  Stereo"}},
        // Half-processor routing without a library.
        {65002, 32, {" Small Hall", " Large Hall", " Small Plate"}},
        {65003, 32, {" Small Hall", " Large Hall", " Small Plate"}},
        {65019, 2, {" Bypass Off", " Bypass On"}},
        {65033, 2, {" Bypass Off", " Bypass On"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::optional<Strings> strings = mInfo.GetParameterValueStrings(c.id);
        ASSERT_TRUE(strings.has_value());
        ASSERT_EQ(strings->size(), c.count);
        // Copies only as many leading entries as the case lists. The cast gives the iterator
        // offset a signed type.
        EXPECT_EQ(Strings(strings->begin(), strings->begin() + static_cast<long>(c.first.size())),
                  c.first);
    }
    // IDs in the gaps between listed ones, and values on either side of the range, return nullopt
    // rather than an empty list.
    for (std::uint32_t id : {65004u, 65005u, 65018u, 65020u, 65032u, 65034u, 64999u, 0u, 66002u}) {
        EXPECT_EQ(mInfo.GetParameterValueStrings(id), std::nullopt) << id;
    }
}

// The flag picks the routing: true gives the whole-routing list and false the half-routing one,
// with 32 entries each. Whole position 31 is a blank entry, matching the zero column in the
// whole-routing maps. rfind(' ', 0) == 0 checks that every text starts with a space.
TEST_F(ParamTablesTest, EffectListsOfBothRoutings) {
    const Strings whole = mInfo.GetParameterValueStrings_VantaEffectsList(true);
    const Strings half = mInfo.GetParameterValueStrings_VantaEffectsList(false);
    ASSERT_EQ(whole.size(), 32u);
    ASSERT_EQ(half.size(), 32u);
    EXPECT_EQ(Strings(whole.begin(), whole.begin() + 3),
              (Strings{" Small Hall", " Large Hall", " Drum Hall"}));
    EXPECT_EQ(whole[31], "  ");
    EXPECT_EQ(half[20], " Mod  Delay");
    EXPECT_EQ(half[31], " Compressor");
    for (const std::string& text : whole)
        EXPECT_EQ(text.rfind(' ', 0), 0u) << text;
    for (const std::string& text : half)
        EXPECT_EQ(text.rfind(' ', 0), 0u) << text;
}

}  // namespace
