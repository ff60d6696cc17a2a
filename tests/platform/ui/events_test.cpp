// Events: typed parameters, handler results, propagation along the target chain, registration
// lifetime, and handlers that throw or destroy their own target. Also the event-loop timers.
#include "tests/platform/ui/ui_test_support.h"

namespace ui_test {
namespace {

using namespace std::chrono_literals;

// Builds a 200 by 100 document window whose root view holds a user pane with a push button inside
// it. Button, pane, window and then the application form the chain that the propagation tests
// walk.
class EventsTest : public UiTest {
protected:
    // Only win is set in the initializer list. Pane and button are taken in the body once the
    // window exists, and both point into its view tree, so they are valid only while win lives.
    EventsTest() : win(ui::WindowClass::document, 0, ui::Rect::make(0, 0, 200, 100)) {
        pane = &win.rootView().emplaceSubview<ui::UserPane>();
        button = &pane->emplaceSubview<ui::PushButton>();
    }

    // A handler that logs its name and answers `result`.
    ui::EventHandler logger(const std::string& name, ui::Status result) {
        // The lambda captures this, so a handler made here must be removed before the fixture is
        // destroyed. Name and result are captured by value, so each handler keeps its own copy.
        return [this, name, result](ui::Event&) {
            log.push_back(name);
            return result;
        };
    }

    ui::Window win;
    ui::View* pane;
    ui::View* button;
    std::vector<std::string> log;
    const ui::EventTypeSpec hit{ui::kEventClassControl, ui::kEventControlHit};
};

// Every level answers eventNotHandledErr, so the event passes through all four levels in order and
// the send returns that same status. The registrations are kept in locals because resetting a
// registration uninstalls its handler, as a later test shows.
TEST_F(EventsTest, UnhandledEventsTravelControlToWindowToApplication) {
    auto r1 = button->installEventHandler(hit, logger("button", ui::eventNotHandledErr));
    auto r2 = pane->installEventHandler(hit, logger("pane", ui::eventNotHandledErr));
    auto r3 = win.installEventHandler(hit, logger("window", ui::eventNotHandledErr));
    auto r4 = ui::applicationEventTarget().installEventHandler(
        hit, logger("application", ui::eventNotHandledErr));
    ui::Event e = ui::makeControlEvent(ui::kEventControlHit, *button, ui::kControlButtonPart);
    EXPECT_EQ(ui::sendEventToEventTarget(e, *button), ui::eventNotHandledErr);
    EXPECT_EQ(log, (std::vector<std::string>{"button", "pane", "window", "application"}));
}

// -42 is a status that is neither noErr nor eventNotHandledErr. The expectations show that the
// sender answers the handling level's own status unchanged and that no level above it runs.
TEST_F(EventsTest, TheFirstHandlerThatHandlesStopsTheEventAndItsStatusIsAnswered) {
    struct Case {
        const char* handledBy;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"button", {"button"}},
        {"pane", {"button", "pane"}},
        {"window", {"button", "pane", "window"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handledBy);
        // The registrations are locals of the loop body, so each case's handlers are removed at
        // the end of its iteration and never run in the next case.
        log.clear();
        auto answer = [&](const char* n) {
            return std::string(n) == c.handledBy ? ui::Status{-42} : ui::eventNotHandledErr;
        };
        auto r1 = button->installEventHandler(hit, logger("button", answer("button")));
        auto r2 = pane->installEventHandler(hit, logger("pane", answer("pane")));
        auto r3 = win.installEventHandler(hit, logger("window", answer("window")));
        ui::Event e = ui::makeControlEvent(ui::kEventControlHit, *button);
        EXPECT_EQ(ui::sendEventToEventTarget(e, *button), -42);
        EXPECT_EQ(log, c.expected);
    }
}

// The command handler is skipped for a control hit. Of the two hit handlers, the one installed
// later runs first; both answer not handled, so both run.
TEST_F(EventsTest, HandlersOfOneTargetRunLatestFirstAndOnlyForTheirTypes) {
    auto old = win.installEventHandler(hit, logger("old", ui::eventNotHandledErr));
    auto other = win.installEventHandler({ui::kEventClassCommand, ui::kEventCommandProcess},
                                         logger("command", ui::noErr));
    auto fresh = win.installEventHandler(hit, logger("new", ui::eventNotHandledErr));
    ui::Event e = ui::makeControlEvent(ui::kEventControlHit, *button);
    ui::sendEventToEventTarget(e, win);
    EXPECT_EQ(log, (std::vector<std::string>{"new", "old"}));

    log.clear();
    // Resetting one registration uninstalls only its own handler; the older one stays and still
    // runs.
    fresh.reset();
    EXPECT_FALSE(fresh.installed());
    EXPECT_TRUE(old.installed());
    ui::sendEventToEventTarget(e, win);
    EXPECT_EQ(log, (std::vector<std::string>{"old"}));
}

TEST_F(EventsTest, TypedParametersOfTheToolkitsEvents) {
    ui::Event hitEvent =
        ui::makeControlEvent(ui::kEventControlHit, *button, ui::kControlButtonPart, ui::optionKey);
    EXPECT_EQ(hitEvent.control(), button);
    EXPECT_EQ(hitEvent.part(), ui::kControlButtonPart);
    EXPECT_EQ(hitEvent.modifiers(), ui::optionKey);
    EXPECT_FALSE(hitEvent.command());

    ui::HICommand cmd;
    cmd.commandID = "open"_4cc;
    cmd.control = button;
    ui::Event cmdEvent = ui::makeCommandEvent(cmd);
    ASSERT_TRUE(cmdEvent.command());
    EXPECT_EQ(cmdEvent.command()->commandID, "open"_4cc);
    EXPECT_EQ(cmdEvent.control(), nullptr);  // the direct object is the command

    // Setting a key again replaces its value. parameter<T> answers a pointer that is null when the
    // key is absent or holds another type, so 12 is gone and asking for a double at the same key
    // fails.
    ui::Event custom("mine"_4cc, 7);
    custom.setParameter(ui::kEventParamMouseLocation, ui::Point{3, 4});
    custom.setParameter("cnt "_4cc, 12);
    custom.setParameter("cnt "_4cc, 13);  // replaces
    EXPECT_EQ(custom.mouseLocation(), (ui::Point{3, 4}));
    EXPECT_EQ(*custom.parameter<int>("cnt "_4cc), 13);
    EXPECT_EQ(custom.parameter<double>("cnt "_4cc), nullptr);  // wrong type
    EXPECT_EQ(custom.parameter<int>("none"_4cc), nullptr);
}

// The throwing handler on the button runs first. The send catches the exception, traces its
// message, answers eventInternalErr and stops, so the window's handler, which would log and answer
// noErr, never runs.
TEST_F(EventsTest, AThrowingHandlerIsContainedAndStopsTheEvent) {
    auto later = win.installEventHandler(hit, logger("window", ui::noErr));
    auto thrower = button->installEventHandler(
        hit, [](ui::Event&) -> ui::Status { throw std::runtime_error("bad handler"); });
    ui::Event e = ui::makeControlEvent(ui::kEventControlHit, *button);
    EXPECT_EQ(ui::sendEventToEventTarget(e, *button), ui::eventInternalErr);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(traces.contains("bad handler"));
}

// Handlers of one target run latest first, so second runs before first. Second resets first before
// it gets its turn, so the window survives. The event then goes on to the application handler, and
// the send answers that handler's noErr.
TEST_F(EventsTest, AHandlerMayDestroyItsOwnTargetAndRemoveOtherHandlers) {
    auto doomed =
        std::make_unique<ui::Window>(ui::WindowClass::sheet, 0, ui::Rect::make(0, 0, 10, 10));
    auto& child = doomed->rootView().emplaceSubview<ui::PushButton>();
    ui::EventHandlerRegistration second;
    auto first = doomed->installEventHandler(hit, [&](ui::Event&) {
        doomed.reset();  // as a sheet that disposes its own window on OK
        return ui::eventNotHandledErr;
    });
    second = doomed->installEventHandler(hit, [&](ui::Event&) {
        first.reset();  // removing a handler that is about to run
        log.push_back("second");
        return ui::eventNotHandledErr;
    });
    auto app =
        ui::applicationEventTarget().installEventHandler(hit, logger("application", ui::noErr));
    ui::Event e = ui::makeControlEvent(ui::kEventControlHit, child);
    EXPECT_EQ(ui::sendEventToEventTarget(e, child), ui::noErr);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "application"}));
    EXPECT_TRUE(doomed);

    // Without the removal, the first handler destroys the window and the event stops there.
    doomed = std::make_unique<ui::Window>(ui::WindowClass::sheet, 0, ui::Rect::make(0, 0, 10, 10));
    auto& child2 = doomed->rootView().emplaceSubview<ui::PushButton>();
    // This is the only handler on the new window. Destroying the window from inside it ends
    // propagation at once: the application handler, still installed, does not log, and the send
    // answers noErr.
    auto killer = doomed->installEventHandler(hit, [&](ui::Event&) {
        doomed.reset();
        return ui::eventNotHandledErr;
    });
    log.clear();
    ui::Event e2 = ui::makeControlEvent(ui::kEventControlHit, child2);
    EXPECT_EQ(ui::sendEventToEventTarget(e2, child2), ui::noErr);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(killer.installed());  // the registration outlived its target safely
}

// Only item 1 has an enabled command, so it alone reaches the handler. Item 2 has no command, item
// 3 is disabled and item 9 does not exist; each of those answers eventNotHandledErr without
// calling the handler, which is why the handler can expect menuItemIndex 1.
TEST_F(EventsTest, MenuItemsSendTheirCommand) {
    ui::MenuRef m = ui::Menu::create(1);
    m->appendItem("Open Program", 0, "open"_4cc);
    m->appendItem("No command");
    m->appendItem("Disabled", ui::kMenuItemAttrDisabled, "save"_4cc);
    std::vector<ui::CommandID> got;
    auto reg = win.installEventHandler({ui::kEventClassCommand, ui::kEventCommandProcess},
                                       [&](ui::Event& e) {
                                           got.push_back(e.command()->commandID);
                                           EXPECT_EQ(e.command()->menuItemIndex, 1);
                                           EXPECT_EQ(e.command()->menu, m.get());
                                           return ui::noErr;
                                       });
    EXPECT_EQ(ui::chooseMenuItem(*m, 1, win), ui::noErr);
    EXPECT_EQ(ui::chooseMenuItem(*m, 2, win), ui::eventNotHandledErr);
    EXPECT_EQ(ui::chooseMenuItem(*m, 3, win), ui::eventNotHandledErr);
    EXPECT_EQ(ui::chooseMenuItem(*m, 9, win), ui::eventNotHandledErr);
    EXPECT_EQ(got, (std::vector<ui::CommandID>{"open"_4cc}));
}

// advance moves the manual clock and fires every timer that falls due on the way, including first
// firings at 0 ms. The tempo timer fires at 0, 250, 500, 750 and 1000 ms, five times in all. It
// throws every time yet keeps firing, and its message is traced.
TEST_F(EventsTest, EventLoopTimersFireOnTheManualClockAndContainExceptions) {
    int idle = 0, blinks = 0;
    auto idleTimer = ui::installEventLoopTimer(0ms, ui::secondsToDuration(0.05), [&] { ++idle; });
    auto tempo = ui::installEventLoopTimer(0ms, ui::secondsToDuration(0.25), [&] {
        ++blinks;
        throw std::runtime_error("blink failed");
    });
    platform::runloop::advance(1s);
    EXPECT_EQ(idle, 21);  // at 0, 50, ..., 1000 ms
    EXPECT_EQ(blinks, 5);
    EXPECT_TRUE(traces.contains("blink failed"));
    // After reset the timer stays silent, even across another full second.
    tempo.reset();
    platform::runloop::advance(1s);
    EXPECT_EQ(blinks, 5);
    // Negative seconds clamp to a zero duration, and 0.25 seconds becomes exactly 250 ms.
    EXPECT_EQ(ui::secondsToDuration(-1), platform::runloop::Duration::zero());
    EXPECT_EQ(ui::secondsToDuration(0.25), 250ms);
}

}  // namespace
}  // namespace ui_test
