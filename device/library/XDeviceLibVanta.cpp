// Construction, destruction, the timer, connection and identification, the start-up exchange.
#include "device/library/XDeviceLibVanta.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "device/files/XMLPresetHelper.h"
#include "device/params/XParamInfoVanta.h"
#include "device/params/XParamVanta.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "device/protocol/XMidiPortVanta.h"
#include "device/protocol/protocol_pauses.h"
#include "platform/trace/trace.h"
#include "sysex/QelManufacturer.h"

using namespace std::chrono_literals;
namespace runloop = platform::runloop;

namespace {
// An unanswered who-am-I request is repeated this often.
constexpr runloop::Duration kWhoAmIRetry = 2s;

// The units this plug-in's libraries in the process hold in GUI mode, with how many hold each
// (main loop only). Never destroyed: a host may close an instance while the process ends.
std::map<std::pair<platform::midi::EndpointRef, unsigned char>, int>& GuiModeHolders() {
    static auto* holders = new std::map<std::pair<platform::midi::EndpointRef, unsigned char>, int>;
    return *holders;
}

// The libraries of the process, and those waiting for a unit of their own in the order they
// began to wait (main loop only). Never destroyed, as the holders above.
std::vector<XDeviceLibVanta*>& LiveLibraries() {
    static auto* live = new std::vector<XDeviceLibVanta*>;
    return *live;
}
std::vector<XDeviceLibVanta*>& WaitingLibraries() {
    static auto* waiting = new std::vector<XDeviceLibVanta*>;
    return *waiting;
}
}  // namespace

XDeviceLibVanta::XDeviceLibVanta(device::LibraryOwner* owner, BuildSettings settings)
    : XDeviceLibVanta(owner, std::move(settings), NoParts{}) {
    // The connection and identification fields start in the base at idle, unknown, no unit
    // chosen and one connect attempt; the preset fields at "no preset known".
    auto port = std::make_unique<XMidiPortVanta>(mSettings.namePrefix);
    auto info = std::make_unique<XParamInfoVanta>(this, mSettings.paramTables);
    auto xml = std::make_unique<XMLPresetHelper>(this, mSettings.presetFile);
    auto msg = std::make_unique<XDeviceMsgVanta>(this, port.get());
    InstallParts(std::move(port), std::move(info), std::move(msg), std::move(xml));
}

XDeviceLibVanta::XDeviceLibVanta(device::LibraryOwner* owner, BuildSettings settings, NoParts)
    : mSettings(std::move(settings)), mOwner(owner) {
    mToneNameStringRef = mSettings.modelWord;
    LiveLibraries().push_back(this);
}

void XDeviceLibVanta::InstallParts(std::unique_ptr<XMidiPortVanta> port,
                                   std::unique_ptr<XParamInfoVanta> info,
                                   std::unique_ptr<XDeviceMsgVanta> msg,
                                   std::unique_ptr<XMLPresetHelper> xml) {
    mPortObj = std::move(port);
    mXParamInfoVanta = std::move(info);
    mDevMsgVanta = std::move(msg);
    mXMLPresetHelper = std::move(xml);
    mPortObj->SetMsgHandler(mDevMsgVanta.get());
    mMIDIPort = mPortObj.get();
    mDevMsg = mDevMsgVanta.get();
    mXParamInfo = mXParamInfoVanta.get();

    mDevMsgVanta->SetIDs(mSettings.deviceID, qel::kQelFamilyID, mSettings.productID);
    mDevMsgVanta->SetDialect(mSettings.protocol);
    mConnectionManagerEnabled = true;
}

XDeviceLibVanta::~XDeviceLibVanta() {
    platform::trace(" XDeviceLibVanta::~XDeviceLibVanta   \n");
    StopWaiting();
    std::erase(LiveLibraries(), this);
    mShutdown = true;
    mTimer.reset();
    mNewConnectionPause.reset();
    ReleaseGuiMode();
    mEnableProcessMIDIFlag = false;
    if (mMIDIPort) {
        mMIDIPort->SetMIDIEnableFlag(false);
        // Closes the port's mailbox too: input still queued for this library is dropped.
        mMIDIPort->Disconnect();
    }
    for (auto& param : mParams)
        param.reset();
    mXParamInfo = nullptr;
    mDevMsg = nullptr;
    mMIDIPort = nullptr;
    mXMLPresetHelper.reset();
    mXParamInfoVanta.reset();
    mDevMsgVanta.reset();
    mPortObj.reset();
}

void XDeviceLibVanta::Initialize() {
    CreateParamObjects();
    mTimer = runloop::Timer(0ms, mSettings.timerInterval, [this] {
        if (!mShutdown) Idle();
    });
    MIDIConnectRequest();
}

void XDeviceLibVanta::Idle() {
    XDeviceLibBase::Idle();
    FollowUnit();
    ConnectionManager();
}

void XDeviceLibVanta::FollowUnit() {
    // While another unit is being chosen the news waits for the next look.
    if (!mConnectionManagerEnabled || !mMIDIPort || !mMIDIPort->TakeEndpointsChanged()) return;
    using Change = XMidiPortVanta::EndpointChange;
    switch (mMIDIPort->FollowEndpoints()) {
        case Change::lost:
            UnitLost();
            break;
        case Change::back:
        case Change::found:
            UnitReached();
            break;
        case Change::none:
            if (mWaitingForUnit)
                OfferAppearedUnits();
            else if (!mMIDIPort->IsDeviceConnected() && !mMIDIPort->IsDeviceLost())
                UnitsChangedWithoutUnit();
            break;
    }
}

void XDeviceLibVanta::UnitLost() {
    platform::trace("XDeviceLibVanta::FollowUnit   the unit went away \n");
    mMIDIConnState = NotReachedState();
    // Nothing more goes out until the unit is back and identified again.
    mEnableProcessMIDIFlag = false;
    mDevMsg->SetMIDIEnableFlag(false);
    mMIDIPort->SetMIDIEnableFlag(false);
    mWhoAmIState = kWhoAmISate_Unknown;
}

void XDeviceLibVanta::UnitReached() {
    platform::trace("XDeviceLibVanta::FollowUnit   the unit is there \n");
    // The same unit (or the first one): identified again, then the start-up exchange runs again
    // and asks for its names and its edit buffer, which may have changed meanwhile. Whether the
    // unit was in GUI mode before this editor switched it on was settled when it was first met.
    mMIDIConnState = kMIDIConnState_Connected;
    mConnectAttemptsLeft = 1;
    mEnableProcessMIDIFlag = false;
    mWhoAmIState = kWhoAmISate_Unknown;
}

void XDeviceLibVanta::ConnectionManager() {
    if (!mConnectionManagerEnabled) return;
    switch (mWhoAmIState) {
        case kWhoAmISate_Unknown:
            if (mMIDIPort && mMIDIPort->IsDeviceConnected()) {
                mDevMsg->SetMIDIEnableFlag(true);
                mMIDIPort->SetMIDIEnableFlag(true);
                mDevMsg->Send_RequestWhoAmI();
                mWhoAmISentAt = runloop::now();
                mWhoAmIState = kWhoAmISate_ReqSent;
            }
            break;
        case kWhoAmISate_ReqSent:
            // A lost frame must not stall the editor: ask again while there is no answer.
            if (runloop::now() - mWhoAmISentAt >= kWhoAmIRetry) {
                platform::trace(
                    "XDeviceLibVanta::ConnectionManager  no who-am-I answer, asking again \n");
                mDevMsg->Send_RequestWhoAmI();
                mWhoAmISentAt = runloop::now();
            }
            break;
        case kWhoAmISate_OSUpdateMode:
            OSUpdate_Idle();
            break;
        case kWhoAmISate_Answered:
            if (!mEnableProcessMIDIFlag && mMIDIConnState != kMIDIConnState_GUIMode && mMIDIPort &&
                mMIDIPort->IsDeviceConnected()) {
                StartUpExchange();
                // Before the edit buffer is asked for (the configuration answer asks), so the
                // unit's answer holds them.
                SendHeldValues();
            }
            // After a backup the editor may have missed what the unit reported meanwhile.
            if (mRefetchEditBufferPending && mEnableProcessMIDIFlag && InBulkDumpMode() == 0) {
                mRefetchEditBufferPending = false;
                mDevMsg->Send_RequestPreset(kBankEditBuffer, 0);
            }
            if (mSendProgramPending && mEnableProcessMIDIFlag && MaySendProgram()) {
                SendProgramToVanta();
            }
            break;
        default:
            break;
    }
}

void XDeviceLibVanta::StartUpExchange() {
    mEnableProcessMIDIFlag = true;
    mDevMsg->Send_RequestConfig();
    mConfigFlag = true;
    mDevMsg->Send_RequestGUIMode();
    device::pause::afterGUIModeRequest();
    SyncToDevice();
    ForAllParams_NotiyAllDependentsOfTypeChange();
    SetRequestUpdateFlag(true);
}

bool XDeviceLibVanta::MaySendProgram() const {
    return mMIDIConnState == kMIDIConnState_Connected || mMIDIConnState == kMIDIConnState_GUIMode;
}

void XDeviceLibVanta::SyncToDevice() {
    if (!mEnableProcessMIDIFlag) return;
    mDevMsg->Send_RequestWhoAmI();
    SwitchGuiModeOn();
    device::pause::betweenStartUpRequests();
    UpdatePresetNames();
    device::pause::betweenStartUpRequests();
    RequestMSorBPMFlag();
}

void XDeviceLibVanta::RequestMSorBPMFlag() {
    if (mDevMsg) mDevMsg->Send_RequestParam(kParamID_MSorBPM, 0);
}

void XDeviceLibVanta::SwitchGuiModeOn() {
    mDevMsg->Send_EnableGUIMode(1);
    if (mGuiModeSwitchedOn || !mMIDIPort) return;
    mGuiModeSwitchedOn = true;
    mGuiModeUnit = mMIDIPort->GetDestination();
    ++GuiModeHolders()[{mGuiModeUnit, mSettings.deviceID}];
}

void XDeviceLibVanta::ReleaseGuiMode() {
    StopRestore();
    if (!mGuiModeSwitchedOn) return;
    mGuiModeSwitchedOn = false;
    auto& holders = GuiModeHolders();
    const auto it = holders.find({mGuiModeUnit, mSettings.deviceID});
    if (it != holders.end() && --it->second > 0) {
        platform::trace(
            "XDeviceLibVanta::ReleaseGuiMode  another instance still edits the unit \n");
        return;
    }
    if (it != holders.end()) holders.erase(it);
    StopGuiMode();
}

void XDeviceLibVanta::SendGUIFlag(bool on) {
    if (!on) StopGuiMode();
}

void XDeviceLibVanta::HandleMsg_WHOAMI(unsigned char device, unsigned char family,
                                       unsigned char product, unsigned char download) {
    platform::trace(
        "XDeviceLibVanta::HandleMsg_WHOAMI  device=%x, family=%x, product=%x, download=%d \n",
        device, family, product, download);
    // Another model, or the unit restarted in another mode, under the same endpoint names: not
    // this editor's unit. It went, and whatever came is for another editor.
    if (family != qel::kQelFamilyID || product != mSettings.productID) {
        platform::trace(
            "XDeviceLibVanta::HandleMsg_WHOAMI  product %x answers, this editor's is %x: "
            "not its unit \n",
            product, mSettings.productID);
        if (mMIDIPort && mMIDIPort->IsDeviceConnected()) {
            mMIDIPort->UnitNotOurs();
            UnitLost();
        }
        return;
    }
    // Another engine of the same unit answering on the same cable.
    if (mSettings.protocol.ownDeviceOnly && device != mSettings.deviceID) return;
    // During a firmware update an answer marks the end of a timed-out chunk's answers.
    OSUpdate_ResyncAnswered();
    if (download != 0) {
        mWhoAmIState = kWhoAmISate_OSUpdateMode;
        // The unit waits for a firmware download; an update already under way goes on.
        if (mOSUpdateState == kOSUpdateState_Off) mOSUpdateState = kOSUpdateState_DownloadMode;
    } else {
        mWhoAmIState = kWhoAmISate_Answered;
    }
}

bool XDeviceLibVanta::ConnectMIDIDeviceIndex(int position) {
    if (position == kMIDIDeviceIndex_None) return DriveAUnitOfItsOwn();
    StopWaiting();
    if (position == mSelectedDeviceIndex) return false;
    // Chosen before the first connection attempt: nothing to leave, no endpoints that just
    // changed, and what a host set meanwhile is for this unit. That attempt is made now.
    if (mMIDIConnState == kMIDIConnState_ConnectRequested && mConnectAttemptsLeft > 0 &&
        !mMIDIPort->IsDeviceConnected() && !mMIDIPort->IsDeviceLost()) {
        mSelectedDeviceIndex = position;
        mMIDIPort->SetMIDIPortPosition(position);
        if (!mMIDIPort->InitMIDI()) return false;
        mMIDIConnState = kMIDIConnState_Connected;
        return true;
    }
    // The unit at that position is the one this library drives already: it stays as it is.
    if (mMIDIPort->DrivesUnitAt(position)) {
        mSelectedDeviceIndex = position;
        mMIDIPort->SetMIDIPortPosition(position);
        return mMIDIPort->IsDeviceConnected();
    }
    mConnectionManagerEnabled = false;
    mSelectedDeviceIndex = position;

    ReleaseGuiMode();
    mMIDIPort->SetMIDIEnableFlag(false);
    mDevMsg->SetMIDIEnableFlag(false);
    mEnableProcessMIDIFlag = false;
    // The user chose another unit: the editor takes that unit's edit buffer (its configuration
    // answer asks for it), and a program the host loaded for the last unit is not pushed onto it.
    mProgramLoadSeen = false;
    mSendProgramPending = false;
    mHeldForUnit.fill(std::nullopt);

    mMIDIPort->Disconnect();
    mMIDIPort->SetMIDIPortPosition(position);
    const bool connected = mMIDIPort->InitMIDI();

    // The connection state follows the new unit: the start-up exchange runs again for it, and a
    // unit that reports GUI mode already on is told apart from this one.
    mMIDIConnState = connected ? kMIDIConnState_Connected : NotReachedState();
    if (connected) mConnectAttemptsLeft = 1;  // a failed first attempt no longer decides the state
    mGUIModeAnswerSeen = false;

    mWhoAmIState = kWhoAmISate_Unknown;
    // The connection manager rests while the new unit's endpoints settle.
    if (mSettings.pausesForNewConnection)
        mNewConnectionPause = device::pause::forNewConnection([this] { NewConnectionSettled(); });
    else
        NewConnectionSettled();
    return connected;
}

bool XDeviceLibVanta::DriveAUnitOfItsOwn() {
    if (mMIDIPort->IsDeviceConnected() || mMIDIPort->IsDeviceLost()) {
        if (!DrivenByAnother(mMIDIPort->GetSource())) {
            StopWaiting();
            return mMIDIPort->IsDeviceConnected();
        }
        LetGoOfUnit();
    }
    mSelectedDeviceIndex = kMIDIDeviceIndex_None;
    mMIDIPort->SetMIDIPortPosition(kMIDIDeviceIndex_None);
    // The units the others drive are the ones it does not wait for; one not whole yet (its
    // destination still to come) is taken when it is.
    std::vector<platform::midi::EndpointRef> driven;
    const std::vector<platform::midi::EndpointRef> units = mMIDIPort->UnitSources();
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (DrivenByAnother(units[i]))
            driven.push_back(units[i]);
        else if (TakeUnit(static_cast<int>(i) + 1))
            return true;
    }
    platform::trace("XDeviceLibVanta::DriveAUnitOfItsOwn  no unit present is free: waits \n");
    StartWaiting(driven);
    return false;
}

bool XDeviceLibVanta::DrivenByAnother(platform::midi::EndpointRef source) const {
    if (source == 0) return false;
    return std::any_of(LiveLibraries().begin(), LiveLibraries().end(), [&](XDeviceLibVanta* lib) {
        return lib != this && lib->mMIDIPort && lib->mSettings.namePrefix == mSettings.namePrefix &&
               lib->mSettings.deviceID == mSettings.deviceID &&
               lib->mMIDIPort->GetSource() == source;
    });
}

void XDeviceLibVanta::LetGoOfUnit() {
    ReleaseGuiMode();
    mMIDIPort->SetMIDIEnableFlag(false);
    mDevMsg->SetMIDIEnableFlag(false);
    mEnableProcessMIDIFlag = false;
    mMIDIPort->Disconnect();
    mMIDIConnState = NotReachedState();
    mWhoAmIState = kWhoAmISate_Unknown;
    mGUIModeAnswerSeen = false;
}

bool XDeviceLibVanta::TakeUnit(int position) {
    mMIDIPort->SetMIDIPortPosition(position);
    if (!mMIDIPort->InitMIDI()) {
        mMIDIPort->SetMIDIPortPosition(kMIDIDeviceIndex_None);
        return false;
    }
    StopWaiting();
    mSelectedDeviceIndex = position;
    platform::trace("XDeviceLibVanta::TakeUnit  the unit at %d, which no other editor drives \n",
                    position);
    mGUIModeAnswerSeen = false;
    UnitReached();
    return true;
}

void XDeviceLibVanta::StartWaiting(const std::vector<platform::midi::EndpointRef>& present) {
    mUnitsSeen = present;
    if (mWaitingForUnit) return;
    mWaitingForUnit = true;
    WaitingLibraries().push_back(this);
}

void XDeviceLibVanta::StopWaiting() {
    if (!mWaitingForUnit) return;
    mWaitingForUnit = false;
    mUnitsSeen.clear();
    std::erase(WaitingLibraries(), this);
}

void XDeviceLibVanta::OfferAppearedUnits() {
    // A copy: a library that takes a unit leaves the list.
    const std::vector<XDeviceLibVanta*> waiting = WaitingLibraries();
    for (XDeviceLibVanta* lib : waiting) {
        if (lib->mSettings.namePrefix != mSettings.namePrefix ||
            lib->mSettings.deviceID != mSettings.deviceID)
            continue;
        const std::vector<platform::midi::EndpointRef> units = lib->mMIDIPort->UnitSources();
        std::vector<platform::midi::EndpointRef> seen;
        bool took = false;
        for (std::size_t i = 0; i < units.size() && !took; ++i) {
            const bool appeared = std::find(lib->mUnitsSeen.begin(), lib->mUnitsSeen.end(),
                                            units[i]) == lib->mUnitsSeen.end();
            if (appeared && !lib->DrivenByAnother(units[i])) {
                took = lib->TakeUnit(static_cast<int>(i) + 1);
                // Not whole yet (its destination still to come): looked at again when it is.
                if (!took) continue;
            }
            seen.push_back(units[i]);
        }
        if (!took) lib->mUnitsSeen = std::move(seen);
    }
}

void XDeviceLibVanta::NewConnectionSettled() {
    if (mWhoAmIState == kWhoAmISate_Unknown && mMIDIPort->IsDeviceConnected()) {
        mDevMsg->SetMIDIEnableFlag(true);
        mMIDIPort->SetMIDIEnableFlag(true);
    }
    mConnectionManagerEnabled = true;
}

bool XDeviceLibVanta::UnitReachable() const {
    // Reached once the unit answered who it is and the start-up exchange began: before that its
    // ports may be listed and connected while nothing gets through yet (a JACK connection takes
    // effect a cycle later, a first who-am-I may go unanswered), and the start-up exchange asks
    // for its edit buffer, which would take the place of a value sent meanwhile and lost.
    return mEnableProcessMIDIFlag && mMIDIPort && mDevMsg && mMIDIPort->IsDeviceConnected() &&
           mMIDIPort->GetMIDIEnableFlag() && mDevMsg->GetMIDIEnableFlag();
}

int XDeviceLibVanta::GetDeviceCount() {
    return mMIDIPort ? mMIDIPort->CountDevices() : 0;
}

bool XDeviceLibVanta::DevicesListed() {
    return !mMIDIPort || mMIDIPort->DevicesListed();
}

void XDeviceLibVanta::PopulateADeviceMenu(device::MenuTarget* popup) {
    if (!popup || !popup->HasMenu()) return;
    popup->DeleteItems(1, popup->GetMaximum());
    const int count = GetDeviceCount();
    for (int i = 0; i < count; ++i) {
        popup->InsertItem(" " + mSettings.deviceMenuWord + " " + std::to_string(i) + " ", i);
    }
    popup->SetMaximum(count);
}

void XDeviceLibVanta::UpdateControlWithMessageText(device::TextTarget* control) {
    // The unit never sends a message text in this product: the control is given an empty one.
    if (control) control->SetText({});
}

std::string XDeviceLibVanta::GetParamQELName(int id) {
    if (!mXParamInfoVanta) return {};
    return mXParamInfoVanta->GetParamQELName(id);
}

void XDeviceLibVanta::Cleanup() {
    mTimer.reset();
    mNewConnectionPause.reset();
    StopGuiMode();
    mEnableProcessMIDIFlag = false;
    if (mMIDIPort) mMIDIPort->SetMIDIEnableFlag(false);
}
