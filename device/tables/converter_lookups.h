// The texts of the display formats that show a list entry rather than a number, indexed by the
// rounded value. Each table's length bounds its lookups.
#pragma once

#include <array>

// clang-format off
extern const std::array<const char*, 8> s_ReverbSize_8_20_Lookup;  // Conv_Size_8_20m
extern const std::array<const char*, 7> s_ReverbSize_16_36_Lookup;  // Conv_Size_16_36m
extern const std::array<const char*, 7> s_ReverbSize_10_24_Lookup;  // Conv_Size_10_24m
extern const std::array<const char*, 12> s_ReverbSize_4_20_Lookup;  // Conv_Size_4_20m
extern const std::array<const char*, 10> s_ReverbSize_4_16_Lookup;  // Conv_Size_4_16m
extern const std::array<const char*, 17> s_ReverbSize_4_40_Lookup;  // Conv_Size__4_40m
extern const std::array<const char*, 14> s_ReverbHiCut_1k_20k_Lookup;  // Conv_Size_RtHiCut_1k_20k, Conv_HiCut_1k_20K
extern const std::array<const char*, 12> s_ComprRelease_360_5_Lookup;  // Release_5_500ms
extern const std::array<const char*, 32> s_DelayHPfFreq_Lookup;  // Conv_HpfFreq_Off_20h_20k
extern const std::array<const char*, 32> s_DelayLPfFreq_Lookup;  // Conv_LpfFreq_Off_20h_20k
extern const std::array<const char*, 6> s_ReverbWidth_0_Wendel_Lookup;  // Conv_Width_0_Wendel
extern const std::array<const char*, 10> s_ReverbBassBoost_2_4;  // Conv_BassBoost_p2_4
extern const std::array<const char*, 14> s_ReverbBassFreq_100h_2k_Lookup;  // Conv_BassFreq_100h_2k
extern const std::array<const char*, 23> s_PongTapRatio_Lookup;  // Conv_PongTapRatio
extern const std::array<const char*, 56> s_PitchHPfreq_Lookup;  // Conv_HPFreq
extern const std::array<const char*, 6> s_DeEsserBW_Lookup;  // Conv_DeEsserBW
extern const std::array<const char*, 12> s_DeEsserRatio_Lookup;  // Conv_DeEsserRatio
// clang-format on
