#include "tarno/protocol/XDeviceMsgTarno.h"

#include <string>

#include "device/protocol/protocol_pauses.h"
#include "platform/trace/trace.h"
#include "sysex/QelSysex.h"

namespace {

// Names go to the unit in a 20-byte buffer: 19 characters and the NUL.
constexpr std::size_t kPresetNameBytes = 19;
// The largest value of the single-byte form of a list entry.
constexpr int kLargestByteValue = 126;

short Int16(int value) {
    return static_cast<short>(static_cast<unsigned short>(value & 0xFFFF));
}
unsigned char Byte(int value) {
    return static_cast<unsigned char>(value & 0xFF);
}

}  // namespace

XDeviceMsgTarno::XDeviceMsgTarno(XDeviceLibBase* library, XMidiPortVanta* port)
    : XDeviceMsgVanta(library, port) {
    SetIDs(kDeviceID, qel::kQelFamilyID, kProductID);
}

void XDeviceMsgTarno::SendPresetStart(int bank, int index, const char* name, bool flag,
                                      int number) {
    SendFrame(kProcPresetStart, Address::anyDevice, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddByte(Byte(bank));
        m.AddByte(Byte(index));
        AddName(m, name ? std::string(name) : std::string("UserPreset"), kPresetNameBytes);
        m.AddByte(flag ? 1 : 0);
        m.AddByte(Byte(number));
    });
}

void XDeviceMsgTarno::SendPresetEnd() {
    SendFrame(kProcPresetEnd, Address::anyDevice);
}

void XDeviceMsgTarno::AddParamToPresetMessage(qel::CZizez7TxSysexMsg* msg, int id, int position,
                                              int value) {
    if (!msg) return;
    msg->AddInt16(Int16(id));
    msg->AddByte(Byte(position));
    if (value <= kLargestByteValue) {
        msg->AddByte(Byte(value));
    } else {
        msg->AddByte(0x82);
        msg->AddInt16(Int16(value));
    }
}

void XDeviceMsgTarno::SendParamMessage(int count, const int* entries) {
    if (count < 0 || (count > 0 && !entries) || count > 0x7FFF) {
        platform::trace("ERROR XDeviceMsgTarno::SendParamMessage  refused paramCount=%d \n", count);
        return;
    }
    SendFrame(kProcParamList, Address::anyDevice, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddInt16(Int16(count));
        for (int i = 0; i < count; ++i)
            AddParamToPresetMessage(&m, entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]);
    });
}

void XDeviceMsgTarno::Send_StartOSDownload() {
    SendFrame(kProcStartOSDownload, Address::anyDevice,
              [](qel::CZizez7TxSysexMsg& m) { m.AddByte(0); });
}

void XDeviceMsgTarno::Send_RequestSectorOrder() {
    SendFrame(kProcRequestSectorOrder, Address::anyDevice);
}

void XDeviceMsgTarno::Send_SectorData(int /*version*/, int address, int count,
                                      const unsigned char* data) {
    if (count < 0 || count > 0x7FFF || (count > 0 && !data)) {
        platform::trace("ERROR XDeviceMsgTarno::Send_SectorData  refused datacount=%d \n", count);
        return;
    }
    SendFrame(kProcSectorData, Address::anyDevice, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddInt32(address);
        m.AddInt16(Int16(count));
        m.AddData(data, static_cast<unsigned long>(count));
    });
}

void XDeviceMsgTarno::Send_Parameter(int id, int value) {
    if (!GetMIDIEnableFlag()) return;
    SendFrame(kProcParamValue, Address::own, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddInt16(Int16(id));
        m.AddByte(Byte(value));
    });
}

void XDeviceMsgTarno::ProcessDeviceNotification_ObjectMoved(qel::CZizez7RxSysexMsg* msg) {
    XDeviceMsgVanta::ProcessDeviceNotification_ObjectMoved(msg);
    device::pause::afterConfigRequest();
}
