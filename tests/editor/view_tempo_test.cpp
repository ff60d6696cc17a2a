// Tempo lights, note displays and the preset popup.
#include <string>

#include "editor/controls/TImagePopup.h"
#include "editor/controls/TLedPushButton.h"
#include "tests/editor/view_fixture.h"

namespace view_test {
namespace {

// Slot indices of the two engines' effect types in the library's parameter list; the tests write
// types there with SetAUParameter and let Tick carry them into the view.
constexpr int kType1 = XDeviceLibVanta::kSlotType1;
constexpr int kType2 = XDeviceLibVanta::kSlotType2;
constexpr int kDelayType = 17;  // a two-engine delay: a tempo and a tempo light
constexpr int kReverbType = 0;  // no tempo
// The three light states a TLedPushButton keeps under kLedStateTag; the blink tests move lights
// only among these.
constexpr std::uint32_t kOff = TLedPushButton::kLedOff;
constexpr std::uint32_t kOn = TLedPushButton::kLedOn;
constexpr std::uint32_t kDisabled = TLedPushButton::kLedDisabled;

// Each test starts with a unit added before the view opens and the view Ready, so the library, the
// lights and the preset popup all exist; a failed ASSERT in SetUp ends the test there.
class Tempo : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        AddUnit();
        Open();
        ASSERT_TRUE(Ready());
    }
    // The state starts at 99, a value no test expects, so a read that writes nothing shows up as a
    // mismatch and not as a real light state.
    std::uint32_t Led(int n) {
        std::uint32_t state = 99;
        mView->GetControlDataByID_UInt32(controlID_TempoLed(n), TLedPushButton::kLedStateTag,
                                         &state);
        return state;
    }
    void SetLed(int n, std::uint32_t state) {
        mView->SetControlDataByID_UInt32(controlID_TempoLed(n), TLedPushButton::kLedStateTag,
                                         state);
    }
};

// One blink case: whether both engines hold a tempo type, the state the lights show before the
// toggle, and the state every light of both engines must show after one DoTemp0 and one DoTemp1.
struct BlinkRow {
    bool tempoType;
    std::uint32_t shown;
    std::uint32_t next;
};

TEST_F(Tempo, EachTickTogglesAnEnginesFiveLightsTogether) {
    // A tempo type toggles off and on and turns a disabled light off; any other type disables the
    // lights whatever they showed.
    const std::vector<BlinkRow> rows = {{true, kOff, kOn},       {true, kOn, kOff},
                                        {true, kDisabled, kOff}, {false, kOff, kDisabled},
                                        {false, kOn, kDisabled}, {false, kDisabled, kDisabled}};
    for (const BlinkRow& r : rows) {
        SCOPED_TRACE(std::to_string(r.tempoType) + " " + std::to_string(r.shown));
        SetAUParameter(kType1, float(r.tempoType ? kDelayType : kReverbType));
        // Engine two gets the type after the delay, so the two engines never share a type while
        // the row still expects both to follow tempoType.
        SetAUParameter(kType2, float(r.tempoType ? kDelayType + 1 : kReverbType));
        Drain();
        SetLed(2, r.shown);
        SetLed(3, r.shown);
        mView->DoTemp0();
        mView->DoTemp1();
        // Only lights 2 and 3 were set, yet all five even lights (engine one) and all five odd
        // lights (engine two) must reach the same state.
        for (const int n : {0, 2, 4, 6, 8})
            EXPECT_EQ(Led(n), r.next) << "light " << n;
        for (const int n : {1, 3, 5, 7, 9})
            EXPECT_EQ(Led(n), r.next) << "light " << n;
    }
}

// The interval is half the tempo in ms: 500 gives 250. A zero tempo keeps the running timer. Four
// times the maximum is clamped to the maximum, so the interval is max / 2. A 6 ms tempo would give
// 3 but is raised to 10.
TEST_F(Tempo, TheLightTimerRunsAtHalfTheTempoWithinTheTemposRange) {
    SetAUParameter(kType1, kDelayType);
    Tick();
    XDeviceLibVanta* lib = Lib();
    ASSERT_TRUE(lib->GetTempoFlag(0));
    const int max = lib->GetTempoMax(0);
    // Above 1000, max / 2 is over 500, so the clamped row differs from the row before it and
    // proves a new timer.
    ASSERT_GT(max, 1000);
    struct Row {
        int tempo;  // ms
        int expectedMs;
    };
    const std::vector<Row> rows = {
        {500, 250},  // two toggles a beat
        {0, 250},    // no tempo: the running timer stays
        {1000, 500},
        {1000, 500},         // unchanged: stays
        {max * 4, max / 2},  // from outside the range: clamped to it
        {6, 10},             // never faster than 10 ms
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tempo);
        lib->UpdateTempoValue(0, r.tempo);
        Tick();
        EXPECT_EQ(
            std::chrono::duration_cast<std::chrono::milliseconds>(mView->TempoInterval(0)).count(),
            r.expectedMs);
    }
    // The lights follow the timer: one toggle per interval.
    lib->UpdateTempoValue(0, 500);
    Tick();
    SetLed(2, kOff);
    platform::runloop::advance(250ms);
    EXPECT_EQ(Led(0), kOn);
    platform::runloop::advance(250ms);
    EXPECT_EQ(Led(0), kOff);
}

// Engine two's timer is replaced only while its type has a tempo: 800 ms under a reverb type
// leaves the old interval, and under the delay type it gives 400 ms.
TEST_F(Tempo, EngineTwosTimerKeysOnItsEffectType) {
    SetAUParameter(kType2, kReverbType);
    Tick();
    const auto before = mView->TempoInterval(1);
    Lib()->UpdateTempoValue(1, 800);
    Tick();
    EXPECT_EQ(mView->TempoInterval(1), before);  // no tempo type: no new timer
    SetAUParameter(kType2, kDelayType);
    Lib()->UpdateTempoValue(1, 800);
    Tick();
    EXPECT_EQ(mView->TempoInterval(1), 400ms);
}

TEST_F(Tempo, TheNoteIndexFollowsTheSecondControlWhileTheEngineHasATempo) {
    SetAUParameter(kType1, kDelayType);
    Tick();
    Lib()->UpdateTempoValue(0, 100);
    struct Row {
        float value;
        int note;
    };
    // Each row pairs a value of the engine's second control with the note index the view must hold
    // for engine one while its delay type has a tempo.
    for (const Row r : {Row{99, 72}, Row{0, 0}, Row{50, 36}, Row{1, 1}}) {
        SetAUParameter(XDeviceLibVanta::kSlotControl1_1 + 1, r.value);
        Tick();
        EXPECT_EQ(mView->LastNote(0), r.note) << r.value;
    }
    // Without a tempo the engine's displays hide and the note is forgotten.
    mView->FindControl(controlID_Note(4))->show();
    SetAUParameter(kType1, kReverbType);
    Tick();
    EXPECT_EQ(mView->LastNote(0), -1);
    for (const int n : {0, 2, 4, 6, 8})
        EXPECT_FALSE(mView->FindControl(controlID_Note(n))->isVisible());
}

// Only a visible even light, one of engine one's, is clicked; the trace then names processor 0.
TEST_F(Tempo, TheLightsTapTheTempoOfTheirEngine) {
    SetAUParameter(kType1, kDelayType);
    Tick();
    mTrace.clear();
    ui::View* light = nullptr;
    for (const int n : {0, 2, 4, 6, 8})
        if (ui::View* v = mView->FindControl(controlID_TempoLed(n)); v->isVisible()) light = v;
    ASSERT_NE(light, nullptr);
    const std::uint32_t state = Led(2);
    ASSERT_TRUE(ui::input::clickView(*light));
    EXPECT_TRUE(mTrace.contains("TempoClicked  processor=0"));
    EXPECT_EQ(Led(2), state);      // a click never changes the light's state
    EXPECT_EQ(light->value(), 0);  // and shows it up again
}

// Reuses Tempo's setup, so the popup is already filled when each test starts.
class PresetPopup : public Tempo {
protected:
    TImagePopup* Popup() { return dynamic_cast<TImagePopup*>(Control(controlID_PresetPopup)); }
};

// Items count from 1: item 1 holds names[0], and the value is the combined preset index plus one.
TEST_F(PresetPopup, IsFilledWithTheUnitsPresetsAndShowsTheCurrentOne) {
    TImagePopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> names;
    ASSERT_TRUE(Lib()->GetCombinedPresetNames(&names));
    ASSERT_GT(names.size(), 150u);
    EXPECT_TRUE(mView->IsPresetMenuFilled());
    EXPECT_EQ(popup->Menu()->countItems(), int(names.size()));
    EXPECT_EQ(popup->maximum(), int(names.size()));
    EXPECT_EQ(popup->Menu()->itemText(1), names[0]);
    EXPECT_EQ(popup->value(), Lib()->GetPresetIndex_Combined() + 1);
    EXPECT_TRUE(popup->ToneNameMode());
    EXPECT_EQ(popup->ToneName(), names[std::size_t(popup->value() - 1)]);
}

// The marked text survives three ticks because a filled menu is not filled again; only the
// new-names flag makes the view refill it.
TEST_F(PresetPopup, IsRefilledForNewNamesOnlyOnceFilled) {
    TImagePopup* popup = Popup();
    popup->Menu()->setItemText(1, "marked");
    Tick(3);
    EXPECT_EQ(popup->Menu()->itemText(1), "marked");  // names loaded, but already filled
    Lib()->SetNewNamesFlag(true);
    Tick();
    EXPECT_NE(popup->Menu()->itemText(1), "marked");
}

// The value is clamped to the maximum of 5; four more ticks leave the invalidation count
// unchanged, so an equal value is not set again.
TEST_F(PresetPopup, TheValueIsClampedToTheItemsAndSetOnlyWhenItDiffers) {
    TImagePopup* popup = Popup();
    const int index = Lib()->GetPresetIndex_Combined();
    ASSERT_GT(index, 5);
    popup->setMaximum(5);  // fewer items than the preset's place
    Tick();
    EXPECT_EQ(popup->value(), 5);
    const unsigned drawn = popup->invalidationCount();
    Tick(4);
    EXPECT_EQ(popup->invalidationCount(), drawn);
}

// Item 0 means the menu closed without a choice, so nothing reaches the unit; item 4 maps to
// combined preset 3 through the one-based item numbering.
TEST_F(PresetPopup, ChoosingAPresetLoadsItAndClosingTheMenuLoadsNothing) {
    TImagePopup* popup = Popup();
    mUnits[0]->clearReceived();
    // Closed without a choice: no hit, no command, nothing for the unit.
    ASSERT_TRUE(ui::input::choosePopupItem(*popup, 0));
    Tick(2);
    EXPECT_TRUE(mUnits[0]->received().empty());
    // Item 4 is combined preset 3: the unit loads it.
    ASSERT_TRUE(ui::input::choosePopupItem(*popup, 4));
    Tick(2);
    EXPECT_EQ(Lib()->GetPresetIndex_Combined(), 3);
    EXPECT_EQ(mUnits[0]->currentPreset(), 3);
    EXPECT_EQ(popup->value(), 4);
}

}  // namespace
}  // namespace view_test
