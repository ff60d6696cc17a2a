// Files: the XML preset file (save the edit buffer, open a file and send it as the unit's edit
// buffer) and the bulk dump (backup of the unit's memory into a file, restore from one).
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

device::Result XDeviceLibVanta::IsBulkDumpData(std::span<const std::uint8_t> bytes) {
    using device::Result;
    using device::Status;
    if (bytes.empty()) return Result::Refuse(Status::empty, "the file is empty");
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t start = i;
        auto refuseFrame = [&](Status status, const char* what) {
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
    }
    return {};
}

void XDeviceLibVanta::OpenBulkDumpFile(const platform::cf::FileRef& file) {
    using Outcome = BulkDumpResult::Outcome;
    auto refuse = [this](device::Status status, std::string text) {
        platform::trace("ERROR XDeviceLibVanta::OpenBulkDumpFile   %s: %s \n",
                        device::StatusText(status), text.c_str());
        mBulkDumpResult = {Outcome::refused, device::Result::Refuse(status, std::move(text))};
    };
    if (!mEnableProcessMIDIFlag || !mDevMsg)
        return refuse(device::Status::notConnected, "MIDI is off");
    // The restore's frames and the unit's answers would end up in the backup.
    if (InBulkDumpMode() != 0) return refuse(device::Status::busy, "a backup is running");
    if (const auto size = file.size(); size && *size > kMaxBulkDumpFileSize) {
        return refuse(device::Status::tooLarge,
                      file.path().string() + ": " + std::to_string(*size) + " bytes");
    }
    std::string error;
    const auto data = file.readData(&error, kMaxBulkDumpFileSize);
    if (!data) return refuse(device::Status::cannotRead, error);
    // Only a dump of this family's units goes to the unit, never an arbitrary file.
    device::Result check = IsBulkDumpData(*data);
    if (!check) return refuse(check.status, "not a bulk dump: " + check.text);
    platform::trace("XDeviceLibVanta::OpenBulkDumpFile   %d bytes \n",
                    static_cast<int>(data->size()));
    if (mMIDIPort) mMIDIPort->Send_Sysex(data->data(), static_cast<int>(data->size()));
    mBulkDumpResult = {Outcome::succeeded, {}};
    // What the restore changed is asked for again.
    if (mSettings.restoreLoadsFirstUserPreset) DoLoadPreset(kBankUser, 0);
    UpdatePresetNames();
    mDevMsg->Send_RequestPreset(kBankEditBuffer, 0);
}
