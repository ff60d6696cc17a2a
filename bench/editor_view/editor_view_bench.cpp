// Targets: the view created to its first complete frame in under 30 ms, and a view opened again
// (its pictures decoded once per process) at least twice as fast as the first; an idle tick that
// finds nothing changed in under 20 microseconds, redrawing nothing; a value from the unit to its
// repainted knob in under 2 ms.
#include "bench/editor_view/pelko_bench_build.h"
#include "bench/editor_view/view_bench_support.h"

namespace {

using view_bench::PelkoEditorBuild;

void BM_ViewCreatedToFirstFrame_FirstInTheProcess(benchmark::State& state) {
    view_bench::ViewCreatedToFirstFrame<PelkoEditorBuild>(state, true);
}
BENCHMARK(BM_ViewCreatedToFirstFrame_FirstInTheProcess)->Unit(benchmark::kMillisecond);

void BM_ViewCreatedToFirstFrame_OpenedAgain(benchmark::State& state) {
    view_bench::ViewCreatedToFirstFrame<PelkoEditorBuild>(state);
}
BENCHMARK(BM_ViewCreatedToFirstFrame_OpenedAgain)->Unit(benchmark::kMillisecond);

void BM_IdleTickWithNothingChanged(benchmark::State& state) {
    view_bench::IdleTickWithNothingChanged<PelkoEditorBuild>(state);
}
BENCHMARK(BM_IdleTickWithNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_ValueFromTheUnitToTheRepaintedKnob(benchmark::State& state) {
    view_bench::ValueFromTheUnitToTheRepaintedKnob<PelkoEditorBuild>(state);
}
BENCHMARK(BM_ValueFromTheUnitToTheRepaintedKnob)->Unit(benchmark::kMicrosecond);

}  // namespace
