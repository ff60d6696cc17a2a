// The keyboard as a person uses it on the display: Control with a letter chooses the menu item
// with that key equivalent from any of the program's document windows, Return and Escape answer a
// sheet (whichever of its windows has the keyboard), and a list scrolls with the wheel and moves
// its selection with the arrow keys.
#include <atomic>
#include <thread>

#include "platform/app/application.h"
#include "platform/app/main_nib.h"
#include "platform/app/table_view.h"
#include "platform/app/window_chrome.h"
#include "tests/platform/ui/x11/x11_test_support.h"

namespace x11_test {
namespace {

namespace app = platform::app;
namespace cf = platform::cf;

constexpr std::uint32_t kXkControlL = 0xffe3;
constexpr std::uint32_t kXkShiftL = 0xffe1;
constexpr std::uint32_t kXkReturn = 0xff0d;
constexpr std::uint32_t kXkEscape = 0xff1b;
constexpr std::uint32_t kXkUp = 0xff52;
constexpr std::uint32_t kXkDown = 0xff54;
constexpr std::uint32_t kXkO = 'o';
constexpr std::uint32_t kXkS = 's';
constexpr std::uint32_t kXkQ = 'q';
constexpr std::uint32_t kXkLeft = 0xff51;
constexpr std::uint32_t kXkRight = 0xff53;

// The nib's controller: logs the actions it is sent.
class KeysController : public app::NibObject, public app::ActionTarget {
public:
    static inline std::vector<std::string> log;
    bool respondsToAction(std::string_view a) const override {
        return a == "open:" || a == "save:" || a == "leave:" || a == "cut:" || a == "zoom:";
    }
    void performAction(std::string_view a, const app::ActionSender&) override {
        log.emplace_back(a);
    }
};

constexpr const char* kMenuNib = R"(<nib format="1">
  <menu-bar window="Main">
    <menu title="File">
      <item title="Open" action="open:" key="o"/>
      <item title="Save" action="save:" key="s"/>
      <item title="Leave" action="leave:" key="q"/>
    </menu>
  </menu-bar>
  <object class="KeysController"/>
  <window name="Main" title="Main" x="40" y="40" width="300" height="200"/>
</nib>)";

class KeysTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        app::Application::shared().reset();
        KeysController::log.clear();
    }
    void TearDown() override {
        app::Application::shared().reset();
        DisplayTest::TearDown();
    }
    void clickIn(const ui::Window& w) {
        const ui::Point p = w.bounds().origin + ui::Point{w.bounds().width() / 2, 60};
        robot->click(int(p.x), int(p.y));
    }
    bool logged(std::vector<std::string> expected) {
        return runUntil([&] { return KeysController::log == expected; });
    }

    app::ObjectClassRegistration mClass = app::registerObjectClass(
        "KeysController", [] { return std::make_unique<KeysController>(); });
};

TEST_F(KeysTest, ControlKeysChooseMenuItemsFromAnyDocumentWindow) {
    auto loaded = app::AppNib::loadString(kMenuNib, "keys.nib", nullptr);
    ASSERT_TRUE(loaded) << loaded.error();
    app::Application::shared().setMainNib(loaded.take());
    ui::Window& main = *app::Application::shared().mainNib()->window("Main");
    main.select();
    ui::Window editor(ui::WindowClass::document, 0, ui::Rect::make(400, 40, 300, 200));
    editor.select();
    settle();

    clickIn(main);
    robot->key(kXkO, {kXkControlL});
    EXPECT_TRUE(logged({"open:"}));
    // Shift makes it another key, which no item has.
    robot->key(kXkO, {kXkControlL, kXkShiftL});
    clickIn(editor);
    robot->key(kXkS, {kXkControlL});
    robot->key(kXkQ, {kXkControlL});
    EXPECT_TRUE(logged({"open:", "save:", "leave:"}));

    // A sheet keeps its keys: Control-O in it chooses nothing, its Escape still answers it.
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    auto sheet = nib.value().createWindow("sheetStore").take();
    ASSERT_EQ(sheet->showSheet(editor), ui::noErr);
    bool cancelled = false;
    auto r = sheet->installEventHandler({ui::kEventClassCommand, ui::kEventCommandProcess},
                                        [&](ui::Event& e) {
                                            cancelled = e.command()->commandID == "not!"_4cc;
                                            return ui::noErr;
                                        });
    settle();
    robot->key(kXkO, {kXkControlL});
    robot->key(kXkEscape);
    EXPECT_TRUE(runUntil([&] { return cancelled; }));
    EXPECT_EQ(KeysController::log, (std::vector<std::string>{"open:", "save:", "leave:"}));
}

TEST_F(KeysTest, ReturnAndEscapeAnswerASheetWhicheverOfItsWindowsHasTheKeyboard) {
    auto parent = nibWindow("window", {40, 40});
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    auto sheet = nib.value().createWindow("sheetStore").take();
    ASSERT_EQ(sheet->showSheet(*parent), ui::noErr);
    std::vector<std::string> commands;
    auto r = sheet->installEventHandler(
        {ui::kEventClassCommand, ui::kEventCommandProcess}, [&](ui::Event& e) {
            commands.push_back(ui::fourCharCodeText(e.command()->commandID));
            return ui::noErr;
        });
    settle();
    // Typing a name, then Return: the OK button.
    const ui::Point name = onScreen(*sheet->findByID({"edtx"_4cc, 1}));
    robot->click(int(name.x), int(name.y));
    robot->type("Hall");
    robot->key(kXkReturn);
    EXPECT_TRUE(runUntil([&] { return commands == std::vector<std::string>{"ok  "}; }));
    EXPECT_EQ(dynamic_cast<ui::EditText&>(*sheet->findByID({"edtx"_4cc, 1})).text(), "Hall");
    // A click on the parent gives it the display's keyboard; its keys still go to the sheet.
    const ui::Point below = parent->bounds().origin + ui::Point{200, 250};
    robot->click(int(below.x), int(below.y));
    robot->key(kXkEscape);
    EXPECT_TRUE(runUntil([&] { return commands == std::vector<std::string>{"ok  ", "not!"}; }));
}

// A program's menus with its Quit item, as QV-Edit's.
constexpr const char* kProgramNib = R"(<nib format="1">
  <menu-bar window="Main">
    <menu title="Program">
      <item title="Quit" action="terminate:" key="q"/>
    </menu>
    <menu title="File">
      <item title="Open" action="open:" key="o"/>
    </menu>
    <menu title="Edit">
      <item title="Cut" action="cut:"/>
    </menu>
    <menu title="View">
      <item title="Zoom" action="zoom:"/>
    </menu>
  </menu-bar>
  <object class="KeysController"/>
  <window name="Main" title="Main" x="40" y="40" width="400" height="200"/>
</nib>)";

TEST_F(KeysTest, ASheetAnswersEscapeWithItsOnlyButtonAndLetsQuitThrough) {
    auto loaded = app::AppNib::loadString(kProgramNib, "program.nib", nullptr);
    ASSERT_TRUE(loaded) << loaded.error();
    app::Application::shared().setMainNib(loaded.take());
    ui::Window& main = *app::Application::shared().mainNib()->window("Main");
    main.select();
    // A sheet that reports and has only OK (its Cancel hidden, as a report's is).
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    auto sheet = nib.value().createWindow("sheetStore").take();
    sheet->findByID({"cnbt"_4cc, 0})->setVisible(false);
    std::vector<std::string> commands;
    auto r = sheet->installEventHandler(
        {ui::kEventClassCommand, ui::kEventCommandProcess}, [&](ui::Event& e) {
            commands.push_back(ui::fourCharCodeText(e.command()->commandID));
            sheet->hideSheet();
            return ui::noErr;
        });
    ASSERT_EQ(sheet->showSheet(main), ui::noErr);
    settle();
    robot->key(kXkEscape);
    EXPECT_TRUE(runUntil([&] { return commands == std::vector<std::string>{"ok  "}; }));
    EXPECT_FALSE(sheet->isVisible());

    // With the sheet up, Control-O chooses nothing; Control-Q quits as the Quit item does.
    ASSERT_EQ(sheet->showSheet(main), ui::noErr);
    settle();
    robot->key(kXkO, {kXkControlL});
    robot->key(kXkQ, {kXkControlL});
    EXPECT_TRUE(runUntil([] { return app::Application::shared().hasTerminated(); }));
    EXPECT_TRUE(KeysController::log.empty());
    // The quit ends the loop's next run, as the program's would: served here, so the loop is
    // left as it was found.
    platform::runloop::run();
}

TEST_F(KeysTest, WithAMenuOpenThePointerAndTheArrowKeysMoveAlongTheBar) {
    auto loaded = app::AppNib::loadString(kProgramNib, "program.nib", nullptr);
    ASSERT_TRUE(loaded) << loaded.error();
    app::Application::shared().setMainNib(loaded.take());
    ui::Window& main = *app::Application::shared().mainNib()->window("Main");
    main.select();
    settle();
    auto* bar = static_cast<app::MenuBarView*>(app::chrome::bar(main, app::chrome::Bar::menuBar));
    ASSERT_NE(bar, nullptr);
    auto titleOnScreen = [&](std::size_t i) {
        return bar->convertToWindow(bar->titleRect(i).center()) + main.bounds().origin;
    };
    // The person opens File and slides onto Edit; Right twice goes to View and round to the
    // first menu, Left back to View, whose item is chosen. Each menu is a window of its own on
    // the screen; any step that did not move along the bar ends in another menu's item.
    const ui::Point file = titleOnScreen(1), edit = titleOnScreen(2);
    robot->watchWindows();
    std::atomic<bool> done{false};
    std::thread person([&] {
        robot->click(int(file.x), int(file.y));
        robot->waitForWindow();
        robot->moveTo(int(edit.x), int(edit.y));
        robot->sync();
        robot->waitForWindow();
        for (const std::uint32_t k : {kXkRight, kXkRight, kXkLeft}) {
            robot->key(k);
            robot->waitForWindow();
        }
        robot->key(kXkDown);
        robot->key(kXkReturn);
        done = true;
    });
    runUntil([&] { return done.load() && display->popupWindow() == nullptr; },
             std::chrono::seconds(90));
    person.join();
    EXPECT_EQ(KeysController::log, (std::vector<std::string>{"zoom:"}));
    EXPECT_FALSE(app::Application::shared().hasTerminated());
}

// Rows named "Preset N", and the selections the table reported.
class Presets : public app::TableDataSource, public app::TableDelegate {
public:
    int numberOfRowsInTableView(app::TableView&) override { return 99; }
    app::ObjectValue objectValueForTableColumn(app::TableView&, const app::TableColumn&,
                                               int row) override {
        return cf::Value("Preset " + std::to_string(row + 1));
    }
    void tableViewSelectionDidChange(app::TableView& t) override {
        selections.push_back(t.selectedRow());
    }
    std::vector<int> selections;
};

TEST_F(KeysTest, AListScrollsWithTheWheelAndMovesItsSelectionWithTheArrowKeys) {
    ui::Window w(ui::WindowClass::document, 0, ui::Rect::make(60, 60, 260, 220));
    auto t = std::make_unique<app::TableView>();
    t->setFrame(ui::Rect::make(10, 10, 240,
                               app::TableView::kHeaderHeight + 10 * app::TableView::kRowHeight));
    t->addTableColumn(app::TableColumn("name", "Preset", 220));
    auto& table = static_cast<app::TableView&>(w.rootView().addSubview(std::move(t)));
    Presets presets;
    table.setDelegate(&presets);
    table.setDataSource(&presets);
    w.select();
    settle();

    const ui::Point over = onScreen(table);
    robot->wheel(int(over.x), int(over.y), -2);
    EXPECT_TRUE(runUntil([&] { return table.firstVisibleRow() == 6; }));
    robot->wheel(int(over.x), int(over.y), 1);
    EXPECT_TRUE(runUntil([&] { return table.firstVisibleRow() == 3; }));

    // A click selects a row and gives the list the keyboard; the arrows move on from there,
    // keeping the row in view.
    const ui::Point row = w.bounds().origin + table.convertToWindow(table.rectOfRow(5).center());
    robot->click(int(row.x), int(row.y));
    EXPECT_TRUE(runUntil([&] { return table.selectedRow() == 5; }));
    for (int i = 0; i < 12; ++i)
        robot->key(kXkDown);
    robot->key(kXkUp);
    EXPECT_TRUE(runUntil([&] { return table.selectedRow() == 16; }));
    EXPECT_GE(16, table.firstVisibleRow());
    EXPECT_LT(16, table.firstVisibleRow() + table.visibleRowCount());
    EXPECT_EQ(presets.selections.back(), 16);
    auto shot = display->screenshot(w);
    ASSERT_TRUE(shot);
    shot->writePng(::testing::TempDir() + "list_keys_on_x11.png");
}

}  // namespace
}  // namespace x11_test
