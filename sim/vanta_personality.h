// The Vanta unit as far as the host's identification needs it: its endpoints and the identities
// its who-am-I answer names its mode with (product 2 Dual Stereo, one answer per engine, device 0
// then 1; 3 Stereo; 4 Surround). Its banks are named but their programs are left empty.
#pragma once

#include "sim/personality.h"

namespace sim {

enum class VantaMode { dualStereo, stereo, surround };

// The product ID the unit answers with in that mode.
std::uint8_t vantaProduct(VantaMode mode);

Personality vantaPersonality(VantaMode mode);

}  // namespace sim
