// Headless input: clicks produce the hit and command events, knobs and sliders follow drags within
// their range, popups take a choice, edit texts take keys, and a sheet blocks its parent.
#include "tests/platform/ui/ui_test_support.h"

namespace ui_test {
namespace {

// Loads the window named window from the every_kind nib for each test. Hit, command and
// value-changed events reaching it are recorded in log as strings such as "hit 'butn'/1 part 10",
// "cmd ok  " or "value 1".
class InputTest : public UiTest {
protected:
    void SetUp() override {
        win = window("every_kind", "window");
        ASSERT_TRUE(win);
        const ui::EventTypeSpec types[] = {
            {ui::kEventClassControl, ui::kEventControlHit},
            {ui::kEventClassCommand, ui::kEventCommandProcess},
            {ui::kEventClassControl, ui::kEventControlValueFieldChanged}};
        // One registration covers all three type specs. The recorder answers eventNotHandledErr,
        // so it only observes, and the events it logs keep propagating past the window.
        recorder = win->installEventHandler(types, [this](ui::Event& e) {
            if (e.eventClass() == ui::kEventClassCommand)
                log.push_back("cmd " + ui::fourCharCodeText(e.command()->commandID));
            else if (e.kind() == ui::kEventControlHit)
                log.push_back("hit " + ui::controlIDText(e.control()->controlID()) + " part " +
                              std::to_string(e.part()));
            else
                log.push_back("value " + std::to_string(e.control()->value()));
            return ui::eventNotHandledErr;
        });
    }
    // Looks a view up by its four-character signature and its number; a missing view records a
    // test failure.
    ui::View& view(const char* sig, int id) {
        ui::View* v = win->findByID({ui::fourCharCode(sig), id});
        EXPECT_NE(v, nullptr);
        return *v;
    }

    std::unique_ptr<ui::Window> win;
    ui::EventHandlerRegistration recorder;
    std::vector<std::string> log;
};

// A click sends the hit for part 10 and then the button's command. The handler installed next
// answers noErr and sees the command built from the click: its control is the button, it is
// flagged as coming from a control, and the shift modifier travels with it.
TEST_F(InputTest, AClickOnAButtonSendsTheHitThenItsCommand) {
    ASSERT_TRUE(ui::input::clickView(view("butn", 1), ui::shiftKey));
    EXPECT_EQ(log, (std::vector<std::string>{"hit 'butn'/1 part 10", "cmd ok  "}));

    // The command carries its control and the modifiers.
    ui::HICommand seen;
    auto r = win->installEventHandler({ui::kEventClassCommand, ui::kEventCommandProcess},
                                      [&](ui::Event& e) {
                                          seen = *e.command();
                                          EXPECT_EQ(e.modifiers(), ui::shiftKey);
                                          return ui::noErr;
                                      });
    ui::input::clickView(view("butn", 1), ui::shiftKey);
    EXPECT_EQ(seen.control, &view("butn", 1));
    EXPECT_EQ(seen.attributes, ui::kHICommandFromControl);
}

// Pressing highlights the button's part. Dragging 200 points to the right leaves the button and
// clears the highlight, and releasing there sends neither a hit nor a command.
TEST_F(InputTest, ReleasingOutsideTheButtonOrClickingAnInactiveOneDoesNothing) {
    ui::View& b = view("butn", 1);
    const ui::Point inside = b.frameInWindow().center();
    ASSERT_TRUE(ui::input::mouseDown(*win, inside));
    EXPECT_EQ(b.hilite(), ui::kControlButtonPart);
    ui::input::mouseDragged(*win, {inside.x + 200, inside.y});
    EXPECT_EQ(b.hilite(), ui::kControlNoPart);
    ui::input::mouseUp(*win, {inside.x + 200, inside.y});
    EXPECT_TRUE(log.empty());

    // A disabled view, a hidden view and a button disabled at run time all refuse the click: the
    // call answers false and nothing is logged.
    EXPECT_FALSE(ui::input::click(*win, view("dsbl", 0).frameInWindow().center()));
    EXPECT_FALSE(ui::input::clickView(view("hidn", 0)));
    view("butn", 1).setEnabled(false);
    EXPECT_FALSE(ui::input::clickView(view("butn", 1)));
    EXPECT_TRUE(log.empty());
}

// The value change is reported before the hit and the command. Each click flips the value between
// 0 and 1, and the bevel button toggles the same way.
TEST_F(InputTest, CheckBoxesAndToggleButtonsChangeTheirState) {
    ui::View& check = view("cbox", 1);
    ui::input::clickView(check);
    EXPECT_EQ(check.value(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"value 1", "hit 'cbox'/1 part 11", "cmd chek"}));
    ui::input::clickView(check);
    EXPECT_EQ(check.value(), 0);

    ui::View& bevel = view("bevl", 1);
    ui::input::clickView(bevel);
    EXPECT_EQ(bevel.value(), 1);
    ui::input::clickView(bevel);
    EXPECT_EQ(bevel.value(), 0);
}

// The knob starts at 50 in a range of 0 to 100, and moving right or up raises it. 32 points moves
// it by 25, so 128 points cover the whole range, and far drags clamp at the ends. With option
// held, 64 points move it by 5, a tenth of the normal 50. Moving 20 right and 20 down cancels out
// and leaves 50.
TEST_F(InputTest, DraggingAKnobChangesItsValueWithinRange) {
    struct Case {
        const char* what;
        double dx, dy;
        ui::Modifiers modifiers;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"right half the travel", 32, 0, 0, 75},
        {"up a quarter", 0, -32, 0, 75},
        {"down", 0, 32, 0, 25},
        {"far right clamps", 1000, 0, 0, 100},
        {"far left clamps", -1000, 0, 0, 0},
        {"option is finer", 64, 0, ui::optionKey, 55},
        {"right and down cancel", 20, 20, 0, 50},
    };
    ui::View& knob = view("AUid", 65004);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        knob.setValue(50);
        log.clear();
        // The drag is split into 8 moves, and each move may report a value.
        ASSERT_TRUE(ui::input::dragView(knob, c.dx, c.dy, 8, c.modifiers));
        EXPECT_EQ(knob.value(), c.expected);
        // Every reported value lay inside the range; the release is a hit in the indicator.
        for (const auto& line : log) {
            // Keeps only the value lines: rfind with position 0 matches the prefix only at the
            // start of the string.
            if (line.rfind("value ", 0) != 0) continue;
            const int v = std::stoi(line.substr(6));
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 100);
        }
        // The release ends the drag with a hit in part 129.
        EXPECT_EQ(log.back(), "hit 'AUid'/65004 part 129");
    }
}

// Clicking 6 points in from the left gives the minimum, -20. Dragging 300 points past the right
// edge clamps to 20. Clicking the middle gives 0, the centre of the range, and the click ends with
// the slider's command.
TEST_F(InputTest, ASliderFollowsThePointerAlongItsTrack) {
    ui::View& slider = view("hwpi", 1);  // -20..20, 120 wide
    const ui::Rect f = slider.frameInWindow();
    ui::input::click(*win, {f.left() + 6, f.center().y});
    EXPECT_EQ(slider.value(), -20);
    ui::input::drag(*win, {f.left() + 6, f.center().y}, {f.right() + 300, f.center().y});
    EXPECT_EQ(slider.value(), 20);
    ui::input::click(*win, f.center());
    EXPECT_EQ(slider.value(), 0);
    EXPECT_EQ(log.back(), "cmd hwSG");
}

// Choosing item 1 sets the value and then reports the value, a hit in part 2 and the command, in
// that order.
TEST_F(InputTest, APopupTakesAChoiceThroughTheInputPath) {
    ui::View& popup = view("cMnu", 0);
    ASSERT_TRUE(ui::input::choosePopupItem(popup, 1));
    EXPECT_EQ(popup.value(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"value 1", "hit 'cMnu'/0 part 2", "cmd cMnu"}));

    // Closed without a choice, or a disabled or missing item: nothing happens.
    for (ui::MenuItemIndex item : {0, 4, 3, 99}) {
        SCOPED_TRACE(item);
        log.clear();
        // Item 0 means the menu closed without a choice. Each of these items leaves the value at 1
        // and logs nothing.
        ui::input::choosePopupItem(popup, item);
        EXPECT_EQ(popup.value(), 1);
        EXPECT_TRUE(log.empty());
    }

    // The responder sees the menu and the current item.
    ui::MenuItemIndex shownWith = -1;
    // While this object exists, clicking a popup calls the lambda with the menu and the current
    // item. Its answer, here 2, is taken as the choice and applied.
    ui::ScopedPopupMenuResponder responder([&](const ui::Menu& m, ui::MenuItemIndex current) {
        shownWith = current;
        EXPECT_EQ(m.itemText(2), "Store Program");
        return 2;
    });
    ui::input::clickView(popup);
    EXPECT_EQ(shownWith, 1);
    EXPECT_EQ(popup.value(), 2);
}

// typeText answers false while nothing has the keyboard focus; clicking the edit text gives it the
// focus.
TEST_F(InputTest, KeysGoToTheFocusedEditText) {
    auto* edit = dynamic_cast<ui::EditText*>(&view("edtx", 1));
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(ui::input::typeText(*win, "x"));  // nothing focused yet
    ui::input::clickView(*edit);
    EXPECT_EQ(win->keyboardFocus(), edit);
    // Backspace turns the initial "untitled" into 7 bytes. Typing then adds 9 bytes, the last two
    // forming one character, so the text is 16 bytes. The next backspace removes both of those
    // bytes, leaving 14.
    ui::input::pressKey(*win, ui::kKeyBackspace);
    EXPECT_EQ(edit->text(), "untitle");
    ui::input::typeText(*win, "d Hall \xC3\xA9");
    EXPECT_EQ(edit->text(), "untitled Hall \xC3\xA9");
    ui::input::pressKey(*win, ui::kKeyBackspace);  // removes the whole character
    EXPECT_EQ(edit->text(), "untitled Hall ");

    // The length cap holds for typing and for data.
    ui::input::typeText(*win, std::string(40, 'z'));
    // The field already holds 14 bytes, so only 18 of the 40 typed bytes fit under the 32-byte
    // cap.
    EXPECT_EQ(edit->text().size(), 32u);
    edit->setText(std::string(31, 'a') + "\xC3\xA9");  // would end inside the last character
    // 31 bytes plus the two bytes of the last character would make 33, and cutting at 32 would
    // split that character, so the whole character is dropped.
    EXPECT_EQ(edit->text(), std::string(31, 'a'));

    // Key handlers see the key first and may take it.
    auto r = edit->installEventHandler(
        {ui::kEventClassKeyboard, ui::kEventRawKeyDown}, [](ui::Event& e) {
            const auto* t = e.parameter<std::string>(ui::kEventParamKeyText);
            return t && *t == "!" ? ui::noErr : ui::eventNotHandledErr;
        });
    // 31 bytes leave room for one more, so the cap is not what stops the key. The unchanged text
    // shows that the handler took the key before the field saw it.
    ui::input::typeText(*win, "!");
    EXPECT_EQ(edit->text(), std::string(31, 'a'));

    // Hiding the focused view drops the focus.
    edit->hide();
    EXPECT_EQ(win->keyboardFocus(), nullptr);
}

// 30 bytes leave room for 2. The stray byte would be stored as a 3-byte replacement character,
// making 33 in all, so it is dropped, yet keyDown still answers true. "bc" then fills the field to
// exactly 32 bytes.
TEST_F(InputTest, AnEditTextCapHoldsForBytesThatNeedRepair) {
    auto* edit = dynamic_cast<ui::EditText*>(&view("edtx", 1));  // capped at 32 bytes
    ASSERT_NE(edit, nullptr);
    ui::input::clickView(*edit);
    edit->setText(std::string(30, 'a'));
    // A stray byte becomes a three-byte replacement character, which no longer fits.
    ui::KeyInput bad;
    bad.text = "\xFF";
    EXPECT_TRUE(ui::input::keyDown(*win, bad));
    EXPECT_EQ(edit->text(), std::string(30, 'a'));
    ui::input::typeText(*win, "bc");
    EXPECT_EQ(edit->text(), std::string(30, 'a') + "bc");
}

// A key handler that throws still consumes the key: typeText answers true, the exception message
// is traced, and the text keeps its initial "untitled".
TEST_F(InputTest, ThrowingKeyHandlersAndPopupRespondersAreContained) {
    auto* edit = dynamic_cast<ui::EditText*>(&view("edtx", 1));
    ASSERT_NE(edit, nullptr);
    ui::input::clickView(*edit);
    auto r = edit->installEventHandler(
        {ui::kEventClassKeyboard, ui::kEventRawKeyDown},
        [](ui::Event&) -> ui::Status { throw std::runtime_error("key handler failed"); });
    // The failed handler ends the key: it does not reach the text as well.
    EXPECT_TRUE(ui::input::typeText(*win, "x"));
    EXPECT_EQ(edit->text(), "untitled");
    EXPECT_TRUE(traces.contains("key handler failed"));

    // A responder that throws something that is not an exception closes the menu without a choice.
    ui::View& popup = view("cMnu", 0);
    log.clear();
    // The responder throws an int rather than a std::exception. It is still caught, the menu
    // closes without a choice, the popup's value is 2 after the click, and no event is logged.
    ui::ScopedPopupMenuResponder responder(
        [](const ui::Menu&, ui::MenuItemIndex) -> int { throw 42; });
    ui::input::clickView(popup);
    EXPECT_EQ(popup.value(), 2);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(traces.contains("popup menu responder threw"));
}

// A click a quarter of the way across the top strip picks tab 1, which shows pane 10 and hides
// pane 20. A knob in the hidden pane cannot be clicked, while the one in the shown pane can.
TEST_F(InputTest, TabsChooseTheirPaneByClick) {
    auto* tabs = dynamic_cast<ui::MultiPane*>(&view("tabs", 1));
    ASSERT_NE(tabs, nullptr);
    const ui::Rect f = tabs->frameInWindow();
    ui::input::click(*win, {f.left() + f.width() / 4, f.top() + 5});
    EXPECT_EQ(tabs->value(), 1);
    EXPECT_TRUE(view("tabs", 10).isVisible());
    EXPECT_FALSE(view("tabs", 20).isVisible());
    // A knob in the hidden pane is out of reach; the one in the shown pane is not.
    EXPECT_FALSE(ui::input::clickView(view("AUid", 65020)));
    EXPECT_TRUE(ui::input::clickView(view("AUid", 65010)));
}

// While the sheet is shown on win, clicks on win's button are refused but the sheet's OK button
// takes clicks. After hideSheet the parent takes clicks again.
TEST_F(InputTest, ASheetBlocksItsParentUntilHidden) {
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    auto sheet = nib.value().createWindow("sheetStore").take();
    ASSERT_EQ(sheet->showSheet(*win), ui::noErr);
    EXPECT_FALSE(ui::input::clickView(view("butn", 1)));
    EXPECT_TRUE(ui::input::clickView(*sheet->findByID({"okbt"_4cc, 0})));
    sheet->hideSheet();
    EXPECT_TRUE(ui::input::clickView(view("butn", 1)));
}

// Return presses the OK button and Escape presses the Cancel button, whether the name field has
// the focus or nothing does. A hidden OK button or a disabled Cancel button means no button
// answers the key, and other keys go to the field. Each case builds a fresh sheet, so a hidden or
// disabled button does not carry into the next case.
TEST_F(InputTest, ReturnPressesTheOKButtonAndEscapeTheCancelButtonOfASheet) {
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    struct Case {
        const char* what;
        bool focusName;
        std::function<void(ui::Window&)> arrange;
        std::uint32_t key;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"Return in the name field",
         true,
         nullptr,
         ui::kKeyReturn,
         {"hit 'okbt'/0 part 10", "cmd ok  "}},
        {"Escape in the name field",
         true,
         nullptr,
         ui::kKeyEscape,
         {"hit 'cnbt'/0 part 10", "cmd not!"}},
        {"Return with nothing focused",
         false,
         nullptr,
         ui::kKeyReturn,
         {"hit 'okbt'/0 part 10", "cmd ok  "}},
        {"OK hidden",
         true,
         [](ui::Window& w) {
             w.findByID({"okbt"_4cc, 0})->hide();
         },
         ui::kKeyReturn,
         {}},
        {"Cancel disabled",
         true,
         [](ui::Window& w) {
             w.findByID({"cnbt"_4cc, 0})->setEnabled(false);
         },
         ui::kKeyEscape,
         {}},
        {"other keys go to the field", true, nullptr, ui::kKeyBackspace, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sheet = nib.value().createWindow("sheetStore").take();
        ASSERT_EQ(sheet->showSheet(*win), ui::noErr);
        if (c.focusName) sheet->setKeyboardFocus(sheet->findByID({"edtx"_4cc, 1}));
        if (c.arrange) c.arrange(*sheet);
        std::vector<std::string> seen;
        const ui::EventTypeSpec types[] = {{ui::kEventClassControl, ui::kEventControlHit},
                                           {ui::kEventClassCommand, ui::kEventCommandProcess}};
        // The handler answers noErr, so the events stop at the sheet and only this handler records
        // them.
        auto r = sheet->installEventHandler(types, [&](ui::Event& e) {
            if (e.eventClass() == ui::kEventClassCommand)
                seen.push_back("cmd " + ui::fourCharCodeText(e.command()->commandID));
            else
                seen.push_back("hit " + ui::controlIDText(e.control()->controlID()) + " part " +
                               std::to_string(e.part()));
            return ui::noErr;
        });
        ui::input::pressKey(*sheet, c.key);
        EXPECT_EQ(seen, c.seen);
    }
    // A view or handler that takes the key keeps it.
    auto sheet = nib.value().createWindow("sheetStore").take();
    ASSERT_EQ(sheet->showSheet(*win), ui::noErr);
    bool pressed = false;
    auto commands = sheet->installEventHandler({ui::kEventClassCommand, ui::kEventCommandProcess},
                                               [&](ui::Event&) {
                                                   pressed = true;
                                                   return ui::noErr;
                                               });
    // A raw key handler on the sheet that answers noErr takes Return. pressKey answers true, and
    // the OK button's command never reaches the commands handler.
    auto keys = sheet->installEventHandler({ui::kEventClassKeyboard, ui::kEventRawKeyDown},
                                           [](ui::Event&) { return ui::noErr; });
    EXPECT_TRUE(ui::input::pressKey(*sheet, ui::kKeyReturn));
    EXPECT_FALSE(pressed);
}

// removeFromParent destroys the knob at once. The window then drops it as its tracked view, and
// later drag and release events answer false.
TEST_F(InputTest, AViewDestroyedWhileTrackedEndsTheTrack) {
    ui::View& knob = view("AUid", 65004);
    ASSERT_TRUE(ui::input::mouseDown(*win, knob.frameInWindow().center()));
    EXPECT_EQ(ui::input::trackedView(*win), &knob);
    knob.removeFromParent();  // destroyed at once
    EXPECT_EQ(ui::input::trackedView(*win), nullptr);
    EXPECT_FALSE(ui::input::mouseDragged(*win, {10, 10}));
    EXPECT_FALSE(ui::input::mouseUp(*win, {10, 10}));
}

}  // namespace
}  // namespace ui_test
