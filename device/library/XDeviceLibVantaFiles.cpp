// Files: the XML preset file (save the edit buffer, open a file and send it as the unit's edit
// buffer) and the bulk dump (backup of the unit's memory into a file, restore from one).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "device/files/XMLPresetHelper.h"
#include "device/library/XDeviceLibVanta.h"
#include "device/params/XParamInfoBase.h"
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
// The longest frame the unit takes, as long as the longest the editor takes from it.
constexpr std::size_t kMaxUnitFrameLength = kMIDIBufferSize;

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

std::string HexWord(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%X", value & 0xFFFFu);
    return text;
}

const UnitMode* FindMode(std::span<const UnitMode> modes, unsigned char product) {
    const auto it = std::find_if(modes.begin(), modes.end(),
                                 [product](const UnitMode& m) { return m.productID == product; });
    return it == modes.end() ? nullptr : &*it;
}

// What a message of the catalogue makes the unit do, when that is anything but taking part of
// its memory back: such a frame is no part of any backup, and the unit would act on it. The
// unit's own messages (answers, reports, the dump's records) are none of these.
const char* WhatItMakesTheUnitDo(unsigned char proc) {
    switch (proc) {
        case kProcWhoAmIRequest:
        case kProcRequestConfig:
        case kProcRequestGlobals:
        case kProcRequestBulkDump:
        case kProcRequestNames:
        case kProcRequestPreset:
        case kProcRequestModifiers:
        case kProcRequestParam:
        case kProcRequestObjectNames:
        case kProcRequestObject:
            return "a request";
        case kProcRequestSectorOrder:
        case kProcSectorData:
        case kProcStartOSDownload:
            return "a firmware download";
        case kProcMovePreset:
        case kProcMoveObject:
            return "a move";
        case kProcDeleteObject:
            return "a delete";
        case kProcPresetName:
            return "a rename";
        case kProcUserPresetTable:
            return "a user-preset table";
        case kProcAck:
        case kProcNack:
            return "an acknowledgement";
        default:
            return nullptr;
    }
}

struct RecordEntry {
    int id = 0;
    int value = 0;
};

// The first entry of a parameter-list record (int16 count, then parameter entries) of a program's
// position that the unit's model does not have. The entries are read as the protocol layer reads
// them; a record that does not read as a list, or a value in the form whose high byte travels
// apart, shows nothing.
std::optional<RecordEntry> EntryTheModelLacks(std::span<const std::uint8_t> frame,
                                              const std::function<bool(int, int)>& modelHasValue) {
    qel::CZizez7RxSysexMsg msg;
    try {
        msg.AddData(frame.data(), static_cast<unsigned long>(frame.size()));
    } catch (const qel::IMidiException&) {
        return std::nullopt;
    }
    if (!msg.IsTerminated()) return std::nullopt;
    bool shortRead = false;
    auto u8 = [&]() -> int {
        unsigned char b = 0;
        if (!msg.ReadData(&b, 1)) shortRead = true;
        return b;
    };
    auto i16 = [&]() -> int {
        const int high = u8();
        return static_cast<std::int16_t>((high << 8) | u8());
    };
    const int count = i16();
    for (int k = 0; k < count && !shortRead; ++k) {
        const int id = i16() & 0xFFFF;
        const int position = u8();
        const int form = u8();
        int value = 0;
        bool known = true;
        if (form < 0x80) {
            value = form;
        } else if (form == 0x81) {
            value = u8();
        } else if (form == 0x82) {
            value = i16();
        } else if (form == 0x83) {
            u8();
            i16();
            known = false;
        } else {
            return std::nullopt;  // no reading the rest
        }
        if (shortRead) return std::nullopt;
        const bool program = position >= kPosition_Global && position <= kPosition_Proc2;
        if (program && known && !modelHasValue(id, value)) return RecordEntry{id, value};
    }
    return std::nullopt;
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
    BulkDumpTarget unit{mSettings.deviceID, mSettings.productID, mSettings.unitModes, {}};
    if (mXParamInfo) {
        unit.modelHasValue = [info = mXParamInfo](int id, int value) {
            return info->IsValidDeviceValue(id, value);
        };
    }
    return IsBulkDumpData(bytes, unit);
}

device::Result XDeviceLibVanta::IsBulkDumpData(std::span<const std::uint8_t> bytes,
                                               const BulkDumpTarget& unit) {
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
        // The unit drops a frame longer than its buffer, and the way to it may drop the rest.
        if (length > kMaxUnitFrameLength) {
            return refuseFrame(Status::frameTooLong, "is " + std::to_string(length) +
                                                         " bytes long (the unit takes " +
                                                         std::to_string(kMaxUnitFrameLength) + ")");
        }
        // The one-byte manufacturer form, or the three-byte form 00 00 id.
        std::size_t deviceAt = 0;
        if (bytes[start + 1] == kQelManufacturerID) {
            deviceAt = start + 2;
        } else if (bytes[start + 1] == 0x00 && bytes[start + 2] == 0x00 &&
                   bytes[start + 3] == kQelManufacturerID && length >= kMinFrameLength + 2) {
            deviceAt = start + 4;
        } else {
            return refuseFrame(Status::otherMaker, "is another maker's");
        }
        if (bytes[deviceAt + 1] != kQelFamilyID) {
            return refuseFrame(Status::otherFamily, "is not the family's");
        }
        // Everything after the F0, the checksum included, cancels out in a sound frame.
        if (sum != 0) return refuseFrame(Status::frameDamaged, "is damaged");
        const unsigned char device = bytes[deviceAt];
        const unsigned char product = bytes[deviceAt + 2];
        const unsigned char proc = bytes[deviceAt + 3];
        if (product != unit.productID) {
            const UnitMode* taken = FindMode(unit.modes, product);
            const UnitMode* now = FindMode(unit.modes, unit.productID);
            if (taken && now) {
                return Result::Refuse(Status::otherMode, std::string("the backup is from the "
                                                                     "unit's ") +
                                                             taken->name +
                                                             " mode, and the unit is in " +
                                                             now->name + " mode");
            }
            return refuseFrame(Status::otherModel,
                               "is of another model (product " + Hex(product) + ")");
        }
        // A frame for another device is not taken by this one; one for any device reaches every
        // unit on the cable.
        if (device != unit.deviceID) {
            return refuseFrame(Status::otherDevice, device == kAnyID
                                                        ? "is for every unit on the cable"
                                                        : "is for device " + Hex(device) +
                                                              " (the unit is device " +
                                                              Hex(unit.deviceID) + ")");
        }
        if (const char* what = WhatItMakesTheUnitDo(proc)) {
            return refuseFrame(Status::notADumpFrame, std::string("is no part of a bulk dump (") +
                                                          what + ", message " + Hex(proc) + ")");
        }
        if (proc == kProcParamList && unit.modelHasValue) {
            if (const auto entry =
                    EntryTheModelLacks(bytes.subspan(start, length), unit.modelHasValue)) {
                return refuseFrame(Status::otherModel, "holds parameter " + HexWord(entry->id) +
                                                           " = " + std::to_string(entry->value) +
                                                           ", which this model does not have");
            }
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
        if (restore.bytes[k] == kEndOfExclusive) restore.frameEnds.push_back(k + 1);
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
