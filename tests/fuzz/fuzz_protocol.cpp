// Frames from the unit. The first byte chooses how the rest is cut into packets and whether a bulk
// dump is running (counting only, or into a real file); the rest is the byte stream from the unit.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "device/library/XDeviceLibBase.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "fuzz_targets.h"
#include "platform/cf/file_ref.h"
#include "sysex/QelManufacturer.h"

namespace {

// A library that checks what the protocol layer promises it.
class CheckingLibrary : public XDeviceLibBase {
public:
    void SetPresetNameCount(int bank, int count) override {
        if ((bank != 0 && bank != 1) || count < 0 || count > 200) __builtin_trap();
    }
    void SetPresetName(int bank, int index, std::string name) override {
        if ((bank != 0 && bank != 1) || index < 0 || index >= 200) __builtin_trap();
        // At most 16 Mac Roman characters, each at most 3 bytes of UTF-8.
        if (name.size() > 16 * 3) __builtin_trap();
    }
    void SetParamFromDevice(int id, int position, int /*value*/, int extra) override {
        if (id < 0 || id > 0xFFFF || position < 0 || position > 0xFF || extra < 0 || extra > 0xFF) {
            __builtin_trap();
        }
    }
    void HandleMsg_RecieveSectorOrder(int /*version*/, int /*maxDataSize*/, int numSectors,
                                      const std::int32_t* addresses,
                                      const std::int32_t* sizes) override {
        if (numSectors < 0 || numSectors > kMaxSectors || !addresses || !sizes) __builtin_trap();
        std::int64_t sum = 0;
        for (int i = 0; i < numSectors; ++i)
            sum += addresses[i] ^ sizes[i];  // every entry readable
        (void)sum;
    }
};

class FuzzMsg : public XDeviceMsgVanta {
public:
    using XDeviceMsgVanta::XDeviceMsgVanta;
    void SetBulkDumpCounter(int counter) { mBulkDumpCounter = counter; }
};

// Where a dump into a real file goes; it is removed after every input.
const std::filesystem::path& ScratchFile() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("qv-fuzz-protocol-" + std::to_string(::getpid()) + ".syx");
    return path;
}

}  // namespace

namespace fuzz {

int Protocol(const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    if (size < 1) return 0;
    const std::uint8_t control = data[0];
    ++data;
    --size;

    {
        CheckingLibrary library;
        FuzzMsg msg(&library, nullptr);
        msg.SetIDs(0x00, kQelFamilyID, 0x05);
        msg.SetMIDIEnableFlag(true);
        switch (control >> 6) {
            case 1:
                msg.SetBulkDumpCounter(1);
                break;
            case 2:
                if (!msg.StartBulkDumpToFile(platform::cf::FileRef(ScratchFile())))
                    __builtin_trap();
                break;
            default:
                break;
        }
        // Packets of 1 to 64 bytes.
        const std::size_t packetSize = (control & 0x3F) + 1;
        for (std::size_t offset = 0; offset < size; offset += packetSize) {
            const std::size_t n = std::min(packetSize, size - offset);
            msg.ProcessMIDIPacket(platform::midi::Packet{0, {data + offset, data + offset + n}});
            if (msg.GetMessageLen() < 0 || msg.GetMessageLen() > kMIDIBufferSize) __builtin_trap();
        }
    }
    // A dump that completed left its file; the next input starts without it.
    std::error_code ec;
    std::filesystem::remove(ScratchFile(), ec);
    return 0;
}

}  // namespace fuzz

QV_FUZZ_ENTRY(Protocol)
