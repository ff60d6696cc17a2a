// Files: the XML preset file (save the edit buffer, open a file and send it as the unit's edit
// buffer) and the bulk dump (backup of the unit's memory into a file, restore from one).
#include <algorithm>
#include <cstdio>
#include <optional>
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

namespace {

using qel::kEndOfExclusive;
using qel::kStartOfExclusive;
// F0, manufacturer, device, family, product, proc, checksum, F7.
constexpr std::size_t kMinFrameLength = 8;

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

}  // namespace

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
    if (mRestoreRunning) {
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

device::Result XDeviceLibVanta::IsBulkDumpData(std::span<const std::uint8_t> bytes,
                                               std::span<const unsigned char> products) {
    using device::Result;
    using device::Status;
    if (bytes.empty()) return Result::Refuse(Status::empty, "the file is empty");
    // A fault of a frame itself is reported before one of the frames' order, so the cause named
    // is the first thing wrong with the bytes.
    std::optional<Result> orderFault;
    auto outOfOrder = [&](std::string text) {
        if (!orderFault) orderFault = Result::Refuse(Status::dumpOutOfOrder, std::move(text));
    };
    bool first = true;
    bool ended = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t start = i;
        auto refuseFrame = [&](Status status, const std::string& what) {
            return Result::Refuse(status, "the frame at " + std::to_string(start) + " " + what);
        };
        if (bytes[i] != kStartOfExclusive) {
            return Result::Refuse(Status::notAFrame,
                                  "byte " + std::to_string(i) + " does not start a frame");
        }
        std::uint8_t sum = 0;
        for (++i; i < bytes.size() && bytes[i] != kEndOfExclusive; ++i) {
            if (bytes[i] & 0x80) {
                return Result::Refuse(Status::notADataByte,
                                      "byte " + std::to_string(i) + " is not a data byte");
            }
            sum ^= bytes[i];
        }
        if (i == bytes.size()) return refuseFrame(Status::frameNotEnded, "has no end");
        ++i;  // past the F7
        const std::size_t length = i - start;
        if (length < kMinFrameLength) return refuseFrame(Status::frameTooShort, "is too short");
        // The one-byte manufacturer form, or the three-byte form 00 00 id.
        std::size_t familyAt = 0;
        if (bytes[start + 1] == kQelManufacturerID) {
            familyAt = start + 3;
        } else if (bytes[start + 1] == 0x00 && bytes[start + 2] == 0x00 &&
                   bytes[start + 3] == kQelManufacturerID && length >= kMinFrameLength + 2) {
            familyAt = start + 5;
        } else {
            return refuseFrame(Status::otherMaker, "is another maker's");
        }
        if (bytes[familyAt] != kQelFamilyID) {
            return refuseFrame(Status::otherFamily, "is not the family's");
        }
        // Everything after the F0, the checksum included, cancels out in a sound frame.
        if (sum != 0) return refuseFrame(Status::frameDamaged, "is damaged");
        const unsigned char product = bytes[familyAt + 1];
        const unsigned char proc = bytes[familyAt + 2];
        if (std::find(products.begin(), products.end(), product) == products.end()) {
            return refuseFrame(Status::otherModel,
                               "is of another model (product " + Hex(product) + ")");
        }
        // What a backup writes: the bulk start, the records, the unit's reports that came
        // during the dump, the bulk end. Nothing else may reach the unit as a restore.
        const bool report = proc == kProcParamValue || proc == kProcNotification;
        if (proc != kProcBulkStart && proc != kProcBulkData && proc != kProcBulkEnd && !report) {
            return refuseFrame(Status::notADumpFrame,
                               "is no part of a bulk dump (message " + Hex(proc) + ")");
        }
        if (first && proc != kProcBulkStart) {
            outOfOrder("the file does not begin with a bulk start");
        } else if (!first && proc == kProcBulkStart) {
            outOfOrder("a second bulk start at " + std::to_string(start));
        } else if (ended) {
            outOfOrder("a frame after the bulk end at " + std::to_string(start));
        }
        if (proc == kProcBulkEnd) ended = true;
        first = false;
    }
    if (orderFault) return *orderFault;
    if (!ended) return Result::Refuse(Status::dumpOutOfOrder, "the file has no bulk end");
    return {};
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
    if (mRestoreRunning)
        return refuse(device::Status::restoreRunning, "the last restore is still going out");
    if (const auto size = file.size(); size && *size > kMaxBulkDumpFileSize) {
        return refuse(device::Status::tooLarge,
                      file.path().string() + ": " + std::to_string(*size) + " bytes");
    }
    std::string error;
    const auto data = file.readData(&error, kMaxBulkDumpFileSize);
    if (!data) return refuse(device::Status::cannotRead, error);
    // Only a dump of this unit's model goes to the unit, never an arbitrary file: a firmware
    // download's start or any other request of the family would do what it says.
    device::Result check = IsBulkDumpOfThisUnit(*data);
    if (!check) return refuse(check.status, "not a bulk dump of this unit: " + check.text);
    platform::trace("XDeviceLibVanta::OpenBulkDumpFile   %d bytes \n",
                    static_cast<int>(data->size()));
    // The restore has not happened when its bytes are handed over, only when the last frame has
    // gone out: the outcome waits for the send's.
    mBulkDumpResult = {Outcome::running, {}, Operation::restore};
    const platform::midi::Status sent = mMIDIPort->Send_SysexAndReport(
        *data, [this](platform::midi::Status status) { RestoreSent(status); });
    if (sent == platform::midi::Status::notConnected)
        return refuse(device::Status::notConnected, "no unit is connected");
    mRestoreRunning = true;
}

void XDeviceLibVanta::RestoreSent(platform::midi::Status status) {
    using Outcome = BulkDumpResult::Outcome;
    using Operation = BulkDumpResult::Operation;
    mRestoreRunning = false;
    if (status != platform::midi::Status::ok) {
        // Part of the memory may be restored and part not: the user hears that it failed.
        const bool gone = status == platform::midi::Status::unknownEndpoint;
        const device::Status why = gone ? device::Status::unitGone : device::Status::notSent;
        const std::string text = std::string("the restore did not reach the unit whole: ") +
                                 platform::midi::statusText(status);
        platform::trace("ERROR XDeviceLibVanta::OpenBulkDumpFile   %s: %s \n",
                        device::StatusText(why), text.c_str());
        mBulkDumpResult = {Outcome::failed, device::Result::Refuse(why, text), Operation::restore};
        // The connection state follows at once rather than at the MIDI system's next word.
        if (gone && mMIDIPort) mMIDIPort->NoteEndpointsChanged();
        return;
    }
    mBulkDumpResult = {Outcome::succeeded, {}, Operation::restore};
    // What the restore changed is asked for again.
    if (!mEnableProcessMIDIFlag || !mDevMsg) return;
    if (mSettings.restoreLoadsFirstUserPreset) DoLoadPreset(kBankUser, 0);
    UpdatePresetNames();
    mDevMsg->Send_RequestPreset(kBankEditBuffer, 0);
}
