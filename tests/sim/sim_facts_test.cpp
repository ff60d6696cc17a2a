// The simulated unit's own facts set against the editor's tables. Each side was written apart, so
// a row that differs is a fault in one of them: this test names the row instead of letting the
// unit copy it.
#include <gtest/gtest.h>

#include <set>

#include "device/tables/control_maps.h"
#include "device/tables/qel_param_table.h"
#include "device/tables/type_maps.h"
#include "sim/personality.h"
#include "sim/unit_facts.h"
#include "tests/sim/facts_check.h"

namespace {

const sim::UnitFacts& facts = sim::pelkoFacts();

// The editor's row of a device parameter ID: the first one, as its lookups take it.
const QELParamInfo* EditorRow(int id) {
    for (const QELParamInfo& row : s_QELParamInfo)
        if (static_cast<int>(row.paramID) == id) return &row;
    return nullptr;
}

TEST(UnitFacts, RoutingsAreTheEditorsRoutingTypeIDs) {
    ASSERT_EQ(facts.routings.size(), s_Routing.size());
    for (std::size_t i = 0; i < s_Routing.size(); ++i)
        EXPECT_EQ(facts.routings[i], s_Routing[i]) << "routing position " << i;
}

TEST(UnitFacts, HalfRoutingTypesMatchTheEditorsMaps) {
    ASSERT_EQ(facts.halfTypes.size(), s_EngMapType_HalfDNA.size());
    for (std::size_t v = 0; v < facts.halfTypes.size(); ++v) {
        SCOPED_TRACE("half-routing type position " + std::to_string(v));
        const sim::EffectType& type = facts.halfTypes[v];
        EXPECT_EQ(type.typeID, s_EngMapType_HalfDNA[v]);
        for (std::size_t c = 0; c < type.controls.size(); ++c)
            EXPECT_EQ(type.controls[c], s_EngParamMaps_HalfDNA[c][v]) << "control " << c + 1;
        EXPECT_EQ(type.tempo, s_EngMapTapTempo[v]);
    }
}

TEST(UnitFacts, WholeRoutingTypesMatchTheEditorsMaps) {
    // The editor's list has one more position, a placeholder with no type behind it.
    ASSERT_EQ(facts.wholeTypes.size(), s_EngMapType_WholeDNA.size());
    for (std::size_t v = 0; v < facts.wholeTypes.size(); ++v) {
        SCOPED_TRACE("whole-routing type position " + std::to_string(v));
        const sim::EffectType& type = facts.wholeTypes[v];
        EXPECT_EQ(type.typeID, s_EngMapType_WholeDNA[v]);
        for (std::size_t c = 0; c < type.controls.size(); ++c)
            EXPECT_EQ(type.controls[c], s_EngParamMaps_WholeDNA[c][v]) << "control " << c + 1;
        EXPECT_EQ(type.tempo, s_EngMapTapTempoWholeDNA[v]);
    }
    for (std::size_t c = 0; c < s_EngParamMaps_WholeDNA.size(); ++c)
        EXPECT_EQ(s_EngParamMaps_WholeDNA[c][facts.wholeTypes.size()], 0u) << "control " << c + 1;
}

TEST(UnitFacts, EveryRangeIsTheEditorsRow) {
    facts_check::ExpectEveryRangeIsTheEditorsRow(facts, &EditorRow);
}

TEST(UnitFacts, TheUnitKnowsEveryParameterTheEditorCanSend) {
    std::set<std::uint32_t> sent = {kParamID_EffectType, kParamID_EffectEnable, kParamID_EffectMix,
                                    kParamID_Routing};
    for (const auto* maps : {&s_EngParamMaps_HalfDNA, &s_EngParamMaps_WholeDNA})
        for (const ParamMap map : *maps)
            sent.insert(map.begin(), map.end());
    sent.insert(s_EngMapTapTempo.begin(), s_EngMapTapTempo.end());
    sent.insert(s_EngMapTapTempoWholeDNA.begin(), s_EngMapTapTempoWholeDNA.end());
    facts_check::ExpectTheUnitKnows(facts, sent);
}

TEST(UnitFacts, EveryPresetHoldsOnlyParametersOfTheUnitInTheirRanges) {
    const sim::Personality pelko = sim::pelkoPersonality();
    std::vector<sim::ParamMap> programs = pelko.factoryPrograms;
    programs.insert(programs.end(), pelko.userPrograms.begin(), pelko.userPrograms.end());
    const std::set<int> typeSelectors = {kParamID_EffectType, kParamID_Routing};
    for (std::size_t p = 0; p < programs.size(); ++p) {
        for (const auto& [key, value] : programs[p]) {
            SCOPED_TRACE("program " + std::to_string(p) + ", parameter " + std::to_string(key.id));
            if (typeSelectors.count(key.id) != 0) continue;  // their values are type IDs
            const auto max = facts.maxValue(key.id);
            ASSERT_TRUE(max);
            EXPECT_GE(value, 0);
            EXPECT_LE(value, *max);
        }
    }
}

}  // namespace
