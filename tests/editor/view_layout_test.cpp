// The engine layouts, the effect-type lists and the background picture, driven through the Audio
// Unit's parameters as a host or the unit sets them.
#include <cmath>
#include <limits>
#include <string>

#include "editor/controls/TImagePopup.h"
#include "platform/kit/image_cache.h"
#include "tests/editor/panel_look_check.h"
#include "tests/editor/view_fixture.h"

namespace view_test {
namespace {

using namespace editor_layout;
using ui::Rect;

constexpr int kRouting = XDeviceLibVanta::kSlotRouting;
constexpr int kType1 = XDeviceLibVanta::kSlotType1;
constexpr int kType2 = XDeviceLibVanta::kSlotType2;
constexpr int kWhole = 4;

class Layouts : public ViewFixture {
protected:
    void OpenReady(bool compositing = false) {
        if (mUnits.empty()) AddUnit();
        Open(compositing);
        ASSERT_TRUE(Ready());
    }
    // Routing and engine-1 type as a host sets them, then one Idle.
    void Set(int routing, int type1) {
        SetAUParameter(kRouting, float(routing));
        SetAUParameter(kType1, float(type1));
        Tick();
    }
    int ShownKnobs(const EngineControlIDs& knobs) {
        int n = 0;
        for (const ControlID id : knobs)
            if (ui::View* v = Control(id); v && v->isVisible()) ++n;
        return n;
    }
    // The one tempo light of `lights` that shows, or -1.
    int ShownLight(std::initializer_list<int> lights) {
        int shown = -1;
        for (const int n : lights)
            if (ui::View* v = Control(controlID_TempoLed(n)); v && v->isVisible()) {
                EXPECT_EQ(shown, -1) << "two lights of one engine show";
                shown = n;
            }
        return shown;
    }
    ui::Rect Frame(ControlID id) {
        ui::View* v = Control(id);
        return v ? v->frame() : ui::Rect{};
    }
    bool Shown(ControlID id) {
        ui::View* v = Control(id);
        return v && v->isVisible();
    }
};

struct Eng1Row {
    int routing;
    int type;
    int knobs;        // triples shown
    Point firstKnob;  // where control 1's knob goes
    int light;        // the engine-1 tempo light shown, -1 none
    Point lightAt;
    bool filler;
    bool furtherShown;  // the further controls of control 4
};

TEST_F(Layouts, EngineOneFollowsTypeAndRoutingWithoutCompositing) {
    OpenReady(false);
    const std::vector<Eng1Row> rows = {
        {0, 0, 3, {139, 110}, -1, {}, false, false},
        {0, 17, 4, {137, 110}, 2, kTMPO1Loc_NonComp, false, true},
        {2, 16, 4, {137, 110}, 6, kTMPO1Loc_NonComp, false, true},
        {3, 21, 4, {137, 110}, 8, kTMPO1Loc_NonComp, false, true},
        {0, 11, 3, {139, 110}, -1, {}, true, false},  // the filler follows the type in any routing
        {kWhole, 0, 12, {190, 108}, -1, {}, false, false},
        {kWhole, 24, 4, {242, 108}, -1, {}, true, false},
        {kWhole, 14, 7, {242, 108}, 0, kTMPO1Loc_WHoleDNA, false, false},
        {kWhole, 20, 5, {242, 108}, 0, kTMPO1Loc_WHoleDNA, false, false},
        {kWhole, 29, 3, {242, 108}, -1, {}, true, false},
        {kWhole, 9, 9, {242, 108}, -1, {}, false, false},
    };
    for (const Eng1Row& r : rows) {
        SCOPED_TRACE("routing " + std::to_string(r.routing) + " type " + std::to_string(r.type));
        Set(r.routing, r.type);
        EXPECT_EQ(ShownKnobs(mControlID_Eng1Knobs), r.knobs);
        EXPECT_EQ(Frame(mControlID_Eng1Knobs[0]), (Rect{r.firstKnob, kKnobSize}));
        EXPECT_EQ(Frame(mControlID_Eng1Values[0]), (Rect{r.firstKnob + Point{-3, -9}, kValueSize}));
        EXPECT_EQ(Frame(mControlID_Eng1Labels[0]), (Rect{r.firstKnob + Point{-3, 46}, kLabelSize}));
        EXPECT_EQ(ShownLight({0, 2, 4, 6, 8}), r.light);
        if (r.light >= 0) {
            EXPECT_EQ(Frame(controlID_TempoLed(r.light)).origin, r.lightAt);
        }
        EXPECT_EQ(Shown(controlID_lowerpanel), r.filler);
        EXPECT_EQ(Shown(AUidControl(kEng1FourthControl, 3)), r.furtherShown);
        EXPECT_EQ(Shown(AUidControl(kEng1FourthControl, 14)), r.furtherShown);
        EXPECT_EQ(Frame(controlID_EffList1), (Rect{kEFF1Loc, kEFFListSize}));
        EXPECT_EQ(Frame(controlID_Bypass1), (Rect{kBypass1Loc, kBypassButSize}));
        EXPECT_EQ(Frame(controlID_p4ss1).origin, kBypass1Loc + kBypassCaptionOffset);
    }
    // A control the type does not use is hidden where its table has no place.
    Set(0, 0);
    EXPECT_FALSE(Shown(mControlID_Eng1Knobs[11]));
    EXPECT_EQ(Frame(mControlID_Eng1Knobs[11]).origin, (Point{0, 0}));
    EXPECT_EQ(Frame(controlID_TempoLed(2)).origin, hideMePoint);
}

TEST_F(Layouts, EngineOneTempoLightsMoveToTheTopRowWithCompositing) {
    OpenReady(true);
    Set(1, 17);  // routing popup 2: light 4
    EXPECT_EQ(ShownLight({0, 2, 4, 6, 8}), 4);
    EXPECT_EQ(Frame(controlID_TempoLed(4)).origin, kTMPO1Loc);
    Set(kWhole, 15);
    EXPECT_EQ(ShownLight({0, 2, 4, 6, 8}), 0);
    EXPECT_EQ(Frame(controlID_TempoLed(0)).origin, kTMPO1Loc_WHoleDNA);
}

struct Eng2Row {
    int routing;
    Point list;
    Size listSize;
    Point bypass;
    bool shown;
};

TEST_F(Layouts, EngineTwoPlacesItsHeaderByRoutingAndCompositing) {
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "compositing" : "plain");
        OpenReady(compositing);
        const std::vector<Eng2Row> rows =
            compositing ? std::vector<Eng2Row>{{0, kEFF2Loc, kEFFListSize, kBypass2Loc, true},
                                               {3, {229, 26}, {103, 26}, {391, 25}, true},
                                               {2, kEFF2Loc, kEFFListSize, kBypass2Loc, true},
                                               {kWhole, kEFF2Loc, kEFFListSize, kBypass2Loc, false}}
                        : std::vector<Eng2Row>{
                              {0, kEFF2Loc_NonComp, kEFFListSize, kBypass2Loc_NonComp, true},
                              {3, kEFF2Loc_NonComp, kEFFListSize, kBypass2Loc_NonComp, true},
                              {kWhole, kEFF2Loc_NonComp, kEFFListSize, kBypass2Loc_NonComp, false}};
        for (const Eng2Row& r : rows) {
            SCOPED_TRACE("routing " + std::to_string(r.routing));
            SetAUParameter(kRouting, float(r.routing));
            SetAUParameter(kType2, 2);
            Tick(2);
            EXPECT_EQ(Frame(controlID_EffList2), (Rect{r.list, r.listSize}));
            EXPECT_EQ(Frame(controlID_Bypass2).origin, r.bypass);
            EXPECT_EQ(Shown(controlID_EffList2), r.shown);
            EXPECT_EQ(Shown(controlID_Bypass2), r.shown);
            EXPECT_EQ(Shown(controlID_KnobLev2), r.shown);
            EXPECT_EQ(Shown(controlID_LabLev2), r.shown);
            EXPECT_EQ(Shown(controlID_Note(1)), false);  // no tempo: the display is hidden again
            EXPECT_EQ(ShownKnobs(mControlID_Eng2Knobs), r.shown ? 3 : 0);
            if (r.shown) {
                EXPECT_EQ(Frame(mControlID_Eng2Knobs[0]),
                          (Rect{mEng1Layout_3Knobs_DSA[0] + Point{kEng2Offset, 0}, kKnobSize}));
            }
        }
        Close();
    }
}

TEST_F(Layouts, EngineTwoKeepsItsFourKnobsWhenOnlyTheRoutingChanges) {
    OpenReady(false);
    SetAUParameter(kRouting, 0);
    SetAUParameter(kType2, 18);  // a delay: four knobs and a tempo light
    Tick();
    EXPECT_EQ(ShownKnobs(mControlID_Eng2Knobs), 4);
    EXPECT_EQ(ShownLight({1, 3, 5, 7, 9}), 3);
    EXPECT_TRUE(Shown(AUidControl(kEng2FourthControl, 3)));
    // The routing changes where no list refill follows (the host names the parameter by its
    // plain index, so the routing popup keeps its value): the layout still fits the type.
    SetAUParameter(kRouting, 2, false);
    Tick();
    EXPECT_EQ(mView->LastEng2Routing(), 2);
    EXPECT_EQ(ShownKnobs(mControlID_Eng2Knobs), 4);
    EXPECT_EQ(Frame(mControlID_Eng2Knobs[3]),
              (Rect{mEng1Layout_4Knobs_DSA[3] + Point{kEng2Offset, 0}, kKnobSize}));
}

TEST_F(Layouts, AFractionalRoutingIsLaidOutOnceNotOnEveryTick) {
    OpenReady(false);
    SetAUParameter(kRouting, 1.4f, false);
    Tick();
    EXPECT_EQ(mView->LastEng2Routing(), 1);
    ui::View* list2 = Control(controlID_EffList2);
    ASSERT_NE(list2, nullptr);
    const unsigned drawn = list2->invalidationCount();
    Tick(5);
    EXPECT_EQ(list2->invalidationCount(), drawn);
}

TEST_F(Layouts, TheListsAreRefilledForANewRoutingOnly) {
    OpenReady(false);
    auto* list1 = dynamic_cast<TImagePopup*>(Control(controlID_EffList1));
    auto* list2 = dynamic_cast<TImagePopup*>(Control(controlID_EffList2));
    ASSERT_TRUE(list1 && list2 && list1->Menu() && list2->Menu());
    Set(0, 5);
    EXPECT_EQ(list1->Menu()->countItems(), 32);
    EXPECT_EQ(list1->maximum(), 32);
    EXPECT_EQ(list1->ItemText(), list1->Menu()->itemText(6));

    // The whole-unit list, without its blank last entry, and the shown text follows it.
    Set(kWhole, 5);
    const auto whole = au::getParameterValueStrings(mUnit.get(), 2);
    ASSERT_TRUE(whole);
    EXPECT_EQ(list1->Menu()->countItems(), 31);
    EXPECT_EQ(list1->maximum(), 31);
    EXPECT_EQ(list2->Menu()->countItems(), 32);
    EXPECT_EQ(list1->ItemText(), (*whole)[5]);
    EXPECT_EQ(mView->LastListRouting(), kWhole + 1);

    // The same routing again refills nothing.
    list1->Menu()->setItemText(1, "marked");
    Set(kWhole, 6);
    EXPECT_EQ(list1->Menu()->itemText(1), "marked");
}

TEST_F(Layouts, TheBackgroundChangesOnlyOnATickThatSawTheUnitsChanges) {
    OpenReady(false);
    ASSERT_EQ(mView->LastBackground(), 0);
    const auto half = mView->GetBackgroundImage();
    const unsigned flushes = mView->GetRootPane()->StaticBackgroundFlushes();
    // A routing change seen on a tick without the changed flag relays the engines but leaves
    // the picture (the flag the change raised is taken before the view's Idle sees it)...
    SetAUParameter(kRouting, kWhole);
    SetAUParameter(kType1, 0);
    Drain();
    au::getPropertyValue<std::uint32_t>(mUnit.get(), kQovProperty_ParamsChangedFlag);
    Tick();
    EXPECT_EQ(ShownKnobs(mControlID_Eng1Knobs), 12);
    EXPECT_EQ(mView->GetBackgroundImage(), half);
    EXPECT_EQ(mView->LastBackground(), 0);
    // ...until a tick sees values changed on the unit.
    mUnits[0]->frontPanelSetParameter({0xC42, 2}, 40);
    Tick(2);
    EXPECT_EQ(mView->LastBackground(), 1);
    EXPECT_EQ(mView->GetBackgroundImage(),
              ui::TImageCache::GetImage(mView->GetImages().get(), "AUBackground1.png"));
    EXPECT_GT(mView->GetRootPane()->StaticBackgroundFlushes(), flushes);
}

// Every layout of both windows as a person sees it: no control's picture touches another's or the
// panel's art (a caption, a groove), and engine 1's fourth knob and engine 2's first, whose frames
// meet, stand apart on either side of that seam.
TEST_F(Layouts, EveryControlsPictureStandsClearInEveryLayout) {
    struct Case {
        int routing, type1, type2;
    };
    const Case cases[] = {{0, 17, 19},     {1, 0, 17},      {2, 17, 0},
                          {3, 14, 26},     {3, 21, 16},     {kWhole, 0, 0},
                          {kWhole, 13, 0}, {kWhole, 24, 0}, {kWhole, 15, 0}};
    for (const bool compositing : {false, true}) {
        Close();
        mUnits.clear();
        OpenReady(compositing);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(compositing ? "compositing" : "plain") + " routing " +
                         std::to_string(c.routing) + " types " + std::to_string(c.type1) + ", " +
                         std::to_string(c.type2));
            SetAUParameter(kRouting, float(c.routing));
            SetAUParameter(kType1, float(c.type1));
            SetAUParameter(kType2, float(c.type2));
            // A change on the unit: the next tick sees it, and the background follows the routing.
            mUnits[0]->frontPanelSetParameter({0xC42, 2}, 40);
            Tick(3);
            ASSERT_EQ(mView->LastBackground(), c.routing == kWhole ? 1 : 0);
            panel_look_check::ExpectControlsStandClear(*mView->GetRootPane(),
                                                       *mView->GetBackgroundImage());
            if (c.routing == kWhole || ShownKnobs(mControlID_Eng1Knobs) != 4) continue;
            // The seam: the column midway between where the two frames meet (or overlap); a clear
            // column on each side of it.
            const double seam = std::floor(
                (Frame(mControlID_Eng1Knobs[3]).right() + Frame(mControlID_Eng2Knobs[0]).left()) /
                2);
            const Rect last = panel_look_check::DrawnBox(*Control(mControlID_Eng1Knobs[3]));
            const Rect first = panel_look_check::DrawnBox(*Control(mControlID_Eng2Knobs[0]));
            EXPECT_LT(last.right(), seam);
            EXPECT_GT(first.left(), seam + 1);
        }
    }
}

}  // namespace
}  // namespace view_test
