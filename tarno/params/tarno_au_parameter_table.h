// The Audio Unit parameters TarnoEditor publishes to hosts: the preset number, then per processor
// its effect type, mix, three controls, tempo and bypass, and the processor mode.
#pragma once

#include <array>

#include "platform/au/types.h"

namespace tarno {

constexpr int s_NumParameters = 16;
extern const std::array<platform::au::ParameterInfo, s_NumParameters> s_AUParamInfoArray;

}  // namespace tarno
