// An editor's Audio Unit and view compiled into the program (registered in the process, not loaded
// from the bundle), so a test or a benchmark can reach the view's inside; the view still finds its
// bundle by its identifier and builds its window from the bundle's nib and images. Simulated units
// on the virtual bus, the manual clock. `Build` names the editor:
//   using Unit, View;             the Audio Unit's and the view's classes
//   unitSubType, viewSubType      their component subtypes (maker 'Nrvn')
// The tests wrap it in a GoogleTest fixture (tests/editor/in_process_view_fixture.h), the
// benchmarks in theirs (bench/editor_view/view_bench_support.h).
#pragma once

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "platform/au/audio_unit.h"
#include "platform/au/carbon_view_base.h"
#include "platform/au/registry.h"
#include "platform/four_char_code.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/ui.h"
#include "sim/simulated_unit.h"

namespace view_support {

// Points the registry at the bundles this build laid out (the views read their nibs there).
void useBuiltBundles();
// Runs everything in flight: MIDI deliveries, the units' answers, posted work. False when the bus
// and the loop never settled.
bool settle();

template <class Build>
class InProcessEditor {
public:
    using View = typename Build::View;

    // Every trace line is kept (ScopedTraceCapture::text), or handed to `sink`.
    InProcessEditor() = default;
    explicit InProcessEditor(platform::TraceSink sink) : mTrace(std::move(sink)) {}
    virtual ~InProcessEditor() = default;
    InProcessEditor(const InProcessEditor&) = delete;
    InProcessEditor& operator=(const InProcessEditor&) = delete;

    static platform::au::Component unitComponent() {
        static const platform::au::Component c = platform::au::registerComponent(
            {platform::au::kTypeEffect, Build::unitSubType, platform::fourCharCode("Nrvn"), 0, 0},
            "in-process editor", "", unitEntry);
        return c;
    }
    static platform::au::Component viewComponent() {
        static const platform::au::Component c = platform::au::registerComponent(
            {platform::au::kTypeView, Build::viewSubType, platform::fourCharCode("Nrvn"), 0, 0},
            "in-process editor view", "", viewEntry);
        return c;
    }

    sim::SimulatedUnit& addUnit(sim::Personality personality) {
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(std::move(personality)));
        return *mUnits.back();
    }

    // Opens the Audio Unit.
    platform::au::OSStatus openUnit() {
        platform::au::ComponentInstance raw = nullptr;
        const platform::au::OSStatus status = platform::au::openComponent(unitComponent(), &raw);
        mUnit.reset(raw);
        return status;
    }
    // Opens the view of the open Audio Unit in a new window at `bounds`.
    platform::au::OSStatus openView(
        platform::ui::Rect bounds,
        platform::ui::WindowAttributes attributes = platform::ui::kWindowNoAttributes) {
        mWindow = std::make_unique<platform::ui::Window>(platform::ui::WindowClass::document,
                                                         attributes, bounds);
        platform::au::ComponentInstance raw = nullptr;
        const platform::au::OSStatus opened = platform::au::openComponent(viewComponent(), &raw);
        if (opened != platform::au::noErr) return opened;
        mViewInstance.reset(raw);
        platform::au::OSStatus status = platform::au::errUnknown;
        mPane = platform::au::createCarbonView(raw, mUnit.get(), *mWindow, nullptr,
                                               platform::ui::Rect{}, &status);
        mView = static_cast<View*>(platform::au::viewComponentObject(raw));
        return status;
    }
    void closeView() {
        mViewInstance.reset();
        mView = nullptr;
        mPane = nullptr;
        mWindow.reset();
    }
    void close() {
        closeView();
        mUnit.reset();
    }

    // Runs everything in flight (see settle()).
    bool drain() {
        const bool settled = settle();
        if (!settled) unsettled();
        return settled;
    }
    // One idle period of the view (50 ms) on the manual clock, in 10 ms steps.
    void tick(int periods = 1) {
        for (int i = 0; i < periods * 5; ++i) {
            platform::runloop::advance(std::chrono::milliseconds(10));
            drain();
        }
    }
    // Ticks until `done`, at most `periods` idle periods.
    template <class F>
    bool runUntil(F&& done, int periods = 600) {
        for (int i = 0; i < periods; ++i) {
            if (done()) return true;
            tick();
        }
        return done();
    }

    platform::ui::View* control(platform::ui::ControlID id) const {
        return mView ? mView->FindControl(id) : nullptr;
    }

    platform::runloop::ScopedManualClock mClock;
    platform::ScopedTraceCapture mTrace;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> mUnits;
    platform::au::ScopedInstance mUnit;
    std::unique_ptr<platform::ui::Window> mWindow;
    platform::au::ScopedInstance mViewInstance;
    View* mView = nullptr;
    platform::ui::View* mPane = nullptr;

protected:
    // The bus and the loop did not settle: a test reports it, a benchmark goes on.
    virtual void unsettled() {}

private:
    static platform::au::OSStatus unitEntry(platform::au::EntryCall* call) {
        return platform::au::dispatchComponentEntry<typename Build::Unit>(call);
    }
    static platform::au::OSStatus viewEntry(platform::au::EntryCall* call) {
        return platform::au::dispatchComponentEntry<View>(call);
    }
};

}  // namespace view_support
