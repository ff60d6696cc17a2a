// The product's protocol layer: dispatch by proc ID, the edit-buffer preset, the preset names and
// the unit's notifications.
#include "device/XDeviceMsgVanta.h"

#include <string>
#include <vector>

#include "device/XDeviceLibBase.h"
#include "platform/cf/mac_roman.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sysex/QelSysex.h"

namespace {

// Banks whose names the library keeps.
constexpr int kBankFactory = 0;
// Bank numbers as a names message or an object move carries them. Only factory and user names are
// stored, and the edit buffer matters only as the target of a move.
constexpr int kBankUser = 1;
constexpr int kBankEditBuffer = 4;
// Caps the count a names message claims: a claimed 250 becomes 200, the size of one bank's name
// array in the library.
constexpr int kMaxNamesPerBank = 200;
// A received name keeps at most 16 characters (and its NUL).
constexpr unsigned long kNameBufferSize = 17;

}  // namespace

// Stamps this product's manufacturer ID. The library and port go to the base, whose mLibrary the
// handlers below use.
XDeviceMsgVanta::XDeviceMsgVanta(XDeviceLibBase* library, XMidiPortVanta* port)
    : XDeviceMsgBase(library, port) {
    mManufID = kQelManufacturerID;
}

XDeviceMsgVanta::~XDeviceMsgVanta() = default;

void XDeviceMsgVanta::Initialize() {
    XDeviceMsgBase::Initialize();
}

// The proc ID is read first so that, while a bulk dump goes to a file, every frame is diverted
// whatever its ID, ahead of the switch.
void XDeviceMsgVanta::ProcessNewMessage(qel::CZizez7RxSysexMsg* msg) {
    const unsigned char procID = msg->GetProcID();
    platform::trace("XDeviceMsgVanta::ProcessNewMessagee  newProcID=%x   \n", procID);
    // While a bulk dump goes to a file every frame belongs to the file.
    if (mBulkDumpCounter != 0) {
        WriteBulkDumpToFile(procID, msg);
        return;
    }
    switch (procID) {
        // 0x02 is kProcWhoAmI, a unit's answer to a who-am-I request.
        case 0x02:
            ProcessRecieveWHOAMI(msg);
            break;
        case 0x09:
            ProcessRecieveConfig(msg);
            break;
        case 0x11:
            ProcessRecieveGlobalParameters(msg);
            break;
        case 0x19:
            ProcessRecieveBulkStart(msg);
            break;
        case 0x1B:
            ProcessRecieveBulkEnd(msg);
            break;
        // Two proc IDs share this one names handler.
        case 0x22:
        case 0x29:
            ProcessRecievePresetNames(msg);
            break;
        case 0x2D:
            ProcessRecievePreset(msg);
            break;
        case 0x3B:
            ProcessRecieveModifierList(msg);
            break;
        case 0x41:
            ProcessRecieveParamValue(msg);
            break;
        case 0x51:
            ProcessRecieveObjectNames(msg);
            break;
        case 0x70:
            ProcessDeviceNotification(msg);
            break;
        case 0x79:
            ProcessRecieveSectorOrder(msg);
            break;
        case 0x7B:
            ProcessFLASHSTATUS();
            break;
        case 0x7E:
            ProcessACK(msg);
            break;
        case 0x7F:
            ProcessNACK(msg);
            break;
        default:
            break;  // 0x2B, 0x2C and anything unknown have no effect
    }
}

void XDeviceMsgVanta::ProcessRecievePreset(qel::CZizez7RxSysexMsg* msg) {
    platform::trace(
        " XDeviceMsgVanta::ProcessRecievePresetMessage-----------START-------------- \n");
    ReadParamList(msg, "XDeviceMsgVanta::ProcessRecievePreset");
    platform::trace(
        " XDeviceMsgVanta::ProcessRecievePresetMessage------------END---------------- \n");
}

// Reads the bank, then the count. For example, a count of 250 is cut to 200, and if only 120
// strings follow, the library is told 120 and gets names 0 to 119. The busy flag goes up before
// storing and comes down on every later path, and the new-names flag is set even for a bank whose
// names are not kept.
void XDeviceMsgVanta::ProcessRecievePresetNames(qel::CZizez7RxSysexMsg* msg) {
    BeginPayload();
    const int bank = ReadU8(msg);
    int count = ReadU8(msg);
    platform::trace("XDeviceMsgVanta ProcessRecievePresetNames   bank=%d count=%d  \n", bank,
                    count);
    // Without a library the handler returns before either flag is touched.
    if (!mLibrary) return;
    mLibrary->SetPresetNamesBusyFlag(true);
    if (PayloadShort()) {
        platform::trace("ERROR XDeviceMsgVanta::ProcessRecievePresetNames   payload too short \n");
        mLibrary->SetPresetNamesBusyFlag(false);
        return;
    }
    if (count > kMaxNamesPerBank) count = kMaxNamesPerBank;
    if (bank == kBankFactory || bank == kBankUser) {
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(count));
        char buffer[kNameBufferSize];
        for (int i = 0; i < count; ++i) {
            // A failed read ends the list, and the names read before it are still stored.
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
        // The count goes in before any name, and the combined list is rebuilt only once all of
        // this bank's names are in.
        mLibrary->SetPresetNameCount(bank, static_cast<int>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i) {
            mLibrary->SetPresetName(bank, static_cast<int>(i), std::move(names[i]));
        }
        mLibrary->CreateCombinedPresetNames();
    }
    mLibrary->SetPresetNamesBusyFlag(false);
    mLibrary->SetNewNamesFlag(true);
}

// Reads a code byte and then the fields that code carries. A short payload at either stage is
// traced and the message dropped.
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
            // Only a complete code-0 notification reaches the library, and only when a library is
            // attached.
            if (mLibrary) mLibrary->HandleMsg_DeviceNotification_PresetLoaded(bank, preset);
            break;
        }
        // Code 1 carries one byte, which is read and ignored.
        case 1:
            ReadU8(msg);
            break;
        case 3:
            ProcessDeviceNotification_ObjectMoved(msg);
            break;
        // Codes 4 to 6 are accepted with no effect, whereas unknown codes are traced.
        case 4:
        case 5:
        case 6:
            break;
        default:
            platform::trace("ERROR>>>>>> ProcessDeviceNotification  code = %d \n", code);
            break;
    }
}

// Reads the source bank and index, the destination bank and a destination index it ignores. Only a
// move into the edit buffer counts as loading the source preset.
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
    platform::runloop::sleepFor(std::chrono::milliseconds(2));
    Send_RequestConfig();
}

// Adds nothing to the base handler, and the dispatch in ProcessNewMessage names no proc ID for it.
void XDeviceMsgVanta::ProcessRecieveObject(qel::CZizez7RxSysexMsg* msg) {
    XDeviceMsgBase::ProcessRecieveObject(msg);
}
