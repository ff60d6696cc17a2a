// Windows: showing and ordering, sheets over a parent, drawers with their states, and windows that
// go away in any order.
#include <algorithm>

#include "tests/platform/ui/ui_test_support.h"

namespace ui_test {
namespace {

using namespace std::chrono_literals;

// SetUp loads the every_kind nib, creates and selects its main window, and logs each window event
// kind on main as a decimal string. The logging handler returns eventNotHandledErr, so it never
// counts as taking an event.
class WindowTest : public UiTest {
protected:
    void SetUp() override {
        auto loaded = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
        // A fatal failure in SetUp stops gtest from running the test body, so main is never used
        // when the nib failed to load.
        ASSERT_TRUE(loaded.ok());
        // The nib is kept for the whole test because make() creates further windows from it.
        nib = std::make_unique<ui::Nib>(loaded.take());
        main = nib->createWindow("window").take();
        main->select();
        events = main->installEventHandler(kWindowKinds, [this](ui::Event& e) {
            log.push_back(std::to_string(e.kind()));
            return ui::eventNotHandledErr;
        });
    }
    // Windows from make() start hidden and unselected.
    std::unique_ptr<ui::Window> make(const char* name) { return nib->createWindow(name).take(); }

    // The log records these kinds for main. The drawer test installs the same list on the drawer
    // with its own prefix.
    static constexpr ui::EventTypeSpec kWindowKinds[] = {
        {ui::kEventClassWindow, ui::kEventWindowActivated},
        {ui::kEventClassWindow, ui::kEventWindowDeactivated},
        {ui::kEventClassWindow, ui::kEventWindowClosed},
        {ui::kEventClassWindow, ui::kEventWindowDrawerOpening},
        {ui::kEventClassWindow, ui::kEventWindowDrawerOpened},
        {ui::kEventClassWindow, ui::kEventWindowDrawerClosing},
        {ui::kEventClassWindow, ui::kEventWindowDrawerClosed}};

    std::unique_ptr<ui::Nib> nib;
    std::unique_ptr<ui::Window> main;
    ui::EventHandlerRegistration events;
    std::vector<std::string> log;
};

TEST_F(WindowTest, SelectShowsBringsToFrontAndActivates) {
    auto other = make("window");
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(ui::frontWindow(), main.get());
    // Selecting shows the window, brings it to the front and activates it. Only main has the
    // logging handler, so the log sees just main's deactivation.
    other->select();
    EXPECT_EQ(ui::frontWindow(), other.get());
    EXPECT_TRUE(other->isActive());
    EXPECT_FALSE(main->isActive());
    EXPECT_EQ(log, (std::vector<std::string>{"6"}));  // main deactivated
    // Destroying the front window makes main the front window again.
    other.reset();
    EXPECT_EQ(ui::frontWindow(), main.get());
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(log.back(), "72");
}

// The close box asks first: a handler that takes the request keeps the window open, its sheet
// included; with none the window closes as close() does.
TEST_F(WindowTest, ACloseRequestTakenByAHandlerKeepsTheWindowOpen) {
    auto sheet = make("sheetStore");
    ASSERT_EQ(sheet->showSheet(*main), ui::noErr);
    // The log is cleared so the asserts below see only what the close requests cause.
    log.clear();
    bool keep = true;
    int asked = 0;
    auto request =
        main->installEventHandler({ui::kEventClassWindow, ui::kEventWindowClose}, [&](ui::Event&) {
            ++asked;
            return keep ? ui::noErr : ui::eventNotHandledErr;
        });
    // The handler takes the request: the window stays shown, the sheet stays attached and no
    // window event is logged.
    main->requestClose();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->attachedSheet(), sheet.get());
    EXPECT_TRUE(log.empty());

    keep = false;
    // With the request not handled the window closes as close() does. It is hidden, its sheet is
    // detached and the closed kind is logged.
    main->requestClose();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->attachedSheet(), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "72"), log.end());
}

TEST_F(WindowTest, ASheetIsShownOverItsParentAndHiddenAgain) {
    auto sheet = make("sheetStore");
    EXPECT_EQ(sheet->showSheet(*main), ui::noErr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->isSheetShown());
    EXPECT_EQ(main->attachedSheet(), sheet.get());
    EXPECT_EQ(sheet->sheetParent(), main.get());
    // Showing it again on every tick keeps it one sheet.
    EXPECT_EQ(sheet->showSheet(*main), ui::noErr);
    EXPECT_EQ(main->attachedSheet(), sheet.get());

    // One sheet at a time per parent.
    auto second = make("sheetStore");
    // The parent already has a sheet, so the second one is refused and stays hidden.
    EXPECT_EQ(second->showSheet(*main), ui::errWindowHasSheet);
    EXPECT_FALSE(second->isVisible());

    EXPECT_EQ(sheet->hideSheet(), ui::noErr);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(main->attachedSheet(), nullptr);
    // Hiding the sheet leaves its parent active and free to take another sheet.
    EXPECT_TRUE(main->isActive());
    EXPECT_EQ(second->showSheet(*main), ui::noErr);
    // Hiding a sheet that is already hidden succeeds and does not detach the second sheet now on
    // main.
    EXPECT_EQ(sheet->hideSheet(), ui::noErr);  // hiding a hidden sheet is harmless
    EXPECT_EQ(main->attachedSheet(), second.get());
}

TEST_F(WindowTest, SheetsAndParentsMayGoInEitherOrder) {
    auto sheet = make("sheetStore");
    sheet->showSheet(*main);
    // The parent is destroyed first, which leaves the sheet hidden and unattached. hideSheet on it
    // still succeeds.
    main.reset();
    EXPECT_FALSE(sheet->isSheetShown());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->hideSheet(), ui::noErr);

    main = make("window");
    sheet->showSheet(*main);
    // The sheet is destroyed first, and the parent must no longer point at it.
    sheet.reset();
    EXPECT_EQ(main->attachedSheet(), nullptr);
}

TEST_F(WindowTest, ASheetGoesWithItsParentAndHearsItFirst) {
    struct Case {
        const char* what;
        std::function<void(std::unique_ptr<ui::Window>&)> end;
        std::vector<std::string> heard;
    };
    // Closing the parent notifies the sheet before the parent. Destroying it notifies only the
    // sheet.
    const Case cases[] = {
        {"the parent is closed", [](auto& w) { w->close(); }, {"sheet closed", "parent closed"}},
        {"the parent is destroyed", [](auto& w) { w.reset(); }, {"sheet closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = make("window");
        // The parent is selected so that it is shown before a sheet is attached to it.
        parent->select();
        auto sheet = make("sheetStore");
        ASSERT_EQ(sheet->showSheet(*parent), ui::noErr);
        std::vector<std::string> heard;
        auto onSheet = sheet->installEventHandler({ui::kEventClassWindow, ui::kEventWindowClosed},
                                                  [&](ui::Event&) {
                                                      heard.push_back("sheet closed");
                                                      return ui::noErr;
                                                  });
        auto onParent = parent->installEventHandler({ui::kEventClassWindow, ui::kEventWindowClosed},
                                                    [&](ui::Event&) {
                                                        heard.push_back("parent closed");
                                                        return ui::noErr;
                                                    });
        c.end(parent);
        EXPECT_EQ(heard, c.heard);
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_FALSE(sheet->isSheetShown());
    }
}

TEST_F(WindowTest, ADrawerOpensAndClosesThroughItsStatesOnTheMainLoop) {
    auto drawer = make("drawerSetup");
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::closed);
    // A drawer cannot open before it has a parent.
    EXPECT_EQ(drawer->openDrawer(), ui::errInvalidWindowRef);  // no parent yet
    ASSERT_EQ(drawer->setDrawerParent(main.get()), ui::noErr);
    auto drawerEvents = drawer->installEventHandler(kWindowKinds, [this](ui::Event& e) {
        log.push_back("drawer " + std::to_string(e.kind()));
        return ui::eventNotHandledErr;
    });
    // The log is cleared after the drawer's handler is installed, so the check below sees only
    // events from the open and close.
    log.clear();

    // An animated open returns at once. The drawer is visible in the opening state and becomes
    // open only when the manual clock passes kDrawerAnimationTime.
    EXPECT_EQ(drawer->openDrawer(), ui::noErr);
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::opening);
    EXPECT_TRUE(drawer->isVisible());
    // It hangs from the preferred (bottom) edge, moved in by its leading offset.
    EXPECT_EQ(drawer->bounds().origin,
              (ui::Point{main->bounds().left() + 60, main->bounds().bottom()}));
    EXPECT_EQ(drawer->drawerCurrentEdge(), ui::WindowEdge::bottom);
    platform::runloop::advance(ui::Window::kDrawerAnimationTime);
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::open);

    EXPECT_EQ(drawer->toggleDrawer(), ui::noErr);
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::closing);
    platform::runloop::advance(ui::Window::kDrawerAnimationTime);
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::closed);
    EXPECT_FALSE(drawer->isVisible());
    // The log must hold exactly these four drawer entries in this order, with nothing from main's
    // handler.
    EXPECT_EQ(log,
              (std::vector<std::string>{"drawer 220", "drawer 221", "drawer 222", "drawer 223"}));

    // Toggling while it is still opening closes it; the opening never completes.
    drawer->openDrawer(ui::WindowEdge::right);
    EXPECT_EQ(drawer->drawerCurrentEdge(), ui::WindowEdge::right);
    platform::runloop::advance(50ms);
    // A toggle during opening starts closing. Even a full second later the drawer ends closed,
    // never open.
    drawer->toggleDrawer();
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::closing);
    platform::runloop::advance(1s);
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::closed);

    // Synchronous requests change the state at once.
    drawer->openDrawer(ui::WindowEdge::defaultEdge, false);
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::open);
    drawer->closeDrawer(false);
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::closed);
}

TEST_F(WindowTest, ADrawerWhoseParentGoesIsClosedAndADrawerThatGoesStopsItsAnimation) {
    auto drawer = make("drawerSetup");
    drawer->setDrawerParent(main.get());
    drawer->openDrawer();
    // Destroying the parent mid-opening detaches the drawer and closes it at once.
    main.reset();
    EXPECT_EQ(drawer->drawerParent(), nullptr);
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::closed);
    // Advancing the clock shows the pending opening was cancelled rather than completed later.
    platform::runloop::advance(1s);  // the cancelled animation does not fire
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::closed);

    main = make("window");
    drawer->setDrawerParent(main.get());
    drawer->openDrawer();
    // The drawer is destroyed mid-animation. Advancing the clock must not reach it, and SUCCEED
    // records that the test got through.
    drawer.reset();
    platform::runloop::advance(1s);
    SUCCEED();
}

TEST_F(WindowTest, ADrawerEventHandlerMayReverseTheMoveOrDestroyTheDrawer) {
    auto drawer = make("drawerSetup");
    drawer->setDrawerParent(main.get());
    const ui::EventTypeSpec opening{ui::kEventClassWindow, ui::kEventWindowDrawerOpening};
    {
        // The opening handler turns the move around, so openDrawer still returns noErr but leaves
        // the drawer closing.
        auto reverse = drawer->installEventHandler(opening, [&](ui::Event&) {
            drawer->closeDrawer();
            return ui::noErr;
        });
        EXPECT_EQ(drawer->openDrawer(), ui::noErr);
        EXPECT_EQ(drawer->drawerState(), ui::DrawerState::closing);
        platform::runloop::advance(1s);
        EXPECT_EQ(drawer->drawerState(), ui::DrawerState::closed);
        EXPECT_FALSE(drawer->isVisible());
    }
    // A synchronous close puts the drawer back to closed before the next handler is tried.
    drawer->closeDrawer(false);
    // The handler destroys the drawer from inside openDrawer. The unique_ptr is empty afterwards,
    // and advancing the clock must not touch the destroyed drawer.
    auto destroy = drawer->installEventHandler(opening, [&](ui::Event&) {
        drawer.reset();
        return ui::noErr;
    });
    EXPECT_EQ(drawer->openDrawer(), ui::noErr);
    EXPECT_FALSE(drawer);
    platform::runloop::advance(1s);
}

TEST_F(WindowTest, CompositingAndFrameComeFromClassAndAttributes) {
    EXPECT_TRUE(main->isCompositing());
    // changeAttributes takes the attributes to set and then those to clear, so passing the
    // compositing attribute second turns compositing off.
    main->changeAttributes(0, ui::kWindowCompositingAttribute);
    EXPECT_FALSE(main->isCompositing());
    EXPECT_TRUE(main->hasFrame());
    EXPECT_FALSE(make("overlay")->hasFrame());

    // Resizing the window sizes its root view to the whole new content. moveTo changes only the
    // origin and keeps the size.
    main->setSize({500, 400});
    EXPECT_EQ(main->rootView().frame(), ui::Rect::make(0, 0, 500, 400));
    main->moveTo({420, 45});
    EXPECT_EQ(main->bounds(), ui::Rect::make(420, 45, 500, 400));
}

}  // namespace
}  // namespace ui_test
