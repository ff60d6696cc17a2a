// The four Vanta editors' Audio Units, loaded from their bundles through the registry against the
// simulated Vanta unit in the matching mode: identities, what the Vanta builds serve differently,
// the host hearing of the unit's changes, the saved state, and two Dual Stereo editors on one unit.
#include "device/library/XDeviceLibVantaMode.h"
#include "sim/vanta_personality.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

struct Build {
    const char* name;  // the component's name
    std::uint32_t subtype;
    std::uint32_t viewSubtype;
    const char* bundle;
    sim::VantaMode mode;
    int device;
};
const Build kBuilds[] = {
    {"NORVANE: VantaDualStereoA", "VnDA"_4cc, "VnDV"_4cc, "com.norvane.vantaDS",
     sim::VantaMode::dualStereo, 0},
    {"NORVANE: VantaDualStereoB", "VnDB"_4cc, "VnBV"_4cc, "com.norvane.vantaDS",
     sim::VantaMode::dualStereo, 1},
    {"NORVANE: VantaStereo", "VnSt"_4cc, "VnSV"_4cc, "com.norvane.vantaS", sim::VantaMode::stereo,
     0},
    {"NORVANE: VantaSurround", "VnSr"_4cc, "VnRV"_4cc, "com.norvane.vantaSS",
     sim::VantaMode::surround, 0},
};

class VantaAU : public EditorFixture {
protected:
    sim::SimulatedUnit& addVanta(sim::VantaMode mode) {
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(sim::vantaPersonality(mode)));
        return *mUnits.back();
    }
    au::ComponentInstance openNamed(const char* name) {
        mInstances.push_back(test_editors::openEditorNamed(name));
        return mInstances.back().get();
    }
    // Connected, names in, and the unit's program arrived.
    bool started(au::ComponentInstance unit) {
        bool valuesSeen = false;
        return runUntil([&] {
            if (word(unit, kQovProperty_ParamsChangedFlag) == 1) valuesSeen = true;
            return valuesSeen && connected(unit) && word(unit, kQovProperty_CombinedNamesCount) > 0;
        });
    }
    static XDeviceLibVanta* library(au::ComponentInstance unit) {
        return au::getPropertyValue<XDeviceLibVanta*>(unit, kQovProperty_LibPtr).value_or(nullptr);
    }
};

TEST_F(VantaAU, EachBuildIsFoundAndNamesItsView) {
    for (const Build& b : kBuilds) {
        SCOPED_TRACE(b.name);
        const au::Component c = au::findComponentByName(b.name);
        ASSERT_TRUE(c);
        EXPECT_EQ(au::findNextComponent({}, {au::kTypeEffect, b.subtype, "Nrvn"_4cc, 0, 0}), c);
        au::ComponentInstance unit = openNamed(b.name);
        EXPECT_EQ(au::instanceRecord(unit)->bundleIdentifier, b.bundle);
        const auto views = au::getViewList(unit);
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0],
                  (au::ComponentDescription{au::kTypeView, b.viewSubtype, "Nrvn"_4cc, 0, 0}));
        EXPECT_TRUE(au::findNextComponent({}, views[0]));
        // The host's request to hide the control menu is not the Vanta builds' to take.
        EXPECT_NE(au::setPropertyValue<std::uint32_t>(unit, kQovProperty_HideControlMenu, 0),
                  au::noErr);
    }
}

TEST_F(VantaAU, EachBuildEditsItsModeOfTheUnit) {
    for (const Build& b : kBuilds) {
        SCOPED_TRACE(b.name);
        mInstances.clear();
        mUnits.clear();
        sim::SimulatedUnit& unit = addVanta(b.mode);
        au::ComponentInstance editor = openNamed(b.name);
        ASSERT_TRUE(started(editor));
        // Its own engine's mix (the front mix in Surround mode).
        const std::uint16_t mix =
            b.mode == sim::VantaMode::surround ? kParamID_EffectMixFront : kParamID_EffectMix;
        float value = -1;
        ASSERT_EQ(au::getParameter(editor, 65004, au::kScopeGlobal, 0, &value), au::noErr);
        EXPECT_NEAR(value, float(*unit.parameter({mix, kPosition_Proc1}, b.device)), 0.01f);
        // A knob from the host goes to that engine.
        ASSERT_EQ(au::setParameter(editor, 65004, au::kScopeGlobal, 0, 61.0f), au::noErr);
        drain();
        EXPECT_EQ(unit.parameter({mix, kPosition_Proc1}, b.device), 61);
        const std::size_t names = b.mode == sim::VantaMode::surround ? 25 : 99;
        EXPECT_EQ(au::getNameArrayProperty(editor, kQovProperty_UserPresetNames)->size(), names);
    }
}

TEST_F(VantaAU, AChangeFromTheUnitReachesTheHostsListenersOnce) {
    for (const Build& b : kBuilds) {
        SCOPED_TRACE(b.name);
        mInstances.clear();
        mUnits.clear();
        sim::SimulatedUnit& unit = addVanta(b.mode);
        au::ComponentInstance editor = openNamed(b.name);
        ASSERT_TRUE(started(editor));
        std::vector<std::pair<au::ParameterId, float>> heard;
        const au::ListenerId listener = au::addParameterListener(
            editor, [&](au::ComponentInstance, au::ParameterId id, au::Scope, au::Element,
                        au::ParameterValue v) { heard.emplace_back(id, v); });
        unit.clearReceived();
        XDeviceLibVanta* lib = library(editor);
        ASSERT_NE(lib, nullptr);
        const XParamVanta* control2 = lib->GetParamObj(7);
        const sim::ParamKey key{static_cast<std::uint16_t>(control2->GetQELParamID()),
                                kPosition_Proc1};
        unit.frontPanelSetParameter(key, 33, b.device);
        drain();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, 65007u);
        float value = -1;
        au::getParameter(editor, 7, au::kScopeGlobal, 0, &value);
        EXPECT_EQ(heard[0].second, value);
        // The value came from the unit: nothing goes back to it.
        EXPECT_TRUE(unit.received().empty());
        au::removeListener(editor, listener);
    }
}

TEST_F(VantaAU, TheDocumentKeepsTheTempoThatGoesWithTheDelayTime) {
    sim::SimulatedUnit& unit = addVanta(sim::VantaMode::dualStereo);
    au::ComponentInstance editor = openNamed("NORVANE: VantaDualStereoA");
    ASSERT_TRUE(started(editor));
    auto parameter = [&](au::ParameterId id) {
        float v = -1;
        au::getParameter(editor, id, au::kScopeGlobal, 0, &v);
        return v;
    };
    const sim::ParamKey delayTime{0x74C, kPosition_Proc1};
    // A document saved now, restored after the delay time changed on the unit, puts `ms` back:
    // the tempo sent after control 1 is the document's too.
    auto documentKeeps = [&](int ms) {
        const auto state = au::saveState(editor);
        ASSERT_TRUE(state);
        EXPECT_TRUE(state->count("VantaEditor-DATA-KEY"));
        EXPECT_TRUE(state->count("VantaEditor-MIDIDeviceIndex"));
        unit.frontPanelSetParameter(delayTime, 1200);
        drain();
        unit.clearReceived();
        ASSERT_EQ(au::restoreState(editor, *state), au::noErr);
        ASSERT_TRUE(runUntil([&] { return !unit.received(sim::proc::kPresetEnd).empty(); }));
        EXPECT_EQ(unit.parameter(delayTime), ms);
    };
    // A factory preset first: its preset number is the preset's own.
    ASSERT_EQ(au::setPresentPreset(editor, {2, "Preset 3"}), au::noErr);
    EXPECT_EQ(parameter(0), 1.0f);

    // Processor 1 on Mono Delay (0..5000 ms); the host moves control 1 (the delay time).
    ASSERT_EQ(au::setParameter(editor, 65001, au::kScopeGlobal, 0, 0.0f), au::noErr);
    ASSERT_EQ(au::setParameter(editor, 65002, au::kScopeGlobal, 0, 17.0f), au::noErr);
    ASSERT_EQ(au::setParameter(editor, 65006, au::kScopeGlobal, 0, 9.9f), au::noErr);
    drain();
    ASSERT_EQ(unit.parameter(delayTime), 500);
    EXPECT_NEAR(parameter(18), 9.9f, 0.01f);
    // The tempo followed without the Audio Unit being told: its preset number is left alone.
    EXPECT_EQ(parameter(0), 1.0f);
    documentKeeps(500);

    // Two taps 400 ms apart: the Audio Unit's copies of the tempo and control 1 follow, and
    // nothing else of it changes.
    XDeviceLibVanta* lib = library(editor);
    ASSERT_NE(lib, nullptr);
    mClock.clock().advanceTo(mClock.clock().now() + std::chrono::seconds(6));
    lib->TempoClicked(0);
    mClock.clock().advanceTo(mClock.clock().now() + std::chrono::milliseconds(400));
    lib->TempoClicked(0);
    drain();
    ASSERT_EQ(unit.parameter(delayTime), 400);
    EXPECT_NEAR(parameter(6), 400.0f * 99 / 5000, 0.01f);
    EXPECT_NEAR(parameter(18), 400.0f * 99 / 5000, 0.01f);
    EXPECT_EQ(parameter(0), 1.0f);
    documentKeeps(400);
}

TEST_F(VantaAU, TwoDualStereoEditorsInOneHostEachFollowTheirEngine) {
    sim::SimulatedUnit& unit = addVanta(sim::VantaMode::dualStereo);
    au::ComponentInstance a = openNamed("NORVANE: VantaDualStereoA");
    au::ComponentInstance b = openNamed("NORVANE: VantaDualStereoB");
    ASSERT_TRUE(started(a));
    ASSERT_TRUE(started(b));
    EXPECT_NE(library(a), library(b));
    const sim::ParamKey mix{kParamID_EffectMix, kPosition_Proc1};
    auto mixOf = [](au::ComponentInstance editor) {
        float v = -1;
        au::getParameter(editor, 4, au::kScopeGlobal, 0, &v);
        return v;
    };
    EXPECT_NEAR(mixOf(a), float(*unit.parameter(mix, 0)), 0.01f);
    EXPECT_NEAR(mixOf(b), float(*unit.parameter(mix, 1)), 0.01f);
    const float aBefore = mixOf(a);
    word(a, kQovProperty_ParamsChangedFlag);
    unit.frontPanelSetParameter(mix, aBefore > 50 ? 10 : 90, 1);
    drain();
    EXPECT_EQ(mixOf(a), aBefore);
    EXPECT_EQ(word(a, kQovProperty_ParamsChangedFlag), 0);
    EXPECT_NEAR(mixOf(b), aBefore > 50 ? 10.0f : 90.0f, 0.01f);
}

}  // namespace
}  // namespace editor_test
