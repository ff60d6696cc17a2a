// The unit's device parameters: what each ID is called, how it is labelled and displayed and
// which values it takes.
#pragma once

#include <array>
#include <cstdint>

#include "device/tables/param_map.h"

// One device parameter. The strings are UTF-8 and never null (empty when the row has none).
struct QELParamInfo {
    std::uint32_t paramID;        // device parameter ID
    const char* internalName;     // for trace lines
    const char* label;            // shown beside the control; "Blank" when never shown
    const char* prefix;           // put before the number by display format 1
    const char* unitSuffix;       // unit text after the number
    std::uint32_t displayFormat;  // selects the value-to-text conversion; 0 = none
    ParamMap typeMap;             // type selectors only: position -> type ID (empty otherwise)
    float minValue;
    float maxValue;
};

constexpr int s_NumQELParameters = 437;
extern const std::array<QELParamInfo, s_NumQELParameters> s_QELParamInfo;
