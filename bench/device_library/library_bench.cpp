// The device library: start-up against a simulated unit on the real clock, an idle tick, and the
// memory one idle instance takes.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>

#include "device/library/XDeviceLibVanta.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sim/simulated_unit.h"

namespace {

using namespace std::chrono_literals;
namespace runloop = platform::runloop;

struct CountingOwner : device::LibraryOwner {
    int notified = 0;
    void NotifyParamChangeFromDevice(int) override { ++notified; }
};

// The pauses the start-up exchange itself prescribes (10 + 1 + 2 + 1 ms).
constexpr double kPrescribedPausesMs = 14.0;

// From constructing a library to names and the edit buffer loaded, on the real clock.
void BM_StartUpToNamesAndEditBuffer(benchmark::State& state) {
    platform::ScopedTraceCapture quiet([](std::string_view) {});
    sim::SimulatedUnit unit;
    double worstMs = 0;
    for (auto _ : state) {
        CountingOwner owner;
        const auto start = std::chrono::steady_clock::now();
        auto lib = std::make_unique<XDeviceLibVanta>(&owner);
        lib->Initialize();
        const bool ok = runloop::runUntil(
            [&] {
                return lib->GetNamesLoadedFlag() && !lib->GetConfigFlag() && owner.notified > 0;
            },
            5s);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (!ok) state.SkipWithError("the library never finished its start-up");
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
        lib.reset();
        platform::midi::bus::settle();
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["beyond_pauses_ms"] = worstMs - kPrescribedPausesMs;
}
BENCHMARK(BM_StartUpToNamesAndEditBuffer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// One timer tick of a connected library with nothing to do.
void BM_IdleTickWhenConnected(benchmark::State& state) {
    platform::ScopedTraceCapture quiet([](std::string_view) {});
    sim::SimulatedUnit unit;
    CountingOwner owner;
    XDeviceLibVanta lib(&owner);
    lib.Initialize();
    runloop::runUntil([&] { return lib.GetNamesLoadedFlag() && !lib.GetConfigFlag(); }, 5s);
    for (auto _ : state)
        lib.Idle();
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
