// Type selector maps: list position -> the device's type ID.
#pragma once

#include <array>
#include <cstdint>

#include "device/tables/param_map.h"

// Effect types when both processors run one effect (positions 0..30; list position 31 is a
// placeholder with no type) and when each processor runs its own (positions 0..31).
extern const std::array<std::uint32_t, 31> s_EngMapType_WholeDNA;
extern const std::array<std::uint32_t, 32> s_EngMapType_HalfDNA;

// Stands in a type selector's row for "the effect-type map of the routing in force"; its single
// entry is never used as a type ID.
extern const std::array<std::uint32_t, 1> s_EngMapType_RoutingDependent_WholeHalfDNA;

inline bool IsRoutingDependentTypeMap(ParamMap map) {
    return map.data() == s_EngMapType_RoutingDependent_WholeHalfDNA.data();
}

// Routing positions 0..4 (position 4 is the whole-processor routing) and the surround routings.
extern const std::array<std::uint32_t, 5> s_Routing;
extern const std::array<std::uint32_t, 2> s_RoutingSS;
