// The product's protocol layer: dispatch by proc ID, the edit-buffer preset, the preset names and
// the unit's notifications.
#include "device/protocol/XDeviceMsgVanta.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "device/protocol/protocol_pauses.h"
#include "platform/cf/mac_roman.h"
#include "platform/trace/trace.h"
#include "sysex/QelSysex.h"

namespace {

// A received name keeps at most 16 characters (and its NUL).
constexpr unsigned long kNameBufferSize = kPresetNameChars + 1;

// The messages from the unit and their handlers (virtual, so a build may replace one).
struct Route {
    unsigned char procID;
    void (XDeviceMsgBase::*handler)(qel::CZizez7RxSysexMsg*);
};
constexpr Route kRoutes[] = {
    {kProcWhoAmI, &XDeviceMsgBase::ProcessRecieveWHOAMI},
    {kProcConfig, &XDeviceMsgBase::ProcessRecieveConfig},
    {kProcGlobals, &XDeviceMsgBase::ProcessRecieveGlobalParameters},
    {kProcBulkStart, &XDeviceMsgBase::ProcessRecieveBulkStart},
    {kProcBulkEnd, &XDeviceMsgBase::ProcessRecieveBulkEnd},
    {kProcNames, &XDeviceMsgBase::ProcessRecievePresetNames},
    {kProcPresetName, &XDeviceMsgBase::ProcessRecievePresetNames},
    {kProcParamList, &XDeviceMsgBase::ProcessRecievePreset},
    {kProcModifierList, &XDeviceMsgBase::ProcessRecieveModifierList},
    {kProcParamValue, &XDeviceMsgBase::ProcessRecieveParamValue},
    {kProcObjectNames, &XDeviceMsgBase::ProcessRecieveObjectNames},
    {kProcNotification, &XDeviceMsgBase::ProcessDeviceNotification},
    {kProcSectorOrder, &XDeviceMsgBase::ProcessRecieveSectorOrder},
    {kProcAck, &XDeviceMsgBase::ProcessACK},
    {kProcNack, &XDeviceMsgBase::ProcessNACK},
};

}  // namespace

XDeviceMsgVanta::XDeviceMsgVanta(device::ProtocolListener* library, XMidiPortVanta* port)
    : XDeviceMsgBase(library, port) {
    mManufID = kQelManufacturerID;
}

XDeviceMsgVanta::~XDeviceMsgVanta() = default;

void XDeviceMsgVanta::ProcessNewMessage(qel::CZizez7RxSysexMsg* msg) {
    const unsigned char procID = msg->GetProcID();
    platform::trace("XDeviceMsgVanta::ProcessNewMessagee  newProcID=%x   \n", procID);
    // Another engine's answer on the same cable is none of this editor's business, not even
    // during a backup.
    if (mDialect.ownDeviceOnly && msg->GetDeviceID() != mDeviceID) {
        // Except who-am-I: which unit answers at all (another engine, or the unit in another
        // mode) is the library's to judge.
        if (procID == kProcWhoAmI && mBulkDumpCounter == 0) {
            ProcessRecieveWHOAMI(msg);
            return;
        }
        platform::trace("XDeviceMsgVanta::ProcessNewMessage  device %x is not ours (%x) \n",
                        msg->GetDeviceID(), mDeviceID);
        return;
    }
    // While a bulk dump goes to a file every frame belongs to the file.
    if (mBulkDumpCounter != 0) {
        WriteBulkDumpToFile(procID, msg);
        return;
    }
    // The flash status carries nothing the editor reads.
    if (procID == kProcFlashStatus) {
        ProcessFLASHSTATUS();
        return;
    }
    const auto route = std::find_if(std::begin(kRoutes), std::end(kRoutes),
                                    [&](const Route& r) { return r.procID == procID; });
    // 0x2B, 0x2C and anything unknown have no effect.
    if (route != std::end(kRoutes)) (this->*route->handler)(msg);
}

void XDeviceMsgVanta::ProcessRecievePreset(qel::CZizez7RxSysexMsg* msg) {
    platform::trace(
        " XDeviceMsgVanta::ProcessRecievePresetMessage-----------START-------------- \n");
    ReadParamList(msg, "XDeviceMsgVanta::ProcessRecievePreset");
    platform::trace(
        " XDeviceMsgVanta::ProcessRecievePresetMessage------------END---------------- \n");
}

void XDeviceMsgVanta::ProcessRecievePresetNames(qel::CZizez7RxSysexMsg* msg) {
    BeginPayload();
    const int bank = ReadU8(msg);
    int count = ReadU8(msg);
    platform::trace("XDeviceMsgVanta ProcessRecievePresetNames   bank=%d count=%d  \n", bank,
                    count);
    if (!mLibrary) return;
    mLibrary->SetPresetNamesBusyFlag(true);
    if (PayloadShort()) {
        platform::trace("ERROR XDeviceMsgVanta::ProcessRecievePresetNames   payload too short \n");
        mLibrary->SetPresetNamesBusyFlag(false);
        return;
    }
    if (count > kMaxPresetsPerBank) count = kMaxPresetsPerBank;
    if (bank == kBankFactory || bank == kBankUser) {
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(count));
        char buffer[kNameBufferSize];
        for (int i = 0; i < count; ++i) {
            if (!ReadString(msg, buffer, sizeof buffer)) break;
            // The unit's names are Mac Roman; inside the program they are UTF-8.
            names.push_back(platform::cf::macRomanToUtf8(buffer));
        }
        if (static_cast<int>(names.size()) < count) {
            // Only the names that arrived are counted: the rest would be empty made-up entries.
            platform::trace(
                "ERROR XDeviceMsgVanta::ProcessRecievePresetNames   %d of %d names present \n",
                static_cast<int>(names.size()), count);
        }
        mLibrary->SetPresetNameCount(bank, static_cast<int>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i) {
            mLibrary->SetPresetName(bank, static_cast<int>(i), std::move(names[i]));
        }
        mLibrary->CreateCombinedPresetNames();
    }
    mLibrary->SetPresetNamesBusyFlag(false);
    mLibrary->SetNewNamesFlag(true);
}

void XDeviceMsgVanta::ProcessDeviceNotification(qel::CZizez7RxSysexMsg* msg) {
    BeginPayload();
    const int code = ReadU8(msg);
    if (PayloadShort()) {
        platform::trace("ERROR XDeviceMsgVanta::ProcessDeviceNotification   no code \n");
        return;
    }
    switch (code) {
        case 0: {  // a preset was loaded on the unit
            const int bank = ReadU8(msg);
            const int preset = ReadU8(msg);
            if (PayloadShort()) {
                platform::trace(
                    "ERROR XDeviceMsgVanta::ProcessDeviceNotification   code 0 too short \n");
                return;
            }
            if (mLibrary) mLibrary->HandleMsg_DeviceNotification_PresetLoaded(bank, preset);
            break;
        }
        case 1:
            ReadU8(msg);
            break;
        case 3:
            ProcessDeviceNotification_ObjectMoved(msg);
            break;
        case 4:
        case 5:
        case 6:
            break;
        default:
            platform::trace("ERROR>>>>>> ProcessDeviceNotification  code = %d \n", code);
            break;
    }
}

void XDeviceMsgVanta::ProcessDeviceNotification_ObjectMoved(qel::CZizez7RxSysexMsg* msg) {
    platform::trace("XDeviceMsgVanta ProcessDeviceNotification_ObjectMoved   \n");
    BeginPayload();
    const int srcBank = ReadU8(msg);
    const int srcIndex = ReadU8(msg);
    const int dstBank = ReadU8(msg);
    ReadU8(msg);  // destination index: not needed
    if (PayloadShort()) {
        platform::trace("ERROR XDeviceMsgVanta::ProcessDeviceNotification_ObjectMoved   short \n");
        return;
    }
    if (!mLibrary) return;
    if (dstBank == kBankEditBuffer) {
        mLibrary->HandleMsg_DeviceNotification_PresetLoaded(srcBank, srcIndex);
    }
    // A move changes the user names and maybe the current preset: ask for both again.
    Send_RequestPresetNames(kBankUser);
    device::pause::afterNameRequest();
    Send_RequestConfig();
    if (mDialect.pauseAfterMoveConfigRequest) device::pause::afterConfigRequest();
}
