// Producing the value texts of every Audio Unit parameter, as the view does after each change
// from the unit (target: under 20 microseconds for all of them on one core).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/trace/trace.h"
#include "tests/device/params/fake_library.h"

namespace {

using params_test::FakeLibrary;

constexpr int kFirstObject = 1;  // parameter 0, the preset number, has no parameter object
constexpr int kLastObject = 33;

// Formats every value text once per iteration; the preset number is shown from its list.
void formatAll(benchmark::State& state, FakeLibrary& lib) {
    std::string texts[kLastObject + 1];
    for (auto _ : state) {
        texts[0] = std::to_string(static_cast<int>(lib.GetParamValue(0UL)) + 1);
        for (int index = kFirstObject; index <= kLastObject; ++index) {
            lib.param(index).GetParamValueString(texts[index]);
        }
        benchmark::DoNotOptimize(texts);
    }
    state.SetItemsProcessed(state.iterations() * (kLastObject + 1));
}

// Whole-processor routing on a hall: twelve reverb controls, among them the reverb time computed
// from the room size.
void BM_ValueTexts_WholeRoutingHall(benchmark::State& state) {
    platform::ScopedTraceCapture quiet;
    FakeLibrary lib;
    lib.setRouting(4);
    lib.param(2).SetValueFromPlugin(1, false, 31);
    for (int index = 6; index <= 17; ++index)
        lib.param(index).SetValueFromDevice(5, 0);
    formatAll(state, lib);
}
BENCHMARK(BM_ValueTexts_WholeRoutingHall);

// Half-processor routing: a delay with tap tempo on processor 1, a reverb on processor 2.
void BM_ValueTexts_HalfRoutingDelayAndReverb(benchmark::State& state) {
    platform::ScopedTraceCapture quiet;
    FakeLibrary lib;
    lib.param(2).SetValueFromPlugin(16, false, 31);
    lib.param(3).SetValueFromPlugin(1, false, 31);
    lib.param(6).SetValueFromDevice(750, 0);
    lib.param(18).SetValueFromDevice(750, 0);
    lib.param(7).SetValueFromDevice(40, 0);
    lib.param(21).SetValueFromDevice(60, 0);
    formatAll(state, lib);
}
BENCHMARK(BM_ValueTexts_HalfRoutingDelayAndReverb);

}  // namespace
