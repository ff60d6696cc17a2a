// Targets: the view created to its first complete frame in under 30 ms; an idle tick that finds
// nothing changed in under 20 microseconds, redrawing nothing; a value from the unit to its
// repainted knob in under 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "editor/EditorAUVanta.h"
#include "editor/EditorAUViewVanta.h"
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

using platform::operator""_4cc;

namespace au = platform::au;
namespace ui = platform::ui;
using namespace std::chrono_literals;

namespace {

au::OSStatus UnitEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUVanta>(call);
}
au::OSStatus ViewEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUViewVanta>(call);
}

// The Audio Unit connected to a simulated unit, and (once `openView` ran) its view in a window.
struct Editor {
    platform::ScopedTraceCapture quiet{[](std::string_view) {}};
    platform::runloop::ScopedManualClock clock;
    sim::SimulatedUnit unit;
    au::ScopedInstance instance;
    std::unique_ptr<ui::Window> window;
    au::ScopedInstance viewInstance;
    ui::View* pane = nullptr;
    EditorAUViewVanta* view = nullptr;

    static au::Component component(const au::ComponentDescription& d, au::EntryProc entry) {
        return au::registerComponent(d, "bench", "", entry);
    }
    static au::Component unitComponent() {
        static const au::Component c =
            component({au::kTypeEffect, "PkoD"_4cc, "Nrvn"_4cc, 0, 0}, UnitEntry);
        return c;
    }
    static au::Component viewComponent() {
        static const au::Component c =
            component({au::kTypeView, "PkDV"_4cc, "Nrvn"_4cc, 0, 0}, ViewEntry);
        return c;
    }

    Editor() {
        ::setenv(au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_BENCH, 1);
        au::rescanComponents();
        au::ComponentInstance raw = nullptr;
        au::openComponent(unitComponent(), &raw);
        instance.reset(raw);
    }
    ~Editor() {
        closeView();
        instance.reset();
        platform::runloop::runPending();
    }
    bool openView() {
        window = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                              ui::Rect::make(0, 0, 600, 262));
        au::ComponentInstance raw = nullptr;
        if (au::openComponent(viewComponent(), &raw) != au::noErr) return false;
        viewInstance.reset(raw);
        pane = au::createCarbonView(raw, instance.get(), *window, nullptr, ui::Rect{});
        view = static_cast<EditorAUViewVanta*>(au::viewComponentObject(raw));
        return pane != nullptr;
    }
    void closeView() {
        viewInstance.reset();
        window.reset();
        view = nullptr;
        pane = nullptr;
    }
    void tick(int periods = 1) {
        for (int i = 0; i < periods * 5; ++i) {
            platform::runloop::advance(10ms);
            platform::midi::bus::settle();
        }
    }
    // Connected, names and program in, laid out.
    bool ready() {
        for (int i = 0; i < 600; ++i) {
            XDeviceLibVanta* lib = view ? view->GetDevLib() : nullptr;
            if (lib && lib->GetMIDIConnState() == kMIDIConnState_Connected &&
                view->IsPresetMenuFilled() && view->LastEng1Type() >= 0 &&
                view->LastBackground() >= 0) {
                tick(4);
                return true;
            }
            tick();
        }
        return false;
    }
};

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
