// The restore check: what it lets through must be frames the family's own parser takes whole.
#include <span>

#include "device/library/XDeviceLibVanta.h"
#include "fuzz_targets.h"
#include "sysex/QelSysex.h"

namespace fuzz {

int BulkDump(const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    const std::span<const std::uint8_t> bytes(data, size);
    // Every product of the family, so the fuzzer reaches the checks behind the model's.
    static constexpr unsigned char kProducts[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    if (!XDeviceLibVanta::IsBulkDumpData(bytes, kProducts)) return 0;
    // Accepted: every frame is complete, checksummed and parses.
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0xF7) continue;
        try {
            qel::CZizez7RxSysexMsg msg;
            msg.AddData(data + start, static_cast<unsigned long>(i + 1 - start));
            if (!msg.IsTerminated() || msg.GetFamilyID() != kQelFamilyID) __builtin_trap();
        } catch (const qel::IMidiException&) {
            __builtin_trap();
        }
        start = i + 1;
    }
    if (start != size) __builtin_trap();
    return 0;
}

}  // namespace fuzz

QV_FUZZ_ENTRY(BulkDump)
