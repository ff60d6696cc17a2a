// Parameter traffic, the whole program sent after a host program load, and the tap tempo.
#include <cmath>
#include <vector>

#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"
#include "tarno/library/XDeviceLibTarno.h"
#include "tarno/params/XParamTarno.h"
#include "tarno/params/tarno_au_parameter_table.h"
#include "tarno/params/tarno_param_bindings.h"
#include "tarno/protocol/XDeviceMsgTarno.h"
#include "tarno/tables/tarno_type_maps.h"

namespace {

// The longest tap of the delays whose tempo is "DelayTapTime_0_2500ms" (types 16, 20, 21), and of
// the others.
constexpr int kShortTempoMax = 2500;
constexpr int kLongTempoMax = 5000;
// Taps closer than this are a bounce.
constexpr std::uint32_t kMinTapInterval = 10;

bool ValidProcessor(int p) {
    return p == 0 || p == 1;
}

bool IsTypeSlot(int index) {
    return index == tarno::slot::kType1 || index == tarno::slot::kType2;
}

float AUMaximum(int index) {
    if (index < 0 || index >= tarno::s_NumParameters) return 0.0f;
    return tarno::s_AUParamInfoArray[static_cast<std::size_t>(index)].maxValue;
}

}  // namespace

XParamTarno* XDeviceLibTarno::GetParamObjTarno(int index) {
    return static_cast<XParamTarno*>(GetParamObj(index));
}

void XDeviceLibTarno::SetParamFromPlugin(int index, float value) {
    SetParamFromPlugin(index, value, AUMaximum(index));
}

void XDeviceLibTarno::SetParamFromPlugin(int index, float value, float maximum) {
    if (!std::isfinite(value) || !std::isfinite(maximum)) {
        platform::trace(
            "ERROR XDeviceLibTarno::SetParamFromPlugin  index=%d  value is not a number \n", index);
        return;
    }
    XParamVanta* p = GetParamObj(index);
    if (!p) return;
    if (IsTypeSlot(index)) {
        // An effect type is one of the 32 positions of the list: anything else is refused
        // before a map is looked at or anything is sent.
        const float last = AUMaximum(index);
        if (value < -0.5f || value >= last + 0.5f) {
            platform::trace(
                "ERROR XDeviceLibTarno::SetParamFromPlugin  index=%d  type %g outside 0..%d \n",
                index, static_cast<double>(value), static_cast<int>(last));
            return;
        }
        maximum = last;
    }
    p->SetValueFromPlugin(value, true, maximum);
    HoldIfUnreached(index, value, maximum);
}

void XDeviceLibTarno::SetParamFromDevice(int id, int position, int value, int extra) {
    if (!mEnableProcessMIDIFlag) return;
    if (id == kParamID_EnableGUI && !mGUIModeAnswerSeen) {
        mGUIModeAnswerSeen = true;
        if (value == 1) mMIDIConnState = kMIDIConnState_GUIMode;
    }
    // No parameter object stands for the GUI-mode report: there is nothing to look up.
    if (id == kParamID_EnableGUI) return;
    int k = 0;
    if (!FindXParamFromIDPos(static_cast<unsigned short>(id), position, &k)) return;
    mParams[static_cast<std::size_t>(k)]->SetValueFromDevice(value, extra);
    Notify(k);
    SetRequestUpdateFlag(true);
}

void XDeviceLibTarno::SetParamFromPreset(int id, int position, int value) {
    int k = 0;
    if (!FindXParamFromIDPos_FromStartPT(static_cast<unsigned short>(id), position, &k, 0)) return;
    mParams[static_cast<std::size_t>(k)]->SetValue(value, true);
}

void XDeviceLibTarno::SendProgramToTarno() {
    namespace slot = tarno::slot;
    std::vector<int> slots = {slot::kProcessorMode,  slot::kType1,          slot::kType2,
                              slot::kMix1,           slot::kMix2,           slot::kControl1_1,
                              slot::kControl1_1 + 1, slot::kControl1_1 + 2, slot::kBypass1,
                              slot::kControl1_2,     slot::kControl1_2 + 1, slot::kControl1_2 + 2,
                              slot::kBypass2};
    if (GetTempoFlag(0)) slots.push_back(slot::kTempo1);
    if (GetTempoFlag(1)) slots.push_back(slot::kTempo2);
    SendProgram(slots);
}

// --- tap tempo ---

int XDeviceLibTarno::EffectType(int processor) {
    const float type = GetParamValue(static_cast<unsigned long>(tarno::kTypeSlot[processor]));
    if (!std::isfinite(type)) return -1;
    return device::truncateToInt(type, ValueToStringConvHelper::kDisplayIntLimit);
}

bool XDeviceLibTarno::GetTempoFlag(int processor) {
    if (!ValidProcessor(processor)) return false;
    const int type = EffectType(processor);
    return type >= tarno::kFirstDelayType && type <= tarno::kLastDelayType;
}

int XDeviceLibTarno::GetTempoMax(int processor) {
    if (!ValidProcessor(processor)) return 0;
    switch (EffectType(processor)) {
        case 16:  // Studio Delay
        case 20:  // Mod Delay
        case 21:  // Reverse Delay
            return kShortTempoMax;
        default:
            return kLongTempoMax;
    }
}

int XDeviceLibTarno::GetTempo(int processor) {
    if (!ValidProcessor(processor)) return 0;
    const float tempo = GetParamValue(static_cast<unsigned long>(tarno::kTempoSlot[processor]));
    return device::truncateToInt(tempo, ValueToStringConvHelper::kDisplayIntLimit);
}

void XDeviceLibTarno::TempoClicked(int processor) {
    if (!ValidProcessor(processor)) return;
    const auto p = static_cast<std::size_t>(processor);
    const auto now = static_cast<std::uint32_t>(platform::runloop::microseconds()) / 1000u;
    mTempo_PrevTime[p] = mTempo_LastTime[p];
    mTempo_LastTime[p] = now;
    const std::uint32_t delta = mTempo_LastTime[p] - mTempo_PrevTime[p];
    const auto max = static_cast<std::uint32_t>(GetTempoMax(processor));
    if (delta > kMinTapInterval && delta < max) {
        mTempo_CurrentDelta[p] = delta;
        if (XParamVanta* tempo = GetParamObj(tarno::kTempoSlot[p]))
            tempo->SetValueFromPlugin(static_cast<float>(delta), true, 0.0f);
    }
    SetRequestUpdateFlag(true);
}
