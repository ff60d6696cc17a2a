// Targets: the view created to its first complete frame in under 30 ms; an idle tick that finds
// nothing changed in under 20 microseconds, redrawing nothing; a value from the unit to its
// repainted knob in under 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/editor_view/editor_bench_fixture.h"

namespace {

using editor_bench::Editor;
namespace ui = platform::ui;

void BM_ViewCreatedToFirstFrame(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        if (!editor.openView()) {
            state.SkipWithError("the view could not be made");
            break;
        }
        auto frame = ui::renderWindow(*editor.window);
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        editor.closeView();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ViewCreatedToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_IdleTickWithNothingChanged(benchmark::State& state) {
    Editor editor;
    if (!editor.openView() || !editor.ready()) {
        state.SkipWithError("the view did not come up");
        return;
    }
    unsigned before = 0;
    editor.view->GetRootPane()->forEach([&](ui::View& v) {
        before += v.invalidationCount();
        return true;
    });
    for (auto _ : state)
        editor.view->Idle();
    unsigned after = 0;
    editor.view->GetRootPane()->forEach([&](ui::View& v) {
        after += v.invalidationCount();
        return true;
    });
    state.counters["redraws"] = after - before;
}
BENCHMARK(BM_IdleTickWithNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_ValueFromTheUnitToTheRepaintedKnob(benchmark::State& state) {
    Editor editor;
    if (!editor.openView() || !editor.ready()) {
        state.SkipWithError("the view did not come up");
        return;
    }
    ui::View* knob = editor.view->FindControl(AUidControl(XDeviceLibVanta::kSlotMix1, 0));
    auto image = ui::Image::create(48, 48);
    int value = 10;
    for (auto _ : state) {
        value = value == 10 ? 80 : 10;
        // The unit reports its knob; the message arrives, the view's next tick moves the knob,
        // and the knob is drawn again.
        editor.unit.frontPanelSetParameter({0xC42, 2}, value);
        platform::midi::bus::settle();
        editor.view->Idle();
        ui::GraphicsContext g(*image);
        knob->draw(g);
        if (knob->value() != value) {
            state.SkipWithError("the knob did not follow");
            break;
        }
    }
}
BENCHMARK(BM_ValueFromTheUnitToTheRepaintedKnob)->Unit(benchmark::kMicrosecond);

}  // namespace
