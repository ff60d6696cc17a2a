// The protocol layer's file work: the bulk dump written to a file and the XML preset sent to the
// unit as one program.
//
// A backup goes to a temporary file beside the chosen one; only a dump that reaches its bulk-end
// frame replaces the chosen file, so a refused, broken-off or timed-out dump never leaves half a
// backup behind (nor damages an earlier one).
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "device/library/XDeviceLibBase.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "device/files/XMLPresetHelper.h"
#include "platform/cf/file_ref.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sysex/QelSysex.h"

namespace {

namespace cf = platform::cf;
namespace runloop = platform::runloop;

// Temporary files of dumps still running in this process are told apart by a counter.
int gDumpSerial = 0;

}  // namespace

struct XDeviceMsgVanta::BulkDumpFile {
    cf::FileRef target;
    cf::FileRef temporary;
    std::optional<cf::OpenFile> file;
    runloop::Timer timeout;
};

void XDeviceMsgVanta::BulkDumpFileDeleter::operator()(BulkDumpFile* dump) const {
    if (!dump) return;
    dump->timeout.reset();
    if (dump->file) dump->file->close();
    // Gone already when the dump completed (renamed over the chosen file).
    std::error_code ec;
    std::filesystem::remove(dump->temporary.path(), ec);
    delete dump;
}

// --- bulk dump to a file ---

bool XDeviceMsgVanta::StartBulkDumpToFile(const platform::cf::FileRef& file) {
    if (mBulkDumpCounter != 0 || mBulkDumpFile) {
        platform::trace("ERROR XDeviceMsgVanta::StartBulkDumpToFile   a bulk dump is running \n");
        return false;
    }
    if (file.empty()) {
        platform::trace("ERROR XDeviceMsgVanta::StartBulkDumpToFile   no file \n");
        return false;
    }
    std::unique_ptr<BulkDumpFile, BulkDumpFileDeleter> dump(new BulkDumpFile);
    dump->target = file;
    std::filesystem::path temporary = file.path();
    temporary += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++gDumpSerial);
    dump->temporary = cf::FileRef(std::move(temporary));
    std::string error;
    dump->file = cf::OpenFile::open(dump->temporary, cf::OpenFile::Mode::write, &error);
    if (!dump->file) {
        platform::trace("ERROR XDeviceMsgVanta::StartBulkDumpToFile   %s \n", error.c_str());
        return false;
    }
    mBulkDumpFile = std::move(dump);
    platform::trace("XDeviceMsgVanta::StartBulkDumpToFile   %s \n", file.path().c_str());
    mBulkDumpCounter = 1;
    ArmBulkDumpTimeout();
    Send_RequestBulkDump();
    return true;
}

void XDeviceMsgVanta::ArmBulkDumpTimeout() {
    if (!mBulkDumpFile) return;
    mBulkDumpFile->timeout = runloop::Timer(kBulkDumpTimeout, runloop::Duration::zero(), [this] {
        platform::trace(
            "ERROR XDeviceMsgVanta::WriteBulkDumpToFile   no frame from the unit for %d s: "
            "the bulk dump failed \n",
            static_cast<int>(kBulkDumpTimeout.count()));
        EndBulkDumpToFile(false);
    });
}

void XDeviceMsgVanta::EndBulkDumpToFile(bool completed) {
    mBulkDumpCounter = 0;
    if (!mBulkDumpFile) return;
    // The diversion ends here whatever happens below.
    std::unique_ptr<BulkDumpFile, BulkDumpFileDeleter> dump = std::move(mBulkDumpFile);
    const bool written = dump->file && dump->file->close();
    if (!completed) {
        platform::trace(
            "XDeviceMsgVanta::WriteBulkDumpToFile   bulk dump ended without its end: "
            "%s left as it was \n",
            dump->target.path().c_str());
        return;
    }
    if (!written) {
        platform::trace("ERROR XDeviceMsgVanta::WriteBulkDumpToFile   cannot write %s \n",
                        dump->temporary.path().c_str());
        return;
    }
    std::error_code ec;
    std::filesystem::rename(dump->temporary.path(), dump->target.path(), ec);
    if (ec) {
        platform::trace("ERROR XDeviceMsgVanta::WriteBulkDumpToFile   cannot replace %s (%s) \n",
                        dump->target.path().c_str(), ec.message().c_str());
        return;
    }
    platform::trace("XDeviceMsgVanta::WriteBulkDumpToFile   bulk dump complete \n");
}

void XDeviceMsgVanta::WriteBulkDumpToFile(unsigned char procID, qel::CZizez7RxSysexMsg* /*msg*/) {
    // The unit is still talking: the time-out starts again.
    ArmBulkDumpTimeout();

    // The frame exactly as it arrived, F0 to F7 (real-time bytes never enter the buffer).
    const bool haveFrame =
        mMessageLen >= 2 && mMessageBuffer[0] == qel::kStartOfExclusive &&
        mMessageBuffer[mMessageLen - 1] == qel::kEndOfExclusive;
    auto write = [&]() -> bool {
        if (!mBulkDumpFile) return true;  // counting only: there is no file to write
        if (!haveFrame) {
            platform::trace("ERROR XDeviceMsgVanta::WriteBulkDumpToFile   no frame bytes \n");
            return true;
        }
        if (mBulkDumpFile->file->write(mMessageBuffer, static_cast<std::size_t>(mMessageLen))) {
            return true;
        }
        platform::trace("ERROR XDeviceMsgVanta::WriteBulkDumpToFile   write failed: %s \n",
                        mBulkDumpFile->temporary.path().c_str());
        EndBulkDumpToFile(false);
        return false;
    };

    switch (procID) {
        case kProcNack:
            // The unit refused (or broke off) the dump; the NACK itself is not part of it.
            platform::trace(
                "ERROR XDeviceMsgVanta::WriteBulkDumpToFile   the unit refused the "
                "bulk dump \n");
            EndBulkDumpToFile(false);
            break;
        case kProcAck:
            break;
        case kProcBulkStart:
            // The dump begins at the start of the file; a second start begins it anew.
            if (mBulkDumpFile) {
                mBulkDumpFile->file->close();
                std::string error;
                mBulkDumpFile->file =
                    cf::OpenFile::open(mBulkDumpFile->temporary, cf::OpenFile::Mode::write, &error);
                if (!mBulkDumpFile->file) {
                    platform::trace("ERROR XDeviceMsgVanta::WriteBulkDumpToFile   %s \n",
                                    error.c_str());
                    EndBulkDumpToFile(false);
                    break;
                }
            }
            mBulkDumpCounter = 1;
            write();
            break;
        case kProcBulkEnd:
            if (write()) EndBulkDumpToFile(true);
            break;
        default:
            if (write() && mBulkDumpCounter != 0) ++mBulkDumpCounter;
            break;
    }
}

// --- the XML preset as one program ---

void XDeviceMsgVanta::Send_ReceivePresetParamsFromXML(XMLPresetHelper* helper) {
    if (!helper) return;
    // A file's value goes out only when the list encoding carries it as it is: a negative value
    // would become a byte the unit reads as a form byte, and everything after it would shift.
    std::vector<XMLPresetHelper::ParamTriple> params;
    for (const XMLPresetHelper::ParamTriple& p : helper->GetParams()) {
        if (p.value >= 0 && p.value <= kMaxListValue) {
            params.push_back(p);
        } else {
            platform::trace(
                "ERROR XDeviceMsgVanta::Send_ReceivePresetParamsFromXML   id=%x pos=%d: value %d "
                "cannot be sent; left out \n",
                static_cast<unsigned>(p.id), p.position, p.value);
        }
    }
    const int count = static_cast<int>(params.size());
    platform::trace("---------- Start Send_ReceivePresetParamsFromXML count=%d     \n", count);
    SendFrame(kProcParamList, Address::own, [&](qel::CZizez7TxSysexMsg& m) {
        m.AddInt16(static_cast<short>(count));
        for (const XMLPresetHelper::ParamTriple& p : params) {
            const std::string name = mLibrary ? mLibrary->GetParamQELName(p.id) : std::string();
            platform::trace("Add Param QEL_Name = %s,  val=%d  valhex=%x  id =%x,  pos=%d,   \n",
                            name.c_str(), p.value, static_cast<unsigned>(p.value),
                            static_cast<unsigned>(p.id), p.position);
            AddParamToPresetMessage(&m, p.id, p.position, p.value);
        }
    });
    platform::trace("---------- Finished Send_ReceivePresetParamsFromXML \n");
}

void XDeviceMsgVanta::Send_PresetFromXML(XMLPresetHelper* helper) {
    if (!helper) return;
    const std::string& name = helper->GetPresetName();
    Send_PresetStart(kBankEditBuffer, 0, name.empty() ? nullptr : name.c_str(), false,
                     kProgramNumber);
    Send_ReceivePresetParamsFromXML(helper);
    Send_PresetEnd();
}
