// The files' own work, without the wire: writing a preset file and reading it back, and restoring
// a 100 kB bulk dump (reading and checking the file, handing it to the port, the follow-up
// requests). Pauses cost nothing here (manual clock); the transfer itself runs on the MIDI thread.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "device/base/DeviceTargets.h"
#include "device/files/XMLPresetHelper.h"
#include "device/library/XDeviceLibVanta.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "device/protocol/XMidiPortVanta.h"
#include "platform/cf/file_ref.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"
#include "sim/frame_codec.h"
#include "sysex/QelManufacturer.h"

namespace {

namespace fs = std::filesystem;
namespace bus = platform::midi::bus;
using Bytes = std::vector<std::uint8_t>;

struct NoOwner : device::LibraryOwner {
    void NotifyParamChangeFromDevice(int) override {}
};

// A library with its parameter objects, the traces silenced and the clock stopped.
struct Fixture {
    platform::ScopedTraceCapture quiet{[](std::string_view) {}};
    platform::runloop::ScopedManualClock clock;
    NoOwner owner;
    fs::path folder = fs::temp_directory_path() / ("qv-files-bench-" + std::to_string(::getpid()));
    std::unique_ptr<XDeviceLibVanta> lib;

    Fixture() {
        fs::create_directories(folder);
        lib = std::make_unique<XDeviceLibVanta>(&owner);
        lib->Initialize();
        lib->SetMIDIEnableFlag(true);
        // A real program: a delay with a tempo on processor 1, a reverb on processor 2.
        const std::pair<int, float> values[] = {{1, 1},  {2, 16}, {3, 3},  {6, 400}, {7, 35},
                                                {8, 60}, {4, 70}, {5, 40}, {19, 1},  {20, 25}};
        for (const auto& [index, value] : values)
            lib->SetParamFromPlugin(index, value, 0.0f);
        lib->SetToneNameFromCombo("Vocal Plate");
    }
    ~Fixture() {
        lib.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_WritePresetFile(benchmark::State& state) {
    Fixture f;
    const platform::cf::FileRef file(f.folder / "preset.pelkp");
    for (auto _ : state) {
        if (!f.lib->SavePresetFile(file)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WritePresetFile)->Unit(benchmark::kMicrosecond);

void BM_ReadPresetFile(benchmark::State& state) {
    Fixture f;
    const platform::cf::FileRef file(f.folder / "preset.pelkp");
    f.lib->SavePresetFile(file);
    XMLPresetHelper reader(nullptr);
    for (auto _ : state) {
        if (!reader.OpenPresetFileXML(file)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(reader.GetParamCount());
    }
    state.counters["entries"] = reader.GetParamCount();
}
BENCHMARK(BM_ReadPresetFile)->Unit(benchmark::kMicrosecond);

// Reading the file and sending it as one program (the port has no unit: nothing leaves).
void BM_OpenPresetFile(benchmark::State& state) {
    Fixture f;
    const platform::cf::FileRef file(f.folder / "preset.pelkp");
    f.lib->SavePresetFile(file);
    for (auto _ : state) {
        if (!f.lib->OpenPresetFile(file)) state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_OpenPresetFile)->Unit(benchmark::kMicrosecond);

// A dump of about `bytes`: bulk start, records of ~1 kB of payload, bulk end.
Bytes MakeDump(std::size_t bytes) {
    auto frame = [](std::uint8_t proc, const Bytes& payload) {
        return sim::buildFrame(sim::FrameHeader{0x00, kQelFamilyID, 0x05, proc}, payload);
    };
    Bytes dump = frame(0x19, {});
    Bytes payload(1000);
    for (int record = 0; dump.size() < bytes; ++record) {
        for (std::size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<std::uint8_t>(record + i);
        const Bytes f = frame(0x1A, payload);
        dump.insert(dump.end(), f.begin(), f.end());
    }
    const Bytes end = frame(0x1B, {});
    dump.insert(dump.end(), end.begin(), end.end());
    return dump;
}

const BulkDumpTarget kPelko{};  // the Pelko unit: device 0, its product

void BM_CheckBulkDump(benchmark::State& state) {
    const Bytes dump = MakeDump(100 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(IsBulkDumpData(dump, kPelko));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * dump.size()));
}
BENCHMARK(BM_CheckBulkDump)->Unit(benchmark::kMicrosecond);

// The whole restore as the editor does it, to a unit endpoint that takes the bytes and drops them.
void BM_RestoreBulkDump(benchmark::State& state) {
    platform::midi::EndpointInfo info;
    info.name = PelkoNamePrefix;
    const auto source = bus::addSource(info);
    const auto destination = bus::addDestination(info, [](std::span<const std::uint8_t>) {});
    {
        Fixture f;
        const Bytes dump = MakeDump(100 * 1024);
        const fs::path path = f.folder / "restore.syx";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(dump.data()),
                   static_cast<std::streamsize>(dump.size()));
        XMidiPortVanta* port = f.lib->GetMIDIPort();
        if (!port->InitMIDI()) state.SkipWithError("no unit endpoint");
        port->SetMIDIEnableFlag(true);
        f.lib->GetDevMsg()->SetMIDIEnableFlag(true);
        const platform::cf::FileRef file(path);
        for (auto _ : state) {
            f.lib->OpenBulkDumpFile(file);
            state.PauseTiming();
            bus::settle();  // the wire's part is not ours; the restore's outcome comes back
            state.ResumeTiming();
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * dump.size()));
    }
    bus::removeEndpoint(destination);
    bus::removeEndpoint(source);
}
BENCHMARK(BM_RestoreBulkDump)->Unit(benchmark::kMicrosecond);

}  // namespace
