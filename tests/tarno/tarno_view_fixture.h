// TarnoEditor's Audio Unit and view compiled into the test (registered in the process), so a test
// can reach the view's inside; the view finds the TarnoEditor bundle by its identifier and builds
// its window from the bundle's nib and images. Simulated Tarno units, the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "editor/EditorAUProperties.h"
#include "platform/au/audio_unit.h"
#include "platform/au/carbon_view_base.h"
#include "platform/au/registry.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/ui.h"
#include "sim/simulated_unit.h"
#include "sim/tarno_personality.h"
#include "tarno/editor/EditorAUTarno.h"
#include "tarno/editor/EditorAUViewTarno.h"
#include "tarno/editor/EditorAUViewTarnoControlIDs.h"
#include "tarno/library/XDeviceLibTarno.h"

using platform::operator""_4cc;

namespace tarno_view_test {

namespace au = platform::au;
namespace ui = platform::ui;
using namespace std::chrono_literals;

inline au::OSStatus InProcessUnitEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUTarno>(call);
}
inline au::OSStatus InProcessViewEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUViewTarno>(call);
}

class TarnoViewFixture : public ::testing::Test {
protected:
    static au::Component UnitComponent() {
        static const au::Component c =
            au::registerComponent({au::kTypeEffect, "TnoA"_4cc, "Nrvn"_4cc, 0, 0},
                                  "in-process Tarno", "", InProcessUnitEntry);
        return c;
    }
    static au::Component ViewComponent() {
        static const au::Component c =
            au::registerComponent({au::kTypeView, "TrnV"_4cc, "Nrvn"_4cc, 0, 0},
                                  "in-process Tarno view", "", InProcessViewEntry);
        return c;
    }

    void SetUp() override {
        ::setenv(au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_TESTS, 1);
        au::rescanComponents();
    }
    void TearDown() override {
        Close();
        platform::runloop::runPending();
        mUnits.clear();
    }

    sim::SimulatedUnit& AddUnit() {
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(sim::tarnoPersonality()));
        return *mUnits.back();
    }

    EditorAUViewTarno& Open(bool compositing = false) {
        au::ComponentInstance raw = nullptr;
        EXPECT_EQ(au::openComponent(UnitComponent(), &raw), au::noErr);
        mUnit.reset(raw);
        const ui::WindowAttributes attributes =
            compositing ? ui::kWindowCompositingAttribute : ui::kWindowNoAttributes;
        mWindow = std::make_unique<ui::Window>(ui::WindowClass::document, attributes,
                                               ui::Rect::make(40, 40, 600, 250));
        EXPECT_EQ(au::openComponent(ViewComponent(), &raw), au::noErr);
        mViewInstance.reset(raw);
        au::OSStatus status = au::errUnknown;
        mPane = au::createCarbonView(raw, mUnit.get(), *mWindow, nullptr, ui::Rect{}, &status);
        EXPECT_EQ(status, au::noErr);
        mWindow->select();
        mView = static_cast<EditorAUViewTarno*>(au::viewComponentObject(raw));
        return *mView;
    }

    void Close() {
        mViewInstance.reset();
        mView = nullptr;
        mWindow.reset();
        mUnit.reset();
    }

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
    // Connected, names and program in, the popup filled.
    bool Ready() {
        const bool ok = RunUntil([&] {
            XDeviceLibVanta* lib = mView->GetDevLib();
            return lib && lib->GetMIDIConnState() == kMIDIConnState_Connected &&
                   mView->IsPresetMenuFilled();
        });
        Tick(4);
        return ok;
    }

    XDeviceLibTarno* Lib() const { return mView ? mView->GetTarnoDevLib() : nullptr; }
    ui::View* Control(ControlID id) const { return mView ? mView->FindControl(id) : nullptr; }
    void SetParam(int index, float value) {
        ASSERT_EQ(au::setParameter(mUnit.get(), static_cast<au::ParameterId>(index) + 65000,
                                   au::kScopeGlobal, 0, value),
                  au::noErr);
    }
    float Param(int index) const {
        float v = -1;
        au::getParameter(mUnit.get(), static_cast<au::ParameterId>(index), au::kScopeGlobal, 0, &v);
        return v;
    }
    // A control's text as drawn: a parameter text's text, a popup's item text.
    std::string DrawnText(ControlID id);

    platform::runloop::ScopedManualClock mClock;
    platform::ScopedTraceCapture mTrace;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> mUnits;
    au::ScopedInstance mUnit;
    std::unique_ptr<ui::Window> mWindow;
    au::ScopedInstance mViewInstance;
    EditorAUViewTarno* mView = nullptr;
    ui::View* mPane = nullptr;
};

}  // namespace tarno_view_test
