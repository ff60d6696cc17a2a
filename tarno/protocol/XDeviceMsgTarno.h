// TarnoEditor's protocol layer: the device core's (XDeviceMsgVanta) with the Tarno unit's own
// header IDs (device 0x7E, family 0x1A, product 1), fixed at construction, and the Tarno form of
// the program sent to the unit and of the firmware messages: preset start, parameter list,
// preset end and the three firmware messages go to 0x7F/family/0x7F; the preset start carries
// its flag and number once; list values of 127 and more take the 16-bit form (no 24-bit form).
#pragma once

#include "device/protocol/XDeviceMsgVanta.h"

class XDeviceMsgTarno : public XDeviceMsgVanta {
public:
    static constexpr unsigned char kDeviceID = 0x7E;
    static constexpr unsigned char kProductID = 0x01;

    XDeviceMsgTarno(XDeviceLibBase* library, XMidiPortVanta* port);

    // `name` null: "UserPreset".
    void SendPresetStart(int bank, int index, const char* name, bool flag, int number);
    void SendPresetEnd();
    // The device core's names for them send the Tarno form too.
    void Send_PresetStart(int bank, int index, const char* name, bool flag, int number) override {
        SendPresetStart(bank, index, name, flag, number);
    }
    void Send_PresetEnd() override { SendPresetEnd(); }
    void SendParamMessage(int count, const int* entries) override;
    void AddParamToPresetMessage(qel::CZizez7TxSysexMsg* msg, int id, int position,
                                 int value) override;

    void Send_StartOSDownload() override;
    void Send_RequestSectorOrder() override;
    void Send_SectorData(int version, int address, int count, const unsigned char* data) override;
    // A single value: the 16-bit `id`, then the low byte of `value` (nothing in the editor sends
    // it).
    void Send_Parameter(int id, int value) override;

    // The unit's move notification: the names and configuration are asked for again, a pause
    // after each request.
    void ProcessDeviceNotification_ObjectMoved(qel::CZizez7RxSysexMsg* msg) override;
};
