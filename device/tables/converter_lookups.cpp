// The texts of the display formats that show a list entry rather than a number.
#include "device/tables/converter_lookups.h"

// Eight entries for the rounded values 0..7, the range of row 281 (ID 0x79D); value 3 shows 12m.
constexpr std::array<const char*, 8> s_ReverbSize_8_20_Lookup = {{
    "8m",
    "9m",
    "10m",
    "12m",
    "14m",
    "16m",
    "18m",
    "20m",
}};

// Seven entries for 0..6, the range of row 282 (ID 0x79E); steps widen from 2m to 4m after 20m.
constexpr std::array<const char*, 7> s_ReverbSize_16_36_Lookup = {{
    "16m",
    "18m",
    "20m",
    "24m",
    "28m",
    "32m",
    "36m",
}};

// Seven entries for 0..6, the range of row 283 (ID 0x79F); value 6 shows 24m.
constexpr std::array<const char*, 7> s_ReverbSize_10_24_Lookup = {{
    "10m",
    "12m",
    "14m",
    "16m",
    "18m",
    "20m",
    "24m",
}};

// Twelve entries for 0..11, as in row 284 (ID 0x7A0): 1m steps up to 10m, then 2m steps.
constexpr std::array<const char*, 12> s_ReverbSize_4_20_Lookup = {{
    "4m",
    "5m",
    "6m",
    "7m",
    "8m",
    "9m",
    "10m",
    "12m",
    "14m",
    "16m",
    "18m",
    "20m",
}};

// Ten entries for 0..9 (row 285, ID 0x7A1); the same opening as the 4..20m list, ending at 16m.
constexpr std::array<const char*, 10> s_ReverbSize_4_16_Lookup = {{
    "4m",
    "5m",
    "6m",
    "7m",
    "8m",
    "9m",
    "10m",
    "12m",
    "14m",
    "16m",
}};

// Seventeen entries for 0..16, the range of row 287 (ID 0x7A3); unlike the other size lists, each
// text carries one decimal.
constexpr std::array<const char*, 17> s_ReverbSize_4_40_Lookup = {{
    "4.0m",
    "5.0m",
    "6.0m",
    "7.0m",
    "8.0m",
    "9.0m",
    "10.0m",
    "12.0m",
    "14.0m",
    "16.0m",
    "18.0m",
    "20.0m",
    "24.0m",
    "28.0m",
    "32.0m",
    "36.0m",
    "40.0m",
}};

// Fourteen entries for 0..13, the range shared by rows 272 and 286 (IDs 0x794 and 0x7A2).
constexpr std::array<const char*, 14> s_ReverbHiCut_1k_20k_Lookup = {{
    "1kHz",
    "1.25kHz",
    "1.6kHz",
    "2kHz",
    "2.5kHz",
    "3.15kHz",
    "4kHz",
    "5kHz",
    "6.3kHz",
    "8kHz",
    "10kHz",
    "12.5kHz",
    "16kHz",
    "20kHz",
}};

// Twelve entries for 0..11, as in row 29 (ID 0xCD); the rate falls as the value rises, so 0 shows
// 360dB/s and 11 shows 5dB/s.
constexpr std::array<const char*, 12> s_ComprRelease_360_5_Lookup = {{
    "360dB/s",
    "190dB/s",
    "100dB/s",
    "72dB/s",
    "54dB/s",
    "43dB/s",
    "34dB/s",
    "25dB/s",
    "18dB/s",
    "13.5dB/s",
    "9dB/s",
    "5dB/s",
}};

// Thirty-two entries for 0..31 (rows 79 and 239); value 0 is Off, and 1..31 rise from 20Hz.
constexpr std::array<const char*, 32> s_DelayHPfFreq_Lookup = {{
    "Off",   "20Hz",  "25Hz",   "31.5Hz",  "40Hz",   "50Hz",    "63Hz",   "80Hz",
    "100Hz", "125Hz", "160Hz",  "200Hz",   "250Hz",  "315Hz",   "400Hz",  "500Hz",
    "630Hz", "800Hz", "1kHz",   "1.25kHz", "1.6kHz", "2kHz",    "2.5kHz", "3.15kHz",
    "4kHz",  "5kHz",  "6.3kHz", "8kHz",    "10kHz",  "12.5kHz", "16kHz",  "20kHz",
}};

// Thirty-two entries for 0..31 (row 240), the reverse of the high-pass layout: Off sits at value
// 31 and 0 is 20Hz.
constexpr std::array<const char*, 32> s_DelayLPfFreq_Lookup = {{
    "20Hz",  "25Hz",   "31.5Hz",  "40Hz",   "50Hz",    "63Hz",   "80Hz",    "100Hz",
    "125Hz", "160Hz",  "200Hz",   "250Hz",  "315Hz",   "400Hz",  "500Hz",   "630Hz",
    "800Hz", "1kHz",   "1.25kHz", "1.6kHz", "2kHz",    "2.5kHz", "3.15kHz", "4kHz",
    "5kHz",  "6.3kHz", "8kHz",    "10kHz",  "12.5kHz", "16kHz",  "20kHz",   "Off",
}};

// Six entries for 0..5 (row 273, ID 0x795); the list jumps from 90Deg at value 3 to 315Deg at
// value 4.
constexpr std::array<const char*, 6> s_ReverbWidth_0_Wendel_Lookup = {{
    "0Deg",
    "22.5Deg",
    "45Deg",
    "90Deg",
    "315Deg",
    "337.5Deg(Wendel)",
}};

// Ten entries for 0..9 (row 274, ID 0x796); value 4 is 1.0X.
constexpr std::array<const char*, 10> s_ReverbBassBoost_2_4 = {{
    ".2X",
    ".4X",
    ".6X",
    ".8X",
    "1.0X",
    "1.2X",
    "1.5X",
    "2.0X",
    "3.0X",
    "4.0X",
}};

// Fourteen entries for 0..13 (row 275, ID 0x797), from 100Hz up to 2.0kHz.
constexpr std::array<const char*, 14> s_ReverbBassFreq_100h_2k_Lookup = {{
    "100Hz",
    "125Hz",
    "160Hz",
    "200Hz",
    "250Hz",
    "315Hz",
    "400Hz",
    "500Hz",
    "630Hz",
    "800Hz",
    "1kHz",
    "1.25kHz",
    "1.6kHz",
    "2.0kHz",
}};

// Twenty-three entries for 0..22 (row 235, ID 0x750); value 11 is 1:1, and entries equally far on
// either side are reciprocals, e.g. 10 is 11:12 and 12 is 12:11.
constexpr std::array<const char*, 23> s_PongTapRatio_Lookup = {{
    "1:12",  "1:6", "1:4", "1:3", "5:12", "1:2", "7:12", "2:3", "3:4", "5:6", "11:12", "1:1",
    "12:11", "6:5", "4:3", "3:2", "12:7", "2:1", "12:5", "3:1", "4:1", "6:1", "12:1",
}};

// Fifty-six entries for 0..55 (row 206, ID 0x6C8): five equal steps between each pair of marks
// from 1.60kHz to 16kHz, then 20kHz, which gives 11 × 5 + 1 = 56.
constexpr std::array<const char*, 56> s_PitchHPfreq_Lookup = {{
    "1.60kHz", "1.68kHz", "1.76kHz", "1.84kHz", "1.92kHz", "2.00kHz", "2.10kHz", "2.20kHz",
    "2.30kHz", "2.40kHz", "2.50kHz", "2.63kHz", "2.76kHz", "2.89kHz", "3.02kHz", "3.15kHz",
    "3.32kHz", "3.49kHz", "3.66kHz", "3.83kHz", "4.00kHz", "4.20kHz", "4.40kHz", "4.60kHz",
    "4.80kHz", "5.00kHz", "5.26kHz", "5.52kHz", "5.78kHz", "6.04kHz", "6.30kHz", "6.64kHz",
    "6.98kHz", "7.32kHz", "7.66kHz", "8.00kHz", "8.40kHz", "8.80kHz", "9.20kHz", "9.60kHz",
    "10kHz",   "10.5kHz", "11kHz",   "11.5kHz", "12kHz",   "12.5kHz", "13.2kHz", "13.9kHz",
    "14.6kHz", "15.3kHz", "16kHz",   "16.8kHz", "17.6kHz", "18.4kHz", "19.2kHz", "20kHz",
}};

// Six entries for 0..5 (row 377, ID 0xC04); a higher value gives a narrower band, from 1/4 to 1/24
// octave.
constexpr std::array<const char*, 6> s_DeEsserBW_Lookup = {{
    "1/4Oct",
    "1/8Oct",
    "1/12Oct",
    "1/16Oct",
    "1/20Oct",
    "1/24Oct",
}};

// Twelve entries for 0..11, the range of both row 19 (ID 0xC3) and row 375 (ID 0xC02); the last
// entry contains a non-ASCII infinity sign.
constexpr std::array<const char*, 12> s_DeEsserRatio_Lookup = {{
    "1.2:1",
    "1.5:1",
    "1.8:1",
    "2.0:1",
    "2.5:1",
    "3.0:1",
    "4.0:1",
    "5.0:1",
    "8.0:1",
    "10:1",
    "20:1",
    "∞:1",
}};
