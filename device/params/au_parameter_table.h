// The Audio Unit parameters the editor publishes to hosts, as the records hosts read them
// (platform::au::ParameterInfo through the parameter-info property).
#pragma once

#include <array>
#include <cstdint>

#include "boundary/published_parameters.h"
#include "platform/au/types.h"

// The published IDs and the count (s_NumParameters) are the plug-in boundary's.
using AUParamTable = std::array<platform::au::ParameterInfo, s_NumParameters>;
extern const AUParamTable s_AUParamInfoArray;
// The Vanta unit's Surround mode: two routings, one effect type, and no second processor.
extern const AUParamTable s_AUParamInfoArray_SS;

// One row of an editor's parameter table: long name, short name, unit, range and default; readable,
// writable and named, no unit text, clump 0.
platform::au::ParameterInfo MakeAUParameterInfo(const char* name, const char* shortName,
                                                platform::au::ParameterUnit unit, float min,
                                                float max, float defaultValue);
