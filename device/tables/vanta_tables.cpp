/*
 * Defines the Vanta-only rows and size tables declared in vanta_tables.h. The two size arrays run
 * in parallel, so position k of the metres table and of the text table give the same size:
 * position 7, for example, is 12.0 and "12m".
 */
#include "device/tables/vanta_tables.h"

#include "device/tables/type_maps.h"

// clang-format off
constexpr std::array<QELParamInfo, 3> s_VantaRowChanges = {{
    {0x797, "ReverbBassFreq_100h_2k", "Bass Freq", "", "", 63, {}, 0.0f, 14.0f},
    {0x79B, "ReverbERDelay_1_150", "FbackDLY", "", "", 65, {}, 0.0f, 149.0f},
    {0x79C, "Reverb Level", "FBK LVL", "", "", 79, {}, 0.0f, 198.0f},
}};

// The first three rows are copies of s_VantaRowChanges, so a change there carries into this set.
constexpr std::array<QELParamInfo, 4> s_VantaSurroundRowChanges = {{
    s_VantaRowChanges[0],
    s_VantaRowChanges[1],
    s_VantaRowChanges[2],
    {0xC44, "EffectConfig_2", "", "", "", 0, s_RoutingSS, 0.0f, 1.0f},
}};
// clang-format on

constexpr std::array<float, 17> s_ReverbSize_4_40_Meters = {
    {4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f, 24.0f, 28.0f,
     32.0f, 36.0f, 40.0f}};

constexpr std::array<const char*, 17> s_ReverbSize_4_40_LookupVanta = {
    {"4m", "5m", "6m", "7m", "8m", "9m", "10m", "12m", "14m", "16m", "18m", "20m", "24m", "28m",
     "32m", "36m", "40m"}};
