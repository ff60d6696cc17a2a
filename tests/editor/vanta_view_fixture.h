// A Vanta editor's Audio Unit and view compiled into the test (registered in the process, not
// loaded from a bundle), so a test can reach the view's inside; the view still finds its bundle by
// its identifier and builds its window from the bundle's nib and images. The build is chosen per
// test (the four editors are a table); simulated Vanta units on the virtual bus, the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "boundary/EditorAUProperties.h"
#include "device/library/XDeviceLibVantaMode.h"
#include "editor/au/EditorAUVanta.h"
#include "editor/builds/EditorBuildSettings.h"
#include "editor/view/EditorAUViewVanta.h"
#include "platform/four_char_code.h"
#include "sim/vanta_personality.h"
#include "tests/editor/in_process_view_fixture.h"

using platform::operator""_4cc;

namespace vanta_view_test {

namespace au = platform::au;
namespace ui = platform::ui;
using namespace std::chrono_literals;

// The build the in-process components run as (vanta_test_build.cpp).
extern const EditorBuildSettings* gBuild;

struct Editor {
    const char* name;
    VantaMode build;  // the mode the editor edits; its engine is `device`
    sim::VantaMode mode;
    unsigned char device;
    int width;  // of the window
};
inline constexpr Editor kDualStereoA{"DualStereoA", VantaMode::dualStereo,
                                     sim::VantaMode::dualStereo, kDeviceID_EngineA, 600};
inline constexpr Editor kDualStereoB{"DualStereoB", VantaMode::dualStereo,
                                     sim::VantaMode::dualStereo, kDeviceID_EngineB, 600};
inline constexpr Editor kStereo{"Stereo", VantaMode::stereo, sim::VantaMode::stereo,
                                kDeviceID_EngineA, 790};
inline constexpr Editor kSurround{"Surround", VantaMode::surround, sim::VantaMode::surround,
                                  kDeviceID_EngineA, 600};
inline constexpr Editor kEditors[] = {kDualStereoA, kDualStereoB, kStereo, kSurround};

// The in-process Audio Unit and view run as the build `gBuild` names.
struct InProcessVanta {
    using Unit = EditorAUVanta;
    using View = EditorAUViewVanta;
    static constexpr platform::FourCharCode unitSubType = "VnTs"_4cc;
    static constexpr platform::FourCharCode viewSubType = "VnTv"_4cc;
    static constexpr ui::Rect windowBounds = ui::Rect::make(40, 40, 640, 300);
    static sim::Personality unit() { return sim::vantaPersonality(sim::VantaMode::dualStereo); }
};

class VantaViewFixture : public view_fixture::InProcessView<InProcessVanta> {
protected:
    void TearDownFixture() {
        InProcessView::TearDownFixture();
        gBuild = &VantaEditorBuild(VantaMode::dualStereo, kDeviceID_EngineA);
    }

    sim::SimulatedUnit& AddUnit(sim::VantaMode mode) {
        return InProcessView::AddUnit(sim::vantaPersonality(mode));
    }

    // Opens the build's Audio Unit and its view in a new window (compositing or not).
    EditorAUViewVanta& Open(const Editor& editor, bool compositing = false) {
        gBuild = &VantaEditorBuild(editor.build, editor.device);
        return InProcessView::Open(compositing, ui::Rect::make(40, 40, editor.width + 40, 300));
    }

    // Connected, names and program in, and the view has laid itself out for them.
    bool Ready() {
        return RunUntilConnectedAnd([&](XDeviceLibVanta& lib) {
            return lib.GetCombinedNamesCount() > 0 && mView->LastBackground() >= 0 &&
                   mView->LastListRouting() >= 0;
        });
    }

    XDeviceLibVanta* Lib() const { return mView ? mView->GetDevLib() : nullptr; }
    bool Shown(ControlID id) const {
        ui::View* v = Control(id);
        return v && v->isVisible();
    }
    ui::Rect Frame(ControlID id) const {
        ui::View* v = Control(id);
        return v ? v->frame() : ui::Rect{};
    }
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
