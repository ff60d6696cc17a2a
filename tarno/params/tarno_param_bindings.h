// TarnoEditor's Audio Unit parameter slots and what each one's parameter object is bound to.
// Slot 0 is the preset number and has no object; the library creates the other fifteen in slot
// order.
#pragma once

#include <array>

#include "device/params/param_bindings.h"

namespace tarno {

// The slots, by role (a namespace of their own: the device core's slot names mean other slots).
namespace slot {
constexpr int kPresetNumber = 0;
constexpr int kType1 = 1;
constexpr int kType2 = 2;
constexpr int kMix1 = 3;
constexpr int kMix2 = 4;
constexpr int kControl1_1 = 5;  // 5, 6, 7
constexpr int kTempo1 = 8;
constexpr int kBypass1 = 9;
constexpr int kControl1_2 = 10;  // 10, 11, 12
constexpr int kTempo2 = 13;
constexpr int kBypass2 = 14;
constexpr int kProcessorMode = 15;
}  // namespace slot

// Generic controls of a processor.
constexpr int kNumControls = 3;
// Per processor: its type selector, control 1 and tempo slot.
constexpr std::array<int, 2> kTypeSlot = {slot::kType1, slot::kType2};
constexpr std::array<int, 2> kControl1Slot = {slot::kControl1_1, slot::kControl1_2};
constexpr std::array<int, 2> kTempoSlot = {slot::kTempo1, slot::kTempo2};

constexpr int kNumParamBindings = 15;
extern const std::array<ParamBinding, kNumParamBindings> s_ParamBindings;

}  // namespace tarno
