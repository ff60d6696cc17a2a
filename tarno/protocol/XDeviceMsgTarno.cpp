/*
 * Sets up the Tarno protocol layer on the core one. The constructor installs the Tarno header IDs
 * and the dialect that Dialect() builds. Send_Parameter frames a single value as a 16-bit ID
 * followed by one byte.
 */
#include "tarno/protocol/XDeviceMsgTarno.h"

#include "sysex/QelSysex.h"

namespace {

short Int16(int value) {
    // Keeps only the low 16 bits, so 0x12345 is sent as 0x2345.
    return static_cast<short>(static_cast<unsigned short>(value & 0xFFFF));
}
unsigned char Byte(int value) {
    return static_cast<unsigned char>(value & 0xFF);
}

}  // namespace

ProtocolDialect XDeviceMsgTarno::Dialect() {
    ProtocolDialect d;
    d.program = FrameAddress::anyDevice;
    d.presetStartRepeats = false;
    d.listHas24BitForm = false;
    d.pauseAfterMoveConfigRequest = true;
    d.firmware = FrameAddress::anyDevice;
    return d;
}

XDeviceMsgTarno::XDeviceMsgTarno(device::ProtocolListener* library, XMidiPortVanta* port)
    : XDeviceMsgVanta(library, port) {
    SetIDs(kDeviceID, qel::kQelFamilyID, kProductID);
    SetDialect(Dialect());
}

void XDeviceMsgTarno::Send_Parameter(int id, int value) {
    // Nothing is sent while MIDI is disabled.
    if (!GetMIDIEnableFlag()) return;
    // The lambda fills the frame body in order: the ID first, then the value's low byte.
    SendFrame(kProcParamValue, Address::own, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddInt16(Int16(id));
        m.AddByte(Byte(value));
    });
}
