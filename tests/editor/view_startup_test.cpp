// The view's start-up and idle poll: the kit's order, the window from the bundle's nib, the 'AUid'
// binding, the idle gate, the library fetched once, host commands, the hide request, and an idle
// tick that finds nothing to do doing nothing.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "editor/controls/TImagePopup.h"
#include "editor/controls/TLedPushButton.h"
#include "editor/controls/TTransparentEditText_Vanta.h"
#include "tests/editor/view_fixture.h"

namespace view_test {
namespace {

using StartUp = ViewFixture;

TEST_F(StartUp, RegistersTheClassesInOrderAndBuildsTheWindowIntoTheHostsPane) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    const std::string b = "com.norvane.PelkoEditor.";
    const std::vector<std::string> expected = {
        b + "xy",          b + "valuepict", b + "pict",      b + "pictbutton",   b + "knob",
        b + "knobarc",     b + "slider",    b + "meter",     b + "meterpartial", b + "valuetext",
        b + "imagebutton", b + "popup",     b + "edittext",  b + "multipane",    b + "pushbutton",
        b + "ledpush",     b + "qvet",      b + "statictext"};
    EXPECT_EQ(view.RegisteredClassIDs(), expected);

    // The pane lives in the host's window, holds the root pane and takes the nib window's size.
    ASSERT_NE(mPane, nullptr);
    EXPECT_EQ(mPane->window(), mWindow.get());
    EXPECT_TRUE(mPane->isVisible());
    ASSERT_NE(view.GetRootPane(), nullptr);
    EXPECT_EQ(view.GetRootPane()->controlID(), ui::kRootPaneControlID);
    EXPECT_EQ(mPane->frame().size, (ui::Size{600, 262}));
    EXPECT_FALSE(view.IsCompositing());
    EXPECT_TRUE(view.IsWindowFinished());
    // The kit's background picture is the two-engine panel until the unit says otherwise.
    ASSERT_TRUE(view.GetBackgroundImage());
    EXPECT_EQ(view.GetBackgroundImage()->width(), 600);
    EXPECT_TRUE(mTrace.contains("mIsCompositing=false"));
}

TEST_F(StartUp, EveryAUidControlIsBoundToItsParameterBothWays) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    std::map<au::ParameterId, int> bound;
    for (const auto& c : view.GetControls())
        ++bound[c->GetParameterID()];
    // The knobs, texts and popups of all 34 parameters but the preset number, the tempos and
    // the routing's, types' and bypasses' texts: each bound control names its parameter.
    view.GetRootPane()->forEach([&](ui::View& v) {
        if (v.controlID().signature != ui::kAUidSignature || &v == view.GetRootPane()) return true;
        const auto id =
            v.propertyAs<au::ParameterId>(ui::kKitPropertyCreator, ui::kKitBoundParameterTag);
        EXPECT_TRUE(id) << ui::controlIDText(v.controlID());
        if (id) {
            EXPECT_EQ(*id, 65000u + std::uint32_t(v.controlID().id - 65000) % 1000u);
        }
        return true;
    });
    EXPECT_EQ(bound[65006], 15);  // knob, label, value and the twelve further controls
    EXPECT_EQ(bound[65010], 3);
    EXPECT_EQ(bound[65001], 1);
    // The routing popup carries the routing + 1 and lists the routings.
    ui::View* routing = Control(controlID_EngRouting);
    ASSERT_NE(routing, nullptr);
    EXPECT_EQ(routing->value(), 1);
    EXPECT_EQ(routing->maximum(), 5);
}

TEST_F(StartUp, WithoutAUnitIdleStopsAtTheGateAndAHostCommandWaitsForOne) {
    EditorAUViewVanta& view = Open();
    Tick(10);
    // The library is known and the texts are set up, but nothing past the gate runs.
    ASSERT_NE(view.GetDevLib(), nullptr);
    EXPECT_FALSE(view.AreLabelsPending());
    EXPECT_EQ(view.LastEng1Type(), -1);
    ASSERT_NE(view.GetDevLib()->GetMIDIConnState(), kMIDIConnState_Connected);

    // A tap command waits in the Audio Unit while no unit is there...
    ASSERT_EQ(au::setPropertyValue<std::uint32_t>(mUnit.get(), kQovProperty_ViewCommand,
                                                  platform::fourCharCode("Tmp0")),
              au::noErr);
    Tick(20);
    auto taps = [&] {
        const std::string text = mTrace.text();
        std::size_t n = 0;
        for (std::size_t at = text.find("TempoClicked"); at != std::string::npos;
             at = text.find("TempoClicked", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(taps(), 0u);
    // ...and runs once when one appears (the library reports the tap it refuses).
    AddUnit();
    Tick(20);
    EXPECT_EQ(taps(), 1u);
    EXPECT_EQ(au::getPropertyValue<std::uint32_t>(mUnit.get(), kQovProperty_ViewCommand), 0u);
}

TEST_F(StartUp, TheTextsAreSetUpOnceWhenTheLibraryIsFirstKnown) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    auto* label = dynamic_cast<TTransparentEditText_Vanta*>(Control(AUidControl(6, kAUidLabel)));
    auto* value = dynamic_cast<TTransparentEditText_Vanta*>(Control(AUidControl(6, kAUidValue)));
    ASSERT_TRUE(label && value);
    EXPECT_EQ(label->AudioUnit(), nullptr);  // before the first Idle: as the nib made them
    Tick();
    EXPECT_EQ(label->AudioUnit(), mUnit.get());
    EXPECT_EQ(label->TextSelector(), TTransparentEditText_Vanta::kShowLabel);
    EXPECT_EQ(value->TextSelector(), TTransparentEditText_Vanta::kShowValue);
    // A later Idle sets nothing up again.
    label->setData(TTransparentEditText_Vanta::kSelectorTag, std::uint32_t{7});
    ASSERT_TRUE(Ready());
    EXPECT_EQ(label->TextSelector(), 7u);
    EXPECT_NE(view.GetDevLib(), nullptr);
    // The further texts of controls 1..4 know their selectors too.
    auto* further = dynamic_cast<TTransparentEditText_Vanta*>(Control(AUidControl(23, 14)));
    ASSERT_NE(further, nullptr);
    EXPECT_EQ(further->TextSelector(), TTransparentEditText_Vanta::kShowValue);
    EXPECT_EQ(further->AudioUnit(), mUnit.get());
}

TEST_F(StartUp, HostCommandsRunOnceAndUnknownWordsAreIgnored) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(view.DoCommand(nullptr, platform::fourCharCode("rLPS")));
    EXPECT_FALSE(view.DoCommand(nullptr, platform::fourCharCode("zzzz")));
    EXPECT_FALSE(view.DoCommand(nullptr, 0));
    // The hide request (property 95016) hides the control menu on the next Idle.
    ui::View* menu = Control(controlID_ConMenu);
    ASSERT_NE(menu, nullptr);
    menu->show();
    ASSERT_EQ(au::setPropertyValue<std::uint32_t>(mUnit.get(), kQovProperty_HideControlMenu, 1),
              au::noErr);
    Tick();
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(StartUp, AQueuedPresetFileIsOpenedOnceByTheNextIdle) {
    sim::SimulatedUnit& unit = AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    unit.clearReceived();
    view.QueuePresetOpen(platform::cf::FileRef(std::filesystem::path(QV_DEVICE_FILES_DATA_DIR) /
                                               "whole_routing.pelkp"));
    Tick();
    // The program went to the unit, and the unit's new edit buffer came back into the editor.
    EXPECT_EQ(unit.received(sim::proc::kParamList).size(), 1u);
    EXPECT_TRUE(RunUntil([&] { return Param(XDeviceLibVanta::kSlotRouting) == 4.0f; }));
    Tick(4);
    EXPECT_EQ(unit.received(sim::proc::kParamList).size(), 1u);  // opened once
}

TEST_F(StartUp, AnIdleTickWithNothingChangedMovesAndRedrawsNothing) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    struct Seen {
        ui::Rect frame;
        bool visible;
        unsigned invalidations;
    };
    std::map<ui::View*, Seen> before;
    view.GetRootPane()->forEach([&](ui::View& v) {
        before[&v] = {v.frame(), v.isVisible(), v.invalidationCount()};
        return true;
    });
    for (int i = 0; i < 5; ++i)
        view.Idle();
    view.GetRootPane()->forEach([&](ui::View& v) {
        const Seen& s = before.at(&v);
        EXPECT_EQ(v.frame(), s.frame) << ui::controlIDText(v.controlID());
        EXPECT_EQ(v.isVisible(), s.visible) << ui::controlIDText(v.controlID());
        EXPECT_EQ(v.invalidationCount(), s.invalidations) << ui::controlIDText(v.controlID());
        return true;
    });
}

// A view opened again decodes none of its pictures again: it shows the ones the first decoded.
TEST_F(StartUp, AViewOpenedAgainShowsThePicturesTheFirstDecoded) {
    Open();
    std::map<std::string, std::shared_ptr<const ui::Image>> first;
    for (const char* name : {"knob", "knob2", "AUBackground", "fxlist", "bypass0"}) {
        first[name] = mView->GetImages()->image(name, "png");
        ASSERT_TRUE(first[name]) << name;
    }
    Close();
    Open();
    for (const auto& [name, image] : first)
        EXPECT_EQ(mView->GetImages()->image(name, "png"), image) << name;
}

TEST_F(StartUp, ClosingTheAudioUnitBeforeTheViewLeavesTheViewHarmless) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    mUnit.reset();
    Tick(10);  // Idle and both light timers run against a closed unit
    EXPECT_EQ(view.GetDevLib(), nullptr);
    view.DoTemp0();
    view.DoTemp1();
    EXPECT_FALSE(view.DoCommand(nullptr, 0));
    EXPECT_TRUE(view.DoCommand(nullptr, platform::fourCharCode("Tmp0")));
}

}  // namespace
}  // namespace view_test
