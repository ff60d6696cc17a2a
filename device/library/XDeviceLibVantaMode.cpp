// What the Vanta unit's library does differently from the Pelko unit's (XDeviceLibVanta).
#include "device/library/XDeviceLibVantaMode.h"

#include <cmath>
#include <vector>

#include "device/files/XMLPresetHelper.h"
#include "device/files/preset_file_layout.h"
#include "device/params/XParamVanta.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "device/protocol/XMidiPortVanta.h"
#include "device/protocol/protocol_pauses.h"
#include "device/tables/control_maps.h"
#include "platform/trace/trace.h"

using namespace std::chrono_literals;

namespace {

constexpr UnitMode kVantaModes[] = {
    {kProductID_VantaDualStereo, "Dual Stereo"},
    {kProductID_VantaStereo, "Stereo"},
    {kProductID_VantaSurround, "Surround"},
};

}  // namespace

XDeviceLibVantaMode::XDeviceLibVantaMode(device::LibraryOwner* owner, BuildSettings settings,
                                         VantaMode mode)
    : XDeviceLibVanta(owner, std::move(settings)), mMode(mode) {}

XDeviceLibVanta::BuildSettings XDeviceLibVantaMode::Settings(VantaMode mode,
                                                             unsigned char deviceID) {
    BuildSettings s;
    s.namePrefix = VantaNamePrefix;
    s.modelWord = VantaModelWord;
    s.deviceMenuWord = VantaModelWord;
    s.deviceID = deviceID;
    s.timerInterval = 100ms;
    // A dump carries the mode it was taken in: the unit takes it back in that mode only.
    s.unitModes = kVantaModes;
    // After a restore: the names and the edit buffer only.
    s.restoreLoadsFirstUserPreset = false;
    s.presetFile.schemaVersion = "1.2";
    s.presetFile.emptyNameIsName = true;
    // The name goes into the file as the unit has it, blanks and all.
    s.presetFile.trimName = false;
    // A tap is the view's: the Audio Unit is not told of it (that would rewrite its preset
    // number), it keeps its copies in step.
    s.tapTellsOwner = false;
    // The unit's older protocol: any unit answers who-am-I, a program goes to any device of the
    // family, no repeated fields, no 24-bit list values; and in Dual Stereo mode both engines
    // answer on one cable, so only frames of this editor's own device are its answers.
    s.protocol.whoAmIRequest = FrameAddress::anyUnit;
    s.protocol.program = FrameAddress::anyDevice;
    s.protocol.presetStartRepeats = false;
    s.protocol.listHas24BitForm = false;
    s.protocol.pauseAfterMoveConfigRequest = true;
    s.protocol.ownDeviceOnly = true;
    // A mode is the product ID the unit answers who-am-I with in it.
    s.productID = static_cast<unsigned char>(mode);
    switch (mode) {
        case VantaMode::dualStereo:
            s.presetFile.rootName = "VantaDualStereoPreset";
            s.presetFile.entries = s_VantaDualStereoPresetFileEntries;
            s.paramTables = &VantaDualStereoParamTables();
            break;
        case VantaMode::stereo:
            s.presetFile.rootName = "VantaStereoPreset";
            s.presetFile.entries = s_VantaStereoPresetFileEntries;
            s.paramBindings = s_VantaStereoParamBindings;
            s.paramTables = &VantaStereoParamTables();
            break;
        case VantaMode::surround:
            s.presetFile.rootName = "VantaSurroundPreset";
            s.presetFile.entries = s_VantaSurroundPresetFileEntries;
            s.paramBindings = s_VantaSurroundParamBindings;
            s.paramTables = &VantaSurroundParamTables();
            break;
    }
    return s;
}

void XDeviceLibVantaMode::Initialize() {
    XDeviceLibVanta::Initialize();
    // The maps of the mode are in force from the start, so values that arrive before anyone sets
    // the routing find their controls (the Surround maps especially, which nothing else installs
    // until the routing is set).
    UpdateHalfAndWholeDNACrap();
}

// --- connection ---

void XDeviceLibVantaMode::StartUpExchange() {
    mEnableProcessMIDIFlag = true;
    mDevMsg->SetMIDIEnableFlag(true);
    mMIDIPort->SetMIDIEnableFlag(true);
    mDevMsg->Send_RequestGUIMode();
    SyncToDevice();
    ForAllParams_NotiyAllDependentsOfTypeChange();
    SetRequestUpdateFlag(true);
}

void XDeviceLibVantaMode::SyncToDevice() {
    if (!mEnableProcessMIDIFlag) return;
    mDevMsg->Send_RequestWhoAmI();
    SwitchGuiModeOn();
    UpdatePresetNames();
    RequestMSorBPMFlag();
    // The configuration answer asks for the edit buffer.
    mDevMsg->Send_RequestConfig();
    mConfigFlag = true;
}

bool XDeviceLibVantaMode::MaySendProgram() const {
    // Not while another editor holds the unit in GUI mode; whether one does is known once the
    // unit has answered the GUI-mode request of the start-up exchange.
    return mGUIModeAnswerSeen && mMIDIConnState == kMIDIConnState_Connected;
}

// --- parameters ---

void XDeviceLibVantaMode::RoutingSet(float routing) {
    // The unit rebuilds its signal path: nothing more may reach it for a while.
    if (std::lround(routing) == kRoutingWholeDNA)
        device::pause::afterWholeRoutingChange();
    else
        device::pause::afterRoutingChange();
    UpdateHalfAndWholeDNACrap();
}

void XDeviceLibVantaMode::HeldValueSent(int index) {
    if (index == kSlotRouting) RoutingSet(GetParamValue(static_cast<unsigned long>(index)));
}

void XDeviceLibVantaMode::SetParamFromPlugin(int index, float value, float maximum) {
    // A change from the unit, coming back from the host's parameter call: the library has it.
    if (mEchoFromDevice || !TakePluginValue(index, value, maximum)) return;
    if (index == kSlotRouting) RoutingSet(value);
    // Control 1 of a processor is the delay time its tempo shows. The Audio Unit is not told of
    // the tempo (that would rewrite its preset number too), but keeps its copy in step, so a
    // document saved now holds the tempo that goes with the delay time.
    for (int processor : {0, 1}) {
        if (index != kControl1Slot[processor]) continue;
        if (XParamVanta* tempo = GetParamObj(kTempoSlot[processor])) {
            tempo->SetValueFromPlugin(value, false, maximum);
            KeepOwnerCopy(kTempoSlot[processor]);
        }
    }
    SetRequestUpdateFlag(true);
}

void XDeviceLibVantaMode::SetParamFromDevice(int id, int position, int value, int /*extra*/) {
    if (TakeUnitWideValue(id, value)) return;
    platform::trace("XDeviceLibVanta::SetParamFromDevice  id=%x, pos=%d, val=%d \n", id, position,
                    value);
    if (!mEnableProcessMIDIFlag) {
        platform::trace("XDeviceLibVanta::SetParamFromDevice ***mEnableProcessMIDIFlag=false \n");
        return;
    }
    NoteGUIModeReport(id, value);
    // Every object that stands for the parameter takes it: a tempo and the control 1 that shows
    // the same delay time both do.
    int k = 0;
    for (int start = 0;
         FindXParamFromIDPos_FromStartPT(static_cast<unsigned short>(id), position, &k, start);
         start = k + 1) {
        mParams[k]->SetValueFromDevice(value, 0);
        // The unit's own routing: the maps follow it (without them a whole-processor program
        // from the unit would show its controls through the half-processor maps). Nothing was
        // sent, so there is no pause to wait for.
        if (k == kSlotRouting) UpdateHalfAndWholeDNACrap();
        Notify(k);
        SetRequestUpdateFlag(true);
    }
}

void XDeviceLibVantaMode::SetParamFromPreset(int id, int position, int value) {
    int k = 0;
    if (!FindXParamFromIDPos_FromStartPT(static_cast<unsigned short>(id), position, &k, 0)) {
        platform::trace("XDeviceLibVanta::SetParamFromPreset  id=%x, pos=%d not in use, dropped \n",
                        id, position);
        return;
    }
    // A file's value goes to the unit at once, as a knob's would.
    mParams[k]->SetValue(value, true);
    if (k == kSlotRouting) RoutingSet(mParams[k]->GetValue());
    Notify(k);
    SetRequestUpdateFlag(true);
}

void XDeviceLibVantaMode::SendProgramToVanta() {
    // The program's entries: routing, types and mixes, the first three controls and the bypass of
    // each processor, then the tempos that stand for a delay time.
    std::vector<int> slots = {kSlotRouting,        kSlotType1,          kSlotType2,
                              kSlotMix1,           kSlotMix2,           kSlotControl1_1,
                              kSlotControl1_1 + 1, kSlotControl1_1 + 2, kSlotBypass1,
                              kSlotControl1_2,     kSlotControl1_2 + 1, kSlotControl1_2 + 2,
                              kSlotBypass2};
    if (GetTempoFlag(0)) slots.push_back(kSlotTempo1);
    if (GetTempoFlag(1)) slots.push_back(kSlotTempo2);
    SendProgram(slots);
}

bool XDeviceLibVantaMode::IsRoutingWholeDNA() {
    // Stereo and Surround run one effect over the whole unit whatever the routing says.
    return mMode != VantaMode::dualStereo || XDeviceLibVanta::IsRoutingWholeDNA();
}

void XDeviceLibVantaMode::UpdateHalfAndWholeDNACrap() {
    switch (mMode) {
        case VantaMode::dualStereo:
            XDeviceLibVanta::UpdateHalfAndWholeDNACrap();
            return;
        case VantaMode::stereo: {
            XParamVanta* routing = GetParamObj(kSlotRouting);
            if (!routing || routing->GetValue() == mRoutingCache) return;
            mRoutingCache = routing->GetValue();
            for (int c = 0; c < kNumControls; ++c) {
                const ParamMap map = s_EngParamMaps_WholeDNA[static_cast<std::size_t>(c)];
                if (XParamVanta* p = GetParamObj(kSlotControl1_1 + c)) p->SetMapArray(map);
                if (XParamVanta* p = GetParamObj(kSlotControl1_2 + c)) p->SetMapArray(map);
            }
            if (XParamVanta* p = GetParamObj(kSlotTempo1)) p->SetMapArray(s_EngMapTapTempoWholeDNA);
            ForAllParams_NotiyAllDependentsOfTypeChange();
            return;
        }
        case VantaMode::surround:
            // One effect type: its maps once, pointed at it, for good.
            if (mRoutingCache != -1.0f) return;
            mRoutingCache = 0.0f;
            for (int c = 0; c < kNumControls; ++c) {
                if (XParamVanta* p = GetParamObj(kSlotControl1_1 + c)) {
                    p->SetMapArray(s_EngParamMaps_SS[static_cast<std::size_t>(c)]);
                    p->ChangeQELAssignment(0);
                }
            }
            return;
    }
}

// --- names and files ---

bool XDeviceLibVantaMode::GetUserNames(std::vector<std::string>* out) {
    if (!out) return false;
    out->clear();
    // Only the names that have arrived.
    for (int i = 0; i < mUserMenuCount; ++i)
        if (mPresetNames[kBankUser][i]) out->push_back(*mPresetNames[kBankUser][i]);
    return true;
}

bool XDeviceLibVantaMode::GetNamesLoadedFlag() {
    const int user = GetPresetCount(kBankUser);
    const int factory = GetPresetCount(kBankFactory);
    return user > 0 && factory > 0 && GetCombinedNamesCount() == user + factory;
}

int XDeviceLibVantaMode::GetPresetIndex_Combined() {
    if (mCurrentBank != kBankFactory && mCurrentBank != kBankUser) return -1;
    return XDeviceLibVanta::GetPresetIndex_Combined();
}

bool XDeviceLibVantaMode::OpenPresetFile(const platform::cf::FileRef& file) {
    if (!mEnableProcessMIDIFlag || !mXMLPresetHelper || !mDevMsg) return false;
    if (!mXMLPresetHelper->OpenPresetFileXML(file)) return false;
    // The file's values go to the unit one by one, in file order.
    mXMLPresetHelper->ApplyToLibrary();
    device::pause::afterPresetFileApplied();
    mDevMsg->Send_RequestPreset(kBankEditBuffer, 0);
    return true;
}
