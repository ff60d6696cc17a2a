// Where the editor view puts each engine's controls: sizes, positions and the knob tables chosen
// by effect type and routing. Points in the view's coordinates (x right, y down).
//
// A knob table holds one point per control (1..12); a point with x = 0 marks a control the type
// does not use. The "_DSA" tables serve the two-engine routings (engine 2 uses them 220 points
// further right); the others the whole-unit routing.
#pragma once

#include <array>
#include <optional>

#include "platform/ui/types.h"

namespace editor_layout {

using platform::ui::Point;
using platform::ui::Size;
using KnobTable = std::array<Point, 12>;

inline constexpr Size kKnobSize{48, 48};
inline constexpr Size kValueSize{54, 12};
inline constexpr Size kLabelSize{54, 12};
inline constexpr Size kLabelSize_SS{40, 12};
inline constexpr Size kEFFListSize{106, 26};
inline constexpr Size kTMPOButSize{40, 26};
inline constexpr Size kBypassButSize{40, 26};
inline constexpr Point kEFF1Loc{155, 72};
inline constexpr Point kTMPO1Loc_NonComp{253, 72};
inline constexpr Point kTMPO1Loc{125, 25};
inline constexpr Point kTMPO1Loc_WHoleDNA{279, 72};
inline constexpr Point kBypass1Loc{327, 72};
inline constexpr Point kEFF2Loc_NonComp{355, 72};
inline constexpr Point kEFF2Loc{228, 25};
inline constexpr Point kTMPO2Loc_NonComp{472, 72};
inline constexpr Point kTMPO2Loc{345, 25};
inline constexpr Point kBypass2Loc_NonComp{519, 72};
inline constexpr Point kBypass2Loc{394, 25};
inline constexpr Point kBootomFiller_DS_WholeDNA_Point{150, 170};
inline constexpr Size kBootomFiller_DS_WholeDNA_Size{385, 70};
// Routing 3 in a compositing window moves engine 2's type popup and bypass a little.
inline constexpr Point kEFF2Loc_Routing3{229, 26};
inline constexpr Size kEFF2ListSize_Routing3{103, 26};
inline constexpr Point kBypass2Loc_Routing3{391, 25};
// Where the engine layouts put what they hide: outside the view.
inline constexpr Point hideMePoint{1000, 1000};
// Where the first engine-2 layout parks the controls it hides.
inline constexpr Point hideMePoint_Eng2Init{0, 0};
// The captions over the engine-1 tempo light and bypass, relative to them.
inline constexpr Point kTempoCaptionOffset{-3, -11};
inline constexpr Point kBypassCaptionOffset{-2, -11};

// Engine 2 lies this far right of engine 1 (the older engine-2 layout: kEng2OffsetOld).
inline constexpr double kEng2Offset = 220;
inline constexpr double kEng2OffsetOld = 332;
// Engine 1's texts sit this far left of its knob, so the wider text centres over it.
inline constexpr double kEng1TextOffset = -3;
inline constexpr double kValueTextRise = -9;
inline constexpr double kLabelTextDrop = kKnobSize.height - 2;

inline constexpr int kNumEffectTypes = 32;
// The effect types with a tempo (and a tempo light): whole-unit routing and two-engine routings;
// in the two-engine routings they also have a fourth control.
inline constexpr int kFirstTempoType_Whole = 14;
inline constexpr int kLastTempoType_Whole = 20;
inline constexpr int kFirstTempoType_Half = 16;
inline constexpr int kLastTempoType_Half = 21;

// Routing popup values (routing + 1) whose tempo light is light 2 k + engine (k = 0..3);
// any other value uses light `engine` (the whole-unit light).
inline constexpr int kFirstHalfRoutingValue = 1;
inline constexpr int kLastHalfRoutingValue = 4;

// clang-format off
inline constexpr KnobTable mEng1Layout_3Knobs_DSA = {{{139, 110}, {201, 110}, {263, 110}}};
inline constexpr KnobTable mEng1Layout_4Knobs_DSA = {{{137, 110}, {195, 110}, {253, 110}, {311, 110}}};
inline constexpr KnobTable mEng1Layout_3Knobs = {{{242, 108}, {294, 108}, {346, 108}}};
inline constexpr KnobTable mEng1Layout_4Knobs = {{{242, 108}, {294, 108}, {346, 108}, {398, 108}}};
inline constexpr KnobTable mEng1Layout_5Knobs = {{{242, 108}, {294, 108}, {346, 108}, {242, 186}, {294, 186}}};
inline constexpr KnobTable mEng1Layout_6Knobs = {{{242, 108}, {294, 108}, {346, 108}, {242, 186}, {294, 186}, {346, 186}}};
inline constexpr KnobTable mEng1Layout_7Knobs = {{{242, 108}, {294, 108}, {346, 108}, {398, 108}, {242, 186}, {294, 186}, {346, 186}}};
inline constexpr KnobTable mEng1Layout_8Knobs = {{{242, 108}, {294, 108}, {346, 108}, {398, 108}, {242, 186}, {294, 186}, {346, 186}, {398, 186}}};
inline constexpr KnobTable mEng1Layout_9Knobs = {{{242, 108}, {294, 108}, {346, 108}, {398, 108}, {450, 108}, {242, 186}, {294, 186}, {346, 186}, {398, 186}}};
inline constexpr KnobTable mEng1Layout_10Knobs = {{{242, 108}, {294, 108}, {346, 108}, {398, 108}, {450, 108}, {242, 186}, {294, 186}, {346, 186}, {398, 186}, {450, 186}}};
inline constexpr KnobTable mEng1Layout_11Knobs = {{{190, 108}, {242, 108}, {294, 108}, {346, 108}, {398, 108}, {450, 108}, {190, 186}, {242, 186}, {294, 186}, {346, 186}, {398, 186}}};
inline constexpr KnobTable mEng1Layout_12Knobs = {{{190, 108}, {242, 108}, {294, 108}, {346, 108}, {398, 108}, {450, 108}, {190, 186}, {242, 186}, {294, 186}, {346, 186}, {398, 186}, {450, 186}}};

// The knob table of each whole-unit type.
inline constexpr std::array<const KnobTable*, kNumEffectTypes> mEng1LayoutMap_WholeDNA = {
    &mEng1Layout_12Knobs, &mEng1Layout_12Knobs, &mEng1Layout_12Knobs, &mEng1Layout_12Knobs,  // 0-3
    &mEng1Layout_12Knobs, &mEng1Layout_12Knobs, &mEng1Layout_12Knobs, &mEng1Layout_12Knobs,  // 4-7
    &mEng1Layout_12Knobs, &mEng1Layout_9Knobs,  &mEng1Layout_7Knobs,  &mEng1Layout_3Knobs,   // 8-11
    &mEng1Layout_3Knobs,  &mEng1Layout_3Knobs,  &mEng1Layout_7Knobs,  &mEng1Layout_8Knobs,   // 12-15
    &mEng1Layout_9Knobs,  &mEng1Layout_10Knobs, &mEng1Layout_6Knobs,  &mEng1Layout_5Knobs,   // 16-19
    &mEng1Layout_5Knobs,  &mEng1Layout_6Knobs,  &mEng1Layout_6Knobs,  &mEng1Layout_5Knobs,   // 20-23
    &mEng1Layout_4Knobs,  &mEng1Layout_8Knobs,  &mEng1Layout_4Knobs,  &mEng1Layout_8Knobs,   // 24-27
    &mEng1Layout_8Knobs,  &mEng1Layout_3Knobs,  &mEng1Layout_6Knobs,  &mEng1Layout_3Knobs,   // 28-31
};
// The older engine-2 layout's table per two-engine type.
inline constexpr std::array<const KnobTable*, kNumEffectTypes> mEng1LayoutMap_HalfDNA = [] {
    std::array<const KnobTable*, kNumEffectTypes> map{};
    for (int t = 0; t < kNumEffectTypes; ++t)
        map[static_cast<std::size_t>(t)] = t >= kFirstTempoType_Half && t <= kLastTempoType_Half
                                               ? &mEng1Layout_4Knobs
                                               : &mEng1Layout_3Knobs;
    return map;
}();
// The whole-unit types whose one row of knobs leaves the bottom filler shown.
inline constexpr std::array<int, kNumEffectTypes> mBootomFiller_DS_WholeDNA = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0,
};
// clang-format on

using KnobTableMap = std::array<const KnobTable*, kNumEffectTypes>;

// The places one build's view puts the engines' controls at (the constants above are
// PelkoEditor's; kPelkoLayout gathers them, and each Vanta build has a set of its own).
struct EngineLayoutSet {
    KnobTableMap wholeTables;           // the knob table of each whole-unit type
    Point tempo1Whole;                  // kTMPO1Loc_WHoleDNA
    std::optional<Point> bypass1Whole;  // engine 1's bypass in whole-unit routing, compositing
    Point fillerPoint;                  // kBootomFiller_DS_WholeDNA_Point
    Size fillerSize;                    // kBootomFiller_DS_WholeDNA_Size
    Size eng2ListSizeRouting3;          // engine 2's type popup in routing 3, compositing
    Point bypass2Routing3;              // engine 2's bypass in routing 3, compositing
    double eng1TextOffset;              // engine 1's texts against its knob
    bool tempoCaptions;                 // the 'p4ss' captions over engine 1's light and bypass
};

inline constexpr EngineLayoutSet kPelkoLayout{
    mEng1LayoutMap_WholeDNA,
    kTMPO1Loc_WHoleDNA,
    std::nullopt,
    kBootomFiller_DS_WholeDNA_Point,
    kBootomFiller_DS_WholeDNA_Size,
    kEFF2ListSize_Routing3,
    kBypass2Loc_Routing3,
    kEng1TextOffset,
    true,
};

// How many controls a knob table places.
constexpr int KnobCount(const KnobTable& table) {
    int n = 0;
    for (const Point& p : table)
        if (p.x != 0) ++n;
    return n;
}

}  // namespace editor_layout
