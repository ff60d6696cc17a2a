// The protocol layer's file work: the bulk dump written to a file and the XML preset sent to the
// unit. Until files exist the dump cannot start, but a running diversion still ends properly.
#include "device/XDeviceMsgVanta.h"
#include "sysex/QelSysex.h"

namespace {

constexpr unsigned char kProcBulkStart = 0x19;
constexpr unsigned char kProcBulkEnd = 0x1B;
constexpr unsigned char kProcAck = 0x7E;
constexpr unsigned char kProcNack = 0x7F;

}  // namespace

// The file task completes this: open the file, then request the dump.
bool XDeviceMsgVanta::StartBulkDumpToFile(const platform::cf::FileRef& /*file*/) {
    return false;
}

// The file task completes this: the frames are written to the file.
void XDeviceMsgVanta::WriteBulkDumpToFile(unsigned char procID, qel::CZizez7RxSysexMsg* /*msg*/) {
    switch (procID) {
        case kProcNack:
        case kProcBulkEnd:
            mBulkDumpCounter = 0;
            break;
        case kProcAck:
        case kProcBulkStart:
            break;
        default:
            ++mBulkDumpCounter;
            break;
    }
}

// The file task completes this: the XML preset's parameter list as one 0x2D frame.
void XDeviceMsgVanta::Send_ReceivePresetParamsFromXML(XMLPresetHelper* /*helper*/) {}

// The file task completes this: 0x2B, the parameter list, 0x2C.
void XDeviceMsgVanta::Send_PresetFromXML(XMLPresetHelper* /*helper*/) {}
