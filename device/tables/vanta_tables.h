// What the Vanta unit defines differently from the family's tables: a few rows of the device
// parameter table, the surround routing's row, the room sizes of the surround reverb and the
// texts of its size display.
#pragma once

#include <array>

#include "device/tables/qel_param_table.h"

// Rows every Vanta mode defines differently (bass frequency one step longer, the plate reverbs'
// feedback labels), and the same with the surround routing's row of the Surround mode.
extern const std::array<QELParamInfo, 3> s_VantaRowChanges;
extern const std::array<QELParamInfo, 4> s_VantaSurroundRowChanges;

// The surround reverb's room sizes (m) by the value of its size control, and the feedback gains at
// the ends of its decay range.
extern const std::array<float, 17> s_ReverbSize_4_40_Meters;
inline constexpr float kSurroundReverbGainMin = 0.3f;
inline constexpr float kSurroundReverbGainMax = 0.95f;

// The Vanta unit's texts of the 4..40 m size display (whole metres).
extern const std::array<const char*, 17> s_ReverbSize_4_40_LookupVanta;
