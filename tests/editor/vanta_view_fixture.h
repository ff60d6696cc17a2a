// A Vanta editor's Audio Unit and view compiled into the test (registered in the process, not
// loaded from a bundle), so a test can reach the view's inside; the view still finds its bundle by
// its identifier and builds its window from the bundle's nib and images. The build is chosen per
// test (the four editors are a table); simulated Vanta units on the virtual bus, the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

namespace vanta_view_test {

namespace au = platform::au;
namespace ui = platform::ui;
using namespace std::chrono_literals;

// The build the in-process components run as (vanta_test_build.cpp).
extern const EditorBuildSettings* gBuild;

struct Editor {
    const char* name;
    VantaEditor build;
    sim::VantaMode mode;
    int device;
    int width;  // of the window
};
inline constexpr Editor kDualStereoA{"DualStereoA", VantaEditor::dualStereoA,
                                     sim::VantaMode::dualStereo, 0, 600};
inline constexpr Editor kDualStereoB{"DualStereoB", VantaEditor::dualStereoB,
                                     sim::VantaMode::dualStereo, 1, 600};
inline constexpr Editor kStereo{"Stereo", VantaEditor::stereo, sim::VantaMode::stereo, 0, 790};
inline constexpr Editor kSurround{"Surround", VantaEditor::surround, sim::VantaMode::surround, 0,
                                  600};
inline constexpr Editor kEditors[] = {kDualStereoA, kDualStereoB, kStereo, kSurround};

inline au::OSStatus InProcessUnitEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUVanta>(call);
}
inline au::OSStatus InProcessViewEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUViewVanta>(call);
}

class VantaViewFixture {
protected:
    static au::Component UnitComponent() {
        static const au::Component c =
            au::registerComponent({au::kTypeEffect, "VnTs"_4cc, "Nrvn"_4cc, 0, 0},
                                  "in-process Vanta", "", InProcessUnitEntry);
        return c;
    }
    static au::Component ViewComponent() {
        static const au::Component c =
            au::registerComponent({au::kTypeView, "VnTv"_4cc, "Nrvn"_4cc, 0, 0},
                                  "in-process Vanta view", "", InProcessViewEntry);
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
        gBuild = &VantaEditorBuild(VantaEditor::dualStereoA);
    }

    sim::SimulatedUnit& AddUnit(sim::VantaMode mode) {
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(sim::vantaPersonality(mode)));
        return *mUnits.back();
    }

    // Opens the build's Audio Unit and its view in a new window (compositing or not).
    EditorAUViewVanta& Open(const Editor& editor, bool compositing = false) {
        gBuild = &VantaEditorBuild(editor.build);
        au::ComponentInstance raw = nullptr;
        EXPECT_EQ(au::openComponent(UnitComponent(), &raw), au::noErr);
        mUnit.reset(raw);
        const ui::WindowAttributes attributes =
            compositing ? ui::kWindowCompositingAttribute : ui::kWindowNoAttributes;
        mWindow = std::make_unique<ui::Window>(ui::WindowClass::document, attributes,
                                               ui::Rect::make(40, 40, editor.width + 40, 300));
        EXPECT_EQ(au::openComponent(ViewComponent(), &raw), au::noErr);
        mViewInstance.reset(raw);
        au::OSStatus status = au::errUnknown;
        au::createCarbonView(raw, mUnit.get(), *mWindow, nullptr, ui::Rect{}, &status);
        EXPECT_EQ(status, au::noErr);
        mWindow->select();
        mView = static_cast<EditorAUViewVanta*>(au::viewComponentObject(raw));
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
    // Connected, names and program in, and the view has laid itself out for them.
    bool Ready() {
        const bool ok = RunUntil([&] {
            XDeviceLibVanta* lib = mView->GetDevLib();
            return lib && lib->GetMIDIConnState() == kMIDIConnState_Connected &&
                   lib->GetCombinedNamesCount() > 0 && mView->LastBackground() >= 0 &&
                   mView->LastListRouting() >= 0;
        });
        Tick(4);
        return ok;
    }

    XDeviceLibVanta* Lib() const { return mView ? mView->GetDevLib() : nullptr; }
    ui::View* Control(ControlID id) const { return mView ? mView->FindControl(id) : nullptr; }
    bool Shown(ControlID id) const {
        ui::View* v = Control(id);
        return v && v->isVisible();
    }
    ui::Rect Frame(ControlID id) const {
        ui::View* v = Control(id);
        return v ? v->frame() : ui::Rect{};
    }
    void SetAUParameter(int index, float value) {
        ASSERT_EQ(au::setParameter(mUnit.get(), kPublishedParamIDBase + index, au::kScopeGlobal, 0,
                                   value),
                  au::noErr);
    }

    platform::runloop::ScopedManualClock mClock;
    platform::ScopedTraceCapture mTrace;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> mUnits;
    au::ScopedInstance mUnit;
    std::unique_ptr<ui::Window> mWindow;
    au::ScopedInstance mViewInstance;
    EditorAUViewVanta* mView = nullptr;
};

class VantaView : public VantaViewFixture, public ::testing::Test {
protected:
    void SetUp() override { SetUpFixture(); }
    void TearDown() override { TearDownFixture(); }
};

class VantaViews : public VantaViewFixture, public ::testing::TestWithParam<Editor> {
protected:
    void SetUp() override { SetUpFixture(); }
    void TearDown() override { TearDownFixture(); }
};

inline std::string EditorName(const ::testing::TestParamInfo<Editor>& info) {
    return info.param.name;
}

}  // namespace vanta_view_test
