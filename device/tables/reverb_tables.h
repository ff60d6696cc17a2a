// Room sizes and decay limits behind the reverb-time display.
#pragma once

#include <array>
#include <span>

// Half-processor reverbs: room size (m) and the reverb times (s) at the ends of the decay range.
struct VantaReverbData {
    float roomsize;
    float rtmin;
    float rtmax;
};

// Whole-processor reverbs: room size (0: from the size control) and the feedback gains at the ends
// of the decay range.
struct VantaReverbDataWholeDNA {
    float size;
    float gainMin;
    float gainMax;
};

extern const std::array<VantaReverbData, 16> s_VantaReverbData;
extern const std::array<VantaReverbDataWholeDNA, 14> s_VantaReverbData_WholeDNA;

// The room sizes (m) a whole-processor reverb's size control selects, by data row; empty for the
// rows without a size control.
extern const std::array<std::span<const float>, 14> s_ReverbSizeMap;

extern const std::array<float, 8> s_ReverbSizeMeters_8_20;
extern const std::array<float, 7> s_ReverbSizeMeters_16_36;
extern const std::array<float, 7> s_ReverbSizeMeters_10_24;
extern const std::array<float, 12> s_ReverbSizeMeters_4_20;
extern const std::array<float, 12> s_ReverbSizeMeters_Room;
extern const std::array<float, 10> s_ReverbSizeMeters_4_16;
