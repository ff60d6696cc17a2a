// The ControlIDs the editor view finds its controls by. Controls with the signature 'AUid' are
// bound by the kit to Audio Unit parameter p when their number is 65000 + p + 1000 k (k = 0..19):
//
//   k = 0   the parameter's own control (knob, effect-type popup, routing popup, bypass button)
//   k = 1   its label text          k = 2   its value text
//   k = 3..14  further controls of parameters 6..9 and 20..23: label texts at k = 4, 7, 10, 13
//              and value texts at k = 5, 8, 11, 14; the layouts show or hide k = 3..14 of
//              parameters 9 and 23 as a whole
#pragma once

#include <array>
#include <cstdint>

#include "device/library/XDeviceLibVanta.h"
#include "device/params/au_parameter_table.h"
#include "platform/kit/au_carbon_view_nib.h"
#include "platform/ui/types.h"

using platform::ui::ControlID;

// 'AUid'/number.
constexpr ControlID AUidControl(std::int32_t number) {
    return {platform::ui::kAUidSignature, number};
}
// Control k of Audio Unit parameter p: 'AUid'/65000 + p + 1000 k.
constexpr ControlID AUidControl(int p, int k) {
    return AUidControl(static_cast<std::int32_t>(kPublishedParamIDBase) + p +
                       platform::ui::kAUidStride * k);
}

// The k of the further controls.
inline constexpr int kAUidOwnControl = 0;
inline constexpr int kAUidLabel = 1;
inline constexpr int kAUidValue = 2;
inline constexpr int kAUidFirstFurther = 3;
inline constexpr int kAUidLastFurther = 14;
inline constexpr std::array<int, 4> kAUidFurtherLabels = {4, 7, 10, 13};
inline constexpr std::array<int, 4> kAUidFurtherValues = {5, 8, 11, 14};

inline constexpr ControlID controlID_EngRouting =
    AUidControl(XDeviceLibVanta::kSlotRouting, kAUidOwnControl);
inline constexpr ControlID controlID_EffList1 =
    AUidControl(XDeviceLibVanta::kSlotType1, kAUidOwnControl);
inline constexpr ControlID controlID_EffList2 =
    AUidControl(XDeviceLibVanta::kSlotType2, kAUidOwnControl);
inline constexpr ControlID controlID_Eng2EffType = controlID_EffList2;
inline constexpr ControlID controlID_Bypass1 =
    AUidControl(XDeviceLibVanta::kSlotBypass1, kAUidOwnControl);
inline constexpr ControlID controlID_Bypass2 =
    AUidControl(XDeviceLibVanta::kSlotBypass2, kAUidOwnControl);
inline constexpr ControlID controlID_Eng2Bypass = controlID_Bypass2;
inline constexpr ControlID controlID_LabMix = AUidControl(XDeviceLibVanta::kSlotMix1, kAUidLabel);
inline constexpr ControlID controlID_ValMix = AUidControl(XDeviceLibVanta::kSlotMix1, kAUidValue);
inline constexpr ControlID controlID_LabLev = AUidControl(XDeviceLibVanta::kSlotMix2, kAUidLabel);
inline constexpr ControlID controlID_ValLev = AUidControl(XDeviceLibVanta::kSlotMix2, kAUidValue);
inline constexpr ControlID controlID_LabLev2 = controlID_LabLev;
inline constexpr ControlID controlID_ValueLev2 = controlID_ValLev;
inline constexpr ControlID controlID_KnobLev2 =
    AUidControl(XDeviceLibVanta::kSlotMix2, kAUidOwnControl);

inline constexpr ControlID controlID_ConMenu{platform::fourCharCode("cMnu"), 0};
inline constexpr ControlID controlID_PresetPopup{platform::fourCharCode("Pres"), 0};
inline constexpr ControlID controlID_p4ss0{platform::fourCharCode("p4ss"), 0};
inline constexpr ControlID controlID_p4ss1{platform::fourCharCode("p4ss"), 1};
inline constexpr ControlID controlID_lowerpanel{platform::fourCharCode("lwbl"), 0};
inline constexpr ControlID controlID_P3{platform::fourCharCode("Panl"), 1};
inline constexpr ControlID id_effM_ds{platform::fourCharCode("effM"), 1};
inline constexpr ControlID id_effM_Effect1{platform::fourCharCode("effM"), 0};
inline constexpr ControlID id_effM_Effect2{platform::fourCharCode("effM"), 1};
inline constexpr ControlID id_ptka_stereo{platform::fourCharCode("ptka"), 0};
inline constexpr ControlID id_ptka1_stereo{platform::fourCharCode("ptka"), 1};
inline constexpr ControlID id_ebka_stereo{platform::fourCharCode("ebka"), 0};
// The Vanta builds: the two texts of engine 2 the Stereo view shows only with engine 2 (its bypass
// and its tempo light). The sheets' own controls are named in editor/sheets/SheetControlIDs.h.
inline constexpr ControlID controlID_Eng2BypassLabel{platform::fourCharCode("SSlb"), 3};
inline constexpr ControlID controlID_TempoLed2Label{platform::fourCharCode("SSlb"), 4};

// Tempo lights 'Tmpo'/0..9 and note displays 'Note'/0..9: even numbers engine 1, odd engine 2.
inline constexpr int kNumTempoLeds = 10;
constexpr ControlID controlID_TempoLed(int n) {
    return {platform::fourCharCode("Tmpo"), n};
}
constexpr ControlID controlID_Note(int n) {
    return {platform::fourCharCode("Note"), n};
}

// The twelve controls of each engine, in control order 1..12 (parameters 6..17 and 20..31):
// controlID_Label_1c1 .. controlID_Label_1c12 and their knobs, values and engine-2 counterparts.
inline constexpr int kNumEngineControls = kNumControls;
using EngineControlIDs = std::array<ControlID, kNumEngineControls>;

constexpr EngineControlIDs EngineControls(int firstParameter, int k) {
    EngineControlIDs ids{};
    for (int i = 0; i < kNumEngineControls; ++i)
        ids[static_cast<std::size_t>(i)] = AUidControl(firstParameter + i, k);
    return ids;
}

inline constexpr EngineControlIDs mControlID_Eng1Labels =
    EngineControls(XDeviceLibVanta::kSlotControl1_1, kAUidLabel);
inline constexpr EngineControlIDs mControlID_Eng1Knobs =
    EngineControls(XDeviceLibVanta::kSlotControl1_1, kAUidOwnControl);
inline constexpr EngineControlIDs mControlID_Eng1Values =
    EngineControls(XDeviceLibVanta::kSlotControl1_1, kAUidValue);
inline constexpr EngineControlIDs mControlID_Eng2Labels =
    EngineControls(XDeviceLibVanta::kSlotControl1_2, kAUidLabel);
inline constexpr EngineControlIDs mControlID_Eng2Knobs =
    EngineControls(XDeviceLibVanta::kSlotControl1_2, kAUidOwnControl);
inline constexpr EngineControlIDs mControlID_Eng2Values =
    EngineControls(XDeviceLibVanta::kSlotControl1_2, kAUidValue);

// The parameters with further controls: controls 1..4 of each engine.
inline constexpr std::array<int, 8> kFurtherControlParameters = {6, 7, 8, 9, 20, 21, 22, 23};
// The fourth control of each engine, whose further controls the four-knob layouts show.
inline constexpr int kEng1FourthControl = XDeviceLibVanta::kSlotControl1_1 + 3;
inline constexpr int kEng2FourthControl = XDeviceLibVanta::kSlotControl1_2 + 3;
