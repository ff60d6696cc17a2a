// The restore check: what it lets through must be frames the family's own parser takes whole, and
// every one of them must be for the unit it was checked against.
#include <span>

#include "device/protocol/XDeviceMsgBase.h"
#include "device/protocol/bulk_dump_check.h"
#include "fuzz_targets.h"
#include "sysex/QelSysex.h"

namespace fuzz {

namespace {

constexpr UnitMode kModes[] = {{0x02, "A"}, {0x03, "B"}, {0x04, "C"}};

// The Pelko unit, and a unit of three modes.
const BulkDumpTarget& Target(bool pelko) {
    static const BulkDumpTarget targets[] = {
        {0x00, 0x05, {}},
        {0x01, 0x03, kModes},
    };
    return targets[pelko ? 0 : 1];
}

}  // namespace

int BulkDump(const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    const std::span<const std::uint8_t> bytes(data, size);
    for (const bool pelko : {true, false}) {
        const BulkDumpTarget& unit = Target(pelko);
        if (!IsBulkDumpData(bytes, unit)) continue;
        // Accepted: every frame is complete, checksummed, parses and is for the unit.
        std::size_t start = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] != 0xF7) continue;
            try {
                qel::CZizez7RxSysexMsg msg;
                msg.AddData(data + start, static_cast<unsigned long>(i + 1 - start));
                if (!msg.IsTerminated() || msg.GetFamilyID() != kQelFamilyID ||
                    msg.GetDeviceID() != unit.deviceID || msg.GetProductID() != unit.productID ||
                    i + 1 - start > kMIDIBufferSize)
                    __builtin_trap();
            } catch (const qel::IMidiException&) {
                __builtin_trap();
            }
            start = i + 1;
        }
        if (start != size) __builtin_trap();
    }
    return 0;
}

}  // namespace fuzz

QV_FUZZ_ENTRY(BulkDump)
