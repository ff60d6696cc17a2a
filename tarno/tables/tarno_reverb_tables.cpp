// Room size (m) and the reverb times (s) at the ends of the decay range, by reverb type position.
#include "tarno/tables/tarno_reverb_tables.h"

namespace tarno {

constexpr std::array<VantaReverbData, 16> s_TarnoReverbData = {{
    {16.0f, 0.6f, 2.0f},   // 0 Small Hall
    {24.0f, 1.4f, 8.4f},   // 1 Large Hall
    {12.0f, 0.9f, 1.8f},   // 2 Small Plate
    {20.0f, 1.3f, 5.5f},   // 3 Large Plate
    {16.0f, 0.3f, 1.3f},   // 4 Room
    {12.0f, 0.3f, 1.4f},   // 5 Chamber
    {0.0f, 0.0f, 0.0f},    // 6 Gated
    {0.0f, 0.0f, 0.0f},    // 7 Reverse
    {24.0f, 0.6f, 4.6f},   // 8 Vocal Hall
    {12.0f, 0.8f, 3.1f},   // 9 Vocal Plate
    {24.0f, 0.7f, 4.0f},   // 10 Drum Hall
    {16.0f, 0.8f, 5.3f},   // 11 Drum Plate
    {8.0f, 0.2f, 0.5f},    // 12 Ambience
    {12.0f, 0.3f, 0.7f},   // 13 Studio
    {24.0f, 2.2f, 16.0f},  // 14 Arena
    {29.0f, 1.0f, 4.2f},   // 15 Spring
}};

}  // namespace tarno
