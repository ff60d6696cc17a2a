// The four Vanta editors side by side with PelkoEditor (the benchmark argument is the build):
// start-up of the device library to names and edit buffer on the real clock, a parameter's value
// text through the Audio Unit, an idle tick of a ready view with nothing changed, and the view
// created to its first complete frame.
#include <memory>
#include <string>

#include "bench/device_library/library_bench_support.h"
#include "bench/editor_view/view_bench_support.h"
#include "boundary/EditorAUProperties.h"
#include "device/library/XDeviceLibVantaMode.h"
#include "editor/au/EditorAUVanta.h"
#include "editor/builds/EditorBuildSettings.h"
#include "editor/view/EditorAUViewVanta.h"
#include "platform/au/audio_unit.h"
#include "platform/four_char_code.h"
#include "platform/ui/ui.h"
#include "sim/vanta_personality.h"

using platform::operator""_4cc;

namespace au = platform::au;
namespace ui = platform::ui;

namespace {

struct Build {
    const char* name;
    bool vanta;
    VantaMode mode;
    sim::VantaMode unitMode;
    unsigned char device;
    int width;  // of the window
};
const Build kBuilds[] = {
    {"PelkoEditor", false, VantaMode::dualStereo, sim::VantaMode::dualStereo, 0, 600},
    {"VantaDualStereoA", true, VantaMode::dualStereo, sim::VantaMode::dualStereo, kDeviceID_EngineA,
     600},
    {"VantaDualStereoB", true, VantaMode::dualStereo, sim::VantaMode::dualStereo, kDeviceID_EngineB,
     600},
    {"VantaStereo", true, VantaMode::stereo, sim::VantaMode::stereo, kDeviceID_EngineA, 790},
    {"VantaSurround", true, VantaMode::surround, sim::VantaMode::surround, kDeviceID_EngineA, 600},
};

const Build* gBuild = &kBuilds[0];

const Build& Use(const benchmark::State& state) {
    gBuild = &kBuilds[state.range(0)];
    return *gBuild;
}

void Name(benchmark::State& state) {
    state.SetLabel(gBuild->name);
}

// The simulated unit of the build's model and mode.
sim::Personality UnitFor(const Build& b) {
    return b.vanta ? sim::vantaPersonality(b.unitMode) : sim::pelkoPersonality();
}

std::unique_ptr<XDeviceLibVanta> LibraryFor(const Build& b, device::LibraryOwner* owner) {
    if (!b.vanta) return std::make_unique<XDeviceLibVanta>(owner);
    return std::make_unique<XDeviceLibVantaMode>(
        owner, XDeviceLibVantaMode::Settings(b.mode, b.device), b.mode);
}

void BuildArgs(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(std::size(kBuilds)); ++i)
        b->Arg(i);
}

// From constructing a library to names and the edit buffer loaded, on the real clock (the
// prescribed pauses of each start-up exchange included).
void BM_StartUpToNamesAndEditBuffer(benchmark::State& state) {
    const Build& build = Use(state);
    library_bench::StartUpToNamesAndEditBufferWith(
        state, UnitFor(build), 0,
        [&](device::LibraryOwner* owner) { return LibraryFor(build, owner); });
    Name(state);
}
BENCHMARK(BM_StartUpToNamesAndEditBuffer)
    ->Apply(BuildArgs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The chosen build's Audio Unit and view, against a simulated unit of its model and mode.
struct BenchBuild {
    using Unit = EditorAUVanta;
    using View = EditorAUViewVanta;
    static constexpr platform::FourCharCode unitSubType = "VbAU"_4cc;
    static constexpr platform::FourCharCode viewSubType = "VbVw"_4cc;
    static ui::Rect windowBounds() { return ui::Rect::make(0, 0, gBuild->width, 262); }
    static sim::Personality unit() { return UnitFor(*gBuild); }
    static bool laidOut(View& view) {
        return view.LastBackground() >= 0 && view.LastListRouting() >= 0;
    }
};
using Editor = view_bench::Editor<BenchBuild>;

void BM_ParameterValueText(benchmark::State& state) {
    Use(state);
    const au::PropertyId parameter = static_cast<au::PropertyId>(state.range(1));
    Editor editor;
    au::setParameter(editor.mUnit.get(), kPublishedParamIDBase + 4, au::kScopeGlobal, 0, 50.0f);
    std::string text;
    const au::PropertyId id = kQovProperty_ParamValueTextBase + parameter;
    for (auto _ : state) {
        au::getTextProperty(editor.mUnit.get(), id, text);
        benchmark::DoNotOptimize(text.data());
    }
    Name(state);
}
BENCHMARK(BM_ParameterValueText)->ArgsProduct({{0, 1, 2, 3, 4}, {4, 6, 18}});

void BM_IdleTickWithNothingChanged(benchmark::State& state) {
    Use(state);
    view_bench::IdleTickWithNothingChanged<BenchBuild>(state);
    Name(state);
}
BENCHMARK(BM_IdleTickWithNothingChanged)->Apply(BuildArgs)->Unit(benchmark::kMicrosecond);

void BM_ViewCreatedToFirstFrame(benchmark::State& state) {
    Use(state);
    view_bench::ViewCreatedToFirstFrame<BenchBuild>(state);
    Name(state);
}
BENCHMARK(BM_ViewCreatedToFirstFrame)->Apply(BuildArgs)->Unit(benchmark::kMillisecond);

}  // namespace

// The build the compiled-in Audio Unit and view run as.
const EditorBuildSettings& CurrentEditorBuild() {
    return gBuild->vanta ? VantaEditorBuild(gBuild->mode, gBuild->device) : PelkoEditorBuild();
}
