// The Tarno unit's effect types and the device parameters behind each processor's three controls
// and its tap tempo, by effect-type position; and the Audio Unit parameters a processor's type
// selector re-points when its type changes. There is one set of maps for every processor mode.
#pragma once

#include <array>
#include <cstdint>

#include "device/tables/param_map.h"

namespace tarno {

// Effect-type position (0..31) -> the unit's type ID.
extern const std::array<std::uint32_t, 32> s_EngMapType;

// Control n (1..3) and the tap tempo by effect-type position (0 = none).
extern const ParamMapArray s_EngParam1Map;
extern const ParamMapArray s_EngParam2Map;
extern const ParamMapArray s_EngParam3Map;
extern const ParamMapArray s_EngMapTapTempo;

// The effect-type positions of the delays, the only types with a tap tempo.
constexpr int kFirstDelayType = 16;
constexpr int kLastDelayType = 21;

// Audio Unit indices re-pointed by processor 1's and processor 2's type selector: the three
// controls and the tempo.
extern const std::array<std::uint32_t, 4> s_Eng1Type_Dependents_PMap;
extern const std::array<std::uint32_t, 4> s_Eng2Type_Dependents_PMap;

}  // namespace tarno
