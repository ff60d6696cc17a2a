// TarnoEditor's view beside PelkoEditor's (bench/editor_view): created to its first complete
// frame, an idle tick with nothing changed, and a value from the unit to its repainted knob,
// against a simulated Tarno unit.
#include "bench/editor_view/view_bench_support.h"
#include "editor/view/EditorAUViewControlIDs.h"
#include "sim/tarno_personality.h"
#include "tarno/editor/EditorAUTarno.h"
#include "tarno/editor/EditorAUViewTarno.h"
#include "tarno/params/tarno_param_bindings.h"

using platform::operator""_4cc;

namespace {

// Describes TarnoEditor's build to the view_bench templates: the unit and view types, their
// subtypes, a 600 by 250 window, the simulated personality, a layout check, and the knob and unit
// key used by the value benchmark.
struct TarnoEditorBuild {
    using Unit = EditorAUTarno;
    using View = EditorAUViewTarno;
    static constexpr platform::FourCharCode unitSubType = "TnoA"_4cc;
    static constexpr platform::FourCharCode viewSubType = "TrnV"_4cc;
    static platform::ui::Rect windowBounds() { return platform::ui::Rect::make(0, 0, 600, 250); }
    static sim::Personality unit() { return sim::tarnoPersonality(); }
    // Returning true at once means the templates never wait for a layout step.
    static bool laidOut(View&) { return true; }  // its layout is fixed
    static constexpr ControlID mixKnob = AUidControl(tarno::slot::kMix1, 0);
    // The simulated unit's key {0xC42, 2}, the parameter address the round-trip bench requests as
    // the mix of processor 1.
    static constexpr sim::ParamKey mixFrame{0xC42, 2};
};

// Passes true, and is registered before the OpenedAgain case, so it runs first and meets the
// process's one-time costs.
void BM_Tarno_ViewCreatedToFirstFrame_FirstInTheProcess(benchmark::State& state) {
    view_bench::ViewCreatedToFirstFrame<TarnoEditorBuild>(state, true);
}
BENCHMARK(BM_Tarno_ViewCreatedToFirstFrame_FirstInTheProcess)->Unit(benchmark::kMillisecond);

void BM_Tarno_ViewCreatedToFirstFrame_OpenedAgain(benchmark::State& state) {
    // Leaves the second argument at the helper's default, so the view's earlier creation is
    // already paid.
    view_bench::ViewCreatedToFirstFrame<TarnoEditorBuild>(state);
}
BENCHMARK(BM_Tarno_ViewCreatedToFirstFrame_OpenedAgain)->Unit(benchmark::kMillisecond);

void BM_Tarno_IdleTickWithNothingChanged(benchmark::State& state) {
    view_bench::IdleTickWithNothingChanged<TarnoEditorBuild>(state);
}
BENCHMARK(BM_Tarno_IdleTickWithNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_Tarno_ValueFromTheUnitToTheRepaintedKnob(benchmark::State& state) {
    view_bench::ValueFromTheUnitToTheRepaintedKnob<TarnoEditorBuild>(state);
}
BENCHMARK(BM_Tarno_ValueFromTheUnitToTheRepaintedKnob)->Unit(benchmark::kMicrosecond);

}  // namespace
