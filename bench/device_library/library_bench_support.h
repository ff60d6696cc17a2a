// What the device-library benchmarks share: the start-up against a simulated unit on the real
// clock, and an idle tick of a connected library, for any library class and unit.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "device/base/DeviceTargets.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sim/simulated_unit.h"

namespace library_bench {

using namespace std::chrono_literals;
namespace runloop = platform::runloop;

struct CountingOwner : device::LibraryOwner {
    int notified = 0;
    void NotifyParamChangeFromDevice(int) override { ++notified; }
};

// From constructing a library to names and the edit buffer loaded, on the real clock.
// `prescribedPausesMs`: the pauses the exchange itself prescribes (0: none reported).
// `makeLibrary(owner)` makes the library.
template <class MakeLibrary>
void StartUpToNamesAndEditBufferWith(benchmark::State& state, sim::Personality personality,
                                     double prescribedPausesMs, MakeLibrary makeLibrary) {
    platform::ScopedTraceCapture quiet([](std::string_view) {});
    sim::SimulatedUnit unit(std::move(personality));
    double worstMs = 0;
    for (auto _ : state) {
        CountingOwner owner;
        const auto start = std::chrono::steady_clock::now();
        auto lib = makeLibrary(&owner);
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
    if (prescribedPausesMs > 0) state.counters["beyond_pauses_ms"] = worstMs - prescribedPausesMs;
}

template <class Library>
void StartUpToNamesAndEditBuffer(benchmark::State& state, sim::Personality personality,
                                 double prescribedPausesMs) {
    StartUpToNamesAndEditBufferWith(
        state, std::move(personality), prescribedPausesMs,
        [](device::LibraryOwner* owner) { return std::make_unique<Library>(owner); });
}

// One timer tick of a connected library with nothing to do.
template <class Library>
void IdleTickWhenConnected(benchmark::State& state, sim::Personality personality) {
    platform::ScopedTraceCapture quiet([](std::string_view) {});
    sim::SimulatedUnit unit(std::move(personality));
    CountingOwner owner;
    Library lib(&owner);
    lib.Initialize();
    runloop::runUntil([&] { return lib.GetNamesLoadedFlag() && !lib.GetConfigFlag(); }, 5s);
    for (auto _ : state)
        lib.Idle();
}

}  // namespace library_bench
