// TarnoEditor's protocol layer: the device core's (XDeviceMsgVanta) with the Tarno unit's own
// header IDs (device 0x7E, family 0x1A, product 1) and protocol dialect, fixed at construction:
// preset start, parameter list, preset end and the three firmware messages go to
// 0x7F/family/0x7F; the preset start carries its flag and number once; list values of 127 and
// more take the 16-bit form (no 24-bit form); after the unit's move notification the names and
// configuration are asked for again, a pause after each request.
#pragma once

#include "device/protocol/XDeviceMsgVanta.h"

class XDeviceMsgTarno : public XDeviceMsgVanta {
public:
    static constexpr unsigned char kDeviceID = 0x7E;
    static constexpr unsigned char kProductID = 0x01;
    // How the Tarno unit wants its programs and firmware messages addressed and encoded.
    static ProtocolDialect Dialect();

    XDeviceMsgTarno(device::ProtocolListener* library, XMidiPortVanta* port);

    // The core's program frames, by their Tarno names. `name` null: "UserPreset".
    void SendPresetStart(int bank, int index, const char* name, bool flag, int number) {
        Send_PresetStart(bank, index, name, flag, number);
    }
    void SendPresetEnd() { Send_PresetEnd(); }

    // A single value: the 16-bit `id`, then the low byte of `value` (nothing in the editor sends
    // it).
    void Send_Parameter(int id, int value) override;
};
