// The Audio Unit parameters the editor publishes to hosts: their IDs and how many there are. The
// parameter records themselves belong to the device core (device/params/au_parameter_table.h).
#pragma once

#include <cstdint>

// Hosts see Audio Unit parameter `index` under the ID kPublishedParamIDBase + index.
constexpr std::uint32_t kPublishedParamIDBase = 65000;

// The editor's Audio Unit parameters: the preset number and the 33 bound to device parameters.
constexpr int s_NumParameters = 34;
