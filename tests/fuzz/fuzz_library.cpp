// The real device library behind its real port: the bytes arrive from a unit's MIDI source on the
// virtual bus, as from a unit that says anything at all. The first byte chooses where the library
// stands when they come (connected, waiting for a sector order, backing up, or with its who-am-I
// unanswered), how they are cut into packets and how long the unit then stays quiet; afterwards
// every read-out the editor uses is taken and checked.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "device/library/XDeviceLibVanta.h"
#include "device/params/au_parameter_table.h"
#include "device/params/param_bindings.h"
#include "fuzz_targets.h"
#include "platform/cf/file_ref.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "sysex/QelManufacturer.h"

namespace {

namespace bus = platform::midi::bus;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

enum class Arming { connected, sectorOrder, backingUp, unanswered };

struct NoOwner : device::LibraryOwner {
    void NotifyParamChangeFromDevice(int index) override {
        if (index < 0 || index >= s_NumParameters) __builtin_trap();
    }
};

struct Menu : device::MenuTarget {
    std::vector<std::string> items;
    int maximum = 0;
    bool HasMenu() const override { return true; }
    int GetMaximum() const override { return maximum; }
    void SetMaximum(int m) override { maximum = m; }
    void DeleteItems(int, int) override { items.clear(); }
    void InsertItem(const std::string& text, int) override { items.push_back(text); }
};

// The unit's endpoints: what the editor sends goes nowhere; what the input says comes from the
// source.
struct FakeUnit {
    FakeUnit() {
        platform::midi::EndpointInfo info;
        info.name = PelkoNamePrefix;
        source = bus::addSource(info);
        destination = bus::addDestination(info, [](std::span<const std::uint8_t>) {});
    }
    ~FakeUnit() {
        bus::removeEndpoint(destination);
        bus::removeEndpoint(source);
    }
    platform::midi::EndpointRef source = 0;
    platform::midi::EndpointRef destination = 0;
};

const fs::path& Scratch() {
    static const fs::path folder = [] {
        fs::path path =
            fs::temp_directory_path() / ("qv-fuzz-library-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// A firmware file the library takes: a header and six records inside the image.
const fs::path& FirmwareFile() {
    static const fs::path file = [] {
        std::vector<std::uint8_t> bytes(4, 0);
        for (int r = 0; r < XDeviceLibVanta::kOSImageRecords; ++r) {
            const std::uint32_t address = static_cast<std::uint32_t>(r) * 65536u;
            const std::uint32_t size = 16;
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
            bytes.insert(bytes.end(), size, static_cast<std::uint8_t>(r));
        }
        const fs::path path = Scratch() / "image.fw";
        platform::cf::FileRef(path).writeData(bytes);
        return path;
    }();
    return file;
}

void Tick(XDeviceLibVanta& library, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        platform::runloop::advance(library.GetBuildSettings().timerInterval);
        bus::settle();
    }
}

void Arm(XDeviceLibVanta& library, Arming arming) {
    library.Initialize();
    Tick(library, 1);  // connected; who-am-I asked
    if (arming == Arming::unanswered) return;
    library.HandleMsg_WHOAMI(0x00, kQelFamilyID, 0x05, 0);
    Tick(library, 1);  // the start-up exchange
    if (arming == Arming::sectorOrder) library.OSUpdate(platform::cf::FileRef(FirmwareFile()));
    if (arming == Arming::backingUp) {
        library.SaveBulkDumpFile(platform::cf::FileRef(Scratch() / "backup.syx"));
    }
}

// Every read-out the editor's view, host and wrappers use, each checked for what it promises.
void ReadOut(XDeviceLibVanta& library) {
    for (int slot = 0; slot < s_NumParameters; ++slot) {
        std::string value, label;
        library.GetParamValueString(slot, value);
        library.GetParamLabelString(slot, label);
        if (value.size() > 256 || label.size() > 256) __builtin_trap();
        float scaled = 0;
        if (library.GetScaledParamValue(slot, &scaled, s_AUParamInfoArray[slot].maxValue) &&
            !std::isfinite(scaled)) {
            __builtin_trap();
        }
    }
    std::vector<std::string> names;
    library.GetCombinedPresetNames(&names);
    if (names.size() > 2 * kMaxPresetsPerBank) __builtin_trap();
    library.GetUserNames(&names);
    library.GetFactoryNames(&names);
    Menu menu;
    library.PopulateAPresetMenu_CombinedNames(&menu);
    library.PopulateAPresetMenu_UserNames(&menu);
    library.PopulateADeviceMenu(&menu);
    std::string tone;
    library.FillInToneNameForFile(tone);
    const int combined = library.GetPresetIndex_Combined();
    if (combined < 0 || combined >= 3 * kMaxPresetsPerBank) __builtin_trap();
    for (const int processor : {0, 1}) {
        library.GetTempo(processor);
        if (library.GetTempoMax(processor) < 0) __builtin_trap();
        library.GetTempoFlag(processor);
    }
    const float progress = library.OSUpdate_GetPercentComplete();
    if (!(progress >= 0.0f && progress <= 1.0f)) __builtin_trap();
    if (library.InBulkDumpMode() < 0) __builtin_trap();
    const int state = library.GetMIDIConnState();
    if (state < kMIDIConnState_Idle || state > kMIDIConnState_GUIMode) __builtin_trap();
    library.GetOSUpdateState();
    library.GetBulkDumpResult();
    library.GetNamesLoadedFlag();
    library.GetNewNamesFlag();
    library.GetNewPresetLoadedFlag();
    library.GetRequestUpdateFlag();
    library.GetConfigFlag();
    library.IsTimeDisplayBPM();
    library.IsRoutingWholeDNA();
}

}  // namespace

namespace fuzz {

int DeviceLibrary(const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    if (size < 1) return 0;
    const std::uint8_t control = data[0];
    ++data;
    --size;
    {
        FakeUnit unit;
        NoOwner owner;
        auto library = std::make_unique<XDeviceLibVanta>(&owner);
        Arm(*library, static_cast<Arming>(control & 0x03));
        // Packets of 1 to 16 bytes, as a real interface cuts them.
        const std::size_t packetSize = ((control >> 2) & 0x0F) + 1;
        platform::midi::PacketList packets;
        for (std::size_t offset = 0; offset < size; offset += packetSize) {
            const std::size_t n = std::min(packetSize, size - offset);
            packets.push_back({0, {data + offset, data + offset + n}});
        }
        bus::emit(unit.source, std::move(packets));
        bus::settle();
        // Quiet for none, one tick, the dump's time-out, or the firmware's.
        static constexpr platform::runloop::Duration kQuiet[] = {0ms, 50ms, 5s, 10s};
        platform::runloop::advance(kQuiet[control >> 6]);
        bus::settle();
        ReadOut(*library);
        library.reset();
        platform::runloop::runPending();
    }
    std::error_code ec;
    fs::remove(Scratch() / "backup.syx", ec);
    return 0;
}

}  // namespace fuzz

QV_FUZZ_ENTRY(DeviceLibrary)
