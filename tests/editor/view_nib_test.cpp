// The view's nib: both windows hold every control the view's code looks up (the code skips a
// missing control silently, so only this test notices one), each of the class the code expects.
#include <string>
#include <vector>

#include "editor/TImagePopup.h"
#include "editor/TLedPushButton.h"
#include "editor/TStaticTextControl.h"
#include "editor/TTransparentEditText_Vanta.h"
#include "editor/sheets/SheetControlIDs.h"
#include "editor/sheets/XBDSheet.h"
#include "editor/sheets/XErrorSheet.h"
#include "editor/sheets/XNameSheets.h"
#include "editor/sheets/XSetupDrawer.h"
#include "editor/sheets/XUpdateSheet.h"
#include "platform/ui/kit/image_cache.h"
#include "tests/editor/view_fixture.h"

namespace view_test {
namespace {

// Every ControlID the view looks up, with the class it treats the control as ("" any).
std::vector<std::pair<ControlID, std::string>> LookedUp() {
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
    for (int n = 0; n < kNumTempoLeds; ++n) {
        ids.emplace_back(controlID_TempoLed(n), "ledpush");
        ids.emplace_back(controlID_Note(n), "");
    }
    for (const auto* table : {&mControlID_Eng1Knobs, &mControlID_Eng2Knobs})
        for (const ControlID id : *table)
            ids.emplace_back(id, "");
    for (const auto* table : {&mControlID_Eng1Labels, &mControlID_Eng1Values,
                              &mControlID_Eng2Labels, &mControlID_Eng2Values})
        for (const ControlID id : *table)
            ids.emplace_back(id, "qvet");
    for (const int p : kFurtherControlParameters)
        for (int k = kAUidFirstFurther; k <= kAUidLastFurther; ++k) {
            const bool text = std::find(kAUidFurtherLabels.begin(), kAUidFurtherLabels.end(), k) !=
                                  kAUidFurtherLabels.end() ||
                              std::find(kAUidFurtherValues.begin(), kAUidFurtherValues.end(), k) !=
                                  kAUidFurtherValues.end();
            ids.emplace_back(AUidControl(p, k), text ? "qvet" : "");
        }
    return ids;
}

using Nib = ViewFixture;

TEST_F(Nib, BothWindowsHoldEveryControlTheViewLooksUp) {
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "windowCompositing" : "window");
        Open(compositing);
        for (const auto& [id, type] : LookedUp()) {
            ui::View* v = Control(id);
            EXPECT_NE(v, nullptr) << ui::controlIDText(id);
            if (!v || type.empty()) continue;
            auto* kit = dynamic_cast<ui::TViewNoCompositingCompatible*>(v);
            ASSERT_NE(kit, nullptr) << ui::controlIDText(id);
            EXPECT_EQ(kit->GetType(), type) << ui::controlIDText(id);
        }
        // The knobs turn through the knob filmstrip, the preset popup selects what it shows.
        EXPECT_EQ(Control(mControlID_Eng1Knobs[0])->title(), "knob");
        EXPECT_EQ(Control(controlID_PresetPopup)->commandID(), platform::fourCharCode("xprs"));
        EXPECT_EQ(Control(controlID_TempoLed(3))->commandID(), platform::fourCharCode("Tmp1"));
        Close();
    }
}

TEST_F(Nib, EverySheetAndTheDrawerHoldWhatTheirCodeLooksUp) {
    namespace es = editor_sheets;
    using platform::fourCharCode;
    Open();
    const es::NibSource source = es::NibSource::ForView(*mView);
    const ui::CommandID ok = es::kCommandOK, cancel = es::kCommandCancel;
    struct Window {
        std::string name;
        ui::WindowClass windowClass;
        std::vector<std::pair<ControlID, ui::CommandID>> controls;  // command 0: any
        std::vector<ui::CommandID> buttons;                         // commands of visible buttons
    };
    const std::vector<std::pair<ControlID, ui::CommandID>> nameControls = {
        {es::kPopupButtonPopup, 0}, {es::kEditTextName, 0}};
    const Window windows[] = {
        {es::XStoreSheet::kWindowName, ui::WindowClass::sheet, nameControls, {ok, cancel}},
        {es::XRenameSheet::kWindowName, ui::WindowClass::sheet, nameControls, {ok, cancel}},
        {es::XDevSelectSheet::kWindowName, ui::WindowClass::sheet, nameControls, {ok, cancel}},
        {"sheetGenStoreCab", ui::WindowClass::sheet, nameControls, {ok, cancel}},
        {"sheetGenStoreAmpCab", ui::WindowClass::sheet, nameControls, {ok, cancel}},
        {es::XBDSheet::kWindowName,
         ui::WindowClass::sheet,
         {{controlID_bdprog, 0}, {es::kBulkDumpText, 0}, {es::kBulkDumpOK, ok},
          {es::kBulkDumpCancel, cancel}},
         {cancel}},
        {es::XUpdateSheet::kWindowName,
         ui::WindowClass::sheet,
         {{es::kProgressBarControlID, 0}, {es::kTextIDSuc, 0}, {es::kTextIDFailed, 0},
          {es::kUpdateSheetOK, ok}},
         {ok}},
        {es::XErrorSheet::kWindowName, ui::WindowClass::sheet, {{es::kRootControlID, 0}}, {ok}},
        {es::XSetupDrawer::kDrawerName,
         ui::WindowClass::drawer,
         {{es::kRootControlID, 0},
          {es::kConID_DSPModeOff, 0},
          {es::kConID_DSPSWMode, 0},
          {es::kConID_DSPHWMode, 0},
          {es::kConID_HWPI_Enable, 0},
          {es::kConID_SendGain, es::kCmmd_HWPISendGain},
          {es::kConID_ReturnGain, es::kCmmd_HWPIReturnGain},
          {es::kConID_Latency, es::kCmmd_HWPILatency}},
         {}},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<ui::Window> window = source.CreateWindow(w.name, "test");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowClass(), w.windowClass);
        for (const auto& [id, command] : w.controls) {
            ui::View* v = window->findByID(id);
            EXPECT_NE(v, nullptr) << ui::controlIDText(id);
            if (v && command != 0) {
                EXPECT_EQ(v->commandID(), command) << ui::controlIDText(id);
            }
        }
        std::vector<ui::CommandID> buttons;
        window->rootView().forEach([&](ui::View& v) {
            if (v.isVisible() && (v.commandID() == ok || v.commandID() == cancel))
                buttons.push_back(v.commandID());
            return true;
        });
        for (const ui::CommandID b : w.buttons)
            EXPECT_NE(std::find(buttons.begin(), buttons.end(), b), buttons.end())
                << platform::fourCharCodeText(b);
        // Every picture it draws is in the bundle.
        window->rootView().forEach([&](ui::View& v) {
            if (const auto* picture = dynamic_cast<ui::Picture*>(&v)) {
                EXPECT_NE(ui::TImageCache::GetImage(mView->GetImages().get(),
                                                    picture->imageName()),
                          nullptr)
                    << picture->imageName();
            }
            return true;
        });
    }
    // The drawer's edge, and the pictures the code puts onto the root controls.
    EXPECT_EQ(source.CreateWindow(es::XSetupDrawer::kDrawerName, "test")->drawerPreferredEdge(),
              ui::WindowEdge::bottom);
    for (const char* image : {"error1.png", "error2.png", "rack-background.png"})
        EXPECT_NE(ui::TImageCache::GetImage(mView->GetImages().get(), image), nullptr) << image;
}

}  // namespace
}  // namespace view_test
