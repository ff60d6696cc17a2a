// The editor's own controls: the LED push button, the image popup, the parameter text and the
// static text; their pictures, titles, control data and tracking.
#include <filesystem>
#include <string>

#include "editor/controls/TImagePopup.h"
#include "editor/controls/TLedPushButton.h"
#include "editor/controls/TStaticTextControl.h"
#include "editor/controls/TTransparentEditText_Vanta.h"
#include "tests/editor/hosted_control.h"
#include "tests/editor/view_fixture.h"

namespace view_test {
namespace {

using ui::operator""_4cc;

// Resolves the PelkoEditor bundle's resources through the shared test helper; every Hosted control
// below reads its pictures from there.
std::filesystem::path BundleResources() {
    return control_test::BundleResources("PelkoEditor");
}

// A control of ours inside a window, drawing from the PelkoEditor bundle's images.
template <class T>
struct Hosted : control_test::HostedControl<T> {
    // The default frame puts the control at (10, 20) in the window's content, which the
    // menu-anchor test below relies on.
    explicit Hosted(ui::Rect frame = ui::Rect::make(10, 20, 106, 26))
        : control_test::HostedControl<T>(BundleResources(), frame) {}
};

// The clock and the trace capture live as long as each test; only the static-text drag test reads
// the trace.
class OwnControls : public ::testing::Test {
protected:
    platform::runloop::ScopedManualClock mClock;
    platform::ScopedTraceCapture mTrace;
};

// ---- LED push button

TEST_F(OwnControls, TheLedPictureFollowsStateAndPress) {
    // The expected picture index for a LED state and a button value: state 0 or 1 gives state * 2
    // + value, and state 2 gives 4 whatever the value.
    struct Row {
        std::uint32_t state;
        std::int32_t value;
        long index;
    };
    // ImageIndex is checked on its own first, before a control loads any pictures.
    for (const Row r :
         {Row{0, 0, 0}, Row{0, 1, 1}, Row{1, 0, 2}, Row{1, 1, 3}, Row{2, 0, 4}, Row{2, 1, 4}})
        EXPECT_EQ(TLedPushButton::ImageIndex(r.state, r.value), r.index)
            << r.state << " " << r.value;

    Hosted<TLedPushButton> led(ui::Rect::make(10, 10, 40, 26));
    led.control->setRange(0, 1);
    // The title names the picture set: index n is drawn from "tempoled" + n + ".png".
    led.control->setTitle("tempoled");
    ui::ImageCache& images = *led.window.imageCache();
    EXPECT_EQ(led.control->CurrentImage(), images.image("tempoled0.png").get());
    // State 1 with value 0 gives index 1 * 2 + 0 = 2, so tempoled2.png.
    ASSERT_EQ(led.control->setData(TLedPushButton::kLedStateTag, std::uint32_t{1}), ui::noErr);
    EXPECT_EQ(led.control->CurrentImage(), images.image("tempoled2.png").get());
    // State 1 with value 1 gives index 3.
    led.control->setValue(1);
    EXPECT_EQ(led.control->CurrentImage(), images.image("tempoled3.png").get());
    // State 2 maps to index 4 even though the value is still 1.
    led.control->setData(TLedPushButton::kLedStateTag, std::uint32_t{2});
    EXPECT_EQ(led.control->CurrentImage(), images.image("tempoled4.png").get());
    EXPECT_EQ(led.control->data<std::uint32_t>(TLedPushButton::kLedStateTag), 2u);
    // A new title starts a new set of pictures.
    EXPECT_EQ(led.control->LoadedImageCount(), 4u);
    // The set reloads under the new name; with no bypass pictures found, the count drops to zero
    // and nothing is drawn.
    led.control->setTitle("bypass");
    EXPECT_EQ(led.control->LoadedImageCount(), 0u);  // "bypass4.png" does not exist
    EXPECT_EQ(led.control->CurrentImage(), nullptr);
}

// Only the data's size decides acceptance: a signed or unsigned 32-bit word is taken, while 1- and
// 8-byte values are refused.
TEST_F(OwnControls, TheLedStateMustBeAFourByteWord) {
    Hosted<TLedPushButton> led;
    EXPECT_EQ(led.control->setData(TLedPushButton::kLedStateTag, std::int32_t{1}), ui::noErr);
    EXPECT_EQ(led.control->setData(TLedPushButton::kLedStateTag, std::uint8_t{1}),
              ui::errDataSizeMismatch);
    EXPECT_EQ(led.control->setData(TLedPushButton::kLedStateTag, std::uint64_t{1}),
              ui::errDataSizeMismatch);
    // Still 1 from the first write, because the refused writes leave the state untouched.
    EXPECT_EQ(led.control->GetLedState(), 1u);
    EXPECT_EQ(led.control->setData("zzzz"_4cc, 5), ui::noErr);  // unknown tags are ignored
}

// ---- image popup

struct TitleRow {
    // One parsed title: the first word names the picture, then come the left inset, the right
    // inset and the justification. Tone-name mode is true in exactly those rows whose first word
    // begins with lowercase "qv".
    const char* title;
    const char* image;
    float left, right;
    std::int16_t just;
    bool toneName;
};

// Each row expects the fields that setTitle derives from one title string.
TEST_F(OwnControls, ThePopupTitleNamesItsPictureInsetsAndJustification) {
    const std::vector<TitleRow> rows = {
        {"qvpreset 12 8 1", "qvpreset", 12, 8, 1, true},
        {"fxlist", "fxlist", 0, 0, 0, false},
        {"fxlist 6", "fxlist", 6, 0, 0, false},
        {"qvx 1.5 2.5 -1", "qvx", 1.5f, 2.5f, -1, true},
        {"Qvpreset 3 3", "Qvpreset", 3, 3, 0, false},  // the prefix is case-sensitive
        {"fxlist  7", "fxlist", 0, 7, 0, false},       // two blanks: an empty word
        {"fxlist x 4", "fxlist", 0, 4, 0, false},      // not a number: 0
    };
    // A fresh popup for each row, so no field carries over from an earlier title.
    for (const TitleRow& r : rows) {
        SCOPED_TRACE(r.title);
        Hosted<TImagePopup> popup;
        popup.control->setTitle(r.title);
        EXPECT_EQ(popup.control->ImageName(), r.image);
        EXPECT_EQ(popup.control->LeftInset(), r.left);
        EXPECT_EQ(popup.control->RightInset(), r.right);
        EXPECT_EQ(popup.control->Justification(), r.just);
        EXPECT_EQ(popup.control->ToneNameMode(), r.toneName);
    }
    // The picture of the first word, from the bundle.
    Hosted<TImagePopup> popup;
    popup.control->setTitle("fxlist 6 14 0");
    // After the window is rendered, a pixel with nonzero alpha shows that the first word's picture
    // was found in the bundle and drawn.
    EXPECT_NE(ui::renderWindow(popup.window)->pixel(30, 33).alpha, 0.0);
}

// One setData call and its expected status; the popup and parameter-text tables share this row
// type.
struct DataRow {
    ui::ControlDataTag tag;
    ui::ControlData data;
    ui::Status status;
};

TEST_F(OwnControls, ThePopupsDataTagsCheckTheirTypes) {
    Hosted<TImagePopup> popup;
    // A typed null pointer: it is accepted while a void* null is refused, because the stored type
    // is checked and not the value.
    XDeviceLibVanta* noLibrary = nullptr;
    // A MenuRef is taken but an int is refused; the refresh tag accepts even a string. An unknown
    // tag gives errDataNotSupported here, where the LED button answers noErr.
    const std::vector<DataRow> rows = {
        {ui::kControlPopupButtonMenuRefTag, ui::Menu::create(1), ui::noErr},
        {ui::kControlPopupButtonMenuRefTag, 7, ui::errDataSizeMismatch},
        {TImagePopup::kDeviceLibraryTag, noLibrary, ui::noErr},
        {TImagePopup::kDeviceLibraryTag, static_cast<void*>(nullptr), ui::errDataSizeMismatch},
        {TImagePopup::kItemImagesTag, std::uint32_t{1}, ui::noErr},
        {TImagePopup::kItemImagesTag, true, ui::errDataSizeMismatch},
        {TImagePopup::kRefreshTag, std::string("anything"), ui::noErr},
        {ui::kControlFontStyleTag, ui::ControlFontStyleRec{}, ui::noErr},
        {ui::kControlFontStyleTag, 24, ui::errDataSizeMismatch},
        {"zzzz"_4cc, 1, ui::errDataNotSupported},
    };
    for (const DataRow& r : rows)
        EXPECT_EQ(popup.control->setData(r.tag, r.data), r.status) << ui::fourCharCodeText(r.tag);
    // Still 1, because the refused bool write did not change the flag.
    EXPECT_EQ(popup.control->data<std::uint32_t>(TImagePopup::kItemImagesTag), 1u);
}

TEST_F(OwnControls, ThePopupReactsToItsMenuAndFlagsOnlyWhenTheyChange) {
    Hosted<TImagePopup> popup;
    TImagePopup& p = *popup.control;
    ui::MenuRef menu = ui::Menu::create(1);
    menu->appendItem(" Hall");
    menu->appendItem(" Plate");
    // With the range 1 to 2 the value stays at 1, so the first item's text is shown.
    p.setRange(1, 2);
    const unsigned before = p.ValueChangedCount();
    // Installing a new menu counts as exactly one value change.
    p.setData(ui::kControlPopupButtonMenuRefTag, menu);
    EXPECT_EQ(p.ValueChangedCount(), before + 1);
    EXPECT_EQ(p.ItemText(), " Hall");
    p.setData(ui::kControlPopupButtonMenuRefTag, menu);  // the menu it holds: nothing happens
    EXPECT_EQ(p.ValueChangedCount(), before + 1);

    // Writing the same item-images flag twice invalidates only once, since the second write
    // changes nothing.
    const unsigned drawn = p.invalidationCount();
    p.setData(TImagePopup::kItemImagesTag, std::uint32_t{1});
    p.setData(TImagePopup::kItemImagesTag, std::uint32_t{1});
    EXPECT_EQ(p.invalidationCount(), drawn + 1);

    // A refill shows only after 'I!up'.
    menu->setItemText(1, " Room");
    EXPECT_EQ(p.ItemText(), " Hall");
    // The refresh tag rereads the item text from the held menu; the value it carries does not
    // matter.
    p.setData(TImagePopup::kRefreshTag, std::uint32_t{0});
    EXPECT_EQ(p.ItemText(), " Room");
}

TEST_F(OwnControls, ThePopupMenuOpensAtItsTextAndAChoiceIsClamped) {
    Hosted<TImagePopup> popup(ui::Rect::make(10, 20, 106, 26));
    TImagePopup& p = *popup.control;
    // Left inset 12. With the content at (40, 40) and the control at (10, 20), the anchor is x =
    // 40 + 10 + 12 = 62 and y = 40 + 20 = 60.
    p.setTitle("fxlist 12 6 0");
    // The window's content is at (40, 40): the text's left edge, the control's top.
    EXPECT_EQ(p.MenuAnchor(), (ui::Point{62, 60}));

    ui::MenuRef menu = ui::Menu::create(1);
    for (const char* item : {"a", "b", "c", "d"})
        menu->appendItem(item);
    p.setData(ui::kControlPopupButtonMenuRefTag, menu);
    // With four items but a maximum of 3, choosing item 4 must clamp the value to 3.
    p.setRange(1, 3);  // fewer than the menu's items
    unsigned hits = 0;
    // Counts every control-hit event the popup sends, so the test can tell a real choice from a
    // dismissal.
    auto hitHandler = p.installEventHandler(
        ui::EventTypeSpec{ui::kEventClassControl, ui::kEventControlHit}, [&](ui::Event&) {
            ++hits;
            return ui::noErr;
        });
    ASSERT_TRUE(ui::input::choosePopupItem(p, 0));  // closed without a choice
    EXPECT_EQ(p.value(), 1);
    EXPECT_EQ(hits, 0u);
    // Item 4 is clamped to the maximum of 3, and the choice sends exactly one hit.
    ASSERT_TRUE(ui::input::choosePopupItem(p, 4));
    EXPECT_EQ(p.value(), 3);
    EXPECT_EQ(hits, 1u);
    // The menu's own font comes back after it closed.
    EXPECT_EQ(menu->font(), 0);
    // Without a menu there is no hit.
    Hosted<TImagePopup> empty;
    // A popup with no menu: choosing still returns true, and the value stays at 1.
    empty.control->setRange(1, 1);
    ASSERT_TRUE(ui::input::choosePopupItem(*empty.control, 1));
    EXPECT_EQ(empty.control->value(), 1);
}

// Quitting (a signal, the display going away) closes the editor from inside the menu's own loop:
// when the menu returns, the popup, its menu and its window are gone, and nothing of them is used
// after (the sanitizer build reports any use), whatever the menu answered.
TEST_F(OwnControls, ThePopupsWindowGoingWhileItsMenuIsOpenIsNoHit) {
    // Answer 0 dismisses the menu and answer 2 picks a real item; both must leave nothing of the
    // destroyed popup in use.
    for (const ui::MenuItemIndex answer : {0, 2}) {
        SCOPED_TRACE(answer);
        // Held by a unique_ptr so that the menu responder can destroy the popup, together with its
        // window, while the menu is open.
        auto popup = std::make_unique<Hosted<TImagePopup>>();
        {
            ui::MenuRef menu = ui::Menu::create(1);
            for (const char* item : {"a", "b", "c"})
                menu->appendItem(item);
            popup->control->setData(ui::kControlPopupButtonMenuRefTag, menu);
        }  // the popup holds the menu's only reference, as the view's lists do
        popup->control->setRange(1, 3);
        ui::Window& window = popup->window;
        // The press goes to the control's centre in window coordinates, which opens the menu.
        const ui::Point at = popup->control->frameInWindow().center();
        bool asked = false;
        // Stands in for quitting: it tears the popup down before it returns its answer to the menu
        // loop.
        ui::ScopedPopupMenuResponder quitting([&](const ui::Menu&, ui::MenuItemIndex) {
            asked = true;
            popup.reset();
            return answer;
        });
        // The mouse-down must still finish and report true after its target has been destroyed.
        EXPECT_TRUE(ui::input::mouseDown(window, at));
        EXPECT_TRUE(asked);
        // A null pointer here confirms the teardown happened inside the menu's loop and not after
        // it.
        EXPECT_EQ(popup, nullptr);
    }
}

TEST_F(OwnControls, PerItemPicturesAreNamedAfterTheItem) {
    // A private picture directory, so the window's cache can find only fx1.png.
    const auto dir = std::filesystem::path(testing::TempDir()) / "popup_items";
    std::filesystem::create_directories(dir);
    auto red = ui::Image::create(8, 8);
    {
        ui::GraphicsContext g(*red);
        g.setFillColor({1, 0, 0, 1});
        g.fillRect(ui::Rect::make(0, 0, 8, 8));
    }
    ASSERT_TRUE(red->writePng(dir / "fx1.png"));
    ui::Window window(ui::WindowClass::document, 0, ui::Rect::make(0, 0, 100, 60));
    // The window's image cache reads from the temporary directory instead of the bundle.
    window.setImageCache(std::make_shared<ui::ImageCache>(dir));
    auto& p = window.rootView().emplaceSubview<TImagePopup>();
    p.setFrame(ui::Rect::make(0, 0, 40, 20));
    p.setTitle("fx");
    p.setRange(1, 3);
    p.setValue(2);  // item 2 draws fx1.png
    // Turning on per-item pictures makes the current item pick the picture; without this the
    // title's own picture would be used.
    p.setData(TImagePopup::kItemImagesTag, std::uint32_t{1});
    // (20, 10) lies inside the 40 by 20 control; a red channel within 0.05 of full shows that
    // fx1.png was drawn.
    EXPECT_NEAR(ui::renderWindow(window)->pixel(20, 10).red, 1.0, 0.05);
    // Removes the temporary pictures so later runs start empty.
    std::filesystem::remove_all(dir);
}

// ---- static text

TEST_F(OwnControls, TheStaticTextsDragArithmetic) {
    // Inputs to DraggedValue: the current value, its range, the previous and current pointer
    // positions and the held modifiers.
    struct Row {
        double value, min, max;
        ui::Point last, point;
        ui::Modifiers modifiers;
        double expected;
    };
    // Movement counts as dx minus dy, with each point worth (max - min) / 50: range 100 gives 2
    // per point. The option key makes a point worth 0.1, and the control key is finer still, so 10
    // points round to 0. The last row returns 100, above its maximum of 50, so DraggedValue does
    // not clamp.
    const std::vector<Row> rows = {
        {0, 0, 100, {0, 0}, {10, 0}, 0, 20},              // 10 points right: +20
        {0, 0, 100, {0, 0}, {0, -10}, 0, 20},             // 10 points up: +20
        {50, 0, 100, {5, 5}, {0, 5}, 0, 40},              // left lowers it
        {0, 0, 100, {0, 0}, {10, 0}, ui::optionKey, 1},   // finer with the option key
        {0, 0, 100, {0, 0}, {10, 0}, ui::controlKey, 0},  // finest with the control key
        {0, 0, 10, {0, 0}, {2, 0}, 0, 0},                 // 0.4 rounds to nothing
        {0, -50, 50, {0, 0}, {50, 0}, 0, 100},            // the range decides the step
    };
    // Exact equality holds because the results are whole numbers after rounding.
    for (const Row& r : rows)
        EXPECT_EQ(
            TStaticTextControl::DraggedValue(r.value, r.min, r.max, r.last, r.point, r.modifiers),
            r.expected);
}

TEST_F(OwnControls, SmallDragsOnTheStaticTextAddUpUntilTheyChangeTheValue) {
    Hosted<TStaticTextControl> text(ui::Rect::make(10, 10, 60, 20));
    TStaticTextControl& t = *text.control;
    // The title is what the control shows as its text until the value changes.
    t.setTitle("Tap");
    EXPECT_EQ(t.Text(), "Tap");
    // Range 10 makes each point worth 10 / 50 = 0.2, so single-point steps must accumulate before
    // any of them moves the value.
    t.setRange(0, 10);
    // Five one-point steps: 0.2 each, so the value moves once three have added up.
    ASSERT_TRUE(ui::input::drag(text.window, {40, 20}, {45, 20}, 5));
    EXPECT_EQ(t.value(), 1);
    EXPECT_EQ(t.Text(), "1");
    // A value change writes this trace line, with the new value in fixed notation.
    EXPECT_TRUE(mTrace.contains("TStaticTextControl::ValueChanged() value = 1.000000"));
    // Pulled far beyond the range, it stops at the maximum.
    ui::input::drag(text.window, {40, 20}, {400, 20}, 3);
    EXPECT_EQ(t.value(), 10);
}

TEST_F(OwnControls, TheStaticTextCopiesItsText) {
    Hosted<TStaticTextControl> text;
    std::string s = "one";
    EXPECT_EQ(text.control->setData(ui::kControlStaticTextCFStringTag, s), ui::noErr);
    // Changing the caller's string afterwards must not reach the control, because setData kept its
    // own copy.
    s = "two";
    EXPECT_EQ(text.control->Text(), "one");
    // A non-string is refused, while an unknown tag is quietly accepted on the next line.
    EXPECT_EQ(text.control->setData(ui::kControlStaticTextCFStringTag, 4), ui::errDataSizeMismatch);
    EXPECT_EQ(text.control->setData("zzzz"_4cc, 4), ui::noErr);
}

// ---- the view's text utilities

TEST_F(OwnControls, TheTextUtilitiesRefuseMissingControlsAndCapTheText) {
    std::string text;
    ui::MenuRef menu;
    // Every utility answers paramErr for a null control before it looks at its other argument.
    EXPECT_EQ(EditorAUViewVanta::GetEditTextText(nullptr, &text), ui::paramErr);
    EXPECT_EQ(EditorAUViewVanta::CopyEditTextCFString(nullptr, &text), ui::paramErr);
    EXPECT_EQ(EditorAUViewVanta::SetEditTextCFString(nullptr, &text, true), ui::paramErr);
    EXPECT_EQ(EditorAUViewVanta::SetStaticTextCFString(nullptr, &text, true), ui::paramErr);
    EXPECT_EQ(EditorAUViewVanta::GetPopupButtonMenuRef(nullptr, &menu), ui::paramErr);
    ui::EditText edit;
    // A null output pointer is refused as well.
    EXPECT_EQ(EditorAUViewVanta::GetEditTextText(&edit, nullptr), ui::paramErr);
    const std::string longText(300, 'x');
    ASSERT_EQ(EditorAUViewVanta::SetEditTextCFString(&edit, &longText, false), ui::noErr);
    // GetEditTextText caps the 300 bytes at kMaxEditTextBytes, while CopyEditTextCFString returns
    // the whole text.
    ASSERT_EQ(EditorAUViewVanta::GetEditTextText(&edit, &text), ui::noErr);
    EXPECT_EQ(text.size(), EditorAUViewVanta::kMaxEditTextBytes);
    ASSERT_EQ(EditorAUViewVanta::CopyEditTextCFString(&edit, &text), ui::noErr);
    EXPECT_EQ(text, longText);
    ui::PopupButton popup;
    popup.setMenu(ui::Menu::create(1));
    ASSERT_EQ(EditorAUViewVanta::GetPopupButtonMenuRef(&popup, &menu), ui::noErr);
    // Returns the very menu the button holds.
    EXPECT_EQ(menu, popup.menu());
}

// ---- parameter text (needs the Audio Unit)

using ParameterText = ViewFixture;

TEST_F(ParameterText, ShowsTheLabelOrTheValueTextOfItsParameter) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    // The value-text control of parameter 5, found by its AUid control ID.
    auto* text = dynamic_cast<TTransparentEditText_Vanta*>(Control(AUidControl(5, kAUidValue)));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->ParameterIndex(), 5);
    std::string valueText, labelText;
    // The property at base + 5 is parameter 5's text, read straight from the unit to compare with
    // what the control shows.
    au::getTextProperty(mUnit.get(), kQovProperty_ParamValueTextBase + 5, valueText);
    au::getTextProperty(mUnit.get(), kQovProperty_ParamLabelTextBase + 5, labelText);
    ASSERT_FALSE(valueText.empty());
    EXPECT_EQ(text->Text(), valueText);
    // Selector 0 shows the parameter's label and selector 1 its value text.
    text->setData(TTransparentEditText_Vanta::kSelectorTag, std::uint32_t{0});
    text->RefreshText();
    EXPECT_EQ(text->Text(), labelText);

    // A changed value is fetched and drawn again on the next tick; an unchanged one is not.
    text->setData(TTransparentEditText_Vanta::kSelectorTag, std::uint32_t{1});
    text->RefreshText();
    const unsigned drawn = text->invalidationCount();
    // With nothing changed, RefreshText returns false and does not invalidate.
    EXPECT_FALSE(text->RefreshText());
    EXPECT_EQ(text->invalidationCount(), drawn);
    // Toggles between 10 and 11, so the write always changes the value; the test expects parameter
    // 5's value text to follow it.
    SetAUParameter(XDeviceLibVanta::kSlotMix2, Param(XDeviceLibVanta::kSlotMix2) == 10 ? 11 : 10);
    // The tick runs the refresh, which fetches the new text and invalidates the control.
    Tick();
    EXPECT_GT(text->invalidationCount(), drawn);
    std::string now;
    au::getTextProperty(mUnit.get(), kQovProperty_ParamValueTextBase + 5, now);
    EXPECT_EQ(text->Text(), now);
    // Drawing does not ask for another drawing.
    const unsigned after = text->invalidationCount();
    // Rendering must not invalidate again, or every drawing would schedule another drawing.
    ui::renderWindow(*mWindow);
    EXPECT_EQ(text->invalidationCount(), after);
}

TEST_F(ParameterText, ItsDataTagsCheckTheirTypes) {
    // A bare control with no window or unit, enough to test setData's type checks.
    TTransparentEditText_Vanta t;
    // A typed null unit is accepted, and a void* null is refused by its type.
    platform::au::ComponentInstance unit = nullptr;
    const std::vector<DataRow> rows = {
        {TTransparentEditText_Vanta::kAudioUnitTag, unit, ui::noErr},
        {TTransparentEditText_Vanta::kAudioUnitTag, static_cast<void*>(nullptr),
         ui::errDataSizeMismatch},
        {TTransparentEditText_Vanta::kSelectorTag, std::uint32_t{1}, ui::noErr},
        {TTransparentEditText_Vanta::kSelectorTag, std::uint16_t{1}, ui::errDataSizeMismatch},
        {ui::kControlEditTextCFStringTag, std::string("Mix"), ui::noErr},
        {ui::kControlEditTextCFStringTag, 5, ui::errDataSizeMismatch},
        {ui::kControlFontStyleTag, ui::ControlFontStyleRec{}, ui::noErr},
        {ui::kControlFontStyleTag, 1, ui::errDataSizeMismatch},
        {"sele"_4cc, std::uint32_t{0x00020009}, ui::noErr},
        {"lock"_4cc, true, ui::noErr},
        {"lock"_4cc, 1, ui::errDataSizeMismatch},
        {"NFID"_4cc, ControlID{"AUid"_4cc, 1}, ui::noErr},
        {"NFPC"_4cc, ui::ControlPartCode{5}, ui::noErr},
        {"NFPC"_4cc, 5, ui::errDataSizeMismatch},
        {"zzzz"_4cc, 1, ui::errDataNotSupported},
    };
    // The "sele" row asks for start 2 in the high half and end 9 in the low half; the end is
    // clamped to the text's 3 characters, giving (2 << 16) | 3.
    for (const DataRow& r : rows)
        EXPECT_EQ(t.setData(r.tag, r.data), r.status) << ui::fourCharCodeText(r.tag);
    // The selection is kept within the text ("Mix": 3 characters).
    EXPECT_EQ(t.data<std::uint32_t>("sele"_4cc), (2u << 16) | 3u);
    // The text set through the edit-text tag is read back unchanged.
    EXPECT_EQ(t.data<std::string>(ui::kControlEditTextCFStringTag), "Mix");
}

}  // namespace
}  // namespace view_test
