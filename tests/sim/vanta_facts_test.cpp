// The simulated Vanta unit's own facts, mode by mode, set against the editor's tables with the
// rows the Vanta unit defines differently. Each side was written apart: a row that differs names
// the fault instead of letting the unit copy it.
#include <gtest/gtest.h>

#include <set>
#include <span>

#include "device/tables/control_maps.h"
#include "device/tables/qel_param_table.h"
#include "device/tables/type_maps.h"
#include "device/tables/vanta_tables.h"
#include "sim/vanta_personality.h"
#include "tests/sim/facts_check.h"

namespace {

struct Mode {
    const char* name;
    sim::VantaMode mode;
};
const Mode kModes[] = {{"DualStereo", sim::VantaMode::dualStereo},
                       {"Stereo", sim::VantaMode::stereo},
                       {"Surround", sim::VantaMode::surround}};

class VantaFacts : public ::testing::TestWithParam<Mode> {
protected:
    sim::VantaMode mode() const { return GetParam().mode; }
    bool surround() const { return mode() == sim::VantaMode::surround; }
    const sim::UnitFacts& facts() const { return sim::vantaFacts(mode()); }

    // The editor's row of a device parameter ID in this mode: the Vanta row where it has one,
    // else the family's first row of that ID (as the editor's lookups take it).
    const QELParamInfo* EditorRow(int id) const {
        const std::span<const QELParamInfo> changes =
            surround() ? std::span<const QELParamInfo>(s_VantaSurroundRowChanges)
                       : std::span<const QELParamInfo>(s_VantaRowChanges);
        for (const QELParamInfo& row : changes)
            if (static_cast<int>(row.paramID) == id) return &row;
        for (const QELParamInfo& row : s_QELParamInfo)
            if (static_cast<int>(row.paramID) == id) return &row;
        return nullptr;
    }
};

TEST_P(VantaFacts, RoutingsAndTypesAreTheEditorsForTheMode) {
    if (surround()) {
        ASSERT_EQ(facts().routings.size(), s_RoutingSS.size());
        for (std::size_t i = 0; i < s_RoutingSS.size(); ++i)
            EXPECT_EQ(facts().routings[i], s_RoutingSS[i]);
        // One effect type: the surround reverb at the whole list's first type ID, with the
        // surround maps' controls.
        ASSERT_EQ(facts().wholeTypes.size(), 1u);
        EXPECT_TRUE(facts().halfTypes.empty());
        EXPECT_EQ(facts().wholeTypes[0].typeID, s_EngMapType_WholeDNA[0]);
        for (std::size_t c = 0; c < s_EngParamMaps_SS.size(); ++c)
            EXPECT_EQ(facts().wholeTypes[0].controls[c], s_EngParamMaps_SS[c][0]) << c + 1;
        EXPECT_EQ(facts().wholeTypes[0].tempo, 0);
        EXPECT_FALSE(facts().secondProcessor);
        return;
    }
    ASSERT_EQ(facts().routings.size(), s_Routing.size());
    for (std::size_t i = 0; i < s_Routing.size(); ++i)
        EXPECT_EQ(facts().routings[i], s_Routing[i]);
    ASSERT_EQ(facts().wholeTypes.size(), s_EngMapType_WholeDNA.size());
    for (std::size_t v = 0; v < facts().wholeTypes.size(); ++v) {
        EXPECT_EQ(facts().wholeTypes[v].typeID, s_EngMapType_WholeDNA[v]) << v;
        for (std::size_t c = 0; c < s_EngParamMaps_WholeDNA.size(); ++c)
            EXPECT_EQ(facts().wholeTypes[v].controls[c], s_EngParamMaps_WholeDNA[c][v]);
        EXPECT_EQ(facts().wholeTypes[v].tempo, s_EngMapTapTempoWholeDNA[v]);
    }
    ASSERT_EQ(facts().halfTypes.size(), s_EngMapType_HalfDNA.size());
    for (std::size_t v = 0; v < facts().halfTypes.size(); ++v)
        EXPECT_EQ(facts().halfTypes[v].typeID, s_EngMapType_HalfDNA[v]) << v;
    // Stereo mode: both processors take whole-list types in every routing.
    EXPECT_EQ(facts().wholeTypesOnly, mode() == sim::VantaMode::stereo);
}

TEST_P(VantaFacts, EveryRangeIsTheEditorsVantaRow) {
    facts_check::ExpectEveryRangeIsTheEditorsRow(facts(), [&](int id) { return EditorRow(id); });
}

TEST_P(VantaFacts, TheUnitKnowsEveryParameterTheEditorCanSendInTheMode) {
    std::set<std::uint32_t> sent = {kParamID_EffectType, kParamID_EffectEnable, kParamID_Routing};
    if (surround()) {
        sent.insert({kParamID_EffectMixFront, kParamID_EffectMixRear});
        for (const ParamMap map : s_EngParamMaps_SS)
            sent.insert(map[0]);
    } else {
        sent.insert(kParamID_EffectMix);
        for (const auto* maps : {&s_EngParamMaps_HalfDNA, &s_EngParamMaps_WholeDNA})
            for (const ParamMap map : *maps)
                sent.insert(map.begin(), map.end());
        sent.insert(s_EngMapTapTempo.begin(), s_EngMapTapTempo.end());
        sent.insert(s_EngMapTapTempoWholeDNA.begin(), s_EngMapTapTempoWholeDNA.end());
    }
    facts_check::ExpectTheUnitKnows(facts(), sent);
}

TEST_P(VantaFacts, EveryPresetHoldsOnlyParametersOfTheModeInTheirRanges) {
    const sim::Personality vanta = sim::vantaPersonality(mode());
    EXPECT_EQ(vanta.factoryCount, surround() ? 25 : 99);
    EXPECT_EQ(vanta.userCount, vanta.factoryCount);
    std::vector<sim::ParamMap> programs = vanta.factoryPrograms;
    programs.insert(programs.end(), vanta.userPrograms.begin(), vanta.userPrograms.end());
    for (std::size_t p = 0; p < programs.size(); ++p) {
        for (const auto& [key, value] : programs[p]) {
            SCOPED_TRACE("program " + std::to_string(p) + ", parameter " + std::to_string(key.id));
            if (surround()) {
                EXPECT_NE(key.position, kPosition_Proc2);
            }
            if (key.id == kParamID_Routing) {
                EXPECT_NE(std::find(facts().routings.begin(), facts().routings.end(), value),
                          facts().routings.end());
                continue;
            }
            if (key.id == kParamID_EffectType) continue;  // a type ID
            const auto max = facts().maxValue(key.id);
            ASSERT_TRUE(max);
            EXPECT_GE(value, 0);
            EXPECT_LE(value, *max);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, VantaFacts, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
