// Nib files: a nib with every kind builds every control with its properties; malformed or hostile
// nibs are refused with an error that names the line.
#include <fstream>

#include "platform/ui/text_lines.h"
#include "tests/platform/ui/ui_test_support.h"

namespace ui_test {
namespace {

// NibTest runs on the UiTest fixture, whose window(), dataDir(), traces, images and ledClass
// members the tests below use.
class NibTest : public UiTest {};

// Builds the window named "window" from the every_kind nib, checks each listed control by its ID,
// then spot-checks properties, popup menu items, font data, embedding, visibility and the
// registered custom class.
TEST_F(NibTest, EveryKindLoadsAndEachControlIsFoundByID) {
    auto w = window("every_kind", "window");
    ASSERT_TRUE(w);
    // The window keeps the compositing flag, title and bounds that the nib gives it.
    EXPECT_TRUE(w->isCompositing());
    EXPECT_EQ(w->title(), "Every kind");
    EXPECT_EQ(w->bounds(), ui::Rect::make(40, 60, 420, 300));
    // The ID with signature AUid and number 9999 finds the root view itself rather than a subview.
    EXPECT_EQ(&w->rootView(), w->findByID({"AUid"_4cc, 9999}));

    // Each row holds the ID the nib assigns, the kind as a signature and type pair, and the
    // command expected, or 0 where the control has none.
    struct Expect {
        ui::ControlID id;
        ui::ControlKind kind;
        ui::CommandID command;
    };
    // Every built-in kind shares the standard signature; only the last row, a class registered
    // from a bundle, carries its own signature "obel".
    const ui::FourCharCode sig = ui::kStandardControlSignature;
    const Expect table[] = {
        {{"butn"_4cc, 1}, {sig, "push"_4cc}, "ok  "_4cc},
        {{"cbox"_4cc, 1}, {sig, "cbox"_4cc}, "chek"_4cc},
        {{"bevl"_4cc, 1}, {sig, "bevl"_4cc}, "bevl"_4cc},
        {{"Tmpo"_4cc, 0}, {sig, "bevl"_4cc}, 0},
        {{"cMnu"_4cc, 0}, {sig, "popb"_4cc}, "cMnu"_4cc},
        {{"AUid"_4cc, 66004}, {sig, "stxt"_4cc}, 0},
        {{"edtx"_4cc, 1}, {sig, "etxt"_4cc}, 0},
        {{"hwpi"_4cc, 1}, {sig, "sldr"_4cc}, "hwSG"_4cc},
        {{"AUid"_4cc, 65004}, {sig, "knob"_4cc}, 0},
        {{"lwbl"_4cc, 0}, {sig, "pict"_4cc}, 0},
        {{"Note"_4cc, 0}, {sig, "pict"_4cc}, 0},
        {{"Bdpr"_4cc, 0}, {sig, "prgb"_4cc}, 0},
        {{"pane"_4cc, 1}, {sig, "upan"_4cc}, 0},
        {{"pane"_4cc, 2}, {sig, "stxt"_4cc}, 0},
        {{"tabs"_4cc, 1}, {sig, "tabs"_4cc}, 0},
        {{"AUid"_4cc, 65010}, {sig, "knob"_4cc}, 0},
        {{"AUid"_4cc, 65020}, {sig, "knob"_4cc}, 0},
        {{"Tmpo"_4cc, 1}, {"obel"_4cc, "bttn"_4cc}, 0},
    };
    // Each control must be found, report exactly the ID, kind and command it was looked up by, and
    // belong to this window; SCOPED_TRACE adds the ID text to any failure so the failing row can
    // be told apart.
    for (const auto& e : table) {
        SCOPED_TRACE(ui::controlIDText(e.id));
        ui::View* v = w->findByID(e.id);
        // ASSERT ends the test at the first missing control, because the checks below dereference
        // v.
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->controlID(), e.id);
        EXPECT_EQ(v->kind(), e.kind);
        EXPECT_EQ(v->commandID(), e.command);
        EXPECT_EQ(v->window(), w.get());
    }

    // Properties written in the nib arrive as written.
    auto* knob = w->findByID({"AUid"_4cc, 65004});
    // The knob keeps the frame and the 0..100 range with value 50 that the nib writes for it.
    EXPECT_EQ(knob->frame(), ui::Rect::make(160, 40, 48, 48));
    EXPECT_EQ(knob->minimum(), 0);
    EXPECT_EQ(knob->maximum(), 100);
    EXPECT_EQ(knob->value(), 50);
    auto* slider = w->findByID({"hwpi"_4cc, 1});
    // The slider's minimum is negative, so signed numbers pass through the nib reader unchanged.
    EXPECT_EQ(slider->minimum(), -20);
    EXPECT_EQ(slider->value(), 0);

    // The menu's items are numbered from 1: with a count of 4, item 4 is the last, item 3 is a
    // separator and item 2 carries the text and command checked here.
    auto* popup = dynamic_cast<ui::PopupButton*>(w->findByID({"cMnu"_4cc, 0}));
    ASSERT_TRUE(popup && popup->menu());
    EXPECT_EQ(popup->menu()->countItems(), 4);
    EXPECT_EQ(popup->menu()->itemText(2), "Store Program");
    EXPECT_EQ(popup->menu()->itemCommand(2), "xsps"_4cc);
    EXPECT_TRUE(popup->menu()->isSeparator(3));
    EXPECT_FALSE(popup->menu()->isItemEnabled(4));
    // The popup's maximum equals its item count, 4, and its value 2 selects "Store Program".
    EXPECT_EQ(popup->maximum(), 4);
    EXPECT_EQ(popup->value(), 2);

    auto* label = w->findByID({"AUid"_4cc, 66004});
    // Control data is fetched by tag and type; the font record comes back as a value that may be
    // empty, so it is checked with ASSERT_TRUE before it is dereferenced.
    EXPECT_EQ(label->data<std::string>(ui::kControlStaticTextCFStringTag), "Mix");
    const auto font = label->data<ui::ControlFontStyleRec>(ui::kControlFontStyleTag);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->just, ui::teCenter);
    EXPECT_EQ(font->font, ui::kControlFontMiniSystemFont);
    // Colour channels are 16-bit, so 65535 in each is the top of the range.
    EXPECT_EQ(font->foreColor, (ui::RGBColor{65535, 65535, 65535}));

    // Embedding and the tab container: pane 2 is shown, pane 1 hidden.
    auto* inner = w->findByID({"pane"_4cc, 2});
    // The nesting in the nib becomes view parenthood: pane 2's parent is pane 1, not the root.
    EXPECT_EQ(inner->parent(), w->findByID({"pane"_4cc, 1}));
    EXPECT_FALSE(w->findByID({"tabs"_4cc, 10})->isVisible());
    EXPECT_TRUE(w->findByID({"tabs"_4cc, 20})->isVisible());
    // The visible and enabled flags set in the nib reach the hidn and dsbl controls.
    EXPECT_FALSE(w->findByID({"hidn"_4cc, 0})->isVisible());
    EXPECT_FALSE(w->findByID({"dsbl"_4cc, 0})->isEnabled());

    // The registered class got its data, its property and its bundle.
    auto* led = dynamic_cast<TestLed*>(w->findByID({"Tmpo"_4cc, 1}));
    // The custom control must be built as a TestLed, so the dynamic_cast gives null if the nib
    // built some other type.
    ASSERT_NE(led, nullptr);
    // The class received the data element's value as state and the bundle it was registered from;
    // its class ID is that bundle name followed by ".led".
    EXPECT_EQ(led->state, 2u);
    EXPECT_EQ(led->bundle, "test.bundle");
    EXPECT_EQ(led->classID(), "test.bundle.led");
    // A property set in the nib is read back by its two four-char codes as a 32-bit integer.
    EXPECT_EQ(led->propertyAs<std::int32_t>("AGUI"_4cc, "auid"_4cc), 65007);
    // The control uses the fixture's image cache, the same object, not a copy of its own.
    EXPECT_EQ(led->imageCache(), images.get());
}

// Loads the nib directly rather than through the fixture, to reach its other windows: a drawer
// with its edge and offset, a frameless overlay, and a sheet made twice.
TEST_F(NibTest, SheetsDrawersAndOverlaysComeFromTheSameNib) {
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    // On failure the loader's error text is streamed into the assertion message.
    ASSERT_TRUE(nib.ok()) << nib.error();
    EXPECT_EQ(nib.value().windowNames(),
              (std::vector<std::string>{"window", "sheetStore", "drawerSetup", "overlay"}));
    // createWindow returns either a window or an error, so ok() is checked before value() is used.
    auto drawer = nib.value().createWindow("drawerSetup");
    ASSERT_TRUE(drawer.ok());
    EXPECT_EQ(drawer.value()->windowClass(), ui::WindowClass::drawer);
    EXPECT_EQ(drawer.value()->drawerPreferredEdge(), ui::WindowEdge::bottom);
    EXPECT_EQ(drawer.value()->drawerLeadingOffset(), 60);
    auto overlay = nib.value().createWindow("overlay");
    ASSERT_TRUE(overlay.ok());
    EXPECT_FALSE(overlay.value()->hasFrame());
    // Each creation makes a new window.
    auto a = nib.value().createWindow("sheetStore");
    auto b = nib.value().createWindow("sheetStore");
    ASSERT_TRUE(a.ok() && b.ok());
    // Comparing the raw pointers shows that the two calls gave two distinct windows.
    EXPECT_NE(a.value().get(), b.value().get());
    // A sheet made this way starts hidden.
    EXPECT_FALSE(a.value()->isVisible());

    // An unknown window name is an error whose text quotes the name that was asked for.
    auto missing = nib.value().createWindow("nope");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("no window named \"nope\""), std::string::npos);
}

std::string wrap(const std::string& controls) {
    return "<nib format=\"1\">\n<window name=\"w\" width=\"100\" height=\"100\">\n" + controls +
           "\n</window>\n</nib>\n";
}

// Each case must fail at load time, with an error that contains the expected phrase and starts
// with the file name and a colon.
TEST_F(NibTest, MalformedOrHostileNibsAreRefusedWithTheLine) {
    struct Case {
        const char* name;
        std::string xml;
        // This is matched as a substring, so the wording around it may change.
        const char* expected;  // part of the error
    };
    // The cases cover the XML itself, the root and format, attributes valid for each kind,
    // integer, coordinate and double ranges, ID and command syntax, image paths leaving the
    // resources folder, and closed word lists.
    const Case cases[] = {
        {"broken XML", "<nib><window name=\"w\" width=\"1\" height=\"1\"></nib>", "malformed XML"},
        {"not a nib", "<html/>", "root element must be <nib>"},
        {"format", "<nib format=\"2\"/>", "unsupported format"},
        {"unknown kind", wrap("<control kind=\"gizmo\"/>"), "unknown control kind \"gizmo\""},
        {"kind and class", wrap("<control kind=\"knob\" class=\"a.b\"/>"),
         "either a kind or a class"},
        {"unknown attribute", wrap("<control kind=\"knob\" colour=\"red\"/>"),
         "unknown attribute \"colour\""},
        {"attribute of another kind", wrap("<control kind=\"knob\" image=\"a.png\"/>"),
         "unknown attribute \"image\""},
        {"value above max", wrap("<control kind=\"knob\" min=\"0\" max=\"10\" value=\"11\"/>"),
         "value 11 is outside 0..10"},
        {"min above max", wrap("<control kind=\"knob\" min=\"5\" max=\"1\"/>"), "is above max"},
        {"32-bit overflow", wrap("<control kind=\"knob\" max=\"4294967296\"/>"), "out of range"},
        {"coordinate", wrap("<control kind=\"knob\" x=\"1e9\"/>"), "out of range"},
        {"negative size", wrap("<control kind=\"knob\" width=\"-3\"/>"), "out of range"},
        {"range in the message", wrap("<control kind=\"knob\" height=\"40000\"/>"),
         "\"height\" = 40000 is out of range 0..32767"},
        {"huge double",
         wrap("<control class=\"a.b\"><data tag=\"QELT\" double=\"1e301\"/></control>"),
         "out of range -1e+300..1e+300"},
        {"not a number", wrap("<control kind=\"knob\" y=\"ten\"/>"), "is not a number"},
        {"short signature", wrap("<control kind=\"knob\" id=\"AU/1\"/>"), "SIGN/number"},
        {"bad number", wrap("<control kind=\"knob\" id=\"AUid/x1\"/>"), "not a 32-bit integer"},
        {"command length", wrap("<control kind=\"knob\" command=\"ok\"/>"), "four printable"},
        {"image outside", wrap("<control kind=\"picture\" image=\"../secret.png\"/>"),
         "inside the resources folder"},
        {"absolute image", wrap("<control kind=\"picture\" image=\"/etc/x.png\"/>"),
         "inside the resources folder"},
        {"items on a knob", wrap("<control kind=\"knob\"><item text=\"a\"/></control>"),
         "menu items belong"},
        {"two windows one name",
         "<nib><window name=\"w\" width=\"1\" height=\"1\"/><window name=\"w\" width=\"1\" "
         "height=\"1\"/></nib>",
         "a second window"},
        {"window without size", "<nib><window name=\"w\"/></nib>", "width and a height"},
        {"bad colour", wrap("<control kind=\"user-pane\" background=\"red\"/>"), "#rrggbb"},
        {"bad boolean", wrap("<control kind=\"knob\" visible=\"yes\"/>"), "true or false"},
        {"data without value", wrap("<control class=\"a.b\"><data tag=\"QELT\"/></control>"),
         "exactly one of"},
        // Words outside their list are named, and for fonts the list is given.
        {"window class",
         "<nib><window name=\"w\" class=\"dialog\" width=\"1\" height=\"1\"/></nib>",
         "unknown window class \"dialog\""},
        {"window attribute",
         "<nib><window name=\"w\" attributes=\"compositing zoomy\" width=\"1\" "
         "height=\"1\"/></nib>",
         "unknown window attribute \"zoomy\""},
        {"drawer edge",
         "<nib><window name=\"w\" class=\"drawer\" edge=\"middle\" width=\"1\" "
         "height=\"1\"/></nib>",
         "unknown drawer edge \"middle\""},
        {"bevel behavior", wrap("<control kind=\"bevel-button\" behavior=\"latch\"/>"),
         "unknown bevel button behavior \"latch\""},
        {"bevel style", wrap("<control kind=\"bevel-button\" style=\"round\"/>"),
         "unknown bevel button style \"round\""},
        {"font", wrap("<control kind=\"knob\" font=\"huge\"/>"),
         "unknown font \"huge\" (system, small, small-bold, views, mini)"},
        {"font style", wrap("<control kind=\"knob\" font-style=\"bold wavy\"/>"),
         "unknown font style \"wavy\""},
        {"justification", wrap("<control kind=\"knob\" justification=\"middle\"/>"),
         "unknown justification \"middle\" (left, center, right)"},
    };
    // loadString parses from memory and uses its second argument as the file name in messages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto nib = ui::Nib::loadString(c.xml, "test.nib");
        ASSERT_FALSE(nib.ok());
        EXPECT_NE(nib.error().find(c.expected), std::string::npos) << nib.error();
        // rfind at position 0 can only match at the very start, so this is a starts-with test.
        EXPECT_EQ(nib.error().rfind("test.nib:", 0), 0u) << nib.error();
    }
    // The line of the fault is named.
    auto nib = ui::Nib::loadString(wrap("<control kind=\"knob\"/>\n<control kind=\"gizmo\"/>"),
                                   "lines.nib");
    EXPECT_NE(nib.error().find("lines.nib:4:"), std::string::npos) << nib.error();
    // The refusal is also logged, as a trace containing "ERROR ui nib".
    EXPECT_TRUE(traces.contains("ERROR ui nib"));
}

// A control's line is named in what goes wrong when its window is made, wherever it lies: first in
// the text, after hundreds of lines, beside others on its line, or on the last line.
TEST_F(NibTest, AControlsFaultNamesItsLineWhereverItLies) {
    // A class that is not registered passes load and fails only when the window is made, so every
    // case checks the line named in the build error.
    const std::string bad = "<control class=\"other.bundle.led\"/>";
    std::string knobs;
    // Five hundred knobs, one per line, push the bad control far down the text.
    for (int i = 0; i < 500; ++i)
        knobs += "<control kind=\"knob\"/>\n";
    const std::string head = "<nib format=\"1\"><window name=\"w\" width=\"9\" height=\"9\">";
    struct Case {
        const char* name;
        std::string xml;
        const char* line;
    };
    const Case cases[] = {
        {"on the first line", head + bad + "</window></nib>", "lines.nib:1: "},
        {"after 500 lines", wrap(knobs + bad), "lines.nib:503: "},
        {"after others on its line", wrap(knobs + "<control kind=\"knob\"/> " + bad),
         "lines.nib:503: "},
        {"on the last line, unended", head + "\n" + knobs + bad + "</window></nib>",
         "lines.nib:502: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto nib = ui::Nib::loadString(c.xml, "lines.nib");
        ASSERT_TRUE(nib.ok()) << nib.error();
        auto w = nib.value().createWindow("w");
        ASSERT_FALSE(w.ok());
        // The build error must begin with the file name, the line and a colon followed by a space.
        EXPECT_EQ(w.error().rfind(c.line, 0), 0u) << w.error();
    }
}

// The line both nib readers name: the newlines before the place, plus one. A newline is on the line
// it ends; a place past the end is where the text ends; a place the parser does not know is on the
// first line.
TEST(TextLines, APlaceIsOnTheLineAfterTheNewlinesBeforeIt) {
    const ui::TextLines lines("ab\ncd\n\nef");
    const std::pair<std::ptrdiff_t, int> rows[] = {
        {0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {7, 4}, {8, 4}, {9, 4}, {1000, 4}, {-1, 1},
    };
    for (const auto& [offset, line] : rows)
        EXPECT_EQ(lines.lineAt(offset), line) << offset;
    EXPECT_EQ(ui::TextLines("").lineAt(5), 1);
    EXPECT_EQ(ui::TextLines("ab\n").lineAt(3), 2);
}

// loadString's fourth argument names elements that another reader handles; only those are skipped,
// and the window between them still loads.
TEST_F(NibTest, ElementsOfAnotherReaderArePassedOverAndOnlyThose) {
    const std::string xml =
        "<nib format=\"1\">\n<menu-bar><menu title=\"File\"/></menu-bar>\n"
        "<window name=\"w\" width=\"100\" height=\"100\"/>\n<object class=\"x\"/>\n</nib>\n";
    auto mixed = ui::Nib::loadString(xml, "mixed.nib", nullptr, {"menu-bar", "object"});
    ASSERT_TRUE(mixed.ok()) << mixed.error();
    EXPECT_EQ(mixed.value().windowNames(), std::vector<std::string>{"w"});
    // Without being told, or told of one only, the other elements are faults of the file.
    auto plain = ui::Nib::loadString(xml, "mixed.nib");
    ASSERT_FALSE(plain.ok());
    EXPECT_NE(plain.error().find("mixed.nib:2: unknown element <menu-bar>"), std::string::npos)
        << plain.error();
    auto partly = ui::Nib::loadString(xml, "mixed.nib", nullptr, {"menu-bar"});
    ASSERT_FALSE(partly.ok());
    EXPECT_NE(partly.error().find("mixed.nib:4: unknown element <object>"), std::string::npos)
        << partly.error();
}

// Five thousand nested user panes must be refused with a "nested too deeply" error; the reader
// must not overflow.
TEST_F(NibTest, DeepNestingIsRefusedNotOverflowed) {
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<control kind=\"user-pane\">";
    for (int i = 0; i < 5000; ++i)
        deep += "</control>";
    // The tags are balanced, so depth is the only fault in this XML.
    auto nib = ui::Nib::loadString(wrap(deep), "deep.nib");
    ASSERT_FALSE(nib.ok());
    EXPECT_NE(nib.error().find("nested too deeply"), std::string::npos);
}

// These nibs load without error; faults that depend on registered classes, on the data a control
// accepts or on embedding appear only from createWindow.
TEST_F(NibTest, BuildFailuresAreReportedWhenTheWindowIsMade) {
    struct Case {
        const char* name;
        std::string xml;
        const char* expected;
    };
    const Case cases[] = {
        {"unregistered class", wrap("<control class=\"other.bundle.led\" id=\"Tmpo/0\"/>"),
         "no class is registered"},
        {"refused data",
         wrap("<control class=\"test.bundle.led\"><data tag=\"Sled\" string=\"x\"/></control>"),
         "refused data 'Sled'"},
        {"unknown data tag on a kind",
         wrap("<control kind=\"knob\"><data tag=\"QELT\" uint32=\"1\"/></control>"),
         "refused data 'QELT'"},
        {"embedding in a button",
         wrap("<control kind=\"push-button\"><control kind=\"knob\"/></control>"),
         "does not embed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto nib = ui::Nib::loadString(c.xml, "build.nib");
        ASSERT_TRUE(nib.ok()) << nib.error();
        auto w = nib.value().createWindow("w");
        ASSERT_FALSE(w.ok());
        EXPECT_NE(w.error().find(c.expected), std::string::npos) << w.error();
    }
    // Once the class goes, its nib controls can no longer be made.
    ledClass.reset();
    // Loading still succeeds after ledClass is reset; only building the window fails, because the
    // window contains a control of that class.
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    ASSERT_TRUE(nib.ok());
    EXPECT_FALSE(nib.value().createWindow("window").ok());
}

// Nib names are resolved inside the resource folder: a missing name, a path climbing out with
// "..", and an absolute path all fail, and the refusal is traced.
TEST_F(NibTest, MissingFilesAndUnsafeNibNamesAreRefused) {
    const ui::ResourceFolder folder(dataDir());
    EXPECT_FALSE(ui::Nib::load(folder, "no_such_nib").ok());
    EXPECT_FALSE(ui::Nib::load(folder, "../data/every_kind").ok());
    EXPECT_FALSE(ui::Nib::load(folder, "/etc/passwd").ok());
    EXPECT_TRUE(traces.contains("resource name refused"));

    // The file holds kMaxFileBytes spaces plus the tags, so it is just over the limit and loadFile
    // must refuse it by its size.
    const auto big = std::filesystem::path(testing::TempDir()) / "big.nib";
    {
        std::ofstream out(big);
        // The stream lives in its own block so the file is closed before it is loaded.
        out << "<nib>" << std::string(ui::Nib::kMaxFileBytes, ' ') << "</nib>";
    }
    auto nib = ui::Nib::loadFile(big, nullptr);
    EXPECT_FALSE(nib.ok());
    EXPECT_NE(nib.error().find("too large"), std::string::npos);
    // The large temporary file is removed after the checks.
    std::filesystem::remove(big);
}

}  // namespace
}  // namespace ui_test
