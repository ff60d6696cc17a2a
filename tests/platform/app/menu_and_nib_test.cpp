/*
 * Loads nibs, XML documents that describe windows with controls, a menu bar attached to one named
 * window, and objects of registered classes. It checks that actions from menu items, key
 * equivalents, buttons and tables reach a target through the responder chain. `Controller` is the
 * only target, and its static log records construction, waking, every action it takes and
 * destruction, so tests compare whole sequences. The `Nibs` fixture registers `Controller` as
 * "TestController" for each test's lifetime and resets the shared application around each test,
 * which destroys the main nib's objects. Tests also cover load errors with their fault kinds and
 * lines, key labels, and `NibReference`, which builds windows repeatedly without making objects.
 */
#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/app/main_nib.h"
#include "platform/app/menu_bar.h"
#include "platform/app/table_view.h"
#include "platform/app/window_chrome.h"
#include "platform/trace/trace.h"
#include "platform/ui/input.h"
#include "platform/ui/standard_controls.h"

namespace {

namespace app = platform::app;
namespace ui = platform::ui;

// The nib's controller: takes "hello:" and "table:", refuses to enable "hello:" when told so.
class Controller : public app::NibObject, public app::ActionTarget {
public:
    // The log is static because the nib, not the test, constructs the controller. `Nibs::SetUp`
    // clears it, since tests compare it whole.
    static inline std::vector<std::string> log;
    Controller() { log.push_back("made"); }
    ~Controller() override { log.push_back("gone"); }
    // The test expects "awake with window", so window "Main" already exists when the nib wakes its
    // objects.
    void awakeFromNib(app::AppNib& nib) override {
        log.push_back(std::string("awake ") + (nib.window("Main") ? "with window" : "alone"));
    }
    bool respondsToAction(std::string_view a) const override {
        return a == "hello:" || a == "table:";
    }
    // Each entry is the action plus the sender's title. A table's sender carries its control and
    // an empty title, so its entry reads "table:  row" with two spaces.
    void performAction(std::string_view a, const app::ActionSender& s) override {
        log.push_back(std::string(a) + " " + s.title);
        if (a == "table:" && s.control) log.back() += " row";
    }
    // Returning false disables the item. This happens only for "hello:" items while `disableHello`
    // is set.
    bool validateMenuItem(const app::MenuItem& item) override {
        return !(disableHello && item.action == "hello:");
    }
    static inline bool disableHello = false;
};

// The comment holding `<window>` must not be read as an element. In popup menus the items count
// from 1 (Hello, separator, Off, Nobody), while `performItem` counts from 0. The button's and
// table's "actn" properties name the actions they send, and the table has one column given as
// "name|Name|100".
constexpr const char* kGoodNib = R"(<?xml version="1.0"?>
<!-- a comment with <window> in it -->
<nib format="1">
  <menu-bar window="Main">
    <menu title="Greet">
      <item title="Hello" action="hello:" key="h"/>
      <separator/>
      <item title="Off" action="hello:" enabled="false"/>
      <item title="Nobody" action="nobodyTakesThis:"/>
    </menu>
  </menu-bar>
  <object class="TestController"/>
  <window name="Main" title="Test" width="300" height="200">
    <control kind="push-button" id="Test/1" x="10" y="10" width="80" height="24" title="Push">
      <property creator="app " tag="actn" string="hello:"/>
    </control>
    <control class="platform.app.table-view" id="Test/2" x="10" y="40" width="200" height="100">
      <data tag="tcol" string="name|Name|100"/>
      <property creator="app " tag="actn" string="table:"/>
    </control>
  </window>
</nib>)";

class Nibs : public ::testing::Test {
protected:
    void SetUp() override {
        app::Application::shared().reset();
        Controller::log.clear();
        Controller::disableHello = false;
    }
    void TearDown() override { app::Application::shared().reset(); }
    // A member registration keeps "TestController" known only while the fixture lives. Without it,
    // `<object class="TestController"/>` fails to load.
    app::ObjectClassRegistration mClass =
        app::registerObjectClass("TestController", [] { return std::make_unique<Controller>(); });
    platform::ScopedTraceCapture mTrace;
};

TEST_F(Nibs, MakesWindowsMenusAndObjectsAndSendsTheirActions) {
    auto loaded = app::AppNib::loadString(kGoodNib, "good.nib", nullptr);
    ASSERT_TRUE(loaded) << loaded.error();
    app::Application::shared().setMainNib(loaded.take());
    app::AppNib& nib = *app::Application::shared().mainNib();
    // By the time the nib is the main nib, its object has been constructed and woken once.
    EXPECT_EQ(Controller::log, (std::vector<std::string>{"made", "awake with window"}));
    ui::Window* w = nib.window("Main");
    ASSERT_NE(w, nullptr);
    w->show();
    // The menu bar sits above the nib's controls.
    EXPECT_EQ(w->bounds().height(), 200 + app::MenuBarView::kHeight);
    EXPECT_NE(app::chrome::bar(*w, app::chrome::Bar::menuBar), nullptr);
    app::MenuBar* menus = app::Application::shared().mainMenu();
    // The application's main menu is the nib's own menu bar, not a copy.
    ASSERT_EQ(menus, nib.menuBar().get());

    EXPECT_TRUE(menus->performItem("Greet", "Hello"));
    EXPECT_FALSE(menus->performItem("Greet", "Off"));     // disabled in the nib
    EXPECT_FALSE(menus->performItem("Greet", "Nobody"));  // no target takes it
    EXPECT_FALSE(menus->performItem(0, 1));               // a separator
    // Menu index 5 does not exist, so nothing is performed.
    EXPECT_FALSE(menus->performItem(5, 0));
    Controller::disableHello = true;
    EXPECT_FALSE(menus->performItem("Greet", "Hello"));  // the target says no
    // `update` asks each target through `validateMenuItem`, which turns the item's enabled flag
    // off.
    menus->update();
    EXPECT_FALSE(menus->item("Greet", "Hello")->enabled);
    Controller::disableHello = false;
    // The menu pops up from the bar and the chosen item acts.
    {
        // The responder stands in for the person choosing from the popup. It checks that "Off",
        // item 3 counting from 1, is disabled, and returns 1 to choose "Hello".
        ui::ScopedPopupMenuResponder choose([](const ui::Menu& m, ui::MenuItemIndex) {
            EXPECT_FALSE(m.isItemEnabled(3));  // "Off"
            return 1;
        });
        auto* bar = static_cast<app::MenuBarView*>(app::chrome::bar(*w, app::chrome::Bar::menuBar));
        // Clicking the centre of the first title pops up that menu.
        ui::input::click(*w, bar->titleRect(0).center());
    }
    // Control-H chooses the item with that key.
    ui::KeyInput key;
    key.text = "h";
    key.modifiers = ui::controlKey;
    ui::input::keyDown(*w, key);
    // The button and the table send theirs along the responder chain.
    ui::input::clickView(*w->findByID({platform::fourCharCode("Test"), 1}));
    auto* table = dynamic_cast<app::TableView*>(w->findByID({platform::fourCharCode("Test"), 2}));
    ASSERT_NE(table, nullptr);
    // A point 30 down in the table's own coordinates falls on a row, so the sender carries the
    // table as its control.
    ui::input::click(*w, table->convertToWindow({20, 30}));
    // The three "hello: Hello" entries come from `performItem`, the popup choice and Control-H in
    // that order. The disabled attempt logged nothing.
    EXPECT_EQ(Controller::log,
              (std::vector<std::string>{"made", "awake with window", "hello: Hello", "hello: Hello",
                                        "hello: Hello", "hello: Push", "table:  row"}));
    app::Application::shared().reset();
    // The reset destroys the nib, and with it the controller.
    EXPECT_EQ(Controller::log.back(), "gone");
}

TEST_F(Nibs, ControlKeysChooseItemsFromTheProgramsDocumentWindows) {
    auto loaded = app::AppNib::loadString(kGoodNib, "good.nib", nullptr);
    ASSERT_TRUE(loaded) << loaded.error();
    app::Application::shared().setMainNib(loaded.take());
    ui::Window& main = *app::Application::shared().mainNib()->window("Main");
    main.show();
    // Another document window of the program (an editor), with a drawer; a dialog window.
    ui::Window editor(ui::WindowClass::document, 0, ui::Rect::make(0, 0, 100, 100));
    ui::Window drawer(ui::WindowClass::drawer, 0, ui::Rect::make(0, 0, 100, 40));
    ui::Window dialog(ui::WindowClass::floating, 0, ui::Rect::make(0, 0, 100, 100));
    ui::Window sheet(ui::WindowClass::sheet, 0, ui::Rect::make(0, 0, 100, 40));
    editor.show();
    dialog.show();
    drawer.setDrawerParent(&editor);
    drawer.openDrawer(ui::WindowEdge::bottom, false);
    ui::Window sheetParent(ui::WindowClass::document, 0, ui::Rect::make(0, 0, 100, 100));
    sheetParent.show();
    sheet.showSheet(sheetParent);

    struct Case {
        const char* what;
        ui::Window* window;
        std::string text;    // what the key types
        std::string symbol;  // the key under shift alone (the display's keyboard gives it)
        ui::Modifiers modifiers;
        bool chosen;
    };
    // The `symbol` field carries the key under shift alone. The third case from the end types "H",
    // so with Shift it names another key and matches nothing. An empty `symbol` with text "h"
    // still matches, and Option or a missing Control stops the match.
    const Case cases[] = {
        {"Control-H in the menu's window", &main, "", "h", ui::controlKey, true},
        {"Control-H in another document window", &editor, "", "h", ui::controlKey, true},
        {"Control-H in a document's drawer", &drawer, "", "h", ui::controlKey, true},
        {"a caller that gives only the text", &editor, "h", "", ui::controlKey, true},
        {"Control-H in a dialog", &dialog, "", "h", ui::controlKey, false},
        {"Control-H in a sheet", &sheet, "", "h", ui::controlKey, false},
        {"H without Control", &editor, "h", "h", 0, false},
        {"Control-Shift-H is another key", &editor, "", "H", ui::controlKey | ui::shiftKey, false},
        {"Control-Option-H is another key", &editor, "", "h", ui::controlKey | ui::optionKey,
         false},
        {"a key no item has", &editor, "", "x", ui::controlKey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing per case makes each expectation cover only that key press.
        Controller::log.clear();
        ui::KeyInput key;
        key.text = c.text;
        key.symbol = c.symbol;
        key.modifiers = c.modifiers;
        ui::input::keyDown(*c.window, key);
        EXPECT_EQ(Controller::log,
                  c.chosen ? std::vector<std::string>{"hello: Hello"} : std::vector<std::string>{});
    }
    // A disabled item is not chosen by its key either.
    Controller::log.clear();
    // The target disables "hello:" through `validateMenuItem`, so its key equivalent must not act
    // either.
    Controller::disableHello = true;
    ui::KeyInput key;
    key.symbol = "h";
    key.modifiers = ui::controlKey;
    ui::input::keyDown(main, key);
    EXPECT_TRUE(Controller::log.empty());
}

TEST_F(Nibs, MenusShowTheirKeyEquivalents) {
    struct Label {
        const char* key;
        const char* shown;
    };
    // A capital letter adds Shift, while digits and punctuation keep their character. An empty key
    // gives an empty label.
    for (const Label& l : {Label{"o", "Ctrl+O"}, Label{"O", "Ctrl+Shift+O"}, Label{"1", "Ctrl+1"},
                           Label{",", "Ctrl+,"}, Label{"", ""}})
        EXPECT_EQ(app::keyEquivalentLabel(l.key), l.shown) << l.key;

    auto loaded = app::AppNib::loadString(kGoodNib, "good.nib", nullptr);
    ASSERT_TRUE(loaded) << loaded.error();
    app::Application::shared().setMainNib(loaded.take());
    ui::Window& main = *app::Application::shared().mainNib()->window("Main");
    main.show();
    std::vector<std::string> shown;
    ui::ScopedPopupMenuResponder look([&](const ui::Menu& m, ui::MenuItemIndex) {
        // Popup items count from 1, so the loop runs through `countItems` inclusive.
        for (ui::MenuItemIndex i = 1; i <= m.countItems(); ++i)
            shown.push_back(m.itemKeyEquivalent(i));
        return 0;
    });
    auto* bar = static_cast<app::MenuBarView*>(app::chrome::bar(main, app::chrome::Bar::menuBar));
    ui::input::click(main, bar->titleRect(0).center());
    // Only "Hello" has a key. The separator, "Off" and "Nobody" show empty labels.
    EXPECT_EQ(shown, (std::vector<std::string>{"Ctrl+H", "", "", ""}));
}

TEST_F(Nibs, RefusesWhatItDoesNotUnderstandNamingTheLine) {
    struct Case {
        const char* what;
        std::string xml;
        app::NibFault fault;
        std::string error;
    };
    const Case cases[] = {
        {"unknown element", "<nib>\n<toolbar/>\n</nib>", app::NibFault::unknownElement,
         "bad.nib:2: unknown element <toolbar>"},
        {"unknown attribute", "<nib>\n<menu-bar colour=\"red\"/>\n</nib>",
         app::NibFault::unknownAttribute, "bad.nib:2: unknown attribute \"colour\""},
        {"a selector without its colon",
         "<nib>\n<menu-bar>\n<menu title=\"M\">\n<item title=\"I\" action=\"open\"/>\n</menu>\n"
         "</menu-bar>\n</nib>",
         app::NibFault::badValue, "bad.nib:4: action \"open\" is not a selector"},
        {"a key of two characters",
         "<nib><menu-bar><menu title=\"M\">\n<item title=\"I\" "
         "key=\"ab\"/></menu></menu-bar></nib>",
         app::NibFault::badValue, "bad.nib:2: key \"ab\""},
        {"an unregistered class", "<nib>\n\n<object class=\"Nobody\"/>\n</nib>",
         app::NibFault::unregisteredClass, "bad.nib:3: no object class \"Nobody\""},
        {"an unregistered class far down, beside another object",
         "<nib>\n" + std::string(500, '\n') +
             "<object class=\"TestController\"/> <object class=\"Nobody\"/>\n</nib>",
         app::NibFault::unregisteredClass, "bad.nib:502: no object class \"Nobody\""},
        {"the menu bar's window missing", "<nib><menu-bar window=\"Gone\"/></nib>",
         app::NibFault::missingWindow, "the menu bar's window \"Gone\" is not in the nib"},
        {"two menu bars", "<nib><menu-bar/>\n<menu-bar/></nib>", app::NibFault::unknownElement,
         "bad.nib:2: a nib has one"},
        {"a window's error keeps its line",
         "<nib>\n<menu-bar/>\n<object class=\"TestController\"/>\n<window name=\"W\" width=\"10\" "
         "height=\"10\">\n<control kind=\"nonsense\"/>\n</window>\n</nib>",
         app::NibFault::window, "bad.nib:5:"},
        {"a control's action that is not a selector",
         "<nib><window name=\"W\" width=\"10\" height=\"10\"><control kind=\"push-button\">"
         "<property creator=\"app \" tag=\"actn\" string=\"go\"/></control></window></nib>",
         app::NibFault::badValue, "an action must be a selector string"},
        {"not XML", "<nib", app::NibFault::notXml, "bad.nib:1:"},
        {"another root", "<window/>", app::NibFault::unknownElement, "the root must be <nib>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto loaded = app::AppNib::loadString(c.xml, "bad.nib", nullptr);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.fault(), c.fault);
        // Only a substring is matched, so a message may carry more than the expected file, line
        // and reason.
        EXPECT_NE(loaded.error().find(c.error), std::string::npos) << loaded.error();
    }
    // Nothing half-made: no object came up.
    EXPECT_TRUE(Controller::log.empty());
}

TEST_F(Nibs, AReferenceMakesWindowsAgainAndCopiesTheMenuBar) {
    // A reference loads the same text, but it is not a main nib and constructs no objects.
    auto ref = app::NibReference::loadString(kGoodNib, "good.nib", nullptr);
    ASSERT_TRUE(ref) << ref.error();
    EXPECT_TRUE(ref.value().hasWindow("Main"));
    auto one = ref.value().createWindow("Main");
    auto two = ref.value().createWindow("Main");
    ASSERT_TRUE(one && two);
    // Each `createWindow` builds a new window from the description.
    EXPECT_NE(one.value().get(), two.value().get());
    auto menus = ref.value().menuBar();
    ASSERT_TRUE(menus);
    // Each `menuBar` call returns a new copy with the nib's single menu.
    EXPECT_NE(menus, ref.value().menuBar());
    EXPECT_EQ(menus->menus().size(), 1u);
    EXPECT_TRUE(Controller::log.empty());  // objects are not made
}

}  // namespace
