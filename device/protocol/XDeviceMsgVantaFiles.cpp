// The protocol layer's file work: the bulk dump written to a file and the XML preset sent to the
// unit as one program.
//
// A backup goes to a temporary file beside the chosen one (platform::cf::FileReplacement); only a
// dump that reaches its bulk-end frame whole replaces the chosen file. A dump the unit refuses,
// breaks off or lets time out, one that loses a frame on the way, or one that grows past the
// largest backup a restore takes, ends as failed and leaves the chosen file as it was.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "device/protocol/XDeviceMsgVanta.h"
#include "platform/cf/file_ref.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sysex/QelSysex.h"

namespace {

namespace cf = platform::cf;
namespace runloop = platform::runloop;
using device::Result;
using device::Status;

Status StatusOf(cf::FileError error) {
    switch (error) {
        case cf::FileError::notWritable:
            return Status::notWritable;
        case cf::FileError::cannotReplace:
            return Status::cannotReplace;
        case cf::FileError::none:
        case cf::FileError::noName:
        case cf::FileError::cannotCreate:
        case cf::FileError::cannotWrite:
            break;
    }
    return Status::cannotWrite;
}

// What the unit sends of its own accord or for the editor, and never as part of a dump: a knob
// turned on the unit, a preset loaded there. It is kept in the file but is no sign that the dump
// is still coming.
bool IsEditorTraffic(unsigned char procID) {
    return procID == kProcParamValue || procID == kProcNotification;
}

}  // namespace

struct XDeviceMsgVanta::BulkDumpFile {
    cf::FileReplacement file;
    runloop::Timer timeout;
};

void XDeviceMsgVanta::BulkDumpFileDeleter::operator()(BulkDumpFile* dump) const {
    // An unfinished dump leaves nothing behind: the replacement removes its temporary file.
    delete dump;
}

// --- bulk dump to a file ---

device::Result XDeviceMsgVanta::StartBulkDumpToFile(const platform::cf::FileRef& file) {
    auto refuse = [](Status status, std::string text) {
        platform::trace("ERROR XDeviceMsgVanta::StartBulkDumpToFile   %s \n", text.c_str());
        return Result::Refuse(status, std::move(text));
    };
    if (mBulkDumpCounter != 0 || mBulkDumpFile) {
        return refuse(Status::busy, "a bulk dump is running");
    }
    if (file.empty()) return refuse(Status::cannotWrite, "no file");
    cf::FileError why = cf::FileError::none;
    std::string error;
    auto replacement = cf::FileReplacement::begin(file, ".part", &why, &error);
    if (!replacement) return refuse(StatusOf(why), error);
    mBulkDumpFile.reset(new BulkDumpFile{std::move(*replacement), {}});
    platform::trace("XDeviceMsgVanta::StartBulkDumpToFile   %s \n", file.path().c_str());
    mBulkDumpCounter = 1;
    ArmBulkDumpTimeout();
    Send_RequestBulkDump();
    return {};
}

void XDeviceMsgVanta::ArmBulkDumpTimeout() {
    if (!mBulkDumpFile) return;
    mBulkDumpFile->timeout = runloop::Timer(kBulkDumpTimeout, runloop::Duration::zero(), [this] {
        EndBulkDumpToFile(Result::Refuse(
            Status::unitSilent,
            "no frame of the dump for " + std::to_string(kBulkDumpTimeout.count()) + " s"));
    });
}

void XDeviceMsgVanta::EndBulkDumpToFile(device::Result outcome) {
    mBulkDumpCounter = 0;
    if (!mBulkDumpFile) return;
    // The diversion ends here whatever happens below.
    std::unique_ptr<BulkDumpFile, BulkDumpFileDeleter> dump = std::move(mBulkDumpFile);
    dump->timeout.reset();
    const std::string target = dump->file.target().path().string();
    if (outcome) {
        cf::FileError why = cf::FileError::none;
        std::string error;
        if (!dump->file.commit(&why, &error)) outcome = Result::Refuse(StatusOf(why), error);
    } else {
        dump->file.abandon();
    }
    if (outcome) {
        platform::trace("XDeviceMsgVanta::WriteBulkDumpToFile   bulk dump complete \n");
    } else {
        platform::trace(
            "ERROR XDeviceMsgVanta::WriteBulkDumpToFile   the bulk dump failed (%s: %s); %s left "
            "as it was \n",
            device::StatusText(outcome.status), outcome.text.c_str(), target.c_str());
    }
    if (mLibrary) mLibrary->HandleBulkDumpEnded(outcome);
}

bool XDeviceMsgVanta::CancelBulkDumpToFile() {
    if (mBulkDumpCounter == 0 && !mBulkDumpFile) return false;
    EndBulkDumpToFile(Result::Refuse(Status::cancelled, "cancelled by the user"));
    return true;
}

void XDeviceMsgVanta::FrameDropped() {
    // A dump with a frame missing is no backup: it must not replace an earlier one.
    if (mBulkDumpCounter != 0) {
        EndBulkDumpToFile(
            Result::Refuse(Status::frameLost, "a frame of the dump was damaged or cut"));
    }
}

void XDeviceMsgVanta::WriteBulkDumpToFile(unsigned char procID, qel::CZizez7RxSysexMsg* /*msg*/) {
    // The unit is still dumping: the time-out starts again. Its ordinary traffic does not count.
    if (!IsEditorTraffic(procID)) ArmBulkDumpTimeout();

    // The frame exactly as it arrived, F0 to F7 (real-time bytes never enter the buffer).
    auto write = [&]() -> bool {
        if (!mBulkDumpFile) return true;  // counting only: there is no file to write
        const auto length = static_cast<std::size_t>(mMessageLen);
        if (mBulkDumpFile->file.bytesWritten() + length > kMaxBulkDumpFileSize) {
            EndBulkDumpToFile(
                Result::Refuse(Status::dumpTooLarge,
                               "more than " + std::to_string(kMaxBulkDumpFileSize) + " bytes"));
            return false;
        }
        if (mBulkDumpFile->file.write(mMessageBuffer, length)) return true;
        EndBulkDumpToFile(
            Result::Refuse(Status::cannotWrite,
                           mBulkDumpFile->file.temporary().path().string() + ": write failed"));
        return false;
    };

    switch (procID) {
        case kProcNack:
            // The unit refused (or broke off) the dump; the NACK itself is not part of it.
            EndBulkDumpToFile(Result::Refuse(Status::refusedByUnit, "the unit refused the dump"));
            break;
        case kProcAck:
            break;
        case kProcBulkStart:
            // The dump begins at the start of the file; a second start begins it anew.
            if (mBulkDumpFile && !mBulkDumpFile->file.restart()) {
                EndBulkDumpToFile(
                    Result::Refuse(Status::cannotWrite, "cannot start the file anew"));
                break;
            }
            mBulkDumpCounter = 1;
            write();
            break;
        case kProcBulkEnd:
            if (write()) EndBulkDumpToFile({});
            break;
        default:
            if (write() && mBulkDumpCounter != 0) ++mBulkDumpCounter;
            break;
    }
}

// --- the XML preset as one program ---

void XDeviceMsgVanta::Send_ReceivePresetParamsFromXML(device::PresetProgram* helper) {
    if (!helper) return;
    // A file's value goes out only when the list encoding carries it as it is: a negative value
    // would become a byte the unit reads as a form byte, and everything after it would shift.
    std::vector<device::PresetParam> params;
    for (const device::PresetParam& p : helper->GetParams()) {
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
        for (const device::PresetParam& p : params) {
            const std::string name = mLibrary ? mLibrary->GetParamQELName(p.id) : std::string();
            platform::trace("Add Param QEL_Name = %s,  val=%d  valhex=%x  id =%x,  pos=%d,   \n",
                            name.c_str(), p.value, static_cast<unsigned>(p.value),
                            static_cast<unsigned>(p.id), p.position);
            AddParamToPresetMessage(&m, p.id, p.position, p.value);
        }
    });
    platform::trace("---------- Finished Send_ReceivePresetParamsFromXML \n");
}

void XDeviceMsgVanta::Send_PresetFromXML(device::PresetProgram* helper) {
    if (!helper) return;
    const std::string& name = helper->GetPresetName();
    Send_PresetStart(kBankEditBuffer, 0, name.empty() ? nullptr : name.c_str(), false,
                     kProgramNumber);
    Send_ReceivePresetParamsFromXML(helper);
    Send_PresetEnd();
}
