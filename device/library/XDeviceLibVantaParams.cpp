// Parameter traffic: the parameter objects, values from the host, the unit and preset files, the
// routing maps, the delay/tempo mirror and the whole program sent after a host program load.
#include <algorithm>
#include <cmath>
#include <vector>

#include "device/library/XDeviceLibVanta.h"
#include "device/params/XParamInfoVanta.h"
#include "device/params/XParamVanta.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "device/tables/control_maps.h"
#include "device/tables/type_maps.h"
#include "platform/trace/trace.h"

namespace {

constexpr int kDelayTapTime_5s = 0x74C;
constexpr int kDelayTapTime_2500ms = 0x753;
bool IsDelayTapTime(int id) {
    return id == kDelayTapTime_5s || id == kDelayTapTime_2500ms;
}

bool IsReverbSize(int id) {
    switch (id) {
        case 0x79D:
        case 0x79E:
        case 0x79F:
        case 0x7A0:
        case 0x7A1:
        case 0x7A3:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Makes one XParamVanta per binding in the build settings. Bindings whose slot is 0 or below, or
// kMaxParamSlots or above, are skipped, so those slots stay null. A later binding for the same
// slot replaces the earlier object.
void XDeviceLibVanta::CreateParamObjects() {
    for (const ParamBinding& b : mSettings.paramBindings) {
        // Slot 0, the preset number, has no object.
        if (b.slot <= kSlotPresetNumber || b.slot >= kMaxParamSlots) continue;
        mParams[b.slot] =
            std::make_unique<XParamVanta>(this, b.slot, b.deviceID, b.position, b.kind, 0, b.map);
    }
}

void XDeviceLibVanta::Notify(int index) {
    if (mOwner) mOwner->NotifyParamChangeFromDevice(index);
}

void XDeviceLibVanta::KeepOwnerCopy(int index) {
    if (mOwner) mOwner->KeepParamValue(index);
}

// Returns nullptr both for an index out of range and for a slot that has no object.
// IsValidParamIndex and most callers here rely on that single test.
XParamVanta* XDeviceLibVanta::GetParamObj(int index) {
    if (index < 0 || index >= kMaxParamSlots) return nullptr;
    return mParams[index].get();
}

bool XDeviceLibVanta::IsValidParamIndex(int index) {
    return GetParamObj(index) != nullptr;
}

// The unsigned index needs only the upper bound checked. A missing object reads as 0 rather than
// failing.
float XDeviceLibVanta::GetParamValue(unsigned long index) {
    XParamVanta* p = index < kMaxParamSlots ? mParams[index].get() : nullptr;
    return p ? p->GetValue() : 0.0f;
}

bool XDeviceLibVanta::GetParamValue(int index, float* value) {
    XParamVanta* p = GetParamObj(index);
    if (!p || !value) return false;
    *value = p->GetValue();
    return true;
}

bool XDeviceLibVanta::GetScaledParamValue(int index, float* value, float maximum) {
    XParamVanta* p = GetParamObj(index);
    if (!p || !value) return false;
    p->GetScaledParamValue(value, maximum);
    return true;
}

bool XDeviceLibVanta::GetScaledParamValueFromIDPosition(int id, int position, float* value,
                                                        float maximum) {
    int index = 0;
    if (!FindXParamFromIDPos_FromStartPT(static_cast<unsigned short>(id), position, &index, 0)) {
        return false;
    }
    return GetScaledParamValue(index, value, maximum);
}

// Tries only the scan from slot 0. On a miss it sets the out index to 0 and traces the id and
// position before returning false.
bool XDeviceLibVanta::FindXParamFromIDPos(unsigned short id, int position, int* index) {
    if (FindXParamFromIDPos_FromStartPT(id, position, index, 0)) return true;
    if (index) *index = 0;
    platform::trace(">>>>>> ERROR XDeviceLibVanta::FindXParamFromIDPos id=%x, position=%d    \n",
                    id, position);
    return false;
}

// A linear scan that returns the first object whose IsModPosition matches. If two objects answer
// the same id and position, the lower slot wins. A start at or past kMaxParamSlots finds nothing.
bool XDeviceLibVanta::FindXParamFromIDPos_FromStartPT(unsigned short id, int position, int* index,
                                                      int start) {
    if (start < 0) start = 0;
    for (int i = start; i < kMaxParamSlots; ++i) {
        if (mParams[i] && mParams[i]->IsModPosition(id, position)) {
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

void XDeviceLibVanta::GetParamValueString(int index, std::string& text) {
    if (XParamVanta* p = GetParamObj(index)) p->GetParamValueString(text);
}

void XDeviceLibVanta::GetParamLabelString(int index, std::string& text) {
    if (XParamVanta* p = GetParamObj(index)) p->GetParamLabelString(text);
}

// Read-and-clear: a request made since the last call is reported once, then reset.
bool XDeviceLibVanta::GetRequestUpdateFlag() {
    const bool flag = mRequestUpdateFlag;
    mRequestUpdateFlag = false;
    return flag;
}

bool XDeviceLibVanta::GetNewParamStringFlag() {
    const bool flag = mNewParamStringFlag;
    mNewParamStringFlag = false;
    return flag;
}

bool XDeviceLibVanta::IsRoutingWholeDNA() {
    XParamVanta* routing = GetParamObj(kSlotRouting);
    return routing && routing->GetValue() == static_cast<float>(kRoutingWholeDNA);
}

void XDeviceLibVanta::ForAllParams_NotiyAllDependentsOfTypeChange() {
    for (auto& p : mParams) {
        if (p) p->NotiyAllDependentsOfTypeChange();
    }
    // The controls a host set before their new maps (a routing) hold their values on them.
    ConvertHeldValues();
    SetRequestUpdateFlag(true);
}

// Does nothing unless the routing value differs from mRoutingCache, so the calls on every host and
// unit value stay cheap. On a change, both processors' control slots get the same table entry per
// control, whole or half. Only tempo 1's map is switched. The closing call then updates dependents
// and reconverts held values.
void XDeviceLibVanta::UpdateHalfAndWholeDNACrap() {
    XParamVanta* routing = GetParamObj(kSlotRouting);
    if (!routing) return;
    const float value = routing->GetValue();
    if (value == mRoutingCache) return;
    mRoutingCache = value;
    const bool whole = value == static_cast<float>(kRoutingWholeDNA);
    const auto& controlMaps = whole ? s_EngParamMaps_WholeDNA : s_EngParamMaps_HalfDNA;
    for (int c = 0; c < kNumControls; ++c) {
        if (XParamVanta* p = GetParamObj(kSlotControl1_1 + c)) p->SetMapArray(controlMaps[c]);
        if (XParamVanta* p = GetParamObj(kSlotControl1_2 + c)) p->SetMapArray(controlMaps[c]);
    }
    if (XParamVanta* p = GetParamObj(kSlotTempo1)) {
        p->SetMapArray(whole ? ParamMap(s_EngMapTapTempoWholeDNA) : ParamMap(s_EngMapTapTempo));
    }
    ForAllParams_NotiyAllDependentsOfTypeChange();
}

// Copies control 1 onto the tempo only when the tempo's current device ID is a delay tap time and
// control 1 points at that same ID. Otherwise the two stay independent.
void XDeviceLibVanta::MirrorControlToTempo(int processor) {
    XParamVanta* control = GetParamObj(kControl1Slot[processor]);
    XParamVanta* tempo = GetParamObj(kTempoSlot[processor]);
    if (!control || !tempo) return;
    const int id = tempo->GetQELParamID();
    if (IsDelayTapTime(id) && id == control->GetQELParamID()) {
        tempo->SetValue(control->GetValue());
        Notify(kTempoSlot[processor]);
        SetRequestUpdateFlag(true);
    }
}

// Uses the object's current maximum as the host scale. With no object the maximum is 0 and the
// value still goes to the three-argument overload.
void XDeviceLibVanta::SetParamFromPlugin(int index, float value) {
    XParamVanta* p = GetParamObj(index);
    float max = 0.0f;
    if (p) {
        float min = 0.0f;
        p->GetCurrentMinMax(&min, &max);
    }
    SetParamFromPlugin(index, value, max);
}

// NaN or infinite values are refused before any object sees them, and the caller then skips the
// routing, tempo and notify steps.
bool XDeviceLibVanta::TakePluginValue(int index, float value, float maximum) {
    if (!std::isfinite(value) || !std::isfinite(maximum)) {
        platform::trace(
            "ERROR XDeviceLibVanta::SetParamFromPlugin  index=%d  value is not a number \n", index);
        return false;
    }
    if (XParamVanta* p = GetParamObj(index)) p->SetValueFromPlugin(value, !mInProgramLoad, maximum);
    // A host's program load sends its values as one program when it ends.
    if (!mInProgramLoad) HoldIfUnreached(index, value, maximum);
    return true;
}

// Holds a value only while the unit is unreachable. A later value for the same slot overwrites the
// earlier one, so only the latest value per slot is sent. Example: maximum 127 and value 130 give
// 127. A maximum of 0 skips the clamp.
void XDeviceLibVanta::HoldIfUnreached(int index, float value, float maximum) {
    XParamVanta* p = GetParamObj(index);
    if (!p || UnitReachable()) return;
    platform::trace("XDeviceLibVanta::HoldIfUnreached  index=%d waits for the unit \n", index);
    // Kept inside the host's range, as the object took it.
    if (maximum > 0) value = std::clamp(value, 0.0f, maximum);
    mHeldForUnit[static_cast<std::size_t>(index)] = HostValue{value, maximum};
    // An effect type set now re-points its controls: what they hold follows.
    if (p->GetKind() == kParamKind_TypeSelector) ConvertHeldValues();
}

// Replays each held value on its object with its held maximum, for plain and mapped kinds only.
// Held entries are kept, and those with maximum 0 or less are skipped.
void XDeviceLibVanta::ConvertHeldValues() {
    for (int k = 0; k < kMaxParamSlots; ++k) {
        const std::optional<HostValue>& held = mHeldForUnit[static_cast<std::size_t>(k)];
        XParamVanta* p = GetParamObj(k);
        if (!held || !p || held->maximum <= 0) continue;
        if (p->GetKind() == kParamKind_Plain || p->GetKind() == kParamKind_Mapped)
            p->SetValueFromPlugin(held->value, false, held->maximum);
    }
}

// Does nothing when nothing is held. The list is built in two passes, selectors then the rest,
// each in slot order. Example: held slots 3 (selector), 7 (control) and 9 (selector) are sent as
// 3, 9, 7. The hold table is cleared before the sends, so anything held during them waits for the
// next call.
void XDeviceLibVanta::SendHeldValues() {
    if (std::none_of(mHeldForUnit.begin(), mHeldForUnit.end(),
                     [](const auto& held) { return held.has_value(); }))
        return;
    // The program carries the host's values, all of them.
    if (mSendProgramPending) {
        mHeldForUnit.fill(std::nullopt);
        return;
    }
    // Each control as the host set it, on the scale of the type its engine has now.
    ConvertHeldValues();
    // The selectors first: what a control stands for on the unit follows its effect type.
    std::vector<int> order;
    for (const bool selectors : {true, false}) {
        for (int k = 0; k < kMaxParamSlots; ++k) {
            XParamVanta* p = GetParamObj(k);
            if (!p || !mHeldForUnit[static_cast<std::size_t>(k)]) continue;
            if ((p->GetKind() == kParamKind_TypeSelector) == selectors) order.push_back(k);
        }
    }
    mHeldForUnit.fill(std::nullopt);
    platform::trace("XDeviceLibVanta::SendHeldValues  %d values set meanwhile \n",
                    static_cast<int>(order.size()));
    for (const int k : order) {
        mParams[static_cast<std::size_t>(k)]->SendToUnit();
        HeldValueSent(k);
    }
}

// Order matters: store the value, switch routing maps if the routing changed, mirror control 1 to
// tempo, then flag reverb-size changes. The owner is notified last, so it reads the final state.
void XDeviceLibVanta::SetParamFromPlugin(int index, float value, float maximum) {
    if (!TakePluginValue(index, value, maximum)) return;
    XParamVanta* p = GetParamObj(index);
    UpdateHalfAndWholeDNACrap();
    for (int processor : {0, 1}) {
        if (index == kControl1Slot[processor]) MirrorControlToTempo(processor);
    }
    if (p && IsReverbSize(p->GetQELParamID())) SetRequestUpdateFlag(true);
    Notify(index);
}

// Returns true when the id is consumed here: MSorBPM is stored and flags an update, and the three
// global IDs are dropped. Any other id goes on to the parameter lookup.
bool XDeviceLibVanta::TakeUnitWideValue(int id, int value) {
    if (id == kParamID_MSorBPM) {
        mMSorBPMFlag = value;
        SetRequestUpdateFlag(true);
        return true;
    }
    // Values the editor takes from the unit and has no use for.
    return id == kParamID_Global2142 || id == kParamID_Global2143 || id == kParamID_Global2144;
}

// Only the first GUI-mode report counts. A value of 1 switches the connection state, any other
// value leaves it, and later reports are ignored whatever they say.
void XDeviceLibVanta::NoteGUIModeReport(int id, int value) {
    if (id != kParamID_EnableGUI || mGUIModeAnswerSeen) return;
    mGUIModeAnswerSeen = true;
    if (value == 1) mMIDIConnState = kMIDIConnState_GUIMode;
}

// Unit-wide values are taken even while MIDI processing is disabled. Everything after the flag
// check needs it set.
void XDeviceLibVanta::SetParamFromDevice(int id, int position, int value, int extra) {
    if (TakeUnitWideValue(id, value)) return;
    platform::trace("XDeviceLibVanta::SetParamFromDevice  id=%x, pos=%d, val=%d \n", id, position,
                    value);
    UpdateHalfAndWholeDNACrap();
    if (!mEnableProcessMIDIFlag) {
        platform::trace("XDeviceLibVanta::SetParamFromDevice ***mEnableProcessMIDIFlag=false \n");
        return;
    }
    NoteGUIModeReport(id, value);
    // The unit's GUI-mode report is a unit-wide answer that no parameter object stands for:
    // there is nothing to look up.
    if (id == kParamID_EnableGUI) return;
    int k = 0;
    if (!FindXParamFromIDPos(static_cast<unsigned short>(id), position, &k)) return;
    mParams[k]->SetValueFromDevice(value, extra);
    // A routing report must switch the maps now that it is stored, or the next knob move would be
    // sent with the device parameter of the old routing.
    if (k == kSlotRouting) UpdateHalfAndWholeDNACrap();
    // The unit's delay time of control 1 is the processor's tempo too.
    for (int processor : {0, 1}) {
        if (!IsDelayTapTime(id) || k != kControl1Slot[processor]) continue;
        if (XParamVanta* tempo = GetParamObj(kTempoSlot[processor])) {
            // The raw unit value is given with maximum 0, the same form TempoClicked uses for the
            // tempo.
            tempo->SetValueFromPlugin(static_cast<float>(value), false, 0.0f);
            Notify(kTempoSlot[processor]);
        }
    }
    Notify(k);
    SetRequestUpdateFlag(true);
}

// Preset-file values are written straight to the object with no notify, update flag or trace. An
// unknown id or position is skipped silently.
void XDeviceLibVanta::SetParamFromPreset(int id, int position, int value) {
    int k = 0;
    if (!FindXParamFromIDPos_FromStartPT(static_cast<unsigned short>(id), position, &k, 0)) return;
    mParams[k]->SetValue(value, false);
}

void XDeviceLibVanta::SetParamMinMax(int id, int min, int max) {
    if (mXParamInfoVanta) mXParamInfoVanta->SetParamMinMax(id, min, max);
}

// mProgramLoadSeen is never cleared in this code. From the first host program load on,
// HandleMsg_RecieveConfig ignores the unit's configuration.
void XDeviceLibVanta::PIPrgramLoadStart(void* /*unused*/) {
    mInProgramLoad = true;
    mProgramLoadSeen = true;
}

// Marks the program as pending; SendHeldValues then drops held values instead of sending them.
void XDeviceLibVanta::PIPrgramLoadEnd(void* /*unused*/) {
    mInProgramLoad = false;
    mSendProgramPending = true;
}

// Clears the pending flag first, then sends a flat list of id/position/value triples between
// preset start and end. Example: three slots that yield data give nine ints and a count of 3.
void XDeviceLibVanta::SendProgram(std::span<const int> slots) {
    mSendProgramPending = false;
    mDevMsg->Send_PresetStart(kBankEditBuffer, 0, nullptr, false, kProgramNumber);
    std::vector<int> entries;
    for (const int slot : slots) {
        XParamVanta* p = GetParamObj(slot);
        int id = 0, position = 0, value = 0;
        // A type selector with no type behind its position has nothing to send.
        if (p && p->GetPresetMsgData(&id, &position, &value))
            entries.insert(entries.end(), {id, position, value});
    }
    mDevMsg->SendParamMessage(static_cast<int>(entries.size() / 3), entries.data());
    mDevMsg->Send_PresetEnd();
}

// Slot order is routing, type 1, tempo 1 when mapped, processor 1's controls with a non-zero
// device ID, then bypass 1 and mix 1. Processor 2 follows only when the routing is not whole. Its
// first three controls always go and the fourth only when mapped. Whole is judged here by type ID,
// not by the value IsRoutingWholeDNA reads.
void XDeviceLibVanta::SendProgramToVanta() {
    std::vector<int> slots;
    auto addIfMapped = [this, &slots](int slot) {
        XParamVanta* p = GetParamObj(slot);
        if (p && p->GetQELParamID() != 0) slots.push_back(slot);
    };

    XParamVanta* routing = GetParamObj(kSlotRouting);
    const bool wholeRouting = routing && routing->GetTypeID() == s_Routing[kRoutingWholeDNA];
    slots.insert(slots.end(), {kSlotRouting, kSlotType1});
    if (GetTempoFlag(0)) slots.push_back(kSlotTempo1);
    for (int slot = kSlotControl1_1; slot < kSlotControl1_1 + kNumControls; ++slot)
        addIfMapped(slot);
    slots.insert(slots.end(), {kSlotBypass1, kSlotMix1});
    if (!wholeRouting) {
        slots.push_back(kSlotType2);
        if (GetTempoFlag(1)) slots.push_back(kSlotTempo2);
        slots.insert(slots.end(), {kSlotControl1_2, kSlotControl1_2 + 1, kSlotControl1_2 + 2});
        addIfMapped(kSlotControl1_2 + 3);
        slots.insert(slots.end(), {kSlotBypass2, kSlotMix2});
    }
    SendProgram(slots);
}
