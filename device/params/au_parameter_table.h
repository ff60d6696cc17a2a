// The Audio Unit parameters the editor publishes to hosts, as the records hosts read them
// (platform::au::ParameterInfo through the parameter-info property).
#pragma once

#include <array>
#include <cstdint>

#include "platform/au/types.h"

// Hosts see Audio Unit parameter `index` under the ID kPublishedParamIDBase + index.
constexpr std::uint32_t kPublishedParamIDBase = 65000;

// The editor's Audio Unit parameters: the preset number and the 33 bound to device parameters.
constexpr int s_NumParameters = 34;
using AUParamTable = std::array<platform::au::ParameterInfo, s_NumParameters>;
extern const AUParamTable s_AUParamInfoArray;
// The Vanta unit's Surround mode: two routings, one effect type, and no second processor.
extern const AUParamTable s_AUParamInfoArray_SS;

// One row of an editor's parameter table: long name, short name, unit, range and default; readable,
// writable and named, no unit text, clump 0.
platform::au::ParameterInfo MakeAUParameterInfo(const char* name, const char* shortName,
                                                platform::au::ParameterUnit unit, float min,
                                                float max, float defaultValue);
