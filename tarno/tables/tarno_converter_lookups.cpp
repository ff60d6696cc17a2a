// Frequencies below 10 kHz in whole hertz, and ratios without a decimal place from 3:1 on.
#include "tarno/tables/tarno_converter_lookups.h"

namespace tarno {

// Looked up by position 0..55. The steps widen as the frequency rises: 80 Hz at the bottom
// (1600Hz, 1680Hz), 340 Hz near 7 kHz (6640Hz, 6980Hz) and 800 Hz at the top (19.2kHz, 20kHz).
constexpr std::array<const char*, 56> s_PitchHPfreq_Lookup = {{
    "1600Hz",  "1680Hz",  "1760Hz", "1840Hz",  "1920Hz",  "2000Hz",  "2100Hz",  "2200Hz",
    "2300Hz",  "2400Hz",  "2500Hz", "2630Hz",  "2760Hz",  "2890Hz",  "3020Hz",  "3150Hz",
    "3320Hz",  "3490Hz",  "3660Hz", "3830Hz",  "4000Hz",  "4200Hz",  "4400Hz",  "4600Hz",
    "4800Hz",  "5000Hz",  "5260Hz", "5520Hz",  "5780Hz",  "6040Hz",  "6300Hz",  "6640Hz",
    "6980Hz",  "7320Hz",  "7660Hz", "8000Hz",  "8400Hz",  "8800Hz",  "9200Hz",  "9600Hz",
    "10kHz",   "10.5kHz", "11kHz",  "11.5kHz", "12kHz",   "12.5kHz", "13.2kHz", "13.9kHz",
    "14.6kHz", "15.3kHz", "16kHz",  "16.8kHz", "17.6kHz", "18.4kHz", "19.2kHz", "20kHz",
}};

// Looked up by position 0..11. The steps widen with position, from 0.3 at the bottom (1.2:1,
// 1.5:1) to 10 between the last finite ratios (10:1, 20:1). Position 11 is the infinite ratio.
constexpr std::array<const char*, 12> s_DeEsserRatio_Lookup = {{
    "1.2:1",
    "1.5:1",
    "1.8:1",
    "2.0:1",
    "2.5:1",
    "3:1",
    "4:1",
    "5:1",
    "8:1",
    "10:1",
    "20:1",
    "∞:1",
}};

}  // namespace tarno
