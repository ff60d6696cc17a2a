// Targets: the view created to its first complete frame in under 30 ms; an idle tick that finds
// nothing changed in under 20 microseconds, redrawing nothing; a value from the unit to its
// repainted knob in under 2 ms.
#include "bench/editor_view/view_bench_support.h"
#include "device/library/XDeviceLibVanta.h"
#include "editor/EditorAUVanta.h"
#include "editor/EditorAUViewControlIDs.h"
#include "editor/EditorAUViewVanta.h"
#include "sim/personality.h"

using platform::operator""_4cc;

namespace {

struct PelkoEditorBuild {
    using Unit = EditorAUVanta;
    using View = EditorAUViewVanta;
    static constexpr platform::FourCharCode unitSubType = "PkoD"_4cc;
    static constexpr platform::FourCharCode viewSubType = "PkDV"_4cc;
    static constexpr platform::ui::Rect windowBounds = platform::ui::Rect::make(0, 0, 600, 262);
    static sim::Personality unit() { return sim::pelkoPersonality(); }
    static bool laidOut(View& view) {
        return view.LastEng1Type() >= 0 && view.LastBackground() >= 0;
    }
    static constexpr ControlID mixKnob = AUidControl(XDeviceLibVanta::kSlotMix1, 0);
    static constexpr sim::ParamKey mixFrame{0xC42, 2};
};

void BM_ViewCreatedToFirstFrame(benchmark::State& state) {
    view_bench::ViewCreatedToFirstFrame<PelkoEditorBuild>(state);
}
BENCHMARK(BM_ViewCreatedToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_IdleTickWithNothingChanged(benchmark::State& state) {
    view_bench::IdleTickWithNothingChanged<PelkoEditorBuild>(state);
}
BENCHMARK(BM_IdleTickWithNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_ValueFromTheUnitToTheRepaintedKnob(benchmark::State& state) {
    view_bench::ValueFromTheUnitToTheRepaintedKnob<PelkoEditorBuild>(state);
}
BENCHMARK(BM_ValueFromTheUnitToTheRepaintedKnob)->Unit(benchmark::kMicrosecond);

}  // namespace
