// The Tarno unit's device parameters: each ID's label, unit, display format (the Tarno build's
// own numbering of the formats) and range. The rows have no internal names.
#pragma once

#include <array>

#include "device/tables/qel_param_table.h"

namespace tarno {

constexpr int s_NumQELParameters = 362;
// Row 0 is the blank record; five IDs occur twice (0x3C2, 0x3C3, 0x787, 0x78E, 0x78F), and
// lookups take the first row.
extern const std::array<QELParamInfo, s_NumQELParameters> s_QELParamInfo;

}  // namespace tarno
