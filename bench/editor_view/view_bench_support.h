// What the editor-view benchmarks share: an editor's Audio Unit connected to a simulated unit and
// (once `showView` ran) its view in a window, both compiled in and registered in the process (the
// in-process editor the tests use too, tests/support/in_process_editor.h); and the three
// measurements, run for any editor. `Build` names it:
//   using Unit, View;                   the Audio Unit's and the view's classes
//   unitSubType, viewSubType            their component subtypes (maker 'Nrvn')
//   static ui::Rect windowBounds()      the window's place and size
//   static sim::Personality unit()      the simulated unit
//   static bool laidOut(View&)          the view has laid itself out for the unit's program
//   mixKnob, mixFrame                   the control of processor 1's mix and the unit's frame for
//                                       it (the knob benchmark only)
#pragma once

#include <benchmark/benchmark.h>

#include <string_view>

#include "device/library/XDeviceLibVanta.h"
#include "platform/au/audio_unit.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/ui/ui.h"
#include "sim/simulated_unit.h"
#include "tests/support/in_process_editor.h"

namespace view_bench {

namespace au = platform::au;
namespace ui = platform::ui;

// The editor with its one unit and its Audio Unit open; the trace goes nowhere.
template <class Build>
struct Editor : view_support::InProcessEditor<Build> {
    Editor() : view_support::InProcessEditor<Build>([](std::string_view) {}) {
        view_support::useBuiltBundles();
        this->addUnit(Build::unit());
        this->openUnit();
    }
    ~Editor() override {
        this->close();
        platform::runloop::runPending();
        // The library's last message reaches the unit before the unit goes.
        platform::midi::bus::settle();
    }
    sim::SimulatedUnit& unit() { return *this->mUnits.front(); }
    // The view in a window of the build's bounds.
    bool showView() {
        return this->openView(Build::windowBounds()) == au::noErr && this->mPane != nullptr;
    }
    // Connected, names and program in, laid out.
    bool ready() {
        const bool up = this->runUntil([&] {
            XDeviceLibVanta* lib = this->mView ? this->mView->GetDevLib() : nullptr;
            return lib && lib->GetMIDIConnState() == kMIDIConnState_Connected &&
                   this->mView->IsPresetMenuFilled() && Build::laidOut(*this->mView);
        });
        if (up) this->tick(4);
        return up;
    }
};

// The view created to its first complete frame: as the first view of the process (`first`: every
// picture decoded, the process's decoded pictures forgotten before each opening), or as a view
// opened again (the pictures the first opening decoded).
template <class Build>
void ViewCreatedToFirstFrame(benchmark::State& state, bool first = false) {
    Editor<Build> editor;
    if (!editor.showView()) {
        state.SkipWithError("the view could not be made");
        return;
    }
    benchmark::DoNotOptimize(ui::renderWindow(*editor.mWindow));
    editor.closeView();
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            ui::forgetDecodedPngs();
            state.ResumeTiming();
        }
        if (!editor.showView()) {
            state.SkipWithError("the view could not be made");
            break;
        }
        auto frame = ui::renderWindow(*editor.mWindow);
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        editor.closeView();
        state.ResumeTiming();
    }
}

template <class Build>
void IdleTickWithNothingChanged(benchmark::State& state) {
    Editor<Build> editor;
    if (!editor.showView() || !editor.ready()) {
        state.SkipWithError("the view did not come up");
        return;
    }
    auto redraws = [&] {
        unsigned n = 0;
        editor.mView->GetRootPane()->forEach([&](ui::View& v) {
            n += v.invalidationCount();
            return true;
        });
        return n;
    };
    const unsigned before = redraws();
    for (auto _ : state)
        editor.mView->Idle();
    state.counters["redraws"] = redraws() - before;
}

template <class Build>
void ValueFromTheUnitToTheRepaintedKnob(benchmark::State& state) {
    Editor<Build> editor;
    if (!editor.showView() || !editor.ready()) {
        state.SkipWithError("the view did not come up");
        return;
    }
    ui::View* knob = editor.mView->FindControl(Build::mixKnob);
    auto image = ui::Image::create(48, 48);
    int value = 10;
    for (auto _ : state) {
        value = value == 10 ? 80 : 10;
        // The unit reports its knob; the message arrives, the view's next tick moves the knob,
        // and the knob is drawn again.
        editor.unit().frontPanelSetParameter(Build::mixFrame, value);
        platform::midi::bus::settle();
        editor.mView->Idle();
        ui::GraphicsContext g(*image);
        knob->draw(g);
        if (knob->value() != value) {
            state.SkipWithError("the knob did not follow");
            break;
        }
    }
}

}  // namespace view_bench
