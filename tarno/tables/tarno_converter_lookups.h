// The converter lookups whose texts differ in the Tarno build (the others are the device core's,
// device/tables/converter_lookups.h).
#pragma once

#include <array>

namespace tarno {

extern const std::array<const char*, 56> s_PitchHPfreq_Lookup;   // Conv_HPFreq, Conv_DeEsserFreq
extern const std::array<const char*, 12> s_DeEsserRatio_Lookup;  // Conv_DeEsserRatio

}  // namespace tarno
