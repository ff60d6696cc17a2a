// Room sizes and decay limits behind the reverb-time display, by reverb type position.
#include "device/tables/reverb_tables.h"

// Half-processor reverb data, indexed by reverb type position. Rows 13 and 14 are all zero, so
// both ends of their reverb-time range are 0 s. Row 15 has a fixed 29 m room.
constexpr std::array<VantaReverbData, 16> s_VantaReverbData = {{
    {16.0f, 0.6f, 2.0f},   // 0
    {24.0f, 1.4f, 8.4f},   // 1
    {12.0f, 0.9f, 1.8f},   // 2
    {20.0f, 1.3f, 5.5f},   // 3
    {12.0f, 0.3f, 1.4f},   // 4
    {16.0f, 0.3f, 1.3f},   // 5
    {12.0f, 0.3f, 0.7f},   // 6
    {8.0f, 0.2f, 0.5f},    // 7
    {24.0f, 0.6f, 4.6f},   // 8
    {12.0f, 0.8f, 3.1f},   // 9
    {24.0f, 0.7f, 4.0f},   // 10
    {16.0f, 0.8f, 5.3f},   // 11
    {24.0f, 2.2f, 16.0f},  // 12
    {0.0f, 0.0f, 0.0f},    // 13
    {0.0f, 0.0f, 0.0f},    // 14
    {29.0f, 1.0f, 4.2f},   // 15
}};

// Whole-processor rows. Rows 0 to 8 have size 0, so their room size comes from the size control
// through s_ReverbSizeMap. Row 9 stores 8 m, which is also the only value its Room table gives.
// Row 13 stores 29 m and has no size control.
constexpr std::array<VantaReverbDataWholeDNA, 14> s_VantaReverbData_WholeDNA = {{
    {0.0f, 0.44f, 0.85f},                   // 0
    {0.0f, 0.44f, 0.95f},                   // 1
    {0.0f, 0.5f, 0.85f},                    // 2
    {0.0f, 0.44f, 0.85f},                   // 3
    {0.0f, 0.44f, 0.9f},                    // 4
    {0.0f, 0.44f, 0.95f},                   // 5
    {0.0f, 0.5f, 0.85f},                    // 6
    {0.0f, 0.44f, 0.92f},                   // 7
    {0.0f, 0.3f, 0.9f},                     // 8
    {8.0f, 0.05f, 0.9f},                    // 9
    {0.0f, 0.0f, 0.0f},                     // 10
    {0.0f, 0.8f, 5.3f},                     // 11
    {0.0f, 0.2f, 0.5f},                     // 12
    {29.0f, 0.4119492769f, 0.8096477985f},  // 13
}};

// Room sizes in metres, by the value of the type's size control.
constexpr std::array<float, 8> s_ReverbSizeMeters_8_20 = {
    {8.0f, 9.0f, 10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f}};
// Seven control positions, 16 to 36 m, in 2 m steps up to 20 and 4 m steps after. For example,
// position 3 gives 24 m.
constexpr std::array<float, 7> s_ReverbSizeMeters_16_36 = {
    {16.0f, 18.0f, 20.0f, 24.0f, 28.0f, 32.0f, 36.0f}};
// Seven positions, 10 to 20 m in 2 m steps, and then 24 m at position 6.
constexpr std::array<float, 7> s_ReverbSizeMeters_10_24 = {
    {10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f, 24.0f}};
// Twelve positions: 1 m steps from 4 to 10 m, then 2 m steps up to 20 m.
constexpr std::array<float, 12> s_ReverbSizeMeters_4_20 = {
    {4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f}};
// All twelve positions give 8 m, so whatever the size control is set to, row 9's room size stays
// fixed.
constexpr std::array<float, 12> s_ReverbSizeMeters_Room = {
    {8.0f, 8.0f, 8.0f, 8.0f, 8.0f, 8.0f, 8.0f, 8.0f, 8.0f, 8.0f, 8.0f, 8.0f}};
// The same steps as the 4 to 20 m table, but it stops at 16 m after ten positions.
constexpr std::array<float, 10> s_ReverbSizeMeters_4_16 = {
    {4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 12.0f, 14.0f, 16.0f}};

// Rows 11 to 13 take their size from the data row (or have none).
constexpr std::array<std::span<const float>, 14> s_ReverbSizeMap = {{
    s_ReverbSizeMeters_8_20,   // 0
    s_ReverbSizeMeters_16_36,  // 1
    s_ReverbSizeMeters_10_24,  // 2
    s_ReverbSizeMeters_8_20,   // 3
    s_ReverbSizeMeters_8_20,   // 4
    s_ReverbSizeMeters_16_36,  // 5
    s_ReverbSizeMeters_10_24,  // 6
    s_ReverbSizeMeters_8_20,   // 7
    s_ReverbSizeMeters_4_20,   // 8
    s_ReverbSizeMeters_Room,   // 9
    s_ReverbSizeMeters_4_16,   // 10
    {},                        // 11
    {},                        // 12
    {},                        // 13
}};
