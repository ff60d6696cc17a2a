// The Vanta views' own behaviour: the one check for a unit and its error sheet, host commands
// without a unit, the preset popup with no preset known, the tempo lights, and the layouts of the
// Dual Stereo, Stereo and Surround views.
#include "editor/controls/TImagePopup.h"
#include "editor/controls/TLedPushButton.h"
#include "editor/view/vanta_layouts.h"
#include "platform/ui/render.h"
#include "tests/editor/panel_look_check.h"
#include "tests/editor/vanta_view_fixture.h"
#include "tests/platform/ui/reference_image.h"

namespace vanta_view_test {
namespace {

using namespace editor_layout;
using ui::Point;
using ui::Rect;

constexpr int kRouting = XDeviceLibVanta::kSlotRouting;
constexpr int kType1 = XDeviceLibVanta::kSlotType1;
constexpr int kType2 = XDeviceLibVanta::kSlotType2;
constexpr int kWhole = kRoutingWholeDNA;

// ---- the check for a unit

TEST_F(VantaView, TheUnitIsCheckedForOnceFiftyIdleTicksAfterTheLibraryIsKnown) {
    struct Case {
        const char* what;
        int units;        // simulated Vanta units
        bool sourceOnly;  // a unit whose cable only sends: counted, never connected
        std::string text;
    };
    const Case cases[] = {
        {"no unit", 0, false, EditorAUViewVanta::kNoUnitText},
        {"two units", 2, false, EditorAUViewVanta::kMultipleUnitsText},
        {"one unit, connected", 1, false, ""},
        {"one unit that cannot be connected", 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.units; ++i)
            AddUnit(sim::VantaMode::dualStereo);
        platform::midi::EndpointRef source = 0;
        if (c.sourceOnly) {
            platform::midi::EndpointInfo info;
            info.name = std::string(VantaNamePrefix) + " without return";
            source = platform::midi::bus::addSource(info);
        }
        Open(kDualStereoA);
        ASSERT_TRUE(RunUntil([&] { return Lib() != nullptr; }));
        // The tick that found the library did nothing else; the next 50 count down (the test's
        // step may have held the first of them already).
        const int left = mView->DeviceCheckCountdown();
        EXPECT_GE(left, EditorAUViewVanta::kDeviceCheckTicks - 1);
        EXPECT_LE(left, EditorAUViewVanta::kDeviceCheckTicks);
        // (A connected unit's start-up pauses move the clock on by more than a tick: its count
        // is not followed tick by tick.)
        if (c.units != 1) {
            Tick(left - 1);
            EXPECT_EQ(mView->DeviceCheckCountdown(), 1);
            EXPECT_EQ(mView->LastErrorSheetText(), "");
            Tick();
            EXPECT_EQ(mView->DeviceCheckCountdown(), 0);
            EXPECT_EQ(mView->LastErrorSheetText(), c.text);
        }
        // Never again, whatever happens later.
        if (c.units == 0 && !c.sourceOnly) AddUnit(sim::VantaMode::dualStereo);
        Tick(60);
        EXPECT_EQ(mView->DeviceCheckCountdown(), -1);
        EXPECT_EQ(mView->LastErrorSheetText(), c.text);
        Close();
        mUnits.clear();
        if (source) platform::midi::bus::removeEndpoint(source);
    }
}

TEST_F(VantaView, HostCommandsRunWithoutAUnit) {
    Open(kStereo);
    ASSERT_TRUE(RunUntil([&] { return Lib() != nullptr; }));
    ASSERT_EQ(au::setPropertyValue<std::uint32_t>(mUnit.get(), kQovProperty_ViewCommand,
                                                  platform::fourCharCode("rLPS")),
              au::noErr);
    Tick();
    EXPECT_EQ(au::getPropertyValue<std::uint32_t>(mUnit.get(), kQovProperty_ViewCommand), 0u);
}

TEST_P(VantaViews, ThePresetPopupSelectsNothingWhileNoPresetIsKnown) {
    sim::SimulatedUnit& unit = AddUnit(GetParam().mode);
    Open(GetParam());
    ASSERT_TRUE(Ready());
    ui::View* popup = Control(controlID_PresetPopup);
    ASSERT_NE(popup, nullptr);
    const int current = Lib()->GetPresetIndex_Combined();
    EXPECT_GE(current, 0);
    EXPECT_EQ(popup->value(), current + 1);
    // The edit buffer stored away from the banks: the unit no longer names a current preset.
    Lib()->SetCurrentBank(kBankEditBuffer);
    Lib()->HandleMsg_DeviceNotification_PresetLoaded(kBankEditBuffer, 0);
    Tick(2);
    EXPECT_EQ(Lib()->GetPresetIndex_Combined(), -1);
    EXPECT_EQ(popup->value(), 0);
    // The popup takes no library: it shows the chosen item's text, not a tone name.
    EXPECT_EQ(popup->setData(TImagePopup::kDeviceLibraryTag, Lib()), ui::errDataNotSupported);
    (void)unit;
}

TEST_P(VantaViews, TheTempoLightsBlinkSlowlyUntilATempoIsKnown) {
    Open(GetParam());
    Tick();
    EXPECT_EQ(mView->TempoInterval(0), std::chrono::seconds(1));
    EXPECT_EQ(mView->TempoInterval(1), std::chrono::seconds(1));
}

TEST_P(VantaViews, AnIdleTickWithNothingChangedRedrawsNothing) {
    AddUnit(GetParam().mode);
    Open(GetParam());
    ASSERT_TRUE(Ready());
    // Every name is in (the Surround unit's banks are short), so the menu is not built again.
    EXPECT_TRUE(mView->IsPresetMenuFilled());
    auto invalidations = [&] {
        unsigned n = 0;
        mView->GetRootPane()->forEach([&](ui::View& v) {
            n += v.invalidationCount();
            return true;
        });
        return n;
    };
    const unsigned before = invalidations();
    // No delay type at start, so the note displays stay hidden: hiding them again draws nothing.
    for (int i = 0; i < 5; ++i)
        mView->Idle();
    EXPECT_EQ(invalidations(), before);
}

INSTANTIATE_TEST_SUITE_P(Editors, VantaViews, ::testing::ValuesIn(kEditors), EditorName);

// ---- Dual Stereo

class DualStereoLayouts : public VantaView {
protected:
    void OpenReady(bool compositing) {
        AddUnit(sim::VantaMode::dualStereo);
        Open(kDualStereoA, compositing);
        ASSERT_TRUE(Ready());
    }
    void Set(int routing, int type1, int type2 = 0) {
        SetAUParameter(kRouting, float(routing));
        SetAUParameter(kType1, float(type1));
        SetAUParameter(kType2, float(type2));
        Tick(2);
    }
};

TEST_F(DualStereoLayouts, TheWholeUnitSitsAtTheVantaUnitsPlaces) {
    OpenReady(false);
    // Tremolo/Pan (four knobs in one row) at rows 107, texts centred on their knobs; the filler.
    Set(kWhole, 24);
    const KnobTable& table = *vanta_layout::kDualStereoWholeTables[24];
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Frame(mControlID_Eng1Knobs[i]).origin, table[i]);
        EXPECT_EQ(Frame(mControlID_Eng1Values[i]).origin, (table[i] + Point{0, -9}));
        EXPECT_EQ(Frame(mControlID_Eng1Labels[i]).origin, (table[i] + Point{0, 46}));
    }
    EXPECT_EQ(Frame(mControlID_Eng1Knobs[0]).origin, (Point{242, 107}));
    EXPECT_FALSE(Shown(mControlID_Eng1Knobs[4]));
    EXPECT_TRUE(Shown(controlID_lowerpanel));
    EXPECT_EQ(Frame(controlID_lowerpanel), (Rect{{139, 170}, {407, 55}}));
    // A delay's light goes to the Vanta unit's whole-unit place; without compositing the bypass
    // stays where engine 1's bypass always is.
    Set(kWhole, 15);
    EXPECT_TRUE(Shown(controlID_TempoLed(0)));
    EXPECT_EQ(Frame(controlID_TempoLed(0)).origin, (Point{280, 72}));
    EXPECT_EQ(Frame(controlID_Bypass1).origin, kBypass1Loc);
    // Engine 2's light of a two-engine routing sits beside engine 2's type popup, as light 1
    // would (the compositing place would put it in the window's title band, over the preset
    // popup).
    Set(1, 0, 17);
    EXPECT_EQ(Frame(controlID_TempoLed(5)).origin, kTMPO2Loc_NonComp);
    EXPECT_EQ(Frame(controlID_TempoLed(1)).origin, hideMePoint);
}

// The panel behind the engines changes with the routing whoever chose it: a person in the view, the
// host, or the unit's front panel.
TEST_F(DualStereoLayouts, TheBackgroundFollowsTheRoutingWhereverItWasChosen) {
    enum class From { view, host, unit };
    struct Case {
        const char* what;
        From from;
    };
    for (const Case& c :
         {Case{"view", From::view}, Case{"host", From::host}, Case{"unit", From::unit}}) {
        SCOPED_TRACE(c.what);
        mUnits.clear();
        sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::dualStereo);
        Open(kDualStereoA);
        ASSERT_TRUE(Ready());
        auto* root = mView->GetRootPane();
        ASSERT_NE(root, nullptr);
        auto background = [&] {
            const ui::Image* shown = root->GetImage();
            for (const char* name : {"AUBackground.png", "AUBackground1.png"})
                if (shown && shown == root->imageCache()->image(name).get())
                    return std::string(name);
            return std::string("?");
        };
        auto choose = [&](int routing) {
            switch (c.from) {
                case From::view: {
                    ui::ScopedPopupMenuResponder pick(
                        [routing](const ui::Menu&, ui::MenuItemIndex) { return routing + 1; });
                    ASSERT_TRUE(
                        ui::input::choosePopupItem(*Control(controlID_EngRouting), routing + 1));
                    break;
                }
                case From::host:
                    SetAUParameter(kRouting, float(routing));
                    break;
                case From::unit:
                    unit.frontPanelSetParameter({kParamID_Routing, kPosition_Global},
                                                0x600 + routing);
                    break;
            }
            Tick(3);
            ASSERT_EQ(Param(kRouting), float(routing));
        };
        choose(1);
        EXPECT_EQ(background(), "AUBackground.png");
        choose(kWhole);
        EXPECT_EQ(background(), "AUBackground1.png");
        choose(2);
        EXPECT_EQ(background(), "AUBackground.png");
        Close();
    }
}

// The panel as a person sees it, in both windows, with a tempo type of four controls on each
// engine: the two engines' knobs meet, the compositing window puts engine 1's light and engine 2's
// popup, light and bypass in the header band under the preset display. The references are
// regenerated on purpose only: QV_UPDATE_UI_REFERENCE=1.
TEST_F(DualStereoLayouts, BothWindowsLookLikeTheirReferences) {
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "windowCompositing" : "window");
        mUnits.clear();
        OpenReady(compositing);
        Set(1, 17, 19);  // Mono Delay, Pong Delay
        Tick(3);
        const std::string name =
            compositing ? "vanta_dual_stereo_compositing.png" : "vanta_dual_stereo.png";
        const auto reference = std::filesystem::path(QV_EDITOR_TEST_DATA_DIR) / name;
        const auto out = std::filesystem::path(testing::TempDir()) / name;
        std::string error;
        ASSERT_TRUE(ui::renderWindowToPng(*mWindow, out, &error)) << error;
        if (ui_test::updatingReference(out, reference)) {
            Close();
            continue;
        }
        EXPECT_TRUE(ui_test::matchesReference(out, reference));
        Close();
    }
}

// Every editor's layouts in both windows as a person sees them: no control's picture touches
// another's or the panel's art (a caption, a groove); the Stereo view's knobs, 48 points apart,
// stand apart too.
TEST_F(VantaView, EveryControlsPictureStandsClearInEveryLayout) {
    struct Case {
        const Editor& editor;
        int routing, type1, type2;
    };
    const Case cases[] = {
        {kDualStereoA, 0, 17, 19},    {kDualStereoA, 3, 14, 26},     {kDualStereoB, 1, 21, 16},
        {kDualStereoA, kWhole, 0, 0}, {kDualStereoA, kWhole, 24, 0}, {kStereo, 0, 13, 24},
        {kStereo, 2, 0, 0},           {kStereo, 3, 25, 15},          {kStereo, 4, 0, 0},
        {kSurround, 0, 0, 0},         {kSurround, 1, 0, 0},
    };
    for (const bool compositing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.editor.name) + (compositing ? " compositing" : " plain") +
                         " routing " + std::to_string(c.routing) + " types " +
                         std::to_string(c.type1) + ", " + std::to_string(c.type2));
            mUnits.clear();
            AddUnit(c.editor.mode);
            Open(c.editor, compositing);
            ASSERT_TRUE(Ready());
            SetAUParameter(kRouting, float(c.routing));
            if (c.editor.mode != sim::VantaMode::surround) {
                SetAUParameter(kType1, float(c.type1));
                SetAUParameter(kType2, float(c.type2));
            }
            Tick(3);
            panel_look_check::ExpectControlsStandClear(*mView->GetRootPane(),
                                                       *mView->GetBackgroundImage());
            Close();
        }
    }
}

TEST_F(DualStereoLayouts, InACompositingWindowTheWholeUnitsBypassMovesBesideItsLight) {
    OpenReady(true);
    Set(kWhole, 15);
    EXPECT_EQ(Frame(controlID_Bypass1).origin, (Point{329, 71}));
    Set(3, 0, 0);  // routing 3: engine 2's popup and bypass a little narrower and further right
    EXPECT_EQ(Frame(controlID_EffList2), (Rect{{229, 26}, {100, 26}}));
    EXPECT_EQ(Frame(controlID_Bypass2).origin, (Point{393, 25}));
}

TEST_F(DualStereoLayouts, AllFiveLightsOfAnEngineBlinkFromTheStateOfItsOwnLight) {
    OpenReady(false);
    Set(1, 17, 0);  // Mono Delay on engine 1
    mView->SetControlDataByID_UInt32(controlID_TempoLed(0), TLedPushButton::kLedStateTag,
                                     TLedPushButton::kLedOn);
    mView->SetControlDataByID_UInt32(controlID_TempoLed(2), TLedPushButton::kLedStateTag,
                                     TLedPushButton::kLedOff);
    mView->DoTemp0();
    for (const int light : {0, 2, 4, 6, 8}) {
        std::uint32_t state = 9;
        mView->GetControlDataByID_UInt32(controlID_TempoLed(light), TLedPushButton::kLedStateTag,
                                         &state);
        EXPECT_EQ(state, TLedPushButton::kLedOff) << light;
    }
}

// ---- Stereo

class StereoLayouts : public VantaView {
protected:
    void SetUp() override {
        VantaView::SetUp();
        AddUnit(sim::VantaMode::stereo);
        Open(kStereo);
        ASSERT_TRUE(Ready());
        Set(0, 0, 0);
    }
    void Set(int routing, int type1, int type2) {
        SetAUParameter(kRouting, float(routing));
        SetAUParameter(kType1, float(type1));
        SetAUParameter(kType2, float(type2));
        Tick(2);
    }
    int ShownKnobs(const EngineControlIDs& knobs) {
        int n = 0;
        for (const ControlID id : knobs)
            n += Shown(id) ? 1 : 0;
        return n;
    }
};

TEST_F(StereoLayouts, EngineOneFollowsItsTypeFromTheStereoTables) {
    struct Case {
        int type;
        std::vector<Point> knobs;
        bool filler;
        int badge;
    };
    const Case cases[] = {
        {13, {{213, 107}, {275, 107}, {337, 107}}, true, 4},               // Spring
        {24, {{193, 107}, {241, 107}, {289, 107}, {337, 107}}, false, 1},  // Tremolo/Pan
        {0,
         {{145, 107},
          {193, 107},
          {241, 107},
          {289, 107},
          {337, 107},
          {385, 107},
          {145, 184},
          {193, 184},
          {241, 184},
          {289, 184},
          {337, 184},
          {385, 184}},
         false,
         2},  // Small Hall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        Set(0, c.type, c.type);
        EXPECT_EQ(ShownKnobs(mControlID_Eng1Knobs), static_cast<int>(c.knobs.size()));
        for (std::size_t i = 0; i < c.knobs.size(); ++i)
            EXPECT_EQ(Frame(mControlID_Eng1Knobs[i]).origin, c.knobs[i]) << i;
        // Engine 2 the same, 332 points further right.
        EXPECT_EQ(ShownKnobs(mControlID_Eng2Knobs), static_cast<int>(c.knobs.size()));
        EXPECT_EQ(Frame(mControlID_Eng2Knobs[0]).origin, (c.knobs[0] + Point{332, 0}));
        EXPECT_EQ(Frame(mControlID_Eng2Labels[0]).origin, (c.knobs[0] + Point{332, 46}));
        EXPECT_EQ(Shown(controlID_lowerpanel), c.filler);
        EXPECT_TRUE(Shown(id_ptka_stereo));
        EXPECT_EQ(Control(id_ptka_stereo)->value(), c.badge);
    }
}

TEST_F(StereoLayouts, TheFifthRoutingTakesEngineTwoAway) {
    Set(kWhole, 0, 21);
    EXPECT_EQ(ShownKnobs(mControlID_Eng2Knobs), 0);
    for (const ControlID id :
         {controlID_Note(1), controlID_EffList2, controlID_TempoLed(1), controlID_Bypass2,
          controlID_LabLev2, controlID_ValueLev2, controlID_KnobLev2, controlID_Eng2BypassLabel,
          controlID_TempoLed2Label})
        EXPECT_FALSE(Shown(id)) << ui::controlIDText(id);
    EXPECT_TRUE(Shown(id_ebka_stereo));
    EXPECT_EQ(ShownKnobs(mControlID_Eng1Knobs), 12);
    // The routing alone brings engine 2 back on the next Idle, laid out again.
    SetAUParameter(kRouting, 1.0f);
    Tick(2);
    EXPECT_EQ(ShownKnobs(mControlID_Eng2Knobs), 6);  // Chorus
    EXPECT_FALSE(Shown(id_ebka_stereo));
    EXPECT_TRUE(Shown(controlID_Eng2BypassLabel));
    EXPECT_TRUE(Shown(controlID_TempoLed(1)));
}

TEST_F(StereoLayouts, TheTypeListsEndBeforeThePlaceholder) {
    EXPECT_EQ(Control(controlID_EffList1)->maximum(), 31);
    EXPECT_EQ(Control(controlID_EffList2)->maximum(), 31);
    // What a person sees when a list opens: the 31 types, no blank row after them.
    const auto names = au::getParameterValueStrings(mUnit.get(), kPublishedParamIDBase + kType1);
    ASSERT_TRUE(names);
    for (const ControlID id : {controlID_EffList1, controlID_EffList2}) {
        SCOPED_TRACE(ui::controlIDText(id));
        const auto menu = Control(id)->data<ui::MenuRef>(ui::kControlPopupButtonMenuRefTag);
        ASSERT_TRUE(menu && *menu);
        ASSERT_EQ((*menu)->countItems(), 31);
        for (int item = 1; item <= 31; ++item)
            EXPECT_EQ((*menu)->itemText(item), (*names)[std::size_t(item - 1)]) << item;
    }
}

TEST_F(StereoLayouts, EachEngineBlinksItsOneLight) {
    Set(0, 15, 0);  // Mono Delay on engine 1, a reverb on engine 2
    mView->DoTemp0();
    mView->DoTemp1();
    std::uint32_t led0 = 9, led1 = 9;
    mView->GetControlDataByID_UInt32(controlID_TempoLed(0), TLedPushButton::kLedStateTag, &led0);
    mView->GetControlDataByID_UInt32(controlID_TempoLed(1), TLedPushButton::kLedStateTag, &led1);
    EXPECT_NE(led0, TLedPushButton::kLedDisabled);
    EXPECT_EQ(led1, TLedPushButton::kLedDisabled);
    // The whole unit: engine 2's light goes.
    Set(kWhole, 15, 0);
    mView->DoTemp1();
    EXPECT_FALSE(Shown(controlID_TempoLed(1)));
}

// ---- Surround

TEST_F(VantaView, TheSurroundViewMovesOnlyTheRearMixWithTheRouting) {
    AddUnit(sim::VantaMode::surround);
    Open(kSurround);
    ASSERT_TRUE(Ready());
    const Rect firstKnob = Frame(mControlID_Eng1Knobs[0]);
    for (const int routing : {0, 1, 0}) {
        SetAUParameter(kRouting, float(routing));
        Tick(2);
        const bool rear = routing == 1;  // 4 in 4 out
        EXPECT_EQ(Shown(controlID_KnobLev2), rear) << routing;
        EXPECT_EQ(Shown(controlID_LabLev2), rear) << routing;
        EXPECT_EQ(Shown(controlID_ValueLev2), rear) << routing;
    }
    // The effect type moves nothing; engine 2's light is never taken by the routing rule.
    SetAUParameter(kType1, 0.0f);
    Tick(2);
    EXPECT_EQ(Frame(mControlID_Eng1Knobs[0]), firstKnob);
    EXPECT_EQ(Control(controlID_EngRouting)->maximum(), 2);
    mView->DoTemp1();
    EXPECT_TRUE(Shown(controlID_TempoLed(1)));
}

TEST_F(VantaView, OpeningTheSurroundViewSendsNoRoutingToTheUnit) {
    sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::surround);
    Open(kSurround);
    ASSERT_TRUE(Ready());
    const auto routing = unit.parameter({kParamID_Routing, kPosition_Global});
    unit.clearReceived();
    // A second view on the connected Audio Unit.
    au::ComponentInstance raw = nullptr;
    ASSERT_EQ(au::openComponent(ViewComponent(), &raw), au::noErr);
    au::ScopedInstance second(raw);
    ui::Window window(ui::WindowClass::document, ui::kWindowNoAttributes,
                      ui::Rect::make(0, 0, 600, 262));
    au::OSStatus status = au::errUnknown;
    au::createCarbonView(raw, mUnit.get(), window, nullptr, ui::Rect{}, &status);
    ASSERT_EQ(status, au::noErr);
    Tick(4);
    EXPECT_TRUE(unit.received(sim::proc::kParamValue).empty());
    EXPECT_EQ(unit.parameter({kParamID_Routing, kPosition_Global}), routing);
}

}  // namespace
}  // namespace vanta_view_test
