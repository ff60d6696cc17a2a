// What the device-library fuzz targets share: a unit's endpoints on the virtual bus, a firmware
// file the library takes, the library armed in one of its states, the input fed from the unit's
// source, and every read-out the editor uses, each checked for what it promises. A model names its
// endpoint prefix, its header IDs and its Audio Unit parameters.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "device/library/XDeviceLibVanta.h"
#include "fuzz_targets.h"
#include "platform/au/audio_unit.h"
#include "platform/cf/file_ref.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "tests/device/library/library_fakes.h"

namespace fuzz::library {

namespace bus = platform::midi::bus;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Model {
    const char* namePrefix;
    unsigned char device, family, product;
    std::span<const platform::au::ParameterInfo> parameters;
};

enum class Arming { connected, sectorOrder, backingUp, unanswered };

struct CheckingOwner : device::LibraryOwner {
    explicit CheckingOwner(int count) : parameters(count) {}
    void NotifyParamChangeFromDevice(int index) override {
        if (index < 0 || index >= parameters) __builtin_trap();
    }
    int parameters;
};

// The unit's endpoints: what the editor sends goes nowhere; what the input says comes from the
// source.
struct FakeUnit {
    explicit FakeUnit(const char* namePrefix) {
        platform::midi::EndpointInfo info;
        info.name = namePrefix;
        source = bus::addSource(info);
        destination = bus::addDestination(info, [](std::span<const std::uint8_t>) {});
    }
    ~FakeUnit() {
        bus::removeEndpoint(destination);
        bus::removeEndpoint(source);
    }
    FakeUnit(const FakeUnit&) = delete;
    FakeUnit& operator=(const FakeUnit&) = delete;
    platform::midi::EndpointRef source = 0;
    platform::midi::EndpointRef destination = 0;
};

inline const fs::path& Scratch() {
    static const fs::path folder = [] {
        fs::path path =
            fs::temp_directory_path() / ("qv-fuzz-library-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// A firmware file the library takes: a header and six records inside the image.
inline const fs::path& FirmwareFile() {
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

inline void Tick(XDeviceLibVanta& library, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        platform::runloop::advance(library.GetBuildSettings().timerInterval);
        bus::settle();
    }
}

inline void Arm(XDeviceLibVanta& library, const Model& model, Arming arming) {
    library.Initialize();
    Tick(library, 1);  // connected; who-am-I asked
    if (arming == Arming::unanswered) return;
    library.HandleMsg_WHOAMI(model.device, model.family, model.product, 0);
    Tick(library, 1);  // the start-up exchange
    if (arming == Arming::sectorOrder) library.OSUpdate(platform::cf::FileRef(FirmwareFile()));
    if (arming == Arming::backingUp) {
        library.SaveBulkDumpFile(platform::cf::FileRef(Scratch() / "backup.syx"));
    }
}

// Every read-out the editor's view, host and wrappers use, each checked for what it promises.
inline void ReadOut(XDeviceLibVanta& library, const Model& model) {
    for (int slot = 0; slot < static_cast<int>(model.parameters.size()); ++slot) {
        std::string value, label;
        library.GetParamValueString(slot, value);
        library.GetParamLabelString(slot, label);
        if (value.size() > 256 || label.size() > 256) __builtin_trap();
        float scaled = 0;
        if (library.GetScaledParamValue(
                slot, &scaled, model.parameters[static_cast<std::size_t>(slot)].maxValue) &&
            !std::isfinite(scaled)) {
            __builtin_trap();
        }
    }
    std::vector<std::string> names;
    library.GetCombinedPresetNames(&names);
    if (names.size() > 2 * kMaxPresetsPerBank) __builtin_trap();
    library.GetUserNames(&names);
    library.GetFactoryNames(&names);
    library_test::FakeMenu menu;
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

// The first byte chooses the arming (bits 0-1), the packet size of 1 to 16 bytes (bits 2-5) and
// how long the unit then stays quiet (bits 6-7); the rest comes from the unit's source.
template <class Library>
int Run(const Model& model, const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    if (size < 1) return 0;
    const std::uint8_t control = data[0];
    ++data;
    --size;
    {
        FakeUnit unit(model.namePrefix);
        CheckingOwner owner(static_cast<int>(model.parameters.size()));
        auto library = std::make_unique<Library>(&owner);
        Arm(*library, model, static_cast<Arming>(control & 0x03));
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
        ReadOut(*library, model);
        library.reset();
        platform::runloop::runPending();
    }
    std::error_code ec;
    fs::remove(Scratch() / "backup.syx", ec);
    return 0;
}

}  // namespace fuzz::library
