// PelkoEditor's view end to end: the bundle loaded through the registry as a host loads it, its
// view created in a window, driven against a simulated Pelko unit on the manual clock. The test
// sees the view only as a host and a person do: controls, texts, pictures and the unit.
//
// The reference screenshot is regenerated on purpose only: QV_UPDATE_UI_REFERENCE=1.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "device/tables/type_maps.h"
#include "editor/controls/unit_away_banner.h"
#include "platform/au/carbon_view_base.h"
#include "platform/kit/au_carbon_view_nib.h"
#include "platform/ui/ui.h"
#include "sim/frame_codec.h"
#include "tests/editor/editor_fixture.h"
#include "tests/platform/ui/reference_image.h"

namespace editor_test {
namespace {

namespace ui = platform::ui;
using ui::operator""_4cc;

constexpr ui::ControlID AUid(int number) {
    return {"AUid"_4cc, number};
}
constexpr sim::ParamKey kMix1{0xC42, 2};
constexpr sim::ParamKey kRouting{0xC44, 1};

class EditorView : public EditorFixture {
protected:
    void TearDown() override {
        mViewInstance.reset();
        mWindow.reset();
        EditorFixture::TearDown();
    }

    // The unit's view, as a host makes it: from the unit's view list, through the registry.
    ui::View* openView(au::ComponentInstance unit) {
        const auto views = au::getViewList(unit);
        EXPECT_EQ(views.size(), 1u);
        if (views.empty()) return nullptr;
        au::ComponentInstance raw = nullptr;
        EXPECT_EQ(au::openComponent(views[0], &raw), au::noErr);
        mViewInstance.reset(raw);
        mWindow = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                               ui::Rect::make(50, 50, 640, 320));
        au::OSStatus status = au::errUnknown;
        mPane = au::createCarbonView(raw, unit, *mWindow, nullptr, ui::Rect{}, &status);
        EXPECT_EQ(status, au::noErr);
        if (mPane) mWindow->setSize(mPane->frame().size);
        mWindow->select();
        return mPane;
    }

    ui::View* control(ui::ControlID id) {
        ui::View* v = mPane ? mPane->findByID(id) : nullptr;
        EXPECT_NE(v, nullptr) << ui::controlIDText(id);
        return v;
    }
    std::string text(ui::ControlID id) {
        ui::View* v = control(id);
        return v ? v->data<std::string>(ui::kControlEditTextCFStringTag).value_or("?") : "?";
    }
    float param(au::ComponentInstance unit, int index) {
        float v = -1;
        au::getParameter(unit, static_cast<au::ParameterId>(index), au::kScopeGlobal, 0, &v);
        return v;
    }
    // Connected, names in, and the view shows the unit's program: the preset popup is filled and
    // the first knob shows the Audio Unit's value (the view, not the test, reads the changed flag).
    bool viewReady(au::ComponentInstance unit) {
        return runUntil([&] {
                   ui::View* presets = mPane->findByID({"Pres"_4cc, 0});
                   ui::View* knob = mPane->findByID(AUid(65006));
                   return connected(unit) && presets && presets->maximum() > 150 && knob &&
                          knob->value() == std::lround(param(unit, 6)) && param(unit, 6) != 0;
               }) &&
               (settle(20), true);
    }
    int shown(std::initializer_list<int> ids) {
        int n = 0;
        for (const int id : ids)
            if (ui::View* v = mPane->findByID(AUid(id)); v && v->isVisible()) ++n;
        return n;
    }

    std::unique_ptr<ui::Window> mWindow;
    au::ScopedInstance mViewInstance;
    ui::View* mPane = nullptr;
};

TEST_F(EditorView, OpensThroughTheRegistryAndShowsTheUnitsProgram) {
    addUnit();
    au::ComponentInstance unit = open();
    ASSERT_NE(openView(unit), nullptr);
    EXPECT_EQ(mPane->frame().size, (ui::Size{600, 262}));
    ASSERT_TRUE(viewReady(unit));
    // Every knob of the two engines' first controls shows its parameter, with its texts.
    for (const int p : {4, 5, 6, 7, 8, 20, 21, 22}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(control(AUid(65000 + p))->value(), std::lround(param(unit, p)));
        std::string label, value;
        au::getTextProperty(unit, kQovProperty_ParamLabelTextBase + p, label);
        au::getTextProperty(unit, kQovProperty_ParamValueTextBase + p, value);
        EXPECT_FALSE(label.empty());
        EXPECT_EQ(text(AUid(66000 + p)), label);
        EXPECT_EQ(text(AUid(67000 + p)), value);
    }
    // The effect-type popups name the engines' types, the routing popup the routing.
    EXPECT_EQ(control(AUid(65002))->value(), std::lround(param(unit, 2)) + 1);
    EXPECT_EQ(control(AUid(65001))->value(), std::lround(param(unit, 1)) + 1);
}

TEST_F(EditorView, AKnobTurnedInTheViewReachesTheUnitAsOneValueMessage) {
    sim::SimulatedUnit& sim = addUnit();
    au::ComponentInstance unit = open();
    openView(unit);
    ASSERT_TRUE(viewReady(unit));
    ui::View* knob = control(AUid(65004));
    const int before = knob->value();
    const int dx = before < 50 ? 16 : -16;  // a tenth of the knob's travel
    sim.clearReceived();
    ASSERT_TRUE(ui::input::dragView(*knob, dx, 0, 1));
    settle(4);
    const int after = knob->value();
    EXPECT_EQ(after, before + (dx > 0 ? 10 : -10));
    EXPECT_EQ(param(unit, 4), float(after));
    const auto frames = sim.received(sim::proc::kParamValue);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(sim.parameter(kMix1), after);
    // The value text follows on the view's next tick.
    settle(6);
    std::string value;
    au::getTextProperty(unit, kQovProperty_ParamValueTextBase + 4, value);
    EXPECT_EQ(text(AUid(67004)), value);
}

TEST_F(EditorView, AValueChangedOnTheUnitMovesTheKnobAndItsTextWithoutAnEcho) {
    sim::SimulatedUnit& sim = addUnit();
    au::ComponentInstance unit = open();
    openView(unit);
    ASSERT_TRUE(viewReady(unit));
    const int target = control(AUid(65004))->value() == 77 ? 33 : 77;
    sim.clearReceived();
    sim.frontPanelSetParameter(kMix1, target);
    EXPECT_TRUE(runUntil([&] { return control(AUid(65004))->value() == target; }, 20));
    settle(4);
    EXPECT_EQ(text(AUid(67004)), std::to_string(target));
    EXPECT_TRUE(sim.received(sim::proc::kParamValue).empty());
}

TEST_F(EditorView, ARoutingChangeOnTheUnitLaysBothEnginesOutAgain) {
    sim::SimulatedUnit& sim = addUnit();
    au::ComponentInstance unit = open();
    openView(unit);
    ASSERT_TRUE(viewReady(unit));
    ASSERT_NE(param(unit, 1), 4.0f);
    EXPECT_EQ(shown({65020, 65021, 65022}), 3);  // engine 2 in a two-engine routing
    auto* root = dynamic_cast<ui::TBackgroundPane*>(control(ui::kRootPaneControlID));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetImage(), root->imageCache()->image("AUBackground.png").get());

    sim.frontPanelSetParameter(kRouting, static_cast<int>(s_Routing[4]));
    EXPECT_TRUE(runUntil([&] { return param(unit, 1) == 4.0f; }, 50));
    settle(10);
    // Engine 2 goes, engine 1 takes the whole unit's layout and the panel its picture.
    EXPECT_EQ(shown({65020, 65021, 65022, 65023, 65003, 65033, 65005}), 0);
    EXPECT_EQ(control(AUid(65001))->value(), 5);
    EXPECT_GE(
        shown({65006, 65007, 65008, 65009, 65010, 65011, 65012, 65013, 65014, 65015, 65016, 65017}),
        3);
    EXPECT_EQ(control(AUid(65006))->frame().top(), 108);  // the whole unit's first row
    EXPECT_EQ(root->GetImage(), root->imageCache()->image("AUBackground1.png").get());
}

// Pixels of the strip across the foot of the view that says the unit is not reached: its
// background's and its text's colours, in the strip's place.
struct AwayStrip {
    int background = 0;
    int text = 0;
};
AwayStrip awayStripPixels(const ui::Image& image) {
    auto near = [](const ui::Color& a, const ui::Color& b) {
        return std::abs(a.red - b.red) < 0.02 && std::abs(a.green - b.green) < 0.02 &&
               std::abs(a.blue - b.blue) < 0.02;
    };
    AwayStrip strip;
    for (int y = image.height() - int(UnitAwayBanner::kHeight); y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const ui::Color c = image.pixel(x, y);
            if (near(c, UnitAwayBanner::kStripColor)) ++strip.background;
            if (near(c, UnitAwayBanner::kTextColor)) ++strip.text;
        }
    return strip;
}

// While the unit is away the view keeps its last values and takes edits, says in its foot that
// the unit is not reached, and once the unit is back the edits made meanwhile reach it (they are
// not replaced by the unit's edit buffer) and the strip goes.
TEST_F(EditorView, WhileTheUnitIsAwayTheViewSaysSoAndItsEditsReachItWhenItIsBack) {
    sim::SimulatedUnit& sim = addUnit();
    au::ComponentInstance unit = open();
    openView(unit);
    ASSERT_TRUE(viewReady(unit));
    auto picture = [&](const char* name) {
        const auto file = std::filesystem::path(testing::TempDir()) / name;
        std::string error;
        EXPECT_TRUE(ui::renderWindowToPng(*mWindow, file, &error)) << error;
        return ui::renderWindow(*mWindow);
    };
    EXPECT_EQ(awayStripPixels(*picture("pelko_view_reached.png")).background, 0);

    sim.unplug();
    settle(10);
    EXPECT_FALSE(connected(unit));
    const AwayStrip away = awayStripPixels(*picture("pelko_view_unit_away.png"));
    // Across the whole width, and a line of text in it.
    EXPECT_GT(away.background, 600 * 12);
    EXPECT_GT(away.text, 300);

    ui::View* knob = control(AUid(65004));
    const int before = knob->value();
    const int dx = before < 50 ? 16 : -16;
    ASSERT_TRUE(ui::input::dragView(*knob, dx, 0, 1));
    settle(4);
    const int edited = knob->value();
    ASSERT_NE(edited, before);
    EXPECT_EQ(sim.parameter(kMix1), before);

    sim.clearReceived();
    sim.plugIn();
    ASSERT_TRUE(runUntil([&] { return connected(unit) && sim.parameter(kMix1) == edited; }, 300))
        << "the unit holds " << sim.parameter(kMix1).value_or(-1);
    settle(40);
    EXPECT_EQ(sim.parameter(kMix1), edited);
    EXPECT_EQ(knob->value(), edited);
    EXPECT_EQ(param(unit, 4), float(edited));
    EXPECT_EQ(sim.received(sim::proc::kPresetRequest).size(), 1u);  // fetched all the same
    EXPECT_EQ(awayStripPixels(*picture("pelko_view_back.png")).background, 0);
}

TEST_F(EditorView, TheWindowLooksAsTheReferenceScreenshot) {
    addUnit();
    au::ComponentInstance unit = open();
    openView(unit);
    ASSERT_TRUE(viewReady(unit));
    const auto reference = std::filesystem::path(QV_EDITOR_TEST_DATA_DIR) / "pelko_view.png";
    const auto out = std::filesystem::path(testing::TempDir()) / "pelko_view.png";
    std::string error;
    ASSERT_TRUE(ui::renderWindowToPng(*mWindow, out, &error)) << error;
    if (ui_test::updatingReference(out, reference))
        GTEST_SKIP() << "reference image written to " << reference;
    EXPECT_TRUE(ui_test::matchesReference(out, reference));
}

}  // namespace
}  // namespace editor_test
