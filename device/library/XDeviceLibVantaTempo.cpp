// Tap tempo: the interval between the last two taps becomes a processor's tempo.
#include "device/library/XDeviceLibVanta.h"
#include "device/params/XParamVanta.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"

namespace {

bool ValidProcessor(int p) {
    return p == 0 || p == 1;
}

}  // namespace

// Timestamps are milliseconds. Each tap shifts last to previous even when the interval is
// rejected, so that tap is the base for the next one. Example: taps at 1000 and 1500 give 500. It
// is applied only when above 10 and below the tempo maximum. tapTellsOwner chooses between
// notifying the owner and only keeping its copy.
void XDeviceLibVanta::TempoClicked(int processor) {
    if (!ValidProcessor(processor)) return;
    XParamVanta* tempo = GetParamObj(kTempoSlot[processor]);
    XParamVanta* control1 = GetParamObj(kControl1Slot[processor]);
    if (!tempo || !control1) return;
    // An effect without a tempo parameter has nothing to tap: leave the editor and the unit as
    // they are, rather than change control 1 without telling the unit.
    if (!GetTempoFlag(processor)) {
        platform::trace("XDeviceLibVanta::TempoClicked  processor=%d has no tempo \n", processor);
        return;
    }
    const auto now = static_cast<std::uint32_t>(platform::runloop::microseconds()) / 1000u;
    mTempo_PrevTime[processor] = mTempo_LastTime[processor];
    mTempo_LastTime[processor] = now;
    const std::uint32_t delta = mTempo_LastTime[processor] - mTempo_PrevTime[processor];
    const auto max = static_cast<std::uint32_t>(GetTempoMax(processor));
    if (delta > 10 && delta < max) {
        mTempo_CurrentDelta[processor] = delta;
        tempo->SetValueFromPlugin(static_cast<float>(delta), true, 0.0f);
        control1->SetValueFromPlugin(static_cast<float>(delta), false, static_cast<float>(max));
        if (mSettings.tapTellsOwner) {
            Notify(kTempoSlot[processor]);
            Notify(kControl1Slot[processor]);
        } else {
            KeepOwnerCopy(kTempoSlot[processor]);
            KeepOwnerCopy(kControl1Slot[processor]);
        }
        platform::trace("XDeviceLibVanta::TempoClicked  now=%u, delta=%u, current=%u \n", now,
                        delta, mTempo_CurrentDelta[processor]);
    }
    platform::trace("XDeviceLibVanta::TempoClicked  processor=%d \n", processor);
    SetRequestUpdateFlag(true);
}

// Returns the tempo value cut to an int, or 0 for a bad processor or missing object.
int XDeviceLibVanta::GetTempo(int processor) {
    if (!ValidProcessor(processor)) return 0;
    XParamVanta* tempo = GetParamObj(kTempoSlot[processor]);
    if (!tempo) return 0;
    const int value = static_cast<int>(tempo->GetValue());
    XParamVanta* control1 = GetParamObj(kControl1Slot[processor]);
    platform::trace("XDeviceLibVanta::GetTempo  tempo=%d, control1=%d \n", value,
                    control1 ? static_cast<int>(control1->GetValue()) : 0);
    return value;
}

// The maximum comes from the tempo object's current range, cut to an int, and bounds the intervals
// TempoClicked accepts.
int XDeviceLibVanta::GetTempoMax(int processor) {
    if (!ValidProcessor(processor)) return 0;
    XParamVanta* tempo = GetParamObj(kTempoSlot[processor]);
    if (!tempo) return 0;
    float min = 0.0f, max = 0.0f;
    tempo->GetCurrentMinMax(&min, &max);
    return static_cast<int>(max);
}

// True only when the processor's tempo object is mapped to a device parameter under the current
// type.
bool XDeviceLibVanta::GetTempoFlag(int processor) {
    if (!ValidProcessor(processor)) return false;
    XParamVanta* tempo = GetParamObj(kTempoSlot[processor]);
    return tempo && tempo->IsParamCurrentlyMapped();
}

// Writes the milliseconds to both tempo and control 1 but notifies only control 1.
void XDeviceLibVanta::UpdateTempoValue(int processor, int milliseconds) {
    if (!ValidProcessor(processor)) return;
    XParamVanta* tempo = GetParamObj(kTempoSlot[processor]);
    XParamVanta* control1 = GetParamObj(kControl1Slot[processor]);
    if (tempo) tempo->SetValue(static_cast<float>(milliseconds));
    if (control1) control1->SetValue(static_cast<float>(milliseconds));
    Notify(kControl1Slot[processor]);
    SetRequestUpdateFlag(true);
}
