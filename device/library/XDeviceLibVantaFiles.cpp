// Files: the XML preset file (save the edit buffer, open a file and send it as the unit's edit
// buffer) and the bulk dump (backup of the unit's memory into a file, restore from one).
#include <cstdint>
#include <span>
#include <string>

#include "device/files/XMLPresetHelper.h"
#include "device/library/XDeviceLibVanta.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "device/protocol/XMidiPortVanta.h"
#include "device/protocol/protocol_pauses.h"
#include "platform/cf/file_ref.h"
#include "platform/trace/trace.h"
#include "sysex/QelSysex.h"

using namespace std::chrono_literals;
namespace runloop = platform::runloop;

// --- preset file ---

bool XDeviceLibVanta::SavePresetFile(const platform::cf::FileRef& file) {
    if (!mEnableProcessMIDIFlag || !mXMLPresetHelper) return false;
    return mXMLPresetHelper->WritePresetFileXML(file);
}

bool XDeviceLibVanta::OpenPresetFile(const platform::cf::FileRef& file) {
    if (!mEnableProcessMIDIFlag || !mXMLPresetHelper || !mDevMsg) return false;
    if (!mXMLPresetHelper->OpenPresetFileXML(file)) return false;
    mDevMsg->Send_PresetFromXML(mXMLPresetHelper.get());
    device::pause::afterProgramSent();
    // The unit answers with its new edit buffer; that, not the file, updates the editor.
    mDevMsg->Send_RequestPreset(kBankEditBuffer, 0);
    return true;
}

// --- bulk dump ---

void XDeviceLibVanta::SaveBulkDumpFile(const platform::cf::FileRef& file) {
    using Outcome = BulkDumpResult::Outcome;
    if (!mEnableProcessMIDIFlag || !mDevMsgVanta) {
        mBulkDumpResult = {Outcome::refused,
                           device::Result::Refuse(device::Status::notConnected, "MIDI is off")};
        return;
    }
    // The restore's frames and what the unit says to them would end up in the backup.
    if (mRestore) {
        mBulkDumpResult = {
            Outcome::refused,
            device::Result::Refuse(device::Status::restoreRunning, "a restore is still going out")};
        return;
    }
    device::Result started = mDevMsgVanta->StartBulkDumpToFile(file);
    mBulkDumpResult = started ? BulkDumpResult{Outcome::running, {}}
                              : BulkDumpResult{Outcome::refused, std::move(started)};
}

void XDeviceLibVanta::HandleBulkDumpEnded(const device::Result& outcome) {
    using Outcome = BulkDumpResult::Outcome;
    mBulkDumpResult = {outcome ? Outcome::succeeded : Outcome::failed, outcome};
    mRefetchEditBufferPending = true;
}

bool XDeviceLibVanta::CancelBulkDump() {
    return mDevMsgVanta && mDevMsgVanta->CancelBulkDumpToFile();
}

int XDeviceLibVanta::InBulkDumpMode() {
    return mDevMsg ? mDevMsg->GetBulkDumpCounter() : 0;
}

device::Result XDeviceLibVanta::IsBulkDumpOfThisUnit(std::span<const std::uint8_t> bytes) const {
    return IsBulkDumpData(bytes, {mSettings.deviceID, mSettings.productID, mSettings.unitModes});
}

void XDeviceLibVanta::OpenBulkDumpFile(const platform::cf::FileRef& file) {
    using Outcome = BulkDumpResult::Outcome;
    using Operation = BulkDumpResult::Operation;
    auto refuse = [this](device::Status status, std::string text) {
        platform::trace("ERROR XDeviceLibVanta::OpenBulkDumpFile   %s: %s \n",
                        device::StatusText(status), text.c_str());
        mBulkDumpResult = {Outcome::refused, device::Result::Refuse(status, std::move(text)),
                           Operation::restore};
    };
    if (!mEnableProcessMIDIFlag || !mDevMsg || !mMIDIPort)
        return refuse(device::Status::notConnected, "MIDI is off");
    // The restore's frames and the unit's answers would end up in the backup.
    if (InBulkDumpMode() != 0) return refuse(device::Status::busy, "a backup is running");
    // One restore at a time: the outcome belongs to the one that is going out.
    if (mRestore)
        return refuse(device::Status::restoreRunning, "the last restore is still going out");
    if (const auto size = file.size(); size && *size > kMaxBulkDumpFileSize) {
        return refuse(device::Status::tooLarge,
                      file.path().string() + ": " + std::to_string(*size) + " bytes");
    }
    std::string error;
    auto data = file.readData(&error, kMaxBulkDumpFileSize);
    if (!data) return refuse(device::Status::cannotRead, error);
    // Only a dump of this unit goes to the unit, never an arbitrary file: a firmware download's
    // start or any other request of the family would do what it says.
    device::Result check = IsBulkDumpOfThisUnit(*data);
    if (check.status == device::Status::empty) {
        // Nothing to send: the transfer is empty, and the unit is asked for its presets and
        // names all the same.
        platform::trace("XDeviceLibVanta::OpenBulkDumpFile   the file is empty \n");
        return RestoreComplete(true);
    }
    // Another mode's dump is the unit's own: what is wrong with it is said as it is.
    if (check.status == device::Status::otherMode) return refuse(check.status, check.text);
    if (!check) return refuse(check.status, "not a bulk dump of this unit: " + check.text);
    platform::trace("XDeviceLibVanta::OpenBulkDumpFile   %d bytes \n",
                    static_cast<int>(data->size()));
    RestoreSend restore;
    restore.bytes = std::move(*data);
    for (std::size_t k = 0; k < restore.bytes.size(); ++k) {
        if (restore.bytes[k] == qel::kEndOfExclusive) restore.frameEnds.push_back(k + 1);
    }
    // The restore has not happened when its bytes are handed over, only when the last frame has
    // gone out: the outcome waits for the sends'.
    mBulkDumpResult = {Outcome::running, {}, Operation::restore};
    mRestore = std::move(restore);
    ++mRestoreGeneration;
    SendRestoreChunk();
}

void XDeviceLibVanta::SendRestoreChunk() {
    RestoreSend& r = *mRestore;
    // Whole frames up to the chunk's size, one frame at least.
    const std::size_t from = r.framesGone == 0 ? 0 : r.frameEnds[r.framesGone - 1];
    std::size_t frames = 1;
    while (r.framesGone + frames < r.frameEnds.size() &&
           r.frameEnds[r.framesGone + frames] - from <= kRestoreChunkBytes)
        ++frames;
    const std::size_t to = r.frameEnds[r.framesGone + frames - 1];
    r.framesInFlight = frames;
    const platform::midi::Status sent = mMIDIPort->Send_SysexAndReport(
        std::span<const std::uint8_t>(r.bytes).subspan(from, to - from),
        [this, generation = mRestoreGeneration](platform::midi::Status status) {
            RestoreChunkSent(generation, status);
        });
    if (sent != platform::midi::Status::notConnected) return;
    if (r.framesGone == 0) {
        // Nothing has gone out: the restore never started.
        mRestore.reset();
        platform::trace("ERROR XDeviceLibVanta::OpenBulkDumpFile   %s \n",
                        device::StatusText(device::Status::notConnected));
        mBulkDumpResult = {
            BulkDumpResult::Outcome::refused,
            device::Result::Refuse(device::Status::notConnected, "no unit is connected"),
            BulkDumpResult::Operation::restore};
        return;
    }
    const bool lost = mMIDIPort->IsDeviceLost();
    RestoreFailed(lost ? device::Status::unitGone : device::Status::notConnected,
                  lost ? "the unit went away" : "no unit is connected");
}

void XDeviceLibVanta::RestoreChunkSent(unsigned generation, platform::midi::Status status) {
    // A chunk of a restore that was stopped has gone on its way; nothing follows it.
    if (!mRestore || generation != mRestoreGeneration) return;
    if (status != platform::midi::Status::ok) {
        const bool gone = status == platform::midi::Status::unknownEndpoint;
        RestoreFailed(gone ? device::Status::unitGone : device::Status::notSent,
                      platform::midi::statusText(status));
        // The connection state follows at once rather than at the MIDI system's next word.
        if (gone && mMIDIPort) mMIDIPort->NoteEndpointsChanged();
        return;
    }
    RestoreSend& r = *mRestore;
    r.framesGone += r.framesInFlight;
    r.framesInFlight = 0;
    if (r.framesGone < r.frameEnds.size()) return SendRestoreChunk();
    mRestore.reset();
    RestoreComplete(false);
}

void XDeviceLibVanta::RestoreFailed(device::Status why, const std::string& text) {
    const RestoreSend& r = *mRestore;
    // Part of the memory may be restored and part not: the user hears that it failed.
    const std::string said = "the restore did not reach the unit whole (" +
                             std::to_string(r.framesGone) + " of " +
                             std::to_string(r.frameEnds.size()) + " frames went out): " + text;
    platform::trace("ERROR XDeviceLibVanta::OpenBulkDumpFile   %s: %s \n", device::StatusText(why),
                    said.c_str());
    mBulkDumpResult = {BulkDumpResult::Outcome::failed, device::Result::Refuse(why, said),
                       BulkDumpResult::Operation::restore};
    mRestore.reset();
}

void XDeviceLibVanta::StopRestore() {
    if (!mRestore) return;
    RestoreFailed(device::Status::stopped, "stopped");
}

void XDeviceLibVanta::StopGuiMode() {
    StopRestore();
    XDeviceLibBase::StopGuiMode();
}

void XDeviceLibVanta::RestoreComplete(bool empty) {
    using Outcome = BulkDumpResult::Outcome;
    using Operation = BulkDumpResult::Operation;
    // An empty file is restored as it is, as nothing; the user hears that it held nothing.
    mBulkDumpResult = {Outcome::succeeded,
                       empty ? device::Result::Refuse(device::Status::empty, "the file is empty")
                             : device::Result{},
                       Operation::restore};
    // What the restore changed is asked for again.
    if (!mEnableProcessMIDIFlag || !mDevMsg) return;
    if (mSettings.restoreLoadsFirstUserPreset) DoLoadPreset(kBankUser, 0);
    UpdatePresetNames();
    mDevMsg->Send_RequestPreset(kBankEditBuffer, 0);
}
