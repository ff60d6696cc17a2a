// Construction, the settings of the Tarno unit, connection, identification and the start-up
// exchange.
#include "tarno/library/XDeviceLibTarno.h"

#include "device/protocol/protocol_pauses.h"
#include "platform/trace/trace.h"
#include "tarno/files/XMLPresetHelper.h"
#include "tarno/params/XParamInfoTarno.h"
#include "tarno/params/XParamTarno.h"
#include "tarno/params/tarno_param_bindings.h"
#include "tarno/protocol/XDeviceMsgTarno.h"
#include "tarno/protocol/XMidiPortTarno.h"

using namespace std::chrono_literals;

namespace {
// Serves as both the model word and the device menu word.
constexpr const char* kTarnoModelWord = "Tarno";
}  // namespace

XDeviceLibVanta::BuildSettings XDeviceLibTarno::TarnoSettings() {
    BuildSettings s;
    s.namePrefix = TarnoNamePrefix;
    s.modelWord = kTarnoModelWord;
    s.deviceID = XDeviceMsgTarno::kDeviceID;
    s.productID = XDeviceMsgTarno::kProductID;
    s.protocol = XDeviceMsgTarno::Dialect();
    s.timerInterval = 50ms;
    s.presetFile = tarno::XMLPresetHelper::TarnoFormat("TarnoPreset", "1.1");
    s.paramBindings = tarno::s_ParamBindings;
    s.deviceMenuWord = kTarnoModelWord;
    s.restoreLoadsFirstUserPreset = false;
    s.firmwareSkipsSectors5And6 = false;
    s.pausesForNewConnection = false;
    s.failedConnectionIsFinal = false;
    return s;
}

// The port is made first so the protocol layer can hold its pointer before ownership moves into
// InstallParts; the XML helper reads mSettings.presetFile, which is set before the body runs.
XDeviceLibTarno::XDeviceLibTarno(device::LibraryOwner* owner, BuildSettings settings)
    : XDeviceLibVanta(owner, std::move(settings), NoParts{}) {
    auto port = std::make_unique<XMidiPortTarno>();
    auto msg = std::make_unique<XDeviceMsgTarno>(this, port.get());
    auto xml = std::make_unique<tarno::XMLPresetHelper>(this, mSettings.presetFile);
    InstallParts(std::move(port), std::make_unique<XParamInfoTarno>(), std::move(msg),
                 std::move(xml));
}

XDeviceLibTarno::~XDeviceLibTarno() {
    // The timer goes first: no tick may reach the parts this class owns while they go.
    mShutdown = true;
    // mShutdown also stops a tick that is already queued, because the timer lambda checks it.
    mTimer.reset();
}

XDeviceMsgTarno* XDeviceLibTarno::GetDevMsgTarno() {
    // The cast holds because the constructor installs an XDeviceMsgTarno; the two getters below
    // rely on the same rule.
    return static_cast<XDeviceMsgTarno*>(GetDevMsgVanta());
}

tarno::XMLPresetHelper* XDeviceLibTarno::GetTarnoXMLPresetHelper() {
    return static_cast<tarno::XMLPresetHelper*>(GetXMLPresetHelper());
}

XParamInfoTarno* XDeviceLibTarno::GetXParamInfoTarno() {
    return static_cast<XParamInfoTarno*>(GetXParamInfoVanta());
}

void XDeviceLibTarno::Initialize() {
    for (const ParamBinding& b : mSettings.paramBindings) {
        // Slots at or below kPresetNumber, and slots from kMaxParamSlots up, get no object; a
        // repeated slot replaces the earlier object.
        if (b.slot <= tarno::slot::kPresetNumber || b.slot >= kMaxParamSlots) continue;
        mParams[static_cast<std::size_t>(b.slot)] =
            std::make_unique<XParamTarno>(this, b.slot, b.deviceID, b.position, b.kind, 0, b.map);
    }
    // First tick at 0 ms, then one every timerInterval (50 ms for Tarno).
    mTimer = platform::runloop::Timer(0ms, mSettings.timerInterval, [this] {
        if (!mShutdown) Idle();
    });
    // With several units the user chooses one; with none there is nothing to connect.
    if (GetDeviceCount() == 1) ConnectMIDIDeviceIndex(1);
}

void XDeviceLibTarno::UnitsChangedWithoutUnit() {
    // A unit that appears while none is chosen is taken as at start: when it is the only one.
    if (GetConnectMIDIDeviceIndex() == -1 && GetDeviceCount() == 1) ConnectMIDIDeviceIndex(1);
}

void XDeviceLibTarno::StartUpExchange() {
    // The enable flags are set before any request, so the replies are processed.
    mEnableProcessMIDIFlag = true;
    mDevMsg->SetMIDIEnableFlag(true);
    mMIDIPort->SetMIDIEnableFlag(true);
    mDevMsg->Send_RequestGUIMode();
    device::pause::afterGUIModeRequest();
    SyncToDevice();
    // After the sync, every parameter's dependents hear of a type change, then an update is
    // requested.
    ForAllParams_NotiyAllDependentsOfTypeChange();
    SetRequestUpdateFlag(true);
}

void XDeviceLibTarno::SyncToDevice() {
    // Does nothing until StartUpExchange enables MIDI processing.
    if (!mEnableProcessMIDIFlag) return;
    mDevMsg->Send_RequestWhoAmI();
    SwitchGuiModeOn();
    device::pause::betweenStartUpRequests();
    UpdatePresetNames();
    device::pause::betweenStartUpRequests();
    mDevMsg->Send_RequestConfig();
    // Set once the configuration request has been sent.
    mConfigFlag = true;
    device::pause::afterConfigRequest();
}
