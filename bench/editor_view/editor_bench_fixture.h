// The benchmarks' editor: PelkoEditor's Audio Unit and view compiled in (the view reads the
// bundle's nib and images), connected to a simulated Pelko unit on the manual clock, traces
// silenced.
#pragma once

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

namespace editor_bench {

using platform::operator""_4cc;
namespace au = platform::au;
namespace ui = platform::ui;
using namespace std::chrono_literals;

// Routes each entry call made on the unit component to EditorAUVanta through
// dispatchComponentEntry, so the Audio Unit runs compiled into the benchmark process.
inline au::OSStatus UnitEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUVanta>(call);
}
// Does the same for the view component, with EditorAUViewVanta as the class.
inline au::OSStatus ViewEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUViewVanta>(call);
}

// The Audio Unit connected to a simulated unit, and (once `openView` ran) its view in a window.
struct Editor {
    // Every trace line goes to a sink that drops it.
    platform::ScopedTraceCapture quiet{[](std::string_view) {}};
    // Time stands still unless `tick` advances it.
    platform::runloop::ScopedManualClock clock;
    sim::SimulatedUnit unit;
    au::ScopedInstance instance;
    std::unique_ptr<ui::Window> window;
    // The view instance goes before the window: closeView resets it first, and as a later member
    // it is also destroyed earlier.
    au::ScopedInstance viewInstance;
    // Neither pointer owns its object; both come from the view instance, and closeView clears them
    // with it.
    ui::View* pane = nullptr;
    EditorAUViewVanta* view = nullptr;

    // Each call registers the description again, so the two getters below keep one component
    // apiece in function-local statics.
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

    // The plugin path is set before the rescan so the scan sees it; the unit instance is opened
    // before any view.
    Editor() {
        ::setenv(au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_BENCH, 1);
        au::rescanComponents();
        au::ComponentInstance raw = nullptr;
        au::openComponent(unitComponent(), &raw);
        instance.reset(raw);
    }
    // The view closes before the unit instance it was made for, and run-loop work queued by
    // closing then runs.
    ~Editor() {
        closeView();
        instance.reset();
        platform::runloop::runPending();
    }
    // Returns false if the view component cannot be opened; otherwise success means the carbon
    // view returned a pane.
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
    // One period is five 10 ms steps, each followed by a bus settle so MIDI replies land between
    // steps: tick(4) is 20 steps, 200 ms of manual time.
    void tick(int periods = 1) {
        for (int i = 0; i < periods * 5; ++i) {
            platform::runloop::advance(10ms);
            platform::midi::bus::settle();
        }
    }
    // Connected, names and program in, laid out.
    bool ready() {
        // At most 600 one-period ticks, 30 s of manual time; four more periods follow the first
        // pass, and false means it never got there.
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

}  // namespace editor_bench
