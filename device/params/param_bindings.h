// The Audio Unit parameter slots and what each one's parameter object is bound to: the device
// parameter ID, the position, the kind and the map. The device library creates its parameter
// objects from this table (a build whose units bind differently gives its own table in its build
// settings), and the parameter-object tests build theirs from it too.
#pragma once

#include <array>
#include <cstdint>

#include "device/params/XParamVanta.h"
#include "device/tables/param_map.h"

// Audio Unit parameter slots with a role of their own. Slot 0 is the preset number and has no
// parameter object; the controls of a processor follow its control 1.
enum ParamSlot : int {
    kSlotPresetNumber = 0,
    kSlotRouting = 1,
    kSlotType1 = 2,
    kSlotType2 = 3,
    kSlotMix1 = 4,
    kSlotMix2 = 5,
    kSlotControl1_1 = 6,
    kSlotTempo1 = 18,
    kSlotBypass1 = 19,
    kSlotControl1_2 = 20,
    kSlotTempo2 = 32,
    kSlotBypass2 = 33,
};
// Generic controls of a processor.
constexpr int kNumControls = 12;
// Slots the library keeps room for (it fills 1 to 33).
constexpr int kMaxParamSlots = 100;
// Per processor: its tempo slot and the control 1 that may show the same delay time.
constexpr std::array<int, 2> kTempoSlot = {kSlotTempo1, kSlotTempo2};
constexpr std::array<int, 2> kControl1Slot = {kSlotControl1_1, kSlotControl1_2};

// One parameter object: the arguments its constructor takes (the reserved one is always 0).
struct ParamBinding {
    int slot;
    int deviceID;  // 0: the map chooses it (mapped kind)
    int position;
    std::uint32_t kind;
    ParamMap map;  // control map, or the slots a type selector re-points; empty for none
};

// The bindings of the Pelko unit's parameters, in creation order: the type selectors first (the
// controls they re-point are looked up whenever a type changes, so they need not exist yet).
constexpr int kNumParamBindings = 33;
extern const std::array<ParamBinding, kNumParamBindings> s_ParamBindings;
// The Vanta unit in Stereo mode: the controls and both tempos on the whole-processor maps.
extern const std::array<ParamBinding, kNumParamBindings> s_VantaStereoParamBindings;
// ... in Surround mode: processor 1's controls on the surround maps, and its front and rear mix
// where the two processors' mixes are.
extern const std::array<ParamBinding, kNumParamBindings> s_VantaSurroundParamBindings;
