// The generic handlers of messages from the unit: each decodes its payload and calls the device
// library. A payload that ends before its fields do is refused with an ERROR line.
#include "device/protocol/XDeviceMsgBase.h"
#include "platform/trace/trace.h"
#include "sysex/QelSysex.h"

void XDeviceMsgBase::ProcessFLASHSTATUS() {
    if (mLibrary) mLibrary->HandleMsg_FLASHSTATUS();
}

void XDeviceMsgBase::ProcessRecieveWHOAMI(qel::CZizez7RxSysexMsg* msg) {
    BeginPayload();
    const unsigned char device = ReadU8(msg);
    const unsigned char family = ReadU8(msg);
    const unsigned char product = ReadU8(msg);
    const unsigned char download = ReadU8(msg);
    if (PayloadShort()) {
        platform::trace("ERROR XDeviceMsgBase::ProcessRecieveWHOAMI   payload too short \n");
        return;
    }
    platform::trace(
        "***** XDeviceMsgBase::ProcessRecieveWHOAM****I mDeviceID=%x, mFamilyID=%x, "
        "mProductID=%x  \n",
        device, family, product);
    if (mLibrary) mLibrary->HandleMsg_WHOAMI(device, family, product, download);
}

// The two bytes of an acknowledgement are not part of any decision, so a short one still counts
// (missing bytes read as 0): refusing it would stall an exchange that waits for it.
void XDeviceMsgBase::ProcessACK(qel::CZizez7RxSysexMsg* msg) {
    BeginPayload();
    const unsigned char first = ReadU8(msg);
    const unsigned char second = ReadU8(msg);
    if (mLibrary) mLibrary->HandleMsg_ACK(first, second);
}

void XDeviceMsgBase::ProcessNACK(qel::CZizez7RxSysexMsg* msg) {
    BeginPayload();
    const unsigned char procID = ReadU8(msg);
    const unsigned char error = ReadU8(msg);
    platform::trace("***** ProcessNACK ****I procID=%x, err=%d   \n", procID, error);
    if (mLibrary) mLibrary->HandleMsg_NACK(procID, error);
}

void XDeviceMsgBase::ProcessRecieveParamValue(qel::CZizez7RxSysexMsg* msg) {
    BeginPayload();
    ParamEntry entry;
    if (!ReadParamEntry(msg, entry)) {
        platform::trace("ERROR XDeviceMsgBase::ProcessRecieveParamValue   unreadable entry \n");
        return;
    }
    platform::trace("XDeviceMsgBase::ProcessRecieveParamValue id =%x, pos=%d,  val=%d   val=%x\n",
                    entry.id, entry.position, entry.value, entry.value);
    if (mLibrary) mLibrary->SetParamFromDevice(entry.id, entry.position, entry.value, entry.extra);
}

void XDeviceMsgBase::ProcessRecievePresetStart(qel::CZizez7RxSysexMsg* /*msg*/) {
    if (mLibrary) mLibrary->HandleMsg_RecievePresetStart();
}

void XDeviceMsgBase::ProcessRecievePresetEnd(qel::CZizez7RxSysexMsg* /*msg*/) {
    if (mLibrary) mLibrary->HandleMsg_RecievePresetEnd();
}

void XDeviceMsgBase::ProcessRecievePreset(qel::CZizez7RxSysexMsg* /*msg*/) {
    platform::trace(" XDeviceMsgBase::ProcessRecievePresetMessage------------------------- \n");
}

void XDeviceMsgBase::ProcessRecieveBulkStart(qel::CZizez7RxSysexMsg* /*msg*/) {
    platform::trace(" XDeviceMsgBase::ProcessRecieveBulkStart-----------START-------------- \n");
    if (mLibrary) mLibrary->HandleMsg_RecieveBulkStart();
}

void XDeviceMsgBase::ProcessRecieveBulkEnd(qel::CZizez7RxSysexMsg* /*msg*/) {
    platform::trace(" XDeviceMsgBase::ProcessRecieveBulkEnd-----------End-------------- \n");
    if (mLibrary) mLibrary->HandleMsg_RecieveBulkEnd();
}

void XDeviceMsgBase::ProcessRecieveGlobalParameters(qel::CZizez7RxSysexMsg* msg) {
    ReadParamList(msg, "XDeviceMsgBase::ProcessRecieveGlobalParameters");
}

void XDeviceMsgBase::ProcessRecieveConfig(qel::CZizez7RxSysexMsg* msg) {
    BeginPayload();
    const int os = ReadI16(msg);
    const int processor = ReadI16(msg);
    const int protocol = ReadU8(msg);
    const int bank = ReadU8(msg);
    const int preset = ReadU8(msg);
    if (PayloadShort()) {
        platform::trace("ERROR XDeviceMsgBase::ProcessRecieveConfig   payload too short \n");
        return;
    }
    // The last byte carries nothing the editor uses: an answer without it still counts (0).
    const int last = ReadU8(msg);
    if (mLibrary) mLibrary->HandleMsg_RecieveConfig(os, processor, protocol, bank, preset, last);
}

void XDeviceMsgBase::ProcessRecieveObject(qel::CZizez7RxSysexMsg* /*msg*/) {
    platform::trace("ProcessRecieveObject   \n");
}

void XDeviceMsgBase::ProcessRecieveSectorOrder(qel::CZizez7RxSysexMsg* msg) {
    platform::trace("XDeviceMsgBase::ProcessRecieveSectorOrder   \n");
    BeginPayload();
    const int version = ReadU8(msg);
    const int maxDataSize = ReadI16(msg);
    const int numSectors = ReadU8(msg);
    if (PayloadShort()) {
        platform::trace("ERROR XDeviceMsgBase::ProcessRecieveSectorOrder   payload too short \n");
        return;
    }
    if (numSectors > kMaxSectors) {
        platform::trace("ERROR XDeviceMsgBase::ProcessRecieveSectorOrder  numSectors=%d \n",
                        numSectors);
        return;
    }
    platform::trace("maxDataSize=%d,  numSectors=%d  \n", maxDataSize, numSectors);
    for (int i = 0; i < numSectors; ++i) {
        mSectorAddr[i] = ReadI32(msg);
        mSectorSize[i] = ReadI32(msg);
        platform::trace("i=%d, mSectorAddr[i]=%d,  mSectorSize[i=%d  \n", i, mSectorAddr[i],
                        mSectorSize[i]);
    }
    if (PayloadShort()) {
        // A sector table that ends early would send the image to made-up addresses.
        platform::trace(
            "ERROR XDeviceMsgBase::ProcessRecieveSectorOrder   sector table cut short \n");
        return;
    }
    if (mLibrary) {
        mLibrary->HandleMsg_RecieveSectorOrder(version, maxDataSize, numSectors, mSectorAddr,
                                               mSectorSize);
    }
}

// Files are handled by the product class; the generic layer has none.
device::Result XDeviceMsgBase::StartBulkDumpToFile(const platform::cf::FileRef& /*file*/) {
    return device::Result::Refuse(device::Status::cannotWrite, "no bulk dump in this layer");
}
void XDeviceMsgBase::Send_ReceivePresetParamsFromXML(device::PresetProgram* /*helper*/) {}
void XDeviceMsgBase::Send_PresetFromXML(device::PresetProgram* /*helper*/) {}
