// The Tarno unit: device 0x7E, product 1, 99 factory and 99 user presets, four processor modes and
// 32 effect types of three controls each (tarno_facts.cpp).
#pragma once

#include "sim/personality.h"

namespace sim {

inline constexpr std::uint8_t kTarnoDevice = 0x7E;
inline constexpr std::uint8_t kTarnoProduct = 0x01;

Personality tarnoPersonality();

}  // namespace sim
