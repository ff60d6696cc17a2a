// The product's protocol layer: the maker's manufacturer ID, dispatch by proc ID (with the
// bulk-dump diversion), the preset and preset-name handlers, the notifications, the XML preset
// send and the bulk dump to a file.
#pragma once

#include <chrono>
#include <memory>

#include "device/protocol/XDeviceMsgBase.h"

class XDeviceMsgVanta : public XDeviceMsgBase {
public:
    XDeviceMsgVanta(device::ProtocolListener* library, XMidiPortVanta* port);
    ~XDeviceMsgVanta() override;

    device::Result StartBulkDumpToFile(const platform::cf::FileRef& file) override;
    void Send_ReceivePresetParamsFromXML(device::PresetProgram* helper) override;
    void Send_PresetFromXML(device::PresetProgram* helper) override;

    void ProcessNewMessage(qel::CZizez7RxSysexMsg* msg) override;
    void ProcessRecievePreset(qel::CZizez7RxSysexMsg* msg) override;
    void ProcessRecievePresetNames(qel::CZizez7RxSysexMsg* msg) override;
    void ProcessDeviceNotification(qel::CZizez7RxSysexMsg* msg) override;
    void ProcessDeviceNotification_ObjectMoved(qel::CZizez7RxSysexMsg* msg) override;
    void WriteBulkDumpToFile(unsigned char procID, qel::CZizez7RxSysexMsg* msg) override;
    void FrameDropped() override;

    // --- files and firmware ---
    // A dump ends as a failure after this long without a frame of the dump from the unit.
    static constexpr std::chrono::seconds kBulkDumpTimeout{5};
    bool IsBulkDumpFileOpen() const { return mBulkDumpFile != nullptr; }
    // The user calls the running dump off: it ends as failed and the chosen file stays as it was.
    // False when no dump is running.
    bool CancelBulkDumpToFile();

private:
    // The bulk dump being written: a temporary file beside the chosen one, renamed over it when
    // the dump completes.
    struct BulkDumpFile;
    struct BulkDumpFileDeleter {
        void operator()(BulkDumpFile* file) const;
    };
    // Ends the dump; the chosen file is replaced only when `outcome` is ok (and the replacing
    // works). The library is told how it ended.
    void EndBulkDumpToFile(device::Result outcome);
    void ArmBulkDumpTimeout();

    std::unique_ptr<BulkDumpFile, BulkDumpFileDeleter> mBulkDumpFile;
};
