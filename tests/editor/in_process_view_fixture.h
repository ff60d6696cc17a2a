// An editor's Audio Unit and view compiled into the test (tests/support/in_process_editor.h, which
// the benchmarks share), as a GoogleTest fixture: a bus that never settles fails the test, and
// the opening of the Audio Unit and its view is checked. `Editor` names the build:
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

#include "boundary/EditorAUProperties.h"
#include "boundary/connection_states.h"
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
#include "tests/support/in_process_editor.h"

namespace view_fixture {

namespace au = platform::au;
namespace ui = platform::ui;
using namespace std::chrono_literals;

template <class Editor>
class InProcessView : public view_support::InProcessEditor<Editor> {
protected:
    using Base = view_support::InProcessEditor<Editor>;
    using View = typename Editor::View;
    using Base::mUnit;
    using Base::mUnits;
    using Base::mView;
    using Base::mWindow;

    static au::Component UnitComponent() { return Base::unitComponent(); }
    static au::Component ViewComponent() { return Base::viewComponent(); }

    void SetUpFixture() { view_support::useBuiltBundles(); }
    void TearDownFixture() {
        Close();
        platform::runloop::runPending();
        mUnits.clear();
    }

    sim::SimulatedUnit& AddUnit(sim::Personality personality = Editor::unit()) {
        return this->addUnit(std::move(personality));
    }

    // Opens the Audio Unit and its view in a new window (compositing or not), at the editor's
    // place or at `bounds`.
    View& Open(bool compositing = false, ui::Rect bounds = Editor::windowBounds) {
        EXPECT_EQ(this->openUnit(), au::noErr);
        const ui::WindowAttributes attributes =
            compositing ? ui::kWindowCompositingAttribute : ui::kWindowNoAttributes;
        EXPECT_EQ(this->openView(bounds, attributes), au::noErr);
        mWindow->select();
        return *mView;
    }

    void Close() { this->close(); }

    // Runs everything in flight: MIDI deliveries, the units' answers, posted work.
    void Drain() { this->drain(); }
    // One idle period of the view (50 ms) on the manual clock, in 10 ms steps.
    void Tick(int periods = 1) { this->tick(periods); }
    template <class F>
    bool RunUntil(F&& done, int periods = 600) {
        return this->runUntil(std::forward<F>(done), periods);
    }

    // Runs until the view's library is connected to its unit and `more(library)` holds (the names
    // in, what the view does with them), then four idle periods more; false when that never came.
    template <class F>
    bool RunUntilConnectedAnd(F&& more) {
        const bool ok = RunUntil([&] {
            auto* lib = mView->GetDevLib();
            return lib && lib->GetMIDIConnState() == kMIDIConnState_Connected && more(*lib);
        });
        Tick(4);
        return ok;
    }

    ui::View* Control(ControlID id) const { return this->control(id); }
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

    void unsettled() override { ADD_FAILURE() << "the bus and the loop never settled"; }
};

template <class Editor>
class InProcessViewFixture : public InProcessView<Editor>, public ::testing::Test {
protected:
    void SetUp() override { this->SetUpFixture(); }
    void TearDown() override { this->TearDownFixture(); }
};

}  // namespace view_fixture
