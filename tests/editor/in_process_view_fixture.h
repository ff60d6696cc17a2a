// An editor's Audio Unit and view compiled into the test (registered in the process, not loaded
// from the bundle), so a test can reach the view's inside; the view still finds its bundle by its
// identifier and builds its window from the bundle's nib and images. Simulated units on the
// virtual bus, the manual clock. `Editor` names the build:
//   using Unit, View;                 the Audio Unit's and the view's classes
//   unitSubType, viewSubType          their component subtypes (maker 'Nrvn')
//   windowBounds                      where the test window goes (unless `Open` is told)
//   static sim::Personality unit()    the simulated unit a test adds
// `InProcessView` is the fixture without a test base (for tests that choose theirs);
// `InProcessViewFixture` is it as a `::testing::Test`.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "editor/EditorAUProperties.h"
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

namespace view_fixture {

namespace au = platform::au;
namespace ui = platform::ui;
using namespace std::chrono_literals;

template <class Editor>
class InProcessView {
protected:
    using View = typename Editor::View;

    static au::OSStatus UnitEntry(au::EntryCall* call) {
        return au::dispatchComponentEntry<typename Editor::Unit>(call);
    }
    static au::OSStatus ViewEntry(au::EntryCall* call) {
        return au::dispatchComponentEntry<View>(call);
    }
    static au::Component UnitComponent() {
        static const au::Component c = au::registerComponent(
            {au::kTypeEffect, Editor::unitSubType, platform::fourCharCode("Nrvn"), 0, 0},
            "in-process editor", "", UnitEntry);
        return c;
    }
    static au::Component ViewComponent() {
        static const au::Component c = au::registerComponent(
            {au::kTypeView, Editor::viewSubType, platform::fourCharCode("Nrvn"), 0, 0},
            "in-process editor view", "", ViewEntry);
        return c;
    }

    void SetUpFixture() {
        ::setenv(au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_TESTS, 1);
        au::rescanComponents();
    }
    void TearDownFixture() {
        Close();
        platform::runloop::runPending();
        mUnits.clear();
    }

    sim::SimulatedUnit& AddUnit(sim::Personality personality = Editor::unit()) {
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(std::move(personality)));
        return *mUnits.back();
    }

    // Opens the Audio Unit and its view in a new window (compositing or not), at the editor's
    // place or at `bounds`.
    View& Open(bool compositing = false, ui::Rect bounds = Editor::windowBounds) {
        au::ComponentInstance raw = nullptr;
        EXPECT_EQ(au::openComponent(UnitComponent(), &raw), au::noErr);
        mUnit.reset(raw);
        const ui::WindowAttributes attributes =
            compositing ? ui::kWindowCompositingAttribute : ui::kWindowNoAttributes;
        mWindow = std::make_unique<ui::Window>(ui::WindowClass::document, attributes, bounds);
        EXPECT_EQ(au::openComponent(ViewComponent(), &raw), au::noErr);
        mViewInstance.reset(raw);
        au::OSStatus status = au::errUnknown;
        mPane = au::createCarbonView(raw, mUnit.get(), *mWindow, nullptr, ui::Rect{}, &status);
        EXPECT_EQ(status, au::noErr);
        mWindow->select();
        mView = static_cast<View*>(au::viewComponentObject(raw));
        return *mView;
    }

    void Close() {
        mViewInstance.reset();
        mView = nullptr;
        mWindow.reset();
        mUnit.reset();
    }

    // Runs everything in flight: MIDI deliveries, the units' answers, posted work.
    static void Drain() {
        if (!platform::midi::bus::settle()) ADD_FAILURE() << "the bus and the loop never settled";
    }
    // One idle period of the view (50 ms) on the manual clock, in 10 ms steps.
    void Tick(int periods = 1) {
        for (int i = 0; i < periods * 5; ++i) {
            platform::runloop::advance(10ms);
            Drain();
        }
    }
    template <class F>
    bool RunUntil(F&& done, int periods = 600) {
        for (int i = 0; i < periods; ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }

    ui::View* Control(ControlID id) const { return mView ? mView->FindControl(id) : nullptr; }
    // Sets an Audio Unit parameter as a host does, under its published id (the view's bound
    // controls hear of it) or its plain index (they do not).
    void SetAUParameter(int index, float value, bool published = true) {
        const auto id =
            static_cast<au::ParameterId>(index) + (published ? kPublishedParamIDBase : 0);
        ASSERT_EQ(au::setParameter(mUnit.get(), id, au::kScopeGlobal, 0, value), au::noErr);
    }
    float Param(int index) const {
        float v = -1;
        au::getParameter(mUnit.get(), static_cast<au::ParameterId>(index), au::kScopeGlobal, 0, &v);
        return v;
    }

    platform::runloop::ScopedManualClock mClock;
    platform::ScopedTraceCapture mTrace;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> mUnits;
    au::ScopedInstance mUnit;
    std::unique_ptr<ui::Window> mWindow;
    au::ScopedInstance mViewInstance;
    View* mView = nullptr;
    ui::View* mPane = nullptr;
};

template <class Editor>
class InProcessViewFixture : public InProcessView<Editor>, public ::testing::Test {
protected:
    void SetUp() override { this->SetUpFixture(); }
    void TearDown() override { this->TearDownFixture(); }
};

}  // namespace view_fixture
