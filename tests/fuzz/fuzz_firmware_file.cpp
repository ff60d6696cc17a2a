// The firmware file reader.
#include <span>

#include "device/library/XDeviceLibVanta.h"
#include "fuzz_targets.h"

namespace fuzz {

int FirmwareFile(const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    const auto image = XDeviceLibVanta::ReadOSImage(std::span<const std::uint8_t>(data, size));
    // A refused read is allowed; an accepted one must give exactly kOSImageSize bytes, or the
    // target traps.
    if (image && image->size() != XDeviceLibVanta::kOSImageSize) __builtin_trap();
    return 0;
}

}  // namespace fuzz

QV_FUZZ_ENTRY(FirmwareFile)
