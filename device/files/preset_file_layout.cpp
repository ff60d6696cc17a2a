/*
 * Defines the row lists the header declares for each build's preset file. Each list is a constexpr
 * array of slot and condition pairs whose length comes from its initializer, and it is exposed as
 * a constinit span over that array. A row combines condition bits with |, and the header requires
 * every one of them to hold.
 */
#include "device/files/preset_file_layout.h"

#include <array>

#include "device/params/param_bindings.h"

namespace {

// The short aliases keep each row on one line. A row that gives only a slot keeps the default
// condition, kStoreAlways (0).
constexpr unsigned M = kStoreIfMapped;
constexpr unsigned T1 = kStoreIfTempo1;
constexpr unsigned T2 = kStoreIfTempo2;
constexpr unsigned E2 = kStoreIfTwoEngines;

constexpr int C1 = kSlotControl1_1;  // processor 1's control n is C1 + n - 1
constexpr int C2 = kSlotControl1_2;

}  // namespace

// clang-format off
constexpr auto kPelkoRows = std::to_array<PresetFileEntry>({
    {kSlotRouting, M}, {kSlotType1, M}, {kSlotTempo1, T1 | M},
    {C1, M}, {C1 + 1, M}, {C1 + 2, M}, {C1 + 3, M}, {C1 + 4, M}, {C1 + 5, M},
    {C1 + 6, M}, {C1 + 7, M}, {C1 + 8, M}, {C1 + 9, M}, {C1 + 10, M}, {C1 + 11, M},
    {kSlotBypass1, M}, {kSlotMix1, M},
    {kSlotType2, E2 | M}, {kSlotTempo2, E2 | T2 | M},
    {C2, E2 | M}, {C2 + 1, E2 | M}, {C2 + 2, E2 | M}, {C2 + 3, E2 | M},
    {kSlotBypass2, E2 | M}, {kSlotMix2, E2 | M},
});

// Routing, types, bypass, mix and the first three controls of each processor carry no condition
// here, unlike the Pelko rows. Processor 2 has four controls, and only its fourth one also
// requires two engines.
constexpr auto kVantaDualStereoRows = std::to_array<PresetFileEntry>({
    {kSlotRouting}, {kSlotType1}, {kSlotTempo1, T1},
    {C1}, {C1 + 1}, {C1 + 2},
    {C1 + 3, M}, {C1 + 4, M}, {C1 + 5, M}, {C1 + 6, M}, {C1 + 7, M}, {C1 + 8, M},
    {C1 + 9, M}, {C1 + 10, M}, {C1 + 11, M},
    {kSlotBypass1}, {kSlotMix1},
    {kSlotType2}, {kSlotTempo2, T2},
    {C2}, {C2 + 1}, {C2 + 2}, {C2 + 3, E2 | M},
    {kSlotBypass2}, {kSlotMix2},
});

// The head matches the dual-stereo list, but processor 2 has all twelve controls. Its last nine
// are stored only while mapped, and none of its rows requires two engines.
constexpr auto kVantaStereoRows = std::to_array<PresetFileEntry>({
    {kSlotRouting}, {kSlotType1}, {kSlotTempo1, T1},
    {C1}, {C1 + 1}, {C1 + 2},
    {C1 + 3, M}, {C1 + 4, M}, {C1 + 5, M}, {C1 + 6, M}, {C1 + 7, M}, {C1 + 8, M},
    {C1 + 9, M}, {C1 + 10, M}, {C1 + 11, M},
    {kSlotBypass1}, {kSlotMix1},
    {kSlotType2}, {kSlotTempo2, T2},
    {C2}, {C2 + 1}, {C2 + 2},
    {C2 + 3, M}, {C2 + 4, M}, {C2 + 5, M}, {C2 + 6, M}, {C2 + 7, M}, {C2 + 8, M},
    {C2 + 9, M}, {C2 + 10, M}, {C2 + 11, M},
    {kSlotBypass2}, {kSlotMix2},
});

// Processor 2 adds only its mix row, with no type, tempo, controls or bypass.
constexpr auto kVantaSurroundRows = std::to_array<PresetFileEntry>({
    {kSlotRouting}, {kSlotType1}, {kSlotTempo1, T1},
    {C1}, {C1 + 1}, {C1 + 2},
    {C1 + 3, M}, {C1 + 4, M}, {C1 + 5, M}, {C1 + 6, M}, {C1 + 7, M}, {C1 + 8, M},
    {C1 + 9, M}, {C1 + 10, M}, {C1 + 11, M},
    {kSlotBypass1}, {kSlotMix1}, {kSlotMix2},
});
// clang-format on

constinit const PresetFileEntries s_PelkoPresetFileEntries = kPelkoRows;
constinit const PresetFileEntries s_VantaDualStereoPresetFileEntries = kVantaDualStereoRows;
constinit const PresetFileEntries s_VantaStereoPresetFileEntries = kVantaStereoRows;
constinit const PresetFileEntries s_VantaSurroundPresetFileEntries = kVantaSurroundRows;
