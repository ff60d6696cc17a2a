// The Pelko unit's bindings: routing, the two effect types and mixes, twelve controls, a tempo and
// a bypass per processor. The controls start on the half-processor maps; the library installs the
// maps of the routing in force.
#include "device/params/param_bindings.h"

#include "device/protocol/XDeviceMsgIDs.h"
#include "device/tables/control_maps.h"

// clang-format off
constinit const std::array<ParamBinding, kNumParamBindings> s_ParamBindings = {{
    {kSlotType1, kParamID_EffectType, kPosition_Proc1, kParamKind_TypeSelector, s_Eng1Type_Dependents_PMap},
    {kSlotType2, kParamID_EffectType, kPosition_Proc2, kParamKind_TypeSelector, s_Eng2Type_Dependents_PMap},
    {kSlotRouting, kParamID_Routing, kPosition_Global, kParamKind_TypeSelector, {}},
    {kSlotMix1, kParamID_EffectMix, kPosition_Proc1, kParamKind_Plain, {}},
    {kSlotMix2, kParamID_EffectMix, kPosition_Proc2, kParamKind_Plain, {}},
    {kSlotControl1_1 + 0, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam1Map_HalfDNA},
    {kSlotControl1_1 + 1, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam2Map_HalfDNA},
    {kSlotControl1_1 + 2, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam3Map_HalfDNA},
    {kSlotControl1_1 + 3, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam4Map_HalfDNA},
    {kSlotControl1_1 + 4, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam5Map_HalfDNA},
    {kSlotControl1_1 + 5, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam6Map_HalfDNA},
    {kSlotControl1_1 + 6, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam7Map_HalfDNA},
    {kSlotControl1_1 + 7, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam8Map_HalfDNA},
    {kSlotControl1_1 + 8, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam9Map_HalfDNA},
    {kSlotControl1_1 + 9, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam10Map_HalfDNA},
    {kSlotControl1_1 + 10, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam11Map_HalfDNA},
    {kSlotControl1_1 + 11, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam12Map_HalfDNA},
    {kSlotTempo1, 0, kPosition_Proc1, kParamKind_Mapped, s_EngMapTapTempo},
    {kSlotBypass1, kParamID_EffectEnable, kPosition_Proc1, kParamKind_Plain, {}},
    {kSlotControl1_2 + 0, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam1Map_HalfDNA},
    {kSlotControl1_2 + 1, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam2Map_HalfDNA},
    {kSlotControl1_2 + 2, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam3Map_HalfDNA},
    {kSlotControl1_2 + 3, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam4Map_HalfDNA},
    {kSlotControl1_2 + 4, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam5Map_HalfDNA},
    {kSlotControl1_2 + 5, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam6Map_HalfDNA},
    {kSlotControl1_2 + 6, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam7Map_HalfDNA},
    {kSlotControl1_2 + 7, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam8Map_HalfDNA},
    {kSlotControl1_2 + 8, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam9Map_HalfDNA},
    {kSlotControl1_2 + 9, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam10Map_HalfDNA},
    {kSlotControl1_2 + 10, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam11Map_HalfDNA},
    {kSlotControl1_2 + 11, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam12Map_HalfDNA},
    {kSlotTempo2, 0, kPosition_Proc2, kParamKind_Mapped, s_EngMapTapTempo},
    {kSlotBypass2, kParamID_EffectEnable, kPosition_Proc2, kParamKind_Plain, {}},
}};
// clang-format on

namespace {

using Bindings = std::array<ParamBinding, kNumParamBindings>;

// Linear search over the 33 bindings. The first binding with the slot wins, and nullptr comes back
// for a slot none has, such as 0 (the preset number).
ParamBinding* Find(Bindings& bindings, int slot) {
    for (ParamBinding& b : bindings)
        if (b.slot == slot) return &b;
    return nullptr;
}

// Starts from the Pelko bindings and changes only maps. IDs, positions, kinds and the type
// selectors' dependent maps stay as they are.
Bindings StereoBindings() {
    // s_ParamBindings is constinit, so it is already filled when this runs during dynamic
    // initialization.
    Bindings b = s_ParamBindings;
    for (int c = 0; c < kNumControls; ++c) {
        // Control c of both processors takes the same whole-processor map; c = 0 puts
        // s_EngParamMaps_WholeDNA[0] on slots 6 and 20. Each slot asked of Find here and below
        // appears once in s_ParamBindings, so the unchecked dereferences always reach a binding.
        Find(b, kSlotControl1_1 + c)->map = s_EngParamMaps_WholeDNA[static_cast<std::size_t>(c)];
        Find(b, kSlotControl1_2 + c)->map = s_EngParamMaps_WholeDNA[static_cast<std::size_t>(c)];
    }
    Find(b, kSlotTempo1)->map = s_EngMapTapTempoWholeDNA;
    // Both tempo slots share the whole-processor tap-tempo map, as the controls share theirs.
    Find(b, kSlotTempo2)->map = s_EngMapTapTempoWholeDNA;
    // Returned by value; this copy initializes s_VantaStereoParamBindings, and s_ParamBindings
    // itself is never changed.
    return b;
}

// Only processor 1's controls move to the surround maps. Processor 2's controls and both tempos
// keep the half-processor maps from s_ParamBindings.
Bindings SurroundBindings() {
    Bindings b = s_ParamBindings;
    // Index c runs from 0 to 11 over the twelve surround maps, with slot 6 + c taking map c.
    for (int c = 0; c < kNumControls; ++c)
        Find(b, kSlotControl1_1 + c)->map = s_EngParamMaps_SS[static_cast<std::size_t>(c)];
    *Find(b, kSlotMix1) = {
        kSlotMix1, kParamID_EffectMixFront, kPosition_Proc1, kParamKind_Plain, {}};
    *Find(b, kSlotMix2) = {
        kSlotMix2, kParamID_EffectMixRear, kPosition_Proc1, kParamKind_Plain, {}};
    // Both mix slots are replaced whole: slot 4 now sends the front mix ID and slot 5 the rear mix
    // ID. Slot 5 also moves from processor 2's position to processor 1's.
    return b;
}

}  // namespace

// Made from the family's bindings as the program starts (the maps are constants of their own
// files).
const std::array<ParamBinding, kNumParamBindings> s_VantaStereoParamBindings = StereoBindings();
const std::array<ParamBinding, kNumParamBindings> s_VantaSurroundParamBindings = SurroundBindings();
