// Input from the X server: clicks, drags, the wheel, modifiers and typed text (UTF-8 included)
// sent as real X events reach the same controls with the same results as the headless input
// calls, and a popup menu opens as a window at its control and is chosen with the mouse or keys.
#include <atomic>
#include <thread>

#include "tests/platform/ui/x11/x11_test_support.h"

namespace x11_test {
namespace {

constexpr std::uint32_t kXkAltL = 0xffe9;
constexpr std::uint32_t kXkBackSpace = 0xff08;
constexpr std::uint32_t kXkTab = 0xff09;
constexpr std::uint32_t kXkReturn = 0xff0d;
constexpr std::uint32_t kXkEscape = 0xff1b;
constexpr std::uint32_t kXkDown = 0xff54;

// The state a person can change in the test window, to compare two windows.
struct State {
    // Values of the check box, toggle, knob, slider and popup, in the order state() reads them.
    std::int32_t check, bevel, knob, slider, popup;
    std::string text;
    std::string focus;
    std::vector<std::string> commands;
    // The defaulted == compares every field, including the whole command history in order.
    friend bool operator==(const State&, const State&) = default;
};

// Prints a State for the failure message that shows the headless and X11 states side by side.
std::ostream& operator<<(std::ostream& os, const State& s) {
    os << "check " << s.check << " bevel " << s.bevel << " knob " << s.knob << " slider "
       << s.slider << " popup " << s.popup << " text \"" << s.text << "\" focus " << s.focus
       << " commands";
    for (const auto& c : s.commands)
        os << " " << c;
    return os;
}

class InputTest : public DisplayTest {
protected:
    // A window under test and the command IDs it processed, in order. recorder is declared last,
    // so it is destroyed before the vector and window its handler uses.
    struct Subject {
        std::unique_ptr<ui::Window> window;
        std::vector<std::string> commands;
        ui::EventHandlerRegistration recorder;
    };
    void watch(Subject& s) {
        // The handler answers eventNotHandledErr, so recording does not stop the command from
        // being handled normally.
        s.recorder = s.window->installEventHandler(
            {ui::kEventClassCommand, ui::kEventCommandProcess}, [&s](ui::Event& e) {
                s.commands.push_back(ui::fourCharCodeText(e.command()->commandID));
                return ui::eventNotHandledErr;
            });
    }
    // Dereferences findByID unchecked; the nib must contain the control.
    static ui::View& view(ui::Window& w, const char* sig, int id) {
        return *w.findByID({ui::fourCharCode(sig), id});
    }
    static State state(Subject& s) {
        ui::Window& w = *s.window;
        // A null focus shows as "none" in the state.
        const ui::View* focus = w.keyboardFocus();
        return {view(w, "cbox", 1).value(),
                view(w, "bevl", 1).value(),
                view(w, "AUid", 65004).value(),
                view(w, "hwpi", 1).value(),
                view(w, "cMnu", 0).value(),
                dynamic_cast<ui::EditText&>(view(w, "edtx", 1)).text(),
                focus ? ui::controlIDText(focus->controlID()) : "none",
                s.commands};
    }
};

TEST_F(InputTest, XEventsGiveTheSameResultsAsTheHeadlessInputCalls) {
    // Two windows from the same nib: the one at 20,20 gets only headless input calls, the one at
    // 500,20 only real X events from the robot.
    Subject headless{nibWindow("window", {20, 20}), {}, {}};
    Subject real{nibWindow("window", {500, 20}), {}, {}};
    watch(headless);
    watch(real);
    ui::Window& h = *headless.window;
    // at gives the real control's screen point; inH gives the headless control's centre in window
    // coordinates.
    auto at = [&](const char* sig, int id) { return onScreen(view(*real.window, sig, id)); };
    auto inH = [&](const char* sig, int id) { return view(h, sig, id).frameInWindow().center(); };

    struct Action {
        const char* what;
        std::function<void()> headless;
        std::function<void()> x;
    };
    // Each action is done both ways, then the two windows' states must match.
    const Action actions[] = {
        {"click the OK button", [&] { ui::input::click(h, inH("butn", 1)); },
         [&] { robot->click(int(at("butn", 1).x), int(at("butn", 1).y)); }},
        {"click the check box", [&] { ui::input::click(h, inH("cbox", 1)); },
         [&] { robot->click(int(at("cbox", 1).x), int(at("cbox", 1).y)); }},
        {"double-click the toggle button",
         [&] {
             // A headless double click is a click followed by a press with click count 2 and a
             // release.
             ui::input::click(h, inH("bevl", 1));
             ui::input::mouseDown(h, inH("bevl", 1), 0, 2);
             ui::input::mouseUp(h, inH("bevl", 1));
         },
         [&] { robot->doubleClick(int(at("bevl", 1).x), int(at("bevl", 1).y)); }},
        {"drag the knob right",
         [&] {
             const auto p = inH("AUid", 65004);
             // Drags 32 px to the right in 8 steps; the robot drags the same distance.
             ui::input::drag(h, p, {p.x + 32, p.y}, 8);
         },
         [&] {
             const auto p = at("AUid", 65004);
             robot->drag(int(p.x), int(p.y), int(p.x) + 32, int(p.y));
         }},
        {"drag the knob up with the option key",
         [&] {
             const auto p = inH("AUid", 65004);
             // The X side holds kXkAltL around its drag, and the states match only if that key
             // arrives as optionKey.
             ui::input::drag(h, p, {p.x, p.y - 64}, 8, ui::optionKey);
         },
         [&] {
             const auto p = at("AUid", 65004);
             robot->hold(kXkAltL, true);
             robot->drag(int(p.x), int(p.y), int(p.x), int(p.y) - 64);
             robot->hold(kXkAltL, false);
         }},
        {"wheel the knob down three notches",
         [&] { ui::input::mouseWheel(h, inH("AUid", 65004), -3); },
         [&] { robot->wheel(int(at("AUid", 65004).x), int(at("AUid", 65004).y), -3); }},
        {"wheel the slider up", [&] { ui::input::mouseWheel(h, inH("hwpi", 1), 2); },
         [&] { robot->wheel(int(at("hwpi", 1).x), int(at("hwpi", 1).y), 2); }},
        {"click the slider's right end",
         [&] {
             // Clicks 8 px inside the slider's right end rather than its centre; the X side adds
             // the window origin to the same window point.
             const auto f = view(h, "hwpi", 1).frameInWindow();
             ui::input::click(h, {f.right() - 8, f.center().y});
         },
         [&] {
             const auto f = view(*real.window, "hwpi", 1).frameInWindow();
             const auto o = real.window->bounds().origin;
             robot->click(int(o.x + f.right() - 8), int(o.y + f.center().y));
         }},
        {"type into the name field",
         [&] {
             ui::input::click(h, inH("edtx", 1));
             ui::input::pressKey(h, ui::kKeyBackspace);
             // The field ends as "untitled Hall …": the click leaves the caret at the end,
             // Backspace removes the last "d", and the typed text puts it back.
             ui::input::typeText(h, "d Hall \xC3\xA9\xE2\x82\xAC");
         },
         [&] {
             robot->click(int(at("edtx", 1).x), int(at("edtx", 1).y));
             robot->key(kXkBackSpace);
             robot->type("d Hall \xC3\xA9\xE2\x82\xAC");
         }},
        {"tab to the next field", [&] { ui::input::pressKey(h, ui::kKeyTab); },
         [&] { robot->key(kXkTab); }},
        {"shift-tab back", [&] { ui::input::pressKey(h, ui::kKeyTab, ui::shiftKey); },
         [&] { robot->key(kXkTab, {0xffe1}); }},
    };
    // Headless first, then X. runUntil waits because X events arrive asynchronously and are
    // handled by the loop.
    for (const Action& a : actions) {
        SCOPED_TRACE(a.what);
        a.headless();
        a.x();
        EXPECT_TRUE(runUntil([&] { return state(real) == state(headless); }))
            << "headless: " << state(headless) << "\nX11:      " << state(real);
    }
    EXPECT_EQ(state(real).text, "untitled Hall \xC3\xA9\xE2\x82\xAC");
    // The commands come in the order the actions ran; the toggle's double click sends two.
    EXPECT_EQ(state(real).commands,
              (std::vector<std::string>{"ok  ", "chek", "bevl", "bevl", "hwSG"}));
}

TEST_F(InputTest, APopupMenuOpensAtItsControlAndIsChosenWithTheMouse) {
    auto win = nibWindow("window", {60, 80});
    ui::View& popup = *win->findByID({"cMnu"_4cc, 0});
    // The popup starts on item 2.
    ASSERT_EQ(popup.value(), 2);
    // The control's top left in screen coordinates, which the open menu is placed against.
    const ui::Point anchor = popup.frameInWindow().origin + win->bounds().origin;
    robot->watchWindows();
    std::optional<Robot::Appeared> menu;
    // The person clicks the popup, waits for the menu and clicks the first item.
    std::thread person([&] {
        const auto p = onScreen(popup);
        robot->click(int(p.x), int(p.y));
        menu = robot->waitForWindow();
        if (!menu) {
            robot->key(kXkEscape);
            return;
        }
        // 30 px in and 10 px below the padding lands inside the first item.
        robot->click(menu->x + 30, menu->y + int(ui::MenuPanel::kPadding) + 10);
    });
    // The menu opens and takes clicks only while the main thread runs the loop, so the person
    // clicks from another thread.
    EXPECT_TRUE(runUntil([&] { return popup.value() == 1; }));
    person.join();
    ASSERT_TRUE(menu);
    // The current item (2) lay over the control.
    EXPECT_EQ(menu->x, int(anchor.x));
    // The menu is placed so that item 2's top sits at the control's top: menu y + padding + one
    // item height = anchor y.
    EXPECT_EQ(menu->y + int(ui::MenuPanel::kPadding + ui::MenuPanel::kItemHeight), int(anchor.y));
    // Choosing an item closes the popup window.
    EXPECT_EQ(display->popupWindow(), nullptr);
    settle();

    // By keyboard: Down skips the separator and the disabled item, Return chooses; Escape closes.
    std::thread keys([&] {
        const auto p = onScreen(popup);
        robot->click(int(p.x), int(p.y));
        if (!robot->waitForWindow()) return;
        robot->key(kXkDown);
        robot->key(kXkReturn);
    });
    EXPECT_TRUE(runUntil([&] { return popup.value() == 2; }));
    keys.join();
    std::thread escape([&] {
        const auto p = onScreen(popup);
        robot->click(int(p.x), int(p.y));
        if (!robot->waitForWindow()) return;
        robot->key(kXkDown);
        robot->key(kXkEscape);
    });
    // runUntil returns false when the value never changes within 300 ms, so Escape chose nothing.
    EXPECT_FALSE(runUntil([&] { return popup.value() != 2; }, std::chrono::milliseconds(300)));
    escape.join();
    EXPECT_EQ(display->popupWindow(), nullptr);
}

TEST_F(InputTest, APopupMenuIsAsWideAsItsControlAndClosesWithItsWindow) {
    auto win = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                            ui::Rect::make(80, 80, 360, 120));
    auto& popup = win->rootView().emplaceSubview<ui::PopupButton>();
    // The popup is 300 px wide, so its menu must be at least that wide.
    popup.setFrame(ui::Rect::make(20, 20, 300, 22));
    auto items = ui::Menu::create();
    for (const char* text : {"Hall", "Room", "Plate"})
        items->appendItem(text);
    popup.setMenu(items);
    popup.setRange(1, 3);
    popup.setValue(1);
    win->select();
    settle();
    robot->watchWindows();
    const ui::Point at = onScreen(popup);

    std::optional<Robot::Appeared> menu;
    std::atomic<bool> answered{false};
    std::thread widthCheck([&] {
        robot->click(int(at.x), int(at.y));
        menu = robot->waitForWindow();
        robot->key(kXkEscape);
        answered = true;
        platform::runloop::post([] {});  // wakes the loop to look
    });
    // The loop runs until the thread has answered and the menu window is gone.
    EXPECT_TRUE(runUntil([&] { return answered && !display->popupWindow(); }));
    widthCheck.join();
    ASSERT_TRUE(menu);
    EXPECT_GE(menu->width, 300);

    // A menu taller than the screen stays on it and scrolls: the keys reach its last item.
    auto many = ui::Menu::create();
    for (int i = 1; i <= 99; ++i)
        many->appendItem("User Preset " + std::to_string(i));
    popup.setMenu(many);
    popup.setRange(1, 99);
    // Starting at 50 and pressing Down 60 times would pass 99, so the value ends at 99 only if
    // Down stops at the last item.
    popup.setValue(50);
    settle();
    menu.reset();
    answered = false;
    std::thread scroller([&] {
        robot->click(int(at.x), int(at.y));
        menu = robot->waitForWindow();
        for (int i = 0; i < 60; ++i)
            robot->key(kXkDown);
        robot->key(kXkReturn);
        answered = true;
        platform::runloop::post([] {});
    });
    EXPECT_TRUE(runUntil([&] { return answered && !display->popupWindow(); }));
    scroller.join();
    ASSERT_TRUE(menu);
    // Kept on the screen and shorter than all 99 items, so the menu must scroll.
    EXPECT_GE(menu->y, 0);
    EXPECT_LE(menu->y + menu->height, int(display->screenSize().height));
    EXPECT_LT(menu->height, 99 * int(ui::MenuPanel::kItemHeight));
    EXPECT_EQ(popup.value(), 99);

    // The window goes while its menu is open (its program closes it): the menu closes with it,
    // without a choice. (Escape after a while only keeps a failure from hanging the test.)
    std::atomic<bool> menuClosed{false};
    std::atomic<bool> escaped{false};
    std::thread closer([&] {
        robot->click(int(at.x), int(at.y));
        if (!robot->waitForWindow()) return;
        // The window is destroyed on the main thread by a posted task while its menu is open.
        platform::runloop::post([&] { win.reset(); });
        // Waits up to 500 × 10 ms = 5 s for the main thread to report the menu closed before
        // escaping.
        for (int i = 0; i < 500 && !menuClosed; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (menuClosed) return;
        escaped = true;
        robot->key(kXkEscape);
    });
    // win is read on the main thread, the same thread that resets it in the posted task.
    EXPECT_TRUE(runUntil([&] { return !win && !display->popupWindow(); }));
    // Tells the closer thread to stop waiting; escaped is set only if it had to press Escape.
    menuClosed = true;
    closer.join();
    EXPECT_FALSE(escaped) << "the menu stayed open without its window";
    EXPECT_EQ(display->popupWindow(), nullptr);
    EXPECT_EQ(display->modalWindow(), nullptr);
}

TEST_F(InputTest, InputForOtherWindowsWaitsWhileAWindowIsModal) {
    auto win = nibWindow("window", {20, 20});
    auto modal = nibWindow("sheetStore", {600, 300});
    ui::View& check = *win->findByID({"cbox"_4cc, 1});
    bool done = false;
    // The click on the check box comes while the modal runs; the click on the modal's own button
    // ends it.
    std::thread person([&] {
        robot->click(int(onScreen(check).x), int(onScreen(check).y));
        // The modal window's own button ends it.
        const auto ok = onScreen(*modal->findByID({"okbt"_4cc, 0}));
        robot->click(int(ok.x), int(ok.y));
    });
    // Installed before runModal, so the OK button's command sets done and the wait ends.
    auto r = modal->installEventHandler({ui::kEventClassCommand, ui::kEventCommandProcess},
                                        [&](ui::Event&) {
                                            done = true;
                                            return ui::noErr;
                                        });
    display->runModal(*modal, [&] { return done; });
    person.join();
    // The check box still reads 0 once the modal wait is over.
    EXPECT_EQ(check.value(), 0);
    EXPECT_EQ(display->modalWindow(), nullptr);
}

// A quit (Quit, or a signal) ends a modal wait nobody answers, so the program can end.
TEST_F(InputTest, AQuitEndsAModalWait) {
    auto modal = nibWindow("sheetStore", {600, 300});
    // The quit is posted before runModal starts, so the first turn of the modal loop runs it.
    platform::runloop::post([] { platform::runloop::quit(); });
    // The condition never becomes true; only the quit can end this wait.
    display->runModal(*modal, [] { return false; });
    EXPECT_TRUE(platform::runloop::quitRequested());
    EXPECT_EQ(display->modalWindow(), nullptr);
    // The quit is for the loop the program runs: run() takes it and returns at once.
    platform::runloop::run();
    // run() takes the pending quit and clears it.
    EXPECT_FALSE(platform::runloop::quitRequested());
}

}  // namespace
}  // namespace x11_test
