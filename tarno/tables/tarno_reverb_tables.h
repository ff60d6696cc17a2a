// Room sizes and reverb-time limits behind the Tarno unit's reverb-time display.
#pragma once

#include <array>

#include "device/tables/reverb_tables.h"

namespace tarno {

// By reverb type position 0..15 (the gated and reverse reverbs, 6 and 7, have no data: all 0).
extern const std::array<VantaReverbData, 16> s_TarnoReverbData;

}  // namespace tarno
