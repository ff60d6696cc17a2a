// The Vanta editors' nibs: both windows of each build hold every control that build's view looks
// up (the code skips a missing control silently, so only this test notices one), each of the class
// the code expects.
#include <algorithm>

#include "editor/controls/TImagePopup.h"
#include "editor/sheets/XMessageErrorSheet.h"
#include "tests/editor/sheet_nib_check.h"
#include "tests/editor/vanta_view_fixture.h"
#include "tests/editor/window_art_check.h"

namespace vanta_view_test {
namespace {

using Looked = std::vector<std::pair<ControlID, std::string>>;

void AddTriples(Looked& ids, const EngineControlIDs& knobs, const EngineControlIDs& labels,
                const EngineControlIDs& values) {
    for (const ControlID id : knobs)
        ids.emplace_back(id, "knob");
    for (const auto* table : {&labels, &values})
        for (const ControlID id : *table)
            ids.emplace_back(id, "qvet");
}

// Every ControlID a build's view looks up, with the class it treats the control as ("" any).
Looked LookedUp(VantaMode build) {
    Looked ids = {
        {controlID_EngRouting, "popup"},
        {controlID_EffList1, "popup"},
        {controlID_Bypass1, ""},
        {controlID_LabMix, "qvet"},
        {controlID_ValMix, "qvet"},
        {controlID_LabLev2, "qvet"},
        {controlID_ValueLev2, "qvet"},
        {controlID_KnobLev2, "knob"},
        {controlID_ConMenu, "popup"},
        {controlID_PresetPopup, "popup"},
        {controlID_TempoLed(0), "ledpush"},
        {controlID_TempoLed(1), "ledpush"},
        {controlID_Note(0), ""},
        {controlID_Note(1), ""},
    };
    AddTriples(ids, mControlID_Eng1Knobs, mControlID_Eng1Labels, mControlID_Eng1Values);
    if (build == VantaMode::surround) return ids;
    ids.insert(
        ids.end(),
        {{controlID_EffList2, "popup"}, {controlID_Bypass2, ""}, {controlID_lowerpanel, ""}});
    AddTriples(ids, mControlID_Eng2Knobs, mControlID_Eng2Labels, mControlID_Eng2Values);
    if (build == VantaMode::stereo) {
        ids.insert(ids.end(), {{id_ptka_stereo, "valuepict"},
                               {id_ebka_stereo, ""},
                               {controlID_Eng2BypassLabel, "statictext"},
                               {controlID_TempoLed2Label, "statictext"}});
        return ids;
    }
    // The two-engine layouts move all ten lights and hide the note displays of both engines and
    // the further controls of controls 1 to 4.
    for (int n = 2; n < kNumTempoLeds; ++n) {
        ids.emplace_back(controlID_TempoLed(n), "ledpush");
        ids.emplace_back(controlID_Note(n), "");
    }
    for (const int p : kFurtherControlParameters)
        for (int k = kAUidFirstFurther; k <= kAUidLastFurther; ++k) {
            const bool text = std::count(kAUidFurtherLabels.begin(), kAUidFurtherLabels.end(), k) ||
                              std::count(kAUidFurtherValues.begin(), kAUidFurtherValues.end(), k);
            ids.emplace_back(AUidControl(p, k), text ? "qvet" : "");
        }
    return ids;
}

TEST_P(VantaViews, BothWindowsHoldEveryControlTheViewLooksUp) {
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "windowCompositing" : "window");
        Open(GetParam(), compositing);
        for (const auto& [id, type] : LookedUp(GetParam().build)) {
            ui::View* v = Control(id);
            EXPECT_NE(v, nullptr) << ui::controlIDText(id);
            if (!v || type.empty()) continue;
            auto* kit = dynamic_cast<ui::TViewNoCompositingCompatible*>(v);
            ASSERT_NE(kit, nullptr) << ui::controlIDText(id);
            EXPECT_EQ(kit->GetType(), type) << ui::controlIDText(id);
        }
        // No captions over engine 1 in the Vanta views.
        EXPECT_EQ(Control(controlID_p4ss0), nullptr);
        // The preset popup selects nothing while no preset is known.
        EXPECT_EQ(Control(controlID_PresetPopup)->minimum(), 0);
        EXPECT_EQ(Control(controlID_PresetPopup)->commandID(), platform::fourCharCode("xprs"));
        EXPECT_EQ(mView->GetRootPane()->frame().width(), GetParam().width + 0.0);
        Close();
    }
}

TEST_P(VantaViews, BothWindowsFindTheirPicturesAndShowTheLongestPresetName) {
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "windowCompositing" : "window");
        Open(GetParam(), compositing);
        window_art_check::ExpectEveryPictureInBundle(*mView->GetRootPane(), *mView->GetImages());
        window_art_check::ExpectPresetDisplayHoldsTheLongestName(Control(controlID_PresetPopup));
        Close();
    }
}

TEST_P(VantaViews, EverySheetAndTheDrawerHoldWhatTheirCodeLooksUp) {
    Open(GetParam());
    sheet_nib_check::CheckSheetWindows(
        editor_sheets::NibSource::ForView(*mView), mView->GetImages(),
        {.errorMessage = true,
         .rootImages = {editor_sheets::XMessageErrorSheet::kBackground, "rack-background.png"}});
}

INSTANTIATE_TEST_SUITE_P(Editors, VantaViews, ::testing::ValuesIn(kEditors), EditorName);

}  // namespace
}  // namespace vanta_view_test
