// The view's nib: both windows hold every control the view's code looks up (the code skips a
// missing control silently, so only this test notices one), each of the class the code expects.
#include <string>
#include <vector>

#include "editor/controls/TImagePopup.h"
#include "editor/controls/TLedPushButton.h"
#include "editor/controls/TStaticTextControl.h"
#include "editor/controls/TTransparentEditText_Vanta.h"
#include "editor/sheets/SheetControlIDs.h"
#include "editor/sheets/XBDSheet.h"
#include "editor/sheets/XErrorSheet.h"
#include "editor/sheets/XNameSheets.h"
#include "editor/sheets/XSetupDrawer.h"
#include "editor/sheets/XUpdateSheet.h"
#include "platform/kit/image_cache.h"
#include "tests/editor/sheet_nib_check.h"
#include "tests/editor/view_fixture.h"
#include "tests/editor/window_art_check.h"

namespace view_test {
namespace {

// Every ControlID the view looks up, with the class it treats the control as ("" any).
std::vector<std::pair<ControlID, std::string>> LookedUp() {
    // Each entry pairs an ID with the type string that the test compares against GetType; an empty
    // string only asks that the window holds the control.
    std::vector<std::pair<ControlID, std::string>> ids = {
        {controlID_EngRouting, "popup"}, {controlID_EffList1, "popup"},
        {controlID_EffList2, "popup"},   {controlID_Bypass1, ""},
        {controlID_Bypass2, ""},         {controlID_LabMix, "qvet"},
        {controlID_ValMix, "qvet"},      {controlID_LabLev, "qvet"},
        {controlID_ValLev, "qvet"},      {controlID_KnobLev2, ""},
        {controlID_ConMenu, "popup"},    {controlID_PresetPopup, "popup"},
        {controlID_p4ss0, ""},           {controlID_p4ss1, ""},
        {controlID_lowerpanel, ""},
    };
    // Every tempo light index from 0 to kNumTempoLeds - 1 adds two IDs: the light, which must be
    // of type "ledpush", and its note display, which only has to exist.
    for (int n = 0; n < kNumTempoLeds; ++n) {
        ids.emplace_back(controlID_TempoLed(n), "ledpush");
        ids.emplace_back(controlID_Note(n), "");
    }
    // Knobs of both engines are looked up whatever their class, so only their presence is checked.
    for (const auto* table : {&mControlID_Eng1Knobs, &mControlID_Eng2Knobs})
        for (const ControlID id : *table)
            ids.emplace_back(id, "");
    // Labels and values of both engines are read and written as text, so each must report the type
    // "qvet".
    for (const auto* table : {&mControlID_Eng1Labels, &mControlID_Eng1Values,
                              &mControlID_Eng2Labels, &mControlID_Eng2Values})
        for (const ControlID id : *table)
            ids.emplace_back(id, "qvet");
    // For every further-control parameter, each AUid from kAUidFirstFurther through
    // kAUidLastFurther is checked, both ends included.
    for (const int p : kFurtherControlParameters)
        for (int k = kAUidFirstFurther; k <= kAUidLastFurther; ++k) {
            // An AUid in either the labels or the values list is a text control and must be
            // "qvet"; any other AUid in the range only has to exist.
            const bool text = std::find(kAUidFurtherLabels.begin(), kAUidFurtherLabels.end(), k) !=
                                  kAUidFurtherLabels.end() ||
                              std::find(kAUidFurtherValues.begin(), kAUidFurtherValues.end(), k) !=
                                  kAUidFurtherValues.end();
            ids.emplace_back(AUidControl(p, k), text ? "qvet" : "");
        }
    // The list is not deduplicated: an ID that appears in two tables is simply checked twice.
    return ids;
}

using Nib = ViewFixture;

// Both window styles are built from the nib in turn; a control missing from only one of them fails
// only in that pass, and the trace names the window.
TEST_F(Nib, BothWindowsHoldEveryControlTheViewLooksUp) {
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "windowCompositing" : "window");
        Open(compositing);
        for (const auto& [id, type] : LookedUp()) {
            ui::View* v = Control(id);
            EXPECT_NE(v, nullptr) << ui::controlIDText(id);
            if (!v || type.empty()) continue;
            // Only a view derived from TViewNoCompositingCompatible can report a type, so a typed
            // control of any other class stops the pass here, naming its ID.
            auto* kit = dynamic_cast<ui::TViewNoCompositingCompatible*>(v);
            ASSERT_NE(kit, nullptr) << ui::controlIDText(id);
            EXPECT_EQ(kit->GetType(), type) << ui::controlIDText(id);
        }
        // The knobs turn through the knob filmstrip, the preset popup selects what it shows.
        EXPECT_EQ(Control(mControlID_Eng1Knobs[0])->title(), "knob");
        EXPECT_EQ(Control(controlID_PresetPopup)->commandID(), platform::fourCharCode("xprs"));
        EXPECT_EQ(Control(controlID_TempoLed(3))->commandID(), platform::fourCharCode("Tmp1"));
        // Closing before the next pass makes the second Open build the other window from scratch
        // instead of reusing the first.
        Close();
    }
}

TEST_F(Nib, BothWindowsFindTheirPicturesAndShowTheLongestPresetName) {
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "windowCompositing" : "window");
        Open(compositing);
        // Every picture the root pane's views name must be found among the view's bundle images.
        window_art_check::ExpectEveryPictureInBundle(*mView->GetRootPane(), *mView->GetImages());
        window_art_check::ExpectPresetDisplayHoldsTheLongestName(Control(controlID_PresetPopup));
        Close();
    }
}

// Only the default window is opened, because the sheets and the drawer are checked against the
// view's nib source, not against the main window.
TEST_F(Nib, EverySheetAndTheDrawerHoldWhatTheirCodeLooksUp) {
    Open();
    sheet_nib_check::CheckSheetWindows(
        editor_sheets::NibSource::ForView(*mView), mView->GetImages(),
        {.genStoreSheets = true,
         .errorMessage = false,
         .rootImages = {"error1.png", "error2.png", "rack-background.png"}});
}

}  // namespace
}  // namespace view_test
