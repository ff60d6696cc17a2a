// The simulated Tarno unit's own facts set against TarnoEditor's tables, row by row: each side was
// written apart, so a row that differs is a fault in one of them.
#include <gtest/gtest.h>

#include <set>

#include "device/protocol/XDeviceMsgIDs.h"
#include "sim/tarno_personality.h"
#include "sim/unit_facts.h"
#include "tarno/tables/tarno_param_table.h"
#include "tarno/tables/tarno_type_maps.h"
#include "tarno/tables/tarno_value_strings.h"
#include "tests/sim/facts_check.h"

namespace {

// Bound once for the whole file, so every test reads the same UnitFacts returned by
// sim::tarnoFacts().
const sim::UnitFacts& facts = sim::tarnoFacts();

// Linear scan of the editor's parameter table: the first row whose paramID equals id wins, and
// nullptr comes back when no row has it; facts_check uses it as its row lookup.
const QELParamInfo* EditorRow(int id) {
    for (const QELParamInfo& row : tarno::s_QELParamInfo)
        if (static_cast<int>(row.paramID) == id) return &row;
    return nullptr;
}

// The unit's processor modes must be the plain numbers 0..n-1 of the mode parameter, where n is
// the editor's count of mode strings; e.g. three mode strings give routings {0, 1, 2} and an
// editor row with no type map and a maxValue of 2.
TEST(TarnoFacts, ProcessorModesArePlainValuesOfTheModeParameter) {
    EXPECT_EQ(facts.routingParam, kParamID_EffectConfig1);
    ASSERT_EQ(facts.routings.size(), tarno::ppVal_EMode.size());
    for (std::size_t i = 0; i < facts.routings.size(); ++i)
        EXPECT_EQ(facts.routings[i], i);
    const QELParamInfo* mode = EditorRow(kParamID_EffectConfig1);
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->typeMap.empty());
    EXPECT_EQ(mode->maxValue, static_cast<float>(facts.routings.size() - 1));
    EXPECT_TRUE(facts.wholeTypes.empty());
}

TEST(TarnoFacts, EffectTypesMatchTheEditorsMaps) {
    ASSERT_EQ(facts.halfTypes.size(), tarno::s_EngMapType.size());
    // Indexed first by control slot c, then by type position v.
    const ParamMap controls[] = {tarno::s_EngParam1Map, tarno::s_EngParam2Map,
                                 tarno::s_EngParam3Map};
    // Each type position must match the editor across type ID, its three controls, zeros in the
    // remaining control slots, and the tap-tempo parameter.
    for (std::size_t v = 0; v < facts.halfTypes.size(); ++v) {
        SCOPED_TRACE("type position " + std::to_string(v));
        const sim::EffectType& type = facts.halfTypes[v];
        EXPECT_EQ(type.typeID, tarno::s_EngMapType[v]);
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(type.controls[c], controls[c][v]);
        for (std::size_t c = 3; c < type.controls.size(); ++c)
            EXPECT_EQ(type.controls[c], 0);
        EXPECT_EQ(type.tempo, tarno::s_EngMapTapTempo[v]);
        // Delay types are the inclusive position range kFirstDelayType..kLastDelayType, and only
        // those may carry a nonzero tempo parameter.
        const bool delay = static_cast<int>(v) >= tarno::kFirstDelayType &&
                           static_cast<int>(v) <= tarno::kLastDelayType;
        EXPECT_EQ(type.tempo != 0, delay);
    }
}

TEST(TarnoFacts, EveryRangeIsTheEditorsRow) {
    facts_check::ExpectEveryRangeIsTheEditorsRow(facts, &EditorRow);
}

TEST(TarnoFacts, TheUnitKnowsEveryParameterTheEditorCanSend) {
    // The four fixed parameters plus every entry of the three control maps and the tap-tempo map;
    // the set drops IDs that appear in more than one map.
    std::set<std::uint32_t> sent = {kParamID_EffectType, kParamID_EffectEnable, kParamID_EffectMix,
                                    kParamID_EffectConfig1};
    for (const ParamMap map : {ParamMap(tarno::s_EngParam1Map), ParamMap(tarno::s_EngParam2Map),
                               ParamMap(tarno::s_EngParam3Map), ParamMap(tarno::s_EngMapTapTempo)})
        sent.insert(map.begin(), map.end());
    facts_check::ExpectTheUnitKnows(facts, sent);
}

TEST(TarnoFacts, EveryPresetHoldsOnlyParametersOfTheUnitInTheirRanges) {
    const sim::Personality tarno = sim::tarnoPersonality();
    EXPECT_EQ(tarno.identities.at(0).device, 0x7E);
    EXPECT_EQ(tarno.identities.at(0).product, 0x01);
    // Factory programs come first and user programs after, so an index p below the factory count
    // names a factory program.
    std::vector<sim::ParamMap> programs = tarno.factoryPrograms;
    programs.insert(programs.end(), tarno.userPrograms.begin(), tarno.userPrograms.end());
    for (std::size_t p = 0; p < programs.size(); ++p) {
        // No program may hold the routing parameter at the global position.
        EXPECT_EQ(programs[p].count({kParamID_Routing, kPosition_Global}), 0u);
        for (const auto& [key, value] : programs[p]) {
            SCOPED_TRACE("program " + std::to_string(p) + ", parameter " + std::to_string(key.id));
            // Its value is a type ID rather than a position bounded by a range, so no maximum
            // applies.
            if (key.id == kParamID_EffectType) continue;  // type IDs
            const auto max = facts.maxValue(key.id);
            // A parameter the unit does not know ends the whole test, because ASSERT returns from
            // the test body.
            ASSERT_TRUE(max);
            EXPECT_GE(value, 0);
            EXPECT_LE(value, *max);
        }
    }
}

}  // namespace
