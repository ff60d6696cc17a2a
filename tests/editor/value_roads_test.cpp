// The roads a parameter's value travels, end to end: the editors' bundles loaded through the
// registry as a host loads them, their views made from the view list, simulated units on the
// manual clock.
//
// From the unit to the screen there are two roads. The host's parameter listener moves a view's
// bound control at once, where the Audio Unit announces the unit's change under the id the control
// is bound to (the Vanta builds). The view's 50 ms idle poll catches everything else: it takes the
// Audio Unit's changed flag, moves every bound control to its parameter, and fetches the label and
// value texts (properties 90000 + p and 80000 + p) again; PelkoEditor's controls move only this
// way, since its Audio Unit announces the unit's changes under the plain index.
//
// From a host to the wire: a value goes out as one message, and the unit's report of the same value
// coming back never goes out again.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "device/library/XDeviceLibVanta.h"
#include "device/params/XParamVanta.h"
#include "device/params/param_bindings.h"
#include "device/protocol/XDeviceMsgIDs.h"
#include "device/tables/type_maps.h"
#include "editor/view/EditorAUViewControlIDs.h"
#include "platform/au/carbon_view_base.h"
#include "platform/ui/ui.h"
#include "sim/frame_codec.h"
#include "sim/vanta_personality.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

namespace ui = platform::ui;

sim::Personality VantaDualStereo() {
    return sim::vantaPersonality(sim::VantaMode::dualStereo);
}

struct Build {
    const char* name;                   // the component's name
    sim::Personality (*personality)();  // its unit
};
const Build kPelko{"NORVANE: Pelko", &sim::pelkoPersonality};
const Build kVantaDualStereoA{"NORVANE: VantaDualStereoA", &VantaDualStereo};

class ValueRoads : public EditorFixture {
protected:
    void TearDown() override {
        Close();
        EditorFixture::TearDown();
    }
    // The view, the Audio Unit and the unit go.
    void Close() {
        mViewInstance.reset();
        mWindow.reset();
        mPane = nullptr;
        mInstances.clear();
        platform::runloop::runPending();
        mUnits.clear();
    }

    // The build's Audio Unit against its unit, and its view in a window, as a host makes them.
    sim::SimulatedUnit& OpenWithView(const Build& build) {
        mEditorName = build.name;
        mUnitPersonality = build.personality;
        sim::SimulatedUnit& unit = addUnit();
        mAU = open();
        const auto views = au::getViewList(mAU);
        EXPECT_EQ(views.size(), 1u);
        if (views.empty()) return unit;
        au::ComponentInstance raw = nullptr;
        EXPECT_EQ(au::openComponent(views[0], &raw), au::noErr);
        mViewInstance.reset(raw);
        mWindow = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                               ui::Rect::make(50, 50, 850, 320));
        au::OSStatus status = au::errUnknown;
        mPane = au::createCarbonView(raw, mAU, *mWindow, nullptr, ui::Rect{}, &status);
        EXPECT_EQ(status, au::noErr);
        mWindow->select();
        return unit;
    }

    // Connected, names in, and the view shows the unit's program: the mix knob and its text show
    // the Audio Unit's value.
    bool ViewReady() {
        const bool ready = runUntil([&] {
            ui::View* knob =
                mPane ? mPane->findByID(AUidControl(kSlotMix1, kAUidOwnControl)) : nullptr;
            return connected(mAU) && word(mAU, kQovProperty_CombinedNamesCount) > 0 && knob &&
                   knob->value() == std::lround(Param(kSlotMix1)) &&
                   Text(kSlotMix1, kAUidValue) ==
                       AUText(kQovProperty_ParamValueTextBase, kSlotMix1);
        });
        settle(20);
        return ready;
    }

    ui::View* Control(int p, int k = kAUidOwnControl) {
        ui::View* v = mPane ? mPane->findByID(AUidControl(p, k)) : nullptr;
        EXPECT_NE(v, nullptr) << ui::controlIDText(AUidControl(p, k));
        return v;
    }
    int Knob(int p) {
        ui::View* v = Control(p);
        return v ? v->value() : -1;
    }
    // The text a label (k = 1) or value text (k = 2) control shows.
    std::string Text(int p, int k) {
        ui::View* v = mPane ? mPane->findByID(AUidControl(p, k)) : nullptr;
        return v ? v->data<std::string>(ui::kControlEditTextCFStringTag).value_or("?") : "?";
    }
    // What the Audio Unit gives for property base + p.
    std::string AUText(au::PropertyId base, int p) {
        std::string text;
        EXPECT_EQ(au::getTextProperty(mAU, base + static_cast<au::PropertyId>(p), text), au::noErr);
        return text;
    }
    float Param(int p) {
        float v = -1;
        au::getParameter(mAU, static_cast<au::ParameterId>(p), au::kScopeGlobal, 0, &v);
        return v;
    }
    // One idle period of the view (50 ms), in 10 ms steps.
    void IdleTick() { settle(5); }

    au::ComponentInstance mAU = nullptr;
    std::unique_ptr<ui::Window> mWindow;
    au::ScopedInstance mViewInstance;
    ui::View* mPane = nullptr;
};

constexpr sim::ParamKey kMix1{kParamID_EffectMix, kPosition_Proc1};

TEST_F(ValueRoads, AVantaViewsKnobFollowsTheUnitAtOnceThroughTheListenerAndItsTextOnTheNextTick) {
    sim::SimulatedUnit& unit = OpenWithView(kVantaDualStereoA);
    ASSERT_TRUE(ViewReady());
    const std::string textBefore = Text(kSlotMix1, kAUidValue);
    const int target = Knob(kSlotMix1) == 77 ? 33 : 77;
    unit.clearReceived();

    unit.frontPanelSetParameter(kMix1, target);
    drain();  // the report delivered; the clock stands, so no idle tick ran
    EXPECT_EQ(Knob(kSlotMix1), target);
    EXPECT_EQ(Text(kSlotMix1, kAUidValue), textBefore);

    IdleTick();
    EXPECT_EQ(Text(kSlotMix1, kAUidValue), std::to_string(target));
    EXPECT_EQ(Text(kSlotMix1, kAUidValue), AUText(kQovProperty_ParamValueTextBase, kSlotMix1));
    EXPECT_TRUE(unit.received(sim::proc::kParamValue).empty());
}

TEST_F(ValueRoads, PelkoEditorsControlsAndTextsFollowTheUnitOnTheNextIdleTick) {
    sim::SimulatedUnit& unit = OpenWithView(kPelko);
    ASSERT_TRUE(ViewReady());
    unit.clearReceived();

    // A knob: nothing moves until the view's tick takes the changed flag.
    const int target = Knob(kSlotMix1) == 77 ? 33 : 77;
    const std::string valueBefore = Text(kSlotMix1, kAUidValue);
    unit.frontPanelSetParameter(kMix1, target);
    drain();
    ASSERT_EQ(Param(kSlotMix1), float(target));  // the Audio Unit has it
    EXPECT_NE(Knob(kSlotMix1), target);
    EXPECT_EQ(Text(kSlotMix1, kAUidValue), valueBefore);
    IdleTick();
    EXPECT_EQ(Knob(kSlotMix1), target);
    EXPECT_EQ(Text(kSlotMix1, kAUidValue), std::to_string(target));
    EXPECT_EQ(word(mAU, kQovProperty_ParamsChangedFlag), 0);  // the view took it

    // An effect type: the type list, and the first control's label and value text under the new
    // type, from the Audio Unit's texts. The unit steps through its types until one whose first
    // control has another name.
    const std::string labelBefore = Text(kSlotControl1_1, kAUidLabel);
    const int current = static_cast<int>(std::lround(Param(kSlotType1)));
    int type = -1;
    std::string label;
    for (int candidate = 0; candidate < 30 && type < 0; ++candidate) {
        if (candidate == current) continue;
        unit.frontPanelSetParameter({kParamID_EffectType, kPosition_Proc1},
                                    static_cast<int>(s_EngMapType_HalfDNA[candidate]));
        drain();
        label = AUText(kQovProperty_ParamLabelTextBase, kSlotControl1_1);
        if (label != labelBefore) type = candidate;
    }
    ASSERT_GE(type, 0) << "a type whose first control has another name";
    // The type popup counts its items from 1.
    EXPECT_NE(Knob(kSlotType1), type + 1);
    EXPECT_EQ(Text(kSlotControl1_1, kAUidLabel), labelBefore);
    IdleTick();
    EXPECT_EQ(Knob(kSlotType1), type + 1);
    EXPECT_EQ(Text(kSlotControl1_1, kAUidLabel), label);
    EXPECT_EQ(Text(kSlotControl1_1, kAUidValue),
              AUText(kQovProperty_ParamValueTextBase, kSlotControl1_1));
    EXPECT_TRUE(unit.received(sim::proc::kParamValue).empty());
}

TEST_F(ValueRoads, AHostsValueGoesToTheUnitOnceAndTheUnitsEchoStaysThere) {
    // The second control of processor 1 stands for a device parameter whose range is not the
    // host's, so the value the unit reports comes back scaled, as the host never set it.
    const float hostValues[] = {50.0f, 33.3f, 97.0f};
    for (const Build* build : {&kPelko, &kVantaDualStereoA}) {
        for (const float value : hostValues) {
            SCOPED_TRACE(std::string(build->name) + " " + std::to_string(value));
            Close();
            sim::SimulatedUnit& unit = OpenWithView(*build);
            ASSERT_TRUE(ViewReady());
            const int p = kSlotControl1_1 + 1;
            unit.clearReceived();

            ASSERT_EQ(au::setParameter(mAU, kPublishedParamIDBase + p, au::kScopeGlobal, 0, value),
                      au::noErr);
            drain();
            const auto sent = unit.received(sim::proc::kParamValue);
            ASSERT_EQ(sent.size(), 1u);
            XDeviceLibVanta* lib =
                au::getPropertyValue<XDeviceLibVanta*>(mAU, kQovProperty_LibPtr).value_or(nullptr);
            ASSERT_NE(lib, nullptr);
            const XParamVanta* control = lib->GetParamObj(p);
            const sim::ParamKey key{static_cast<std::uint16_t>(control->GetQELParamID()),
                                    kPosition_Proc1};
            const std::optional<int> onTheUnit = unit.parameter(key);
            ASSERT_TRUE(onTheUnit.has_value());

            // The unit reports what it took; the editor hears it, and sends nothing back.
            unit.frontPanelSetParameter(key, *onTheUnit);
            settle(10);
            EXPECT_EQ(unit.received(sim::proc::kParamValue).size(), 1u);
            EXPECT_EQ(unit.parameter(key), onTheUnit);
            EXPECT_EQ(Knob(p), std::lround(Param(p)));
        }
    }
}

}  // namespace
}  // namespace editor_test
