// The four Vanta editors side by side with PelkoEditor (the benchmark argument is the build):
// start-up of the device library to names and edit buffer on the real clock, a parameter's value
// text through the Audio Unit, an idle tick of a ready view with nothing changed, and the view
// created to its first complete frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "device/library/XDeviceLibVantaMode.h"
#include "editor/EditorAUProperties.h"
#include "editor/EditorAUVanta.h"
#include "editor/EditorAUViewVanta.h"
#include "editor/builds/EditorBuildSettings.h"
#include "platform/au/audio_unit.h"
#include "platform/au/carbon_view_base.h"
#include "platform/au/registry.h"
#include "platform/four_char_code.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/ui.h"
#include "sim/simulated_unit.h"
#include "sim/vanta_personality.h"

using platform::operator""_4cc;

namespace au = platform::au;
namespace ui = platform::ui;
namespace runloop = platform::runloop;
using namespace std::chrono_literals;

namespace {

struct Build {
    const char* name;
    bool vanta;
    VantaEditor editor;
    VantaMode mode;
    sim::VantaMode unitMode;
    unsigned char device;
    int width;  // of the window
};
const Build kBuilds[] = {
    {"PelkoEditor", false, VantaEditor::dualStereoA, VantaMode::dualStereo,
     sim::VantaMode::dualStereo, 0, 600},
    {"VantaDualStereoA", true, VantaEditor::dualStereoA, VantaMode::dualStereo,
     sim::VantaMode::dualStereo, kDeviceID_EngineA, 600},
    {"VantaDualStereoB", true, VantaEditor::dualStereoB, VantaMode::dualStereo,
     sim::VantaMode::dualStereo, kDeviceID_EngineB, 600},
    {"VantaStereo", true, VantaEditor::stereo, VantaMode::stereo, sim::VantaMode::stereo,
     kDeviceID_EngineA, 790},
    {"VantaSurround", true, VantaEditor::surround, VantaMode::surround, sim::VantaMode::surround,
     kDeviceID_EngineA, 600},
};

const Build* gBuild = &kBuilds[0];

const Build& Use(const benchmark::State& state) {
    gBuild = &kBuilds[state.range(0)];
    return *gBuild;
}

void Name(benchmark::State& state) {
    state.SetLabel(gBuild->name);
}

// A simulated unit of the build's model and mode.
std::unique_ptr<sim::SimulatedUnit> UnitFor(const Build& b) {
    if (!b.vanta) return std::make_unique<sim::SimulatedUnit>();
    return std::make_unique<sim::SimulatedUnit>(sim::vantaPersonality(b.unitMode));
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

struct CountingOwner : device::LibraryOwner {
    int notified = 0;
    void NotifyParamChangeFromDevice(int) override { ++notified; }
};

// From constructing a library to names and the edit buffer loaded, on the real clock (the
// prescribed pauses of each start-up exchange included).
void BM_StartUpToNamesAndEditBuffer(benchmark::State& state) {
    const Build& build = Use(state);
    platform::ScopedTraceCapture quiet([](std::string_view) {});
    auto unit = UnitFor(build);
    double worstMs = 0;
    for (auto _ : state) {
        CountingOwner owner;
        const auto start = std::chrono::steady_clock::now();
        auto lib = LibraryFor(build, &owner);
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
    Name(state);
}
BENCHMARK(BM_StartUpToNamesAndEditBuffer)
    ->Apply(BuildArgs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

au::OSStatus UnitEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUVanta>(call);
}
au::OSStatus ViewEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUViewVanta>(call);
}

// The build's Audio Unit connected to a simulated unit, and (once `openView` ran) its view in a
// window, on the manual clock.
struct Editor {
    platform::ScopedTraceCapture quiet{[](std::string_view) {}};
    runloop::ScopedManualClock clock;
    std::unique_ptr<sim::SimulatedUnit> unit;
    au::ScopedInstance instance;
    std::unique_ptr<ui::Window> window;
    au::ScopedInstance viewInstance;
    EditorAUViewVanta* view = nullptr;

    static au::Component unitComponent() {
        static const au::Component c = au::registerComponent(
            {au::kTypeEffect, "VbAU"_4cc, "Nrvn"_4cc, 0, 0}, "bench", "", UnitEntry);
        return c;
    }
    static au::Component viewComponent() {
        static const au::Component c = au::registerComponent(
            {au::kTypeView, "VbVw"_4cc, "Nrvn"_4cc, 0, 0}, "bench view", "", ViewEntry);
        return c;
    }

    explicit Editor(const Build& build) : unit(UnitFor(build)) {
        ::setenv(au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_BENCH, 1);
        au::rescanComponents();
        au::ComponentInstance raw = nullptr;
        au::openComponent(unitComponent(), &raw);
        instance.reset(raw);
    }
    ~Editor() {
        closeView();
        instance.reset();
        runloop::runPending();
        // The library's last message reaches the unit before the unit goes.
        platform::midi::bus::settle();
    }
    bool openView() {
        window = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                              ui::Rect::make(0, 0, gBuild->width, 262));
        au::ComponentInstance raw = nullptr;
        if (au::openComponent(viewComponent(), &raw) != au::noErr) return false;
        viewInstance.reset(raw);
        ui::View* pane = au::createCarbonView(raw, instance.get(), *window, nullptr, ui::Rect{});
        view = static_cast<EditorAUViewVanta*>(au::viewComponentObject(raw));
        return pane != nullptr;
    }
    void closeView() {
        viewInstance.reset();
        window.reset();
        view = nullptr;
    }
    void tick() {
        for (int i = 0; i < 5; ++i) {
            runloop::advance(10ms);
            platform::midi::bus::settle();
        }
    }
    // Connected, names and program in, laid out.
    bool ready() {
        for (int i = 0; i < 600; ++i) {
            XDeviceLibVanta* lib = view ? view->GetDevLib() : nullptr;
            if (lib && lib->GetMIDIConnState() == kMIDIConnState_Connected &&
                lib->GetCombinedNamesCount() > 0 && view->LastBackground() >= 0 &&
                view->LastListRouting() >= 0) {
                for (int t = 0; t < 4; ++t)
                    tick();
                return true;
            }
            tick();
        }
        return false;
    }
};

void BM_ParameterValueText(benchmark::State& state) {
    Use(state);
    const au::PropertyId parameter = static_cast<au::PropertyId>(state.range(1));
    Editor editor(*gBuild);
    au::setParameter(editor.instance.get(), kPublishedParamIDBase + 4, au::kScopeGlobal, 0, 50.0f);
    std::string text;
    const au::PropertyId id = kQovProperty_ParamValueTextBase + parameter;
    for (auto _ : state) {
        au::getTextProperty(editor.instance.get(), id, text);
        benchmark::DoNotOptimize(text.data());
    }
    Name(state);
}
BENCHMARK(BM_ParameterValueText)->ArgsProduct({{0, 1, 2, 3, 4}, {4, 6, 18}});

void BM_IdleTickWithNothingChanged(benchmark::State& state) {
    Editor editor(Use(state));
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
    Name(state);
}
BENCHMARK(BM_IdleTickWithNothingChanged)->Apply(BuildArgs)->Unit(benchmark::kMicrosecond);

void BM_ViewCreatedToFirstFrame(benchmark::State& state) {
    Editor editor(Use(state));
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
    Name(state);
}
BENCHMARK(BM_ViewCreatedToFirstFrame)->Apply(BuildArgs)->Unit(benchmark::kMillisecond);

}  // namespace

// The build the compiled-in Audio Unit and view run as.
const EditorBuildSettings& CurrentEditorBuild() {
    return gBuild->vanta ? VantaEditorBuild(gBuild->editor) : PelkoEditorBuild();
}
