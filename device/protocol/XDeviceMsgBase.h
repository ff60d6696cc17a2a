// The protocol layer: reassembles System Exclusive frames from the unit's MIDI stream, parses them
// and dispatches each by proc ID to a handler that decodes the payload and calls the device
// library; and builds every request the editor sends.
//
// XDeviceMsgBase holds everything generic; the product class (XDeviceMsgVanta) sets the maker's
// manufacturer ID and overrides dispatch and the product's own handlers.
//
// Threads: ProcessMIDIPacket and everything after it run on the main loop (the port posts the
// packets there), in arrival order.
//
// Strings: names given to the senders are UTF-8 (the program's own strings); they travel to the
// unit as Mac Roman. Names from the unit are decoded from Mac Roman to UTF-8.
//
// Frames from the unit are outside input: a frame that does not parse, that belongs to another
// maker, or whose payload ends before its fields do is dropped (or, for a list, cut at the last
// complete entry) with an ERROR line, and nothing is read past the payload. Damaged input gets one
// line for each run of it, at most once a second (damage_log.h): garbage costs a bounded log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "device/base/DeviceStatus.h"
#include "device/protocol/XDeviceMsgIDs.h"
#include "device/protocol/damage_log.h"
#include "device/protocol/preset_program.h"
#include "device/protocol/protocol_listener.h"
#include "platform/midi/midi.h"

class XMidiPortVanta;

namespace qel {
class CZizez7TxSysexMsg;
class CZizez7RxSysexMsg;
}  // namespace qel

namespace platform::cf {
class FileRef;
}

// Room for one reassembled frame.
constexpr int kMIDIBufferSize = 3000;
// Entries of the firmware sector tables.
constexpr int kMaxSectors = 256;
// The largest value the list encoding carries whole (0x83, a byte and 16 bits).
constexpr int kMaxListValue = 0xFFFFFF;
// The largest bulk dump: a backup that grows past it fails, and a restore refuses a larger file.
constexpr std::size_t kMaxBulkDumpFileSize = std::size_t{4} << 20;

// Header IDs of an outgoing frame: this unit's own, or the 0x7F wildcard.
enum class FrameAddress {
    own,        // device / family / product
    anyDevice,  // 0x7F / family / 0x7F
    anyUnit,    // 0x7F / 0x7F / 0x7F
};

// Where the units of a build want some requests addressed and encoded differently. The defaults
// are the Pelko unit's; the Vanta unit speaks an older form of the protocol.
struct ProtocolDialect {
    // The who-am-I request.
    FrameAddress whoAmIRequest = FrameAddress::anyDevice;
    // The three frames of a program sent to the unit (preset start, parameter list, preset end).
    FrameAddress program = FrameAddress::own;
    // The preset start repeats its flag and number at its end.
    bool presetStartRepeats = true;
    // The list encoding has the 0x83 form (a byte and 16 bits); without it a list value is
    // written as a single value is (one byte below 127, else 0x82 and the low 16 bits).
    bool listHas24BitForm = true;
    // After an object-moved notification the unit takes its time over the configuration request
    // too before the next message.
    bool pauseAfterMoveConfigRequest = false;
    // Only frames carrying this unit's own device ID are its answers: the two engines of a Vanta
    // unit in Dual Stereo mode answer on one cable as devices 0 and 1.
    bool ownDeviceOnly = false;
    // The three firmware messages (start of a download, sector order request, sector data).
    FrameAddress firmware = FrameAddress::own;
};

class XDeviceMsgBase {
public:
    XDeviceMsgBase(device::ProtocolListener* library, XMidiPortVanta* port);
    virtual ~XDeviceMsgBase();
    XDeviceMsgBase(const XDeviceMsgBase&) = delete;
    XDeviceMsgBase& operator=(const XDeviceMsgBase&) = delete;

    virtual void Initialize();
    virtual void Idle() {}
    virtual void SetMIDIEnableFlag(bool enable) { mMIDIEnableFlag = enable; }
    bool GetMIDIEnableFlag() const { return mMIDIEnableFlag; }
    // Reassembles frames from one packet and dispatches every complete one.
    virtual void ProcessMIDIPacket(const platform::midi::Packet& packet);
    virtual void SetIDs(int device, int family, int product);
    void SetDialect(const ProtocolDialect& dialect) { mDialect = dialect; }
    const ProtocolDialect& GetDialect() const { return mDialect; }

    // --- senders (one frame each) ---
    virtual void Send_ParameterAsValue(int id, int position, int value);
    virtual void Send_ParameterAsType(int id, int position, int value);
    // Refused (nothing sent) when a dump is running or the file may not or cannot be written.
    virtual device::Result StartBulkDumpToFile(const platform::cf::FileRef& file);
    // `name` null: "UserPreset".
    virtual void Send_PresetStart(int bank, int index, const char* name, bool flag, int number);
    // `entries`: `count` triples of (device parameter ID, position, value).
    virtual void SendParamMessage(int count, const int* entries);
    virtual void Send_PresetEnd();
    // Appends one parameter entry in the list encoding.
    virtual void AddParamToPresetMessage(qel::CZizez7TxSysexMsg* msg, int id, int position,
                                         int value);
    virtual void Send_Ack();
    virtual void Send_RequestWhoAmI();
    virtual void Send_EnableGUIMode(unsigned char on);
    virtual void Send_RequestGUIMode();
    virtual void Send_RequestWhoAmI_OSUpdate();
    virtual void Send_RequestGlobalParameters();
    virtual void Send_RequestBulkDump();
    // `name` null: a single 00 byte.
    virtual void Send_MovePreset(unsigned char srcBank, unsigned char srcIndex,
                                 unsigned char dstBank, unsigned char dstIndex, const char* name,
                                 unsigned char flag);
    virtual void Send_RequestPreset(unsigned char bank, unsigned char index);
    virtual void Send_RequestPresetNames(unsigned char bank);
    virtual void Send_ReceivePresetName(unsigned char bank, unsigned char index,
                                        const std::string& name);
    virtual void Send_Parameter(int /*id*/, int /*value*/) {}
    virtual void Send_RequestParam(int id, int position);
    virtual void Send_RequestModifierLinkableList(int id);
    virtual void Send_RequestConfig();
    virtual void Send_StartOSDownload();
    virtual void Send_RequestSectorOrder();
    virtual void Send_FlashAddr(unsigned long /*address*/) {}
    virtual void Send_SectorData(int version, int address, int count, const unsigned char* data);
    virtual void Send_RequestParamByAUIndex(int /*index*/) {}
    virtual void Send_RequestObjectNames(unsigned char a, unsigned char b);
    virtual void Send_RequestObject(unsigned char a, unsigned char b, int c);
    virtual void Send_MoveObject(unsigned char a, unsigned char b, int c, unsigned char d, int e,
                                 const char* name);
    virtual void Send_DeleteObject(unsigned char a, unsigned char b, int c);
    virtual void Send_ReceivePresetParamsFromXML(device::PresetProgram* helper);
    virtual void Send_ReceiveUserPresetTable(const unsigned char* table, unsigned char n);
    virtual void ProcessRecievePresetMessage_ToXMLPreset(qel::CZizez7RxSysexMsg* /*msg*/) {}
    virtual void Send_PresetFromXML(device::PresetProgram* helper);
    virtual void SendParamsFromXML_Ind(device::PresetProgram* /*helper*/) {}

    // --- receivers (dispatched by ProcessNewMessage) ---
    virtual void ProcessFLASHSTATUS();
    virtual void ProcessNewMessage(qel::CZizez7RxSysexMsg* msg) = 0;
    virtual void ProcessRecieveWHOAMI(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessNACK(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessACK(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessRecieveParamValue(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessRecievePresetStart(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessRecievePresetEnd(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessRecievePreset(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessRecieveBulkStart(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessRecieveBulkEnd(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessRecieveGlobalParameters(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessRecievePresetNames(qel::CZizez7RxSysexMsg* msg) = 0;
    virtual void ProcessRecieveModifierList(qel::CZizez7RxSysexMsg* /*msg*/) {}
    virtual void ProcessRecieveConfig(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessDeviceNotification(qel::CZizez7RxSysexMsg* msg) = 0;
    virtual void ProcessRecieveObjectNames(qel::CZizez7RxSysexMsg* /*msg*/) {}
    virtual void ProcessRecieveObject(qel::CZizez7RxSysexMsg* msg);
    virtual void ProcessDeviceNotification_ObjectMoved(qel::CZizez7RxSysexMsg* msg) = 0;
    virtual void WritePresetDataToXMLFile(qel::CZizez7RxSysexMsg* /*msg*/) {}

    // Sends a finished (terminated) frame through the port.
    virtual void Send_Sysex(qel::CZizez7TxSysexMsg* msg);
    virtual void ProcessRecieveSectorOrder(qel::CZizez7RxSysexMsg* msg);
    virtual void WriteBulkDumpToFile(unsigned char procID, qel::CZizez7RxSysexMsg* msg) = 0;

    // --- shared readers for the handlers ---
    // Reads one variable-length value. Returns the form (1, 2 or 3), or 0 when no value could be
    // read (an unknown form byte, or the payload ended); value and extra are then 0.
    int ReadMag7(qel::CZizez7RxSysexMsg* msg, int* value, unsigned char* extra);
    // Reads a NUL-terminated string, keeping at most size - 1 bytes (always NUL-terminated when
    // size > 0); the read position ends after the string's NUL. False when the payload had ended
    // before the string began.
    bool ReadString(qel::CZizez7RxSysexMsg* msg, char* buffer, unsigned long size);
    static unsigned char CalcChecksum(const unsigned char* bytes, int length);

    int GetBulkDumpCounter() const { return mBulkDumpCounter; }
    int GetMessageLen() const { return mMessageLen; }
    unsigned char GetManufacturerID() const { return mManufID; }
    unsigned char GetDeviceID() const { return mDeviceID; }
    unsigned char GetFamilyID() const { return mFamilyID; }
    unsigned char GetProductID() const { return mProductID; }

protected:
    using Address = FrameAddress;
    using FrameFiller = std::function<void(qel::CZizez7TxSysexMsg& msg)>;
    // Builds one frame (manufacturer ID, the addressed header IDs and the proc ID, then `fill`
    // appends the payload), terminates it and sends it through the port. A frame that cannot be
    // built is reported and not sent. `extended`: the three-byte manufacturer form.
    void SendFrame(unsigned char proc, Address address, const FrameFiller& fill = {},
                   bool extended = false);
    // While one lives, the frame sent sets one parameter of the unit (id and position): waiting
    // behind others, a newer frame of that parameter takes its place (send_window.h).
    class ParameterFrame {
    public:
        ParameterFrame(XDeviceMsgBase* msg, int id, int position) : mMsg(msg) {
            mMsg->mParameterKey = (std::uint64_t{1} << 32) |
                                  (std::uint64_t(std::uint16_t(id)) << 8) |
                                  std::uint64_t(std::uint8_t(position));
        }
        ~ParameterFrame() { mMsg->mParameterKey = 0; }
        ParameterFrame(const ParameterFrame&) = delete;
        ParameterFrame& operator=(const ParameterFrame&) = delete;

    private:
        XDeviceMsgBase* mMsg;
    };
    // Appends a name as Mac Roman, cut to `maxBytes` and to what converts.
    static void AddName(qel::CZizez7TxSysexMsg& msg, const std::string& utf8, std::size_t maxBytes);

    // Payload readers that note when the payload ran out (see PayloadShort).
    unsigned char ReadU8(qel::CZizez7RxSysexMsg* msg);
    int ReadI16(qel::CZizez7RxSysexMsg* msg);
    int ReadI32(qel::CZizez7RxSysexMsg* msg);
    void BeginPayload() { mPayloadShort = false; }
    bool PayloadShort() const { return mPayloadShort; }
    // One parameter entry from the unit: device parameter ID, position, value (and the high byte
    // of a 24-bit value).
    struct ParamEntry {
        int id = 0;
        int position = 0;
        int value = 0;
        unsigned char extra = 0;
    };
    // Reads one entry; false when the payload ended inside it or its value form is unknown.
    bool ReadParamEntry(qel::CZizez7RxSysexMsg* msg, ParamEntry& entry);
    // Reads the parameter entries of a list message and passes each complete one to the library.
    void ReadParamList(qel::CZizez7RxSysexMsg* msg, const char* what);
    // A frame from the unit was lost: damaged, cut short, too long, or begun again before its end.
    virtual void FrameDropped() {}

    int mBulkDumpCounter = 0;
    ProtocolDialect mDialect;
    device::ProtocolListener* mLibrary = nullptr;
    XMidiPortVanta* mPort = nullptr;
    unsigned char mManufID = 0;
    unsigned char mDeviceID = 0;
    unsigned char mProductID = 0;
    unsigned char mFamilyID = 0;
    unsigned char mMessageBuffer[kMIDIBufferSize + 1] = {};
    int mMessageLen = 0;
    bool mMIDIEnableFlag = false;
    std::uint64_t mParameterKey = 0;  // see ParameterFrame
    std::int32_t mSectorAddr[kMaxSectors] = {};
    std::int32_t mSectorSize[kMaxSectors] = {};

private:
    // Where the reassembly stands: between frames, inside one, or skipping the rest of a frame
    // that grew past kMIDIBufferSize (until its end or the next start).
    enum class Reassembly { idle, inFrame, skipping };

    // A frame completed by an F7: checked, parsed and dispatched.
    void HandleCompleteFrame();
    bool IsOurFrame() const;
    void EndFrame(Reassembly next);

    Reassembly mReassembly = Reassembly::idle;
    // Damaged input is reported once a run, at most once a second; so are other makers' frames.
    device::DamageLog mDamage;
    device::DamageLog mForeign;
    // When the packet being reassembled arrived.
    device::DamageLog::Duration inputTime();
    device::DamageLog::Duration mInputTime{};
    bool mInputTimeRead = false;

    bool mPayloadShort = false;
};
