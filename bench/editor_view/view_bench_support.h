// What the editor-view benchmarks share: an editor's Audio Unit connected to a simulated unit and
// (once `openView` ran) its view in a window, both compiled in and registered in the process (the
// view reads its bundle's nib and images); and the three measurements, run for any editor.
// `Build` names it:
//   using Unit, View;                   the Audio Unit's and the view's classes
//   unitSubType, viewSubType            their component subtypes (maker 'Nrvn')
//   static ui::Rect windowBounds()      the window's place and size
//   static sim::Personality unit()      the simulated unit
//   static bool laidOut(View&)          the view has laid itself out for the unit's program
//   mixKnob, mixFrame                   the control of processor 1's mix and the unit's frame for
//                                       it (the knob benchmark only)
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "device/library/XDeviceLibVanta.h"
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

namespace view_bench {

namespace au = platform::au;
namespace ui = platform::ui;
using namespace std::chrono_literals;

template <class Build>
struct Editor {
    using View = typename Build::View;

    platform::ScopedTraceCapture quiet{[](std::string_view) {}};
    platform::runloop::ScopedManualClock clock;
    sim::SimulatedUnit unit{Build::unit()};
    au::ScopedInstance instance;
    std::unique_ptr<ui::Window> window;
    au::ScopedInstance viewInstance;
    ui::View* pane = nullptr;
    View* view = nullptr;

    static au::OSStatus unitEntry(au::EntryCall* call) {
        return au::dispatchComponentEntry<typename Build::Unit>(call);
    }
    static au::OSStatus viewEntry(au::EntryCall* call) {
        return au::dispatchComponentEntry<View>(call);
    }
    static au::Component unitComponent() {
        static const au::Component c = au::registerComponent(
            {au::kTypeEffect, Build::unitSubType, platform::fourCharCode("Nrvn"), 0, 0}, "bench",
            "", unitEntry);
        return c;
    }
    static au::Component viewComponent() {
        static const au::Component c = au::registerComponent(
            {au::kTypeView, Build::viewSubType, platform::fourCharCode("Nrvn"), 0, 0}, "bench", "",
            viewEntry);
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
        // The library's last message reaches the unit before the unit goes.
        platform::midi::bus::settle();
    }
    bool openView() {
        window = std::make_unique<ui::Window>(ui::WindowClass::document, 0, Build::windowBounds());
        au::ComponentInstance raw = nullptr;
        if (au::openComponent(viewComponent(), &raw) != au::noErr) return false;
        viewInstance.reset(raw);
        pane = au::createCarbonView(raw, instance.get(), *window, nullptr, ui::Rect{});
        view = static_cast<View*>(au::viewComponentObject(raw));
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
                view->IsPresetMenuFilled() && Build::laidOut(*view)) {
                tick(4);
                return true;
            }
            tick();
        }
        return false;
    }
};

template <class Build>
void ViewCreatedToFirstFrame(benchmark::State& state) {
    Editor<Build> editor;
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

template <class Build>
void IdleTickWithNothingChanged(benchmark::State& state) {
    Editor<Build> editor;
    if (!editor.openView() || !editor.ready()) {
        state.SkipWithError("the view did not come up");
        return;
    }
    auto redraws = [&] {
        unsigned n = 0;
        editor.view->GetRootPane()->forEach([&](ui::View& v) {
            n += v.invalidationCount();
            return true;
        });
        return n;
    };
    const unsigned before = redraws();
    for (auto _ : state)
        editor.view->Idle();
    state.counters["redraws"] = redraws() - before;
}

template <class Build>
void ValueFromTheUnitToTheRepaintedKnob(benchmark::State& state) {
    Editor<Build> editor;
    if (!editor.openView() || !editor.ready()) {
        state.SkipWithError("the view did not come up");
        return;
    }
    ui::View* knob = editor.view->FindControl(Build::mixKnob);
    auto image = ui::Image::create(48, 48);
    int value = 10;
    for (auto _ : state) {
        value = value == 10 ? 80 : 10;
        // The unit reports its knob; the message arrives, the view's next tick moves the knob,
        // and the knob is drawn again.
        editor.unit.frontPanelSetParameter(Build::mixFrame, value);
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

}  // namespace view_bench
