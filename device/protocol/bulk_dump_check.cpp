#include "device/protocol/bulk_dump_check.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "device/protocol/XDeviceMsgBase.h"
#include "device/protocol/XDeviceMsgIDs.h"
#include "sysex/QelSysex.h"

namespace {

using device::Result;
using device::Status;

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

const UnitMode* FindMode(std::span<const UnitMode> modes, unsigned char product) {
    const auto it = std::find_if(modes.begin(), modes.end(),
                                 [product](const UnitMode& m) { return m.productID == product; });
    return it == modes.end() ? nullptr : &*it;
}

}  // namespace

bool MayBeInABackup(unsigned char proc) {
    // The who-am-I pair is named beside the units' identities, outside the catalogue's list.
    if (proc == kProcWhoAmI) return true;
    if (proc == kProcWhoAmIRequest) return false;
    // Every message of the catalogue is named here, none by a default: a new one does not compile
    // until it is placed.
    switch (static_cast<ProcID>(proc)) {
        // The dump's own frames and the records of the unit's memory.
        case kProcBulkStart:
        case kProcBulkEnd:
        case kProcGlobals:
        case kProcPresetStart:
        case kProcParamList:
        case kProcPresetEnd:
        // The unit's answers to an editor that asked during the dump.
        case kProcConfig:
        case kProcNames:
        case kProcModifierList:
        case kProcObjectNames:
        case kProcSectorOrder:
        // What the unit reports of its own accord (a knob turned, a preset loaded on the unit).
        case kProcParamValue:
        case kProcNotification:
            return true;
        // What the editor sends to make the unit do something. The unit's flash status shares its
        // code with the start of a firmware download, its names the rename's code.
        case kProcRequestConfig:
        case kProcRequestGlobals:
        case kProcRequestBulkDump:
        case kProcUserPresetTable:
        case kProcRequestNames:
        case kProcPresetName:
        case kProcRequestPreset:
        case kProcMovePreset:
        case kProcRequestModifiers:
        case kProcRequestParam:
        case kProcRequestObjectNames:
        case kProcRequestObject:
        case kProcMoveObject:
        case kProcDeleteObject:
        case kProcRequestSectorOrder:
        case kProcSectorData:
        case kProcStartOSDownload:
        // Acknowledgements belong to an exchange, never to the memory (a backup leaves them out).
        case kProcAck:
        case kProcNack:
            return false;
    }
    // A code the catalogue does not name: a record of the unit's own, which the editor never reads.
    return true;
}

Result IsBulkDumpData(std::span<const std::uint8_t> bytes, const BulkDumpTarget& unit) {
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
        // A backup is frames back to back: nothing between them, no status byte inside one.
        if (bytes[i] != qel::kStartOfExclusive) {
            return Result::Refuse(Status::notAFrame,
                                  "byte " + std::to_string(i) + " does not start a frame");
        }
        for (++i; i < bytes.size() && bytes[i] != qel::kEndOfExclusive; ++i) {
            if (bytes[i] & 0x80) {
                return Result::Refuse(Status::notADataByte,
                                      "byte " + std::to_string(i) + " is not a data byte");
            }
        }
        if (i == bytes.size()) return refuseFrame(Status::frameNotEnded, "has no end");
        ++i;  // past the F7
        const std::size_t length = i - start;
        // The unit drops a frame longer than its buffer, and the way to it may drop the rest.
        if (length > static_cast<std::size_t>(kMIDIBufferSize)) {
            return refuseFrame(Status::frameTooLong, "is " + std::to_string(length) +
                                                         " bytes long (the unit takes " +
                                                         std::to_string(kMIDIBufferSize) + ")");
        }
        // The frame library's parser: the header, either manufacturer form, the checksum.
        qel::CZizez7RxSysexMsg frame;
        bool damaged = false;
        try {
            frame.AddData(bytes.data() + start, static_cast<unsigned long>(length));
        } catch (const qel::CSysexException&) {
            damaged = true;
        }
        if (frame.GetBufferLength() < static_cast<unsigned long>(frame.GetHeaderLength()))
            return refuseFrame(Status::frameTooShort, "is too short");
        // Another maker's or family's frame need not follow the family's checksum.
        bool extended = false;
        if (frame.GetManufID(&extended) != kQelManufacturerID)
            return refuseFrame(Status::otherMaker, "is another maker's");
        if (frame.GetFamilyID() != kQelFamilyID)
            return refuseFrame(Status::otherFamily, "is not the family's");
        if (damaged) return refuseFrame(Status::frameDamaged, "is damaged");
        const unsigned char device = frame.GetDeviceID();
        const unsigned char product = frame.GetProductID();
        const unsigned char proc = frame.GetProcID();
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
        if (!MayBeInABackup(proc)) {
            return refuseFrame(Status::notADumpFrame,
                               "is message " + Hex(proc) + ", which no backup holds");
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
