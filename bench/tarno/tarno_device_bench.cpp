// TarnoEditor's device library beside PelkoEditor's (bench/device_library, bench/device_params):
// start-up against a simulated Tarno unit on the real clock, an idle tick, and the value texts of
// its 16 parameters.
#include <string>

#include "bench/device_library/library_bench_support.h"
#include "sim/tarno_personality.h"
#include "tarno/library/XDeviceLibTarno.h"
#include "tarno/params/tarno_au_parameter_table.h"
#include "tarno/params/tarno_param_bindings.h"

namespace {

namespace slot = tarno::slot;

void BM_Tarno_StartUpToNamesAndEditBuffer(benchmark::State& state) {
    library_bench::StartUpToNamesAndEditBuffer<XDeviceLibTarno>(state, sim::tarnoPersonality(), 0);
}
BENCHMARK(BM_Tarno_StartUpToNamesAndEditBuffer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_Tarno_IdleTickWhenConnected(benchmark::State& state) {
    library_bench::IdleTickWhenConnected<XDeviceLibTarno>(state, sim::tarnoPersonality());
}
BENCHMARK(BM_Tarno_IdleTickWhenConnected);

// Every value text of the 16 parameters, as the view takes them after a change from the unit:
// a delay with tap tempo on processor 1, a hall with its reverb time on processor 2.
void BM_Tarno_ValueTexts_DelayAndHall(benchmark::State& state) {
    platform::ScopedTraceCapture quiet([](std::string_view) {});
    library_bench::CountingOwner owner;
    XDeviceLibTarno lib(&owner);
    lib.Initialize();  // makes the parameter objects; no unit is there to talk to
    lib.SetParamFromPlugin(slot::kType1, 17.0f);
    lib.SetParamFromPlugin(slot::kTempo1, 9.9f);
    lib.SetParamFromPlugin(slot::kControl1_1, 50.0f);
    lib.SetParamFromPlugin(slot::kType2, 0.0f);
    lib.SetParamFromPlugin(slot::kControl1_2 + 1, 60.0f);
    std::string texts[tarno::s_NumParameters];
    for (auto _ : state) {
        for (int index = 0; index < tarno::s_NumParameters; ++index)
            lib.GetParamValueString(index, texts[index]);
        benchmark::DoNotOptimize(texts);
    }
    if (texts[slot::kControl1_1].empty() || texts[slot::kControl1_2 + 1].empty())
        state.SkipWithError("no value texts");
    state.SetItemsProcessed(state.iterations() * tarno::s_NumParameters);
}
BENCHMARK(BM_Tarno_ValueTexts_DelayAndHall);

}  // namespace
