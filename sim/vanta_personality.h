// The Vanta unit in one of its three modes: Dual Stereo (two engines, each answering as a device
// of its own, 0 then 1, with product 2), Stereo (product 3) and Surround (product 4, banks of 25
// presets). Its parameters, routings and effect types are its own facts per mode
// (vanta_facts.cpp); its presets are programs built from them.
#pragma once

#include "sim/personality.h"

namespace sim {

enum class VantaMode { dualStereo, stereo, surround };

// The product ID the unit answers with in that mode.
std::uint8_t vantaProduct(VantaMode mode);

// The facts of the unit in that mode.
const UnitFacts& vantaFacts(VantaMode mode);

Personality vantaPersonality(VantaMode mode);

}  // namespace sim
