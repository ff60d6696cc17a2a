#include <benchmark/benchmark.h>

#include <string>

#include "boundary/EditorAUProperties.h"
#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"

namespace au = platform::au;
using platform::operator""_4cc;

namespace {

const au::ComponentDescription kPelkoEditor{"aufx"_4cc, "PkoD"_4cc, "Nrvn"_4cc, 0, 0};

// Rescan the search path, find PelkoEditor by name, open, initialise and close it.
void OpenFromRegistry(benchmark::State& state) {
    platform::ScopedTraceCapture quiet;
    platform::runloop::ScopedManualClock clock;
    for (auto _ : state) {
        au::rescanComponents();
        au::ComponentInstance unit = nullptr;
        if (au::openComponent(au::findComponentByName("NORVANE: Pelko"), &unit) != au::noErr ||
            au::initialize(unit) != au::noErr) {
            state.SkipWithError("cannot open NORVANE: Pelko");
            break;
        }
        au::closeComponent(unit);
    }
}

// The first open in a process also loads the bundle's library (it stays loaded afterwards, so
// this runs once, before the later opens).
void BM_FirstOpenFromRegistry(benchmark::State& state) {
    OpenFromRegistry(state);
}
BENCHMARK(BM_FirstOpenFromRegistry)->Iterations(1)->Unit(benchmark::kMillisecond);

// A later open, with the library already loaded.
void BM_OpenFromRegistry(benchmark::State& state) {
    OpenFromRegistry(state);
}
BENCHMARK(BM_OpenFromRegistry)->Unit(benchmark::kMillisecond);

void BM_ParameterValueText(benchmark::State& state) {
    platform::ScopedTraceCapture quiet;
    platform::runloop::ScopedManualClock clock;
    au::ScopedInstance unit;
    au::ComponentInstance raw = nullptr;
    if (au::openComponent(kPelkoEditor, &raw) != au::noErr) {
        state.SkipWithError("cannot open the Audio Unit");
        return;
    }
    unit.reset(raw);
    au::setParameter(raw, 65004, au::kScopeGlobal, 0, 50.0f);
    std::string text;
    const au::PropertyId id =
        kQovProperty_ParamValueTextBase + static_cast<au::PropertyId>(state.range(0));
    for (auto _ : state) {
        au::getTextProperty(raw, id, text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ParameterValueText)->Arg(4)->Arg(6)->Arg(18);

}  // namespace
