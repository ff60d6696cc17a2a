/*
 * Builds parameter maps for simulated Pelko programs from the device tables. pelkoProgram writes
 * the routing at position 1. addProcessor then fills position 2, and position 3 too unless the
 * routing is whole, with the effect type, mix, enable flag, each control of that type and a
 * tap-tempo entry. Every value comes from spread, bounded by the maximum that pelkoParamMax finds
 * in the parameter table, so one seed always gives the same program.
 */
#include "sim/pelko_tables.h"

#include "device/tables/control_maps.h"
#include "device/tables/qel_param_table.h"
#include "device/tables/type_maps.h"

namespace sim {
namespace {

constexpr std::uint16_t kRouting = 0xC44;
constexpr std::uint16_t kEffectType = 0xC40;
constexpr std::uint16_t kEffectMix = 0xC42;
constexpr std::uint16_t kEffectEnable = 0xC41;
constexpr int kWholeRouting = 4;

// A value in 0..max that differs from parameter to parameter and from seed to seed.
int spread(int max, unsigned seed, unsigned salt) {
    if (max <= 0) return 0;
    const unsigned mixed = (seed + 1) * 2654435761u ^ (salt + 1) * 40503u;
    // The modulus max + 1 keeps the result in 0..max, so for max 99 it is mixed % 100. A max of 0
    // or below returns 0 early, which also covers IDs that pelkoParamMax does not know.
    return static_cast<int>(mixed % static_cast<unsigned>(max + 1));
}

void addProcessor(ParamMap& program, std::uint8_t position, bool whole, int typePosition,
                  unsigned seed) {
    const ParamMap::mapped_type typeID =
        static_cast<int>(whole ? ParamMapEntry(s_EngMapType_WholeDNA, typePosition)
                               : ParamMapEntry(s_EngMapType_HalfDNA, typePosition));
    program[{kEffectType, position}] = typeID;
    program[{kEffectMix, position}] = spread(99, seed, position);
    program[{kEffectEnable, position}] = 1;
    const auto& controls = whole ? s_EngParamMaps_WholeDNA : s_EngParamMaps_HalfDNA;
    for (std::size_t c = 0; c < controls.size(); ++c) {
        const auto id = static_cast<std::uint16_t>(ParamMapEntry(controls[c], typePosition));
        if (id != 0) {
            // The salt id * 4 + position gives the same control different values on processors 2
            // and 3 under one seed.
            program[{id, position}] = spread(pelkoParamMax(id), seed, id * 4u + position);
        }
    }
    const ::ParamMap tempo =
        whole ? ::ParamMap(s_EngMapTapTempoWholeDNA) : ::ParamMap(s_EngMapTapTempo);
    const auto tempoID = static_cast<std::uint16_t>(ParamMapEntry(tempo, typePosition));
    // A tempo control already written from the control table keeps its value, and a zero ID means
    // the type has no tempo entry.
    if (tempoID != 0 && program.count({tempoID, position}) == 0) {
        program[{tempoID, position}] = spread(pelkoParamMax(tempoID), seed, tempoID);
    }
}

}  // namespace

int pelkoParamMax(int id) {
    // A linear scan in which the first row with the ID decides; an unknown ID gives 0, so spread
    // then yields 0.
    for (const QELParamInfo& row : s_QELParamInfo) {
        if (static_cast<int>(row.paramID) == id) return static_cast<int>(row.maxValue);
    }
    return 0;
}

ParamMap pelkoProgram(int routing, int type1, int type2, unsigned seed) {
    ParamMap program;
    program[{kRouting, 1}] = static_cast<int>(ParamMapEntry(s_Routing, routing));
    const bool whole = routing == kWholeRouting;
    addProcessor(program, 2, whole, type1, seed);
    // The second processor's seed is offset so the two processors get different values even with
    // the same effect type.
    if (!whole) addProcessor(program, 3, whole, type2, seed + 7919);
    return program;
}

}  // namespace sim
