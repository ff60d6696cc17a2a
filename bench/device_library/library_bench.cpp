// The device library: start-up against a simulated unit on the real clock, an idle tick, and the
// memory one idle instance takes.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>

#include "bench/device_library/library_bench_support.h"
#include "device/library/XDeviceLibVanta.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sim/simulated_unit.h"

namespace {

using namespace std::chrono_literals;
namespace runloop = platform::runloop;

using library_bench::CountingOwner;

// The pauses the start-up exchange itself prescribes (10 + 1 + 2 + 1 ms).
constexpr double kPrescribedPausesMs = 14.0;

void BM_StartUpToNamesAndEditBuffer(benchmark::State& state) {
    library_bench::StartUpToNamesAndEditBuffer<XDeviceLibVanta>(state, sim::pelkoPersonality(),
                                                                kPrescribedPausesMs);
}
BENCHMARK(BM_StartUpToNamesAndEditBuffer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_IdleTickWhenConnected(benchmark::State& state) {
    library_bench::IdleTickWhenConnected<XDeviceLibVanta>(state, sim::pelkoPersonality());
}
BENCHMARK(BM_IdleTickWhenConnected);

// Heap and object size of one idle library instance, connected to a unit with all its names.
void BM_MemoryOfOneIdleInstance(benchmark::State& state) {
    platform::ScopedTraceCapture quiet([](std::string_view) {});
    sim::SimulatedUnit unit;
    for (auto _ : state) {
        CountingOwner owner;
        const auto before = mallinfo2().uordblks;
        auto lib = std::make_unique<XDeviceLibVanta>(&owner);
        lib->Initialize();
        runloop::runUntil([&] { return lib->GetNamesLoadedFlag() && !lib->GetConfigFlag(); }, 5s);
        platform::midi::bus::settle();
        const auto after = mallinfo2().uordblks;
        state.counters["bytes"] = static_cast<double>(after - before);
        state.counters["object_bytes"] = sizeof(XDeviceLibVanta);
        lib.reset();
        runloop::runPending();
    }
}
BENCHMARK(BM_MemoryOfOneIdleInstance)->Iterations(3);

}  // namespace
