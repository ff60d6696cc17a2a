// The list texts of the Tarno unit's indexed Audio Unit parameters that differ from the Pelko
// unit's (the preset numbers and the bypass pair are the same, device/tables/value_strings.h).
// The leading blanks (two for the processor modes) belong to the display.
#pragma once

#include <array>

namespace tarno {

extern const std::array<const char*, 32> ppVal_EType;  // effect types
extern const std::array<const char*, 4> ppVal_EMode;   // processor modes

}  // namespace tarno
