// TarnoEditor's view against simulated Tarno units: its nib, the start-up of its sixteen
// parameter texts, the texts following the unit, the note pictures and tempo lights, the one
// device check, the host's command words, the preset popup, and its own controls.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "editor/controls/TLedPushButton.h"
#include "editor/sheets/XMessageErrorSheet.h"
#include "platform/ui/render.h"
#include "tarno/editor/TImagePopup.h"
#include "tarno/editor/TStaticTextControl.h"
#include "tarno/editor/TTransparentEditText.h"
#include "tarno/editor/XSetupDrawer.h"
#include "tarno/params/tarno_param_bindings.h"
#include "tarno/tables/tarno_type_maps.h"
#include "tarno_view_fixture.h"
#include "tests/editor/hosted_control.h"
#include "tests/editor/panel_look_check.h"
#include "tests/editor/sheet_nib_check.h"
#include "tests/editor/window_art_check.h"
#include "tests/platform/ui/reference_image.h"

namespace tarno_view_test {
namespace {

namespace slot = tarno::slot;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

ControlID AUid(int number) {
    return {ui::kAUidSignature, number};
}

std::string PropertyText(au::ComponentInstance unit, au::PropertyId id) {
    std::string text;
    au::getTextProperty(unit, id, text);
    return text;
}

// Every ControlID the view looks up or the nib binds, with the control name it expects.
std::vector<std::pair<ControlID, std::string>> Controls() {
    std::vector<std::pair<ControlID, std::string>> ids = {
        {tarno::controlID_ConMenu, "popup"},
        {tarno::controlID_PresetPopup, "popup"},
        {tarno::controlID_TempoLed0, "ledpush"},
        {tarno::controlID_TempoLed1, "ledpush"},
        {tarno::controlID_Note0, "valuepict"},
        {tarno::controlID_Note1, "valuepict"},
        {AUid(65001), "popup"},
        {AUid(65002), "popup"},
        {AUid(65015), "popup"},
        {AUid(65009), "pictbutton"},
        {AUid(65014), "pictbutton"},
    };
    for (const int p : {3, 4, 5, 6, 7, 10, 11, 12})
        ids.emplace_back(AUid(65000 + p), "knob");
    for (const auto& text : tarno::kParameterTexts)
        ids.emplace_back(text.id, "edittext");
    return ids;
}

using TarnoViewNib = TarnoViewFixture;

TEST_F(TarnoViewNib, BothWindowsHoldEveryControlTheViewLooksUp) {
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "windowCompositing" : "window");
        Open(compositing);
        for (const auto& [id, type] : Controls()) {
            auto* kit = dynamic_cast<ui::TViewNoCompositingCompatible*>(Control(id));
            ASSERT_NE(kit, nullptr) << ui::controlIDText(id);
            EXPECT_EQ(kit->GetType(), type) << ui::controlIDText(id);
        }
        EXPECT_TRUE(dynamic_cast<tarno::TImagePopup*>(Control(tarno::controlID_PresetPopup)));
        EXPECT_TRUE(dynamic_cast<tarno::TTransparentEditText*>(Control(tarno::controlID_ValMix)));
        Close();
    }
}

TEST_F(TarnoViewNib, BothWindowsFindTheirPicturesAndShowTheLongestPresetName) {
    for (const bool compositing : {false, true}) {
        SCOPED_TRACE(compositing ? "windowCompositing" : "window");
        Open(compositing);
        window_art_check::ExpectEveryPictureInBundle(*mView->GetRootPane(), *mView->GetImages());
        window_art_check::ExpectPresetDisplayHoldsTheLongestName(
            Control(tarno::controlID_PresetPopup));
        Close();
    }
}

TEST_F(TarnoViewNib, EverySheetAndTheDrawerHoldWhatTheirCodeLooksUp) {
    Open();
    sheet_nib_check::CheckSheetWindows(
        editor_sheets::NibSource::ForView(*mView), mView->GetImages(),
        {.errorMessage = true,
         .rootImages = {editor_sheets::XMessageErrorSheet::kBackground,
                        tarno::XSetupDrawer::kBackground}});
}

TEST_F(TarnoViewNib, RegistersTheTarnoClassesInOrder) {
    Open();
    std::vector<std::string> names;
    for (const std::string& id : mView->RegisteredClassIDs())
        names.push_back(id.substr(id.rfind('.') + 1));
    EXPECT_THAT(
        names, ElementsAre("xy", "valuepict", "pict", "pictbutton", "knob", "knobarc", "slider",
                           "meter", "meterpartial", "valuetext", "imagebutton", "popup", "edittext",
                           "multipane", "pushbutton", "ledpush", "statictext"));
}

using TarnoView = TarnoViewFixture;

TEST_F(TarnoView, TheSixteenParameterTextsShowTheirParametersTexts) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    for (const auto& [id, isValue] : tarno::kParameterTexts) {
        SCOPED_TRACE(ui::controlIDText(id));
        auto* text = dynamic_cast<tarno::TTransparentEditText*>(Control(id));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isVisible());
        EXPECT_EQ(text->Source().AudioUnit(), mUnit.get());
        EXPECT_TRUE(text->IsParameterText());
        const int p = id.id % 1000;
        EXPECT_EQ(
            text->ParameterText(),
            PropertyText(mUnit.get(), static_cast<au::PropertyId>((isValue ? 80000 : 90000) + p)));
        EXPECT_FALSE(text->ParameterText().empty());
        EXPECT_FALSE(text->acceptsFocus());
    }
    EXPECT_EQ(dynamic_cast<tarno::TTransparentEditText*>(Control(tarno::controlID_LabMix))
                  ->ParameterText(),
              "Mix 1 ");
}

TEST_F(TarnoView, AValueChangedOnTheUnitShowsInKnobAndTextOnTheNextTick) {
    sim::SimulatedUnit& unit = AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    unit.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc1}, 77);
    Tick();
    EXPECT_EQ(Control(AUid(65003))->value(), 77);
    EXPECT_EQ(dynamic_cast<tarno::TTransparentEditText*>(Control(tarno::controlID_ValMix))
                  ->ParameterText(),
              "77");
    // A new effect type on the unit: the controls' labels follow too.
    unit.frontPanelSetParameter({kParamID_EffectType, kPosition_Proc2}, 0x409);
    Tick();
    EXPECT_EQ(dynamic_cast<tarno::TTransparentEditText*>(Control(tarno::controlID_Labe2c3))
                  ->ParameterText(),
              "DuckThresh");
}

// A new effect type, chosen in the view, by the host or on the unit, shows at once in every knob,
// label and value text of its processor: they stand for the new type's parameters.
TEST_F(TarnoView, ANewTypeShowsInItsProcessorsKnobsAndTextsAtOnce) {
    enum class From { view, host, unit };
    struct Case {
        const char* what;
        From from;
        int processor;
        int type;  // a type whose controls differ from the start-up program's
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"processor 1 in the view", From::view, 0, 23, {"Threshold", "Ratio", "Gain"}},
        {"processor 1 by the host", From::host, 0, 23, {"Threshold", "Ratio", "Gain"}},
        {"processor 1 on the unit", From::unit, 0, 23, {"Threshold", "Ratio", "Gain"}},
        {"processor 2 in the view", From::view, 1, 0, {"PreDelay", "Decay", "Liveliness"}},
        {"processor 2 on the unit", From::unit, 1, 0, {"PreDelay", "Decay", "Liveliness"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        mUnits.clear();
        sim::SimulatedUnit& unit = AddUnit();
        Open();
        ASSERT_TRUE(Ready());
        const int typeSlot = tarno::kTypeSlot[std::size_t(c.processor)];
        const int first = tarno::kControl1Slot[std::size_t(c.processor)];
        ASSERT_NE(Param(typeSlot), float(c.type));
        switch (c.from) {
            case From::view: {
                ui::ScopedPopupMenuResponder pick(
                    [&c](const ui::Menu&, ui::MenuItemIndex) { return c.type + 1; });
                ASSERT_TRUE(
                    ui::input::choosePopupItem(*Control(AUid(65000 + typeSlot)), c.type + 1));
                break;
            }
            case From::host:
                SetAUParameter(typeSlot, float(c.type));
                break;
            case From::unit:
                unit.frontPanelSetParameter(
                    {kParamID_EffectType, std::uint8_t(kPosition_Proc1 + c.processor)},
                    static_cast<int>(tarno::s_EngMapType[std::size_t(c.type)]));
                break;
        }
        Tick();
        ASSERT_EQ(Param(typeSlot), float(c.type));
        for (int i = 0; i < 3; ++i) {
            const int p = first + i;
            SCOPED_TRACE(p);
            auto text = [&](int k) {
                return dynamic_cast<tarno::TTransparentEditText*>(Control(AUid(k * 1000 + p)))
                    ->ParameterText();
            };
            EXPECT_EQ(text(66), c.labels[std::size_t(i)]);
            EXPECT_EQ(text(66), PropertyText(mUnit.get(), au::PropertyId(90000 + p)));
            // A value the new parameter has no text for shows none, never the old one's.
            EXPECT_EQ(text(67), PropertyText(mUnit.get(), au::PropertyId(80000 + p)));
            EXPECT_EQ(Control(AUid(65000 + p))->value(), std::lround(Param(p)));
        }
    }
}

// Quitting (a signal, the display going away) closes the editor from inside an open popup menu's
// loop: the view and its window are gone when the menu returns, and nothing of them is used after
// (the sanitizer build reports any use), for each of the view's popups.
TEST_F(TarnoView, TheEditorClosedWhileOneOfItsMenusIsOpenEndsThatMenuSafely) {
    const ControlID popups[] = {AUid(65001), AUid(65002), AUid(65015),
                                tarno::controlID_PresetPopup};
    for (const ControlID& id : popups) {
        SCOPED_TRACE(ui::controlIDText(id));
        mUnits.clear();
        AddUnit();
        Open();
        ASSERT_TRUE(Ready());
        ui::View* popup = Control(id);
        ASSERT_NE(dynamic_cast<tarno::TImagePopup*>(popup), nullptr);
        ui::Window& window = *mWindow;
        const ui::Point at = popup->frameInWindow().center();
        bool asked = false;
        ui::ScopedPopupMenuResponder quitting([&](const ui::Menu&, ui::MenuItemIndex) {
            asked = true;
            Close();
            return 1;
        });
        EXPECT_TRUE(ui::input::mouseDown(window, at));
        EXPECT_TRUE(asked);
        EXPECT_EQ(mView, nullptr);
        Drain();
    }
}

// Every processor mode in both windows as a person sees it: no control's picture touches
// another's or the panel's art (a caption, a groove).
TEST_F(TarnoView, EveryControlsPictureStandsClearInEveryLayout) {
    for (const bool compositing : {false, true}) {
        for (const int mode : {0, 1, 2, 3}) {
            for (const auto& [type1, type2] : {std::pair{0, 17}, {23, 30}, {7, 21}}) {
                SCOPED_TRACE(std::string(compositing ? "compositing" : "plain") + " mode " +
                             std::to_string(mode) + " types " + std::to_string(type1) + ", " +
                             std::to_string(type2));
                Close();
                mUnits.clear();
                AddUnit();
                Open(compositing);
                ASSERT_TRUE(Ready());
                SetAUParameter(slot::kProcessorMode, float(mode));
                SetAUParameter(slot::kType1, float(type1));
                SetAUParameter(slot::kType2, float(type2));
                Tick(3);
                panel_look_check::ExpectControlsStandClear(*mView->GetRootPane(),
                                                           *mView->GetBackgroundImage());
            }
        }
    }
}

// The panel's "NOTE" caption names each processor's note display, which the panel shows (dark)
// while no note shows in it.
TEST_F(TarnoView, EachNotesPlaceShowsItsDisplayWhileNoNoteShows) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    const ui::Image& panel = *mView->GetBackgroundImage();
    for (const ControlID& id : {tarno::controlID_Note0, tarno::controlID_Note1}) {
        SCOPED_TRACE(ui::controlIDText(id));
        ui::View* note = Control(id);
        ASSERT_NE(note, nullptr);
        EXPECT_FALSE(note->isVisible());
        EXPECT_GT(panel_look_check::ArtIn(panel, note->frameInWindow()), panel_look_check::kArt);
    }
}

TEST_F(TarnoView, NotePicturesFollowTheDelayTimeOfATempoType) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    SetAUParameter(slot::kType1, 17.0f);  // Digital Delay: tempo up to 5000 ms
    SetAUParameter(slot::kTempo1, 9.9f);  // 500 ms
    ui::View* note = Control(tarno::controlID_Note0);
    struct Case {
        float value;
        bool shown;
        int picture;
    };
    // Delay 0..99 maps onto 0..72 (rounded); only the notes with a picture show.
    for (const Case& c : {Case{99, true, 9}, Case{0, true, 0}, Case{50, true, 6},
                          Case{60, false, 0}, Case{5.5f, true, 1}, Case{8.3f, true, 2}}) {
        SCOPED_TRACE(c.value);
        SetAUParameter(slot::kControl1_1, c.value);
        Tick();
        EXPECT_EQ(note->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(note->value(), c.picture);
        }
    }
    // A delay longer than the tempo's maximum has no note: 5000 ms at twice the tempo.
    SetAUParameter(slot::kTempo1, 99.0f);
    SetAUParameter(slot::kControl1_1, 99.0f);
    Tick();
    EXPECT_FALSE(note->isVisible());
    // A type without a tempo: hidden, nothing remembered.
    SetAUParameter(slot::kTempo1, 9.9f);
    SetAUParameter(slot::kType1, 3.0f);
    Tick();
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(mView->LastNoteOf(0), -1);
    // Processor 2 has its own.
    SetAUParameter(slot::kType2, 16.0f);
    SetAUParameter(slot::kTempo2, 20.0f);  // 505 ms of at most 2500
    SetAUParameter(slot::kControl1_2, 50.0f);
    Tick();
    EXPECT_TRUE(Control(tarno::controlID_Note1)->isVisible());
    EXPECT_EQ(Control(tarno::controlID_Note1)->value(), 6);
}

TEST_F(TarnoView, EachProcessorsLightBlinksWithItsDelayAndStaysOffWithout) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    SetAUParameter(slot::kType2, 3.0f);  // a plate: no tempo
    SetAUParameter(slot::kType1, 17.0f);
    SetAUParameter(slot::kTempo1, 9.9f);  // 500 ms: a step every 250 ms
    Tick(21);                             // the lights' timers first fire a second after opening
    auto led = [&](ControlID id) {
        return Control(id)->data<std::uint32_t>(TLedPushButton::kLedStateTag).value_or(99);
    };
    EXPECT_EQ(mView->TempoInterval(0), 250ms);
    std::set<std::uint32_t> seen0, seen1;
    for (int i = 0; i < 40; ++i) {
        Tick();
        seen0.insert(led(tarno::controlID_TempoLed0));
        seen1.insert(led(tarno::controlID_TempoLed1));
        EXPECT_TRUE(Control(tarno::controlID_TempoLed1)->isVisible());
    }
    EXPECT_EQ(seen0, (std::set<std::uint32_t>{0, 1}));
    EXPECT_EQ(seen1, (std::set<std::uint32_t>{2}));
}

TEST_F(TarnoView, TheDeviceCheckReportsOnceOnTheFiftiethTick) {
    struct Case {
        const char* what;
        int unitsAtOpen;
        int unitsAdded;
        bool choose;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"no unit", 0, 0, false, {EditorAUViewTarno::kNoUnitText}},
        {"two units", 2, 0, false, {EditorAUViewTarno::kMultipleUnitsText}},
        {"two units, one chosen", 2, 0, true, {}},
        {"one unit, connected", 1, 0, false, {}},
        // The editor hears of it and connects it, as it would have at start.
        {"one unit that came later", 0, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        mUnits.clear();
        for (int i = 0; i < c.unitsAtOpen; ++i)
            AddUnit();
        Open();
        for (int i = 0; i < c.unitsAdded; ++i)
            AddUnit();
        if (c.choose) {
            ASSERT_EQ(
                au::setPropertyValue(mUnit.get(), kQovProperty_MIDIDeviceIndex, std::int32_t{2}),
                au::noErr);
        }
        Tick(45);
        EXPECT_THAT(mView->ErrorTexts(), IsEmpty());
        Tick(10);
        EXPECT_EQ(mView->ErrorTexts(), c.texts);
        Tick(100);  // once only
        EXPECT_EQ(mView->ErrorTexts(), c.texts);
    }
}

TEST_F(TarnoView, HostCommandWords) {
    AddUnit();
    AddUnit();
    Open();
    Tick(2);
    EXPECT_TRUE(mView->DoCommand(nullptr, "rLPS"_4cc));
    EXPECT_FALSE(mView->DoCommand(nullptr, "what"_4cc));
    // 'xcon' asks for a connection (no unit is chosen among two).
    ASSERT_EQ(au::setPropertyValue(mUnit.get(), kQovProperty_ViewCommand, "xcon"_4cc), au::noErr);
    Tick();
    EXPECT_EQ(Lib()->GetMIDIConnState(), kMIDIConnState_ConnectRequested);
    // The host asks the view to hide its control menu.
    Control(tarno::controlID_ConMenu)->show();
    ASSERT_EQ(au::setPropertyValue(mUnit.get(), kQovProperty_HideControlMenu, std::int32_t{0}),
              au::noErr);
    Tick();
    EXPECT_FALSE(Control(tarno::controlID_ConMenu)->isVisible());
}

// The window as a person sees it, with a note picture in each processor. The reference is
// regenerated on purpose only: QV_UPDATE_UI_REFERENCE=1.
TEST_F(TarnoView, LooksLikeItsReference) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    SetAUParameter(slot::kType1, 17.0f);  // Digital Delay, a quarter at 500 ms
    SetAUParameter(slot::kTempo1, 9.9f);
    SetAUParameter(slot::kControl1_1, 50.0f);
    SetAUParameter(slot::kType2, 16.0f);  // the longest note
    SetAUParameter(slot::kTempo2, 20.0f);
    SetAUParameter(slot::kControl1_2, 99.0f);
    Tick(3);
    const auto reference = std::filesystem::path(QV_TARNO_TEST_DATA_DIR) / "tarno_view.png";
    const auto out = std::filesystem::path(testing::TempDir()) / "tarno_view.png";
    std::string error;
    ASSERT_TRUE(ui::renderWindowToPng(*mWindow, out, &error)) << error;
    if (ui_test::updatingReference(out, reference))
        GTEST_SKIP() << "reference image written to " << reference;
    EXPECT_TRUE(ui_test::matchesReference(out, reference));
}

TEST_F(TarnoView, ThePresetPopupListsThePresetsAndNamesTheCurrentOne) {
    sim::SimulatedUnit& unit = AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    auto* popup = dynamic_cast<tarno::TImagePopup*>(Control(tarno::controlID_PresetPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->ToneNameMode());
    EXPECT_EQ(popup->GetMaximum(), 198);
    EXPECT_EQ(popup->GetValue(), 100);  // factory preset 1, after the 99 user presets
    EXPECT_EQ(popup->ItemText(), "Fact 1:  Concert Hall 1");
    unit.frontPanelLoadPreset(kBankUser, 4);
    Tick(2);
    EXPECT_EQ(popup->GetValue(), 5);
    // Drawn, the popup shows the library's tone name, flush left from then on.
    ASSERT_NE(ui::renderWindow(*mWindow), nullptr);
    EXPECT_EQ(popup->ToneName(), *Lib()->GetToneName());
    EXPECT_EQ(popup->Justification(), ui::teFlushLeft);
    std::string file;
    Lib()->FillInToneNameForFile(file);
    EXPECT_EQ(file, "Tarno User 5");
}

// --- the controls ---

std::filesystem::path BundleResources() {
    return control_test::BundleResources("TarnoEditor");
}

template <class T>
struct Hosted : control_test::HostedControl<T> {
    explicit Hosted(ui::Rect frame = ui::Rect::make(10, 20, 120, 26))
        : control_test::HostedControl<T>(BundleResources(), frame) {}
};

class TarnoControls : public ::testing::Test {
protected:
    platform::runloop::ScopedManualClock mClock;
    platform::ScopedTraceCapture mTrace;
};

TEST_F(TarnoControls, ToneNameModeIsChosenByPpAndStaysFlushLeftOnceDrawn) {
    Hosted<tarno::TImagePopup> qv;
    qv.control->setTitle("qvpreset 12 8 1");
    EXPECT_FALSE(qv.control->ToneNameMode());
    Hosted<tarno::TImagePopup> pp;
    pp.control->setTitle("pppreset 12 8 1");
    EXPECT_TRUE(pp.control->ToneNameMode());
    EXPECT_EQ(pp.control->Justification(), 1);
    ui::MenuRef menu = ui::Menu::create(1);
    menu->appendItem("Fact 3:  Hall");
    pp.control->setRange(1, 1);
    pp.control->setData(ui::kControlPopupButtonMenuRefTag, menu);
    pp.control->setValue(1);
    ASSERT_NE(ui::renderWindow(pp.window), nullptr);
    EXPECT_EQ(pp.control->ToneName(), "Fact 3:  Hall");
    EXPECT_EQ(pp.control->Justification(), ui::teFlushLeft);
    pp.control->setTitle("pppreset 12 8 1");  // a title asks for centred text: drawing wins
    ui::renderWindow(pp.window);
    EXPECT_EQ(pp.control->Justification(), ui::teFlushLeft);
    EXPECT_TRUE(pp.control->GetBehaviors() & ui::kControlSupportsEmbedding);
}

TEST_F(TarnoControls, AnUnboundTextIsTheKitsEditableText) {
    Hosted<tarno::TTransparentEditText> text(ui::Rect::make(10, 10, 100, 16));
    au::ComponentInstance someUnit = reinterpret_cast<au::ComponentInstance>(std::uintptr_t{0x1});
    ASSERT_EQ(text.control->setData(tarno::TTransparentEditText::kAudioUnitTag, someUnit),
              ui::noErr);
    ASSERT_EQ(text.control->setData(tarno::TTransparentEditText::kSelectorTag, std::uint32_t{1}),
              ui::noErr);
    EXPECT_FALSE(text.control->IsParameterText());
    ASSERT_EQ(text.control->setData(ui::kControlEditTextCFStringTag, std::string("typed")),
              ui::noErr);
    EXPECT_EQ(text.control->Text(), "typed");
    EXPECT_TRUE(text.control->acceptsFocus());
    EXPECT_FALSE(text.control->RefreshText());
    ASSERT_NE(ui::renderWindow(text.window), nullptr);
    EXPECT_EQ(text.control->Text(), "typed");
    // Data of the wrong type is refused.
    EXPECT_EQ(text.control->setData(tarno::TTransparentEditText::kSelectorTag, std::uint8_t{1}),
              ui::errDataSizeMismatch);
    EXPECT_EQ(text.control->setData(tarno::TTransparentEditText::kDeviceLibraryTag, 5),
              ui::errDataSizeMismatch);
}

TEST_F(TarnoControls, TheNotePicturesAreTenFramesOfTheirFilmstrip) {
    Hosted<ui::TValuePictControl> note(ui::Rect::make(10, 10, 28, 28));
    note.control->setTitle("note");
    note.control->setRange(0, 9);
    const auto strip = note.window.imageCache()->image("note.png");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), 28);
    EXPECT_EQ(strip->height(), 280);
    for (int v = 0; v <= 9; ++v) {
        note.control->setValue(v);
        EXPECT_EQ(ui::filmstripFrame(*note.control, 10), v);
    }
}

}  // namespace
}  // namespace tarno_view_test
