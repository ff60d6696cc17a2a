// The product's protocol layer: the maker's manufacturer ID, dispatch by proc ID (with the
// bulk-dump diversion), the preset and preset-name handlers, the notifications, the XML preset
// send and the bulk dump to a file.
#pragma once

#include "device/XDeviceMsgBase.h"

class XDeviceMsgVanta : public XDeviceMsgBase {
public:
    XDeviceMsgVanta(XDeviceLibBase* library, XMidiPortVanta* port);
    ~XDeviceMsgVanta() override;

    void Initialize() override;
    void Idle() override {}

    bool StartBulkDumpToFile(const platform::cf::FileRef& file) override;
    void Send_ReceivePresetParamsFromXML(XMLPresetHelper* helper) override;
    void Send_PresetFromXML(XMLPresetHelper* helper) override;

    void ProcessNewMessage(qel::CZizez7RxSysexMsg* msg) override;
    void ProcessRecievePreset(qel::CZizez7RxSysexMsg* msg) override;
    void ProcessRecievePresetNames(qel::CZizez7RxSysexMsg* msg) override;
    void ProcessRecieveModifierList(qel::CZizez7RxSysexMsg* /*msg*/) override {}
    void ProcessDeviceNotification(qel::CZizez7RxSysexMsg* msg) override;
    void ProcessRecieveObjectNames(qel::CZizez7RxSysexMsg* /*msg*/) override {}
    void ProcessRecieveObject(qel::CZizez7RxSysexMsg* msg) override;
    void ProcessDeviceNotification_ObjectMoved(qel::CZizez7RxSysexMsg* msg) override;
    void WriteBulkDumpToFile(unsigned char procID, qel::CZizez7RxSysexMsg* msg) override;
};
