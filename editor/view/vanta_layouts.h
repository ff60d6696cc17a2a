// Where the Vanta editors' views put their controls (points in the view, x right, y down). The
// Dual Stereo view is PelkoEditor's with the Vanta unit's places; the Stereo view lays engine 1
// out from tables of its own and draws engine 2 the same way 332 points to its right.
#pragma once

#include "editor/view/EditorAUViewLayouts.h"

namespace vanta_layout {

using editor_layout::EngineLayoutSet;
using editor_layout::KnobTable;
using editor_layout::KnobTableMap;
using editor_layout::Point;
using editor_layout::Size;

// The whole-unit tables of the Dual Stereo view: PelkoEditor's columns, rows at 107 and 184.
// clang-format off
inline constexpr KnobTable kDS_3Knobs = {{{242, 107}, {294, 107}, {346, 107}}};
inline constexpr KnobTable kDS_4Knobs = {{{242, 107}, {294, 107}, {346, 107}, {398, 107}}};
inline constexpr KnobTable kDS_5Knobs = {{{242, 107}, {294, 107}, {346, 107}, {242, 184}, {294, 184}}};
inline constexpr KnobTable kDS_6Knobs = {{{242, 107}, {294, 107}, {346, 107}, {242, 184}, {294, 184}, {346, 184}}};
inline constexpr KnobTable kDS_7Knobs = {{{242, 107}, {294, 107}, {346, 107}, {398, 107}, {242, 184}, {294, 184}, {346, 184}}};
inline constexpr KnobTable kDS_8Knobs = {{{242, 107}, {294, 107}, {346, 107}, {398, 107}, {242, 184}, {294, 184}, {346, 184}, {398, 184}}};
inline constexpr KnobTable kDS_9Knobs = {{{242, 107}, {294, 107}, {346, 107}, {398, 107}, {450, 107}, {242, 184}, {294, 184}, {346, 184}, {398, 184}}};
inline constexpr KnobTable kDS_10Knobs = {{{242, 107}, {294, 107}, {346, 107}, {398, 107}, {450, 107}, {242, 184}, {294, 184}, {346, 184}, {398, 184}, {450, 184}}};
inline constexpr KnobTable kDS_11Knobs = {{{190, 107}, {242, 107}, {294, 107}, {346, 107}, {398, 107}, {450, 107}, {190, 184}, {242, 184}, {294, 184}, {346, 184}, {398, 184}}};
inline constexpr KnobTable kDS_12Knobs = {{{190, 107}, {242, 107}, {294, 107}, {346, 107}, {398, 107}, {450, 107}, {190, 184}, {242, 184}, {294, 184}, {346, 184}, {398, 184}, {450, 184}}};

// The Stereo view's tables: columns at 145 + 48 c, rows at 107 and 184; three knobs at a wider
// pitch.
inline constexpr KnobTable kStereo_3Knobs = {{{213, 107}, {275, 107}, {337, 107}}};
inline constexpr KnobTable kStereo_4Knobs = {{{193, 107}, {241, 107}, {289, 107}, {337, 107}}};
inline constexpr KnobTable kStereo_5Knobs = {{{193, 107}, {241, 107}, {289, 107}, {193, 184}, {241, 184}}};
inline constexpr KnobTable kStereo_6Knobs = {{{193, 107}, {241, 107}, {289, 107}, {193, 184}, {241, 184}, {289, 184}}};
inline constexpr KnobTable kStereo_7Knobs = {{{193, 107}, {241, 107}, {289, 107}, {337, 107}, {193, 184}, {241, 184}, {289, 184}}};
inline constexpr KnobTable kStereo_8Knobs = {{{193, 107}, {241, 107}, {289, 107}, {337, 107}, {193, 184}, {241, 184}, {289, 184}, {337, 184}}};
inline constexpr KnobTable kStereo_9Knobs = {{{193, 107}, {241, 107}, {289, 107}, {337, 107}, {385, 107}, {193, 184}, {241, 184}, {289, 184}, {337, 184}}};
inline constexpr KnobTable kStereo_10Knobs = {{{145, 107}, {193, 107}, {241, 107}, {289, 107}, {337, 107}, {145, 184}, {193, 184}, {241, 184}, {289, 184}, {337, 184}}};
inline constexpr KnobTable kStereo_11Knobs = {{{145, 107}, {193, 107}, {241, 107}, {289, 107}, {337, 107}, {385, 107}, {145, 184}, {193, 184}, {241, 184}, {289, 184}, {337, 184}}};
inline constexpr KnobTable kStereo_12Knobs = {{{145, 107}, {193, 107}, {241, 107}, {289, 107}, {337, 107}, {385, 107}, {145, 184}, {193, 184}, {241, 184}, {289, 184}, {337, 184}, {385, 184}}};
// clang-format on

// The knob table of each whole-unit type, from the knob count the family's map gives it.
constexpr KnobTableMap MapByKnobCount(const std::array<const KnobTable*, 10>& byCount) {
    KnobTableMap map{};
    for (std::size_t t = 0; t < map.size(); ++t)
        map[t] = byCount[static_cast<std::size_t>(
            editor_layout::KnobCount(*editor_layout::mEng1LayoutMap_WholeDNA[t]) - 3)];
    return map;
}
inline constexpr KnobTableMap kDualStereoWholeTables =
    MapByKnobCount({&kDS_3Knobs, &kDS_4Knobs, &kDS_5Knobs, &kDS_6Knobs, &kDS_7Knobs, &kDS_8Knobs,
                    &kDS_9Knobs, &kDS_10Knobs, &kDS_11Knobs, &kDS_12Knobs});
inline constexpr KnobTableMap kStereoTables = MapByKnobCount(
    {&kStereo_3Knobs, &kStereo_4Knobs, &kStereo_5Knobs, &kStereo_6Knobs, &kStereo_7Knobs,
     &kStereo_8Knobs, &kStereo_9Knobs, &kStereo_10Knobs, &kStereo_11Knobs, &kStereo_12Knobs});

inline constexpr EngineLayoutSet kDualStereoLayout{
    kDualStereoWholeTables,
    Point{280, 72},   // engine 1's whole-unit tempo light
    Point{329, 71},   // engine 1's bypass in whole-unit routing, compositing
    Point{139, 170},  // the filler under one row of knobs
    Size{407, 55},
    Size{100, 26},   // engine 2's type popup in routing 3, compositing
    Point{393, 25},  // engine 2's bypass in routing 3, compositing
    0,               // texts centred on their knobs
    false,           // no captions over engine 1's light and bypass
};

// Engine 2 of the Stereo view lies this far right of engine 1.
inline constexpr double kStereoEng2Offset = 332;

// The value of the Stereo view's engine-load badge ('ptka'/0) for each engine-1 type.
inline constexpr std::array<int, editor_layout::kNumEffectTypes> mEngBackgroundValue_Stereo = {
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 4, 2, 2, 2, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 2, 1, 1, 1, 4,
};

}  // namespace vanta_layout
