// Text fields as a person edits them on the display: the caret keys, Shift to select, Backspace
// and Delete, typing over a selection, the mouse (click, drag, double-click a word), Control+A,
// and copy, cut and paste through the X clipboard, between two fields and with another program.
// A sheet's first field takes the keyboard as the sheet opens, its name selected; what the field
// shows (its caret and its selection) is checked on the server's pixels.
#include <xcb/xcb.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/platform/ui/x11/x11_test_support.h"

namespace x11_test {
namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};

constexpr std::uint32_t kXkControlL = 0xffe3;
constexpr std::uint32_t kXkShiftL = 0xffe1;
constexpr std::uint32_t kXkBackSpace = 0xff08;
constexpr std::uint32_t kXkDelete = 0xffff;
constexpr std::uint32_t kXkHome = 0xff50;
constexpr std::uint32_t kXkLeft = 0xff51;
constexpr std::uint32_t kXkRight = 0xff53;
constexpr std::uint32_t kXkEnd = 0xff57;
constexpr std::uint32_t kXkTab = 0xff09;

// One step of what the person does in a field.
struct Step {
    std::string text;       // typed, or
    std::uint32_t key = 0;  // a key, pressed `times` times,
    bool control = false;   // with Control
    bool shift = false;     // and or Shift held
    int times = 1;
};
Step typed(std::string text) {
    return {std::move(text)};
}
Step key(std::uint32_t k, int times = 1) {
    return {{}, k, false, false, times};
}
Step shifted(std::uint32_t k, int times = 1) {
    return {{}, k, false, true, times};
}
Step control(std::uint32_t k) {
    return {{}, k, true, false, 1};
}

class TextFields : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        window = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                              ui::Rect::make(60, 60, 360, 120));
        window->setTitle("Text fields");
        first = &window->rootView().emplaceSubview<ui::EditText>();
        first->setFrame(ui::Rect::make(20, 20, 320, 24));
        second = &window->rootView().emplaceSubview<ui::EditText>();
        second->setFrame(ui::Rect::make(20, 70, 320, 24));
        window->select();
        settle();
    }
    void TearDown() override {
        window.reset();
        DisplayTest::TearDown();
    }
    // The screen point of a character position of a field's text (on the caret's line).
    ui::Point atCharacter(const ui::EditText& field, std::size_t bytes) {
        const std::string& t = field.text();
        const double x = 4 + ui::measureText(std::string_view(t).substr(0, bytes),
                                             ui::Font::theme(ui::kThemeSmallSystemFont))
                                 .width;
        return onScreen(field) + ui::Point{x - field.frame().width() / 2, 0};
    }
    void clickInto(const ui::EditText& field) {
        const ui::Point p = onScreen(field);
        robot->click(int(p.x), int(p.y));
        ASSERT_TRUE(runUntil([&] { return window->keyboardFocus() == &field; }));
    }
    void perform(const Step& s) {
        if (!s.text.empty()) {
            robot->type(s.text);
            return;
        }
        std::vector<std::uint32_t> held;
        if (s.control) held.push_back(kXkControlL);
        if (s.shift) held.push_back(kXkShiftL);
        for (int i = 0; i < s.times; ++i) {
            if (held.size() == 2)
                robot->key(s.key, {held[0], held[1]});
            else if (held.size() == 1)
                robot->key(s.key, {held[0]});
            else
                robot->key(s.key);
        }
    }
    // Whether any pixel of the field's text area has the selection's colour.
    bool showsSelection(const ui::EditText& field, double fromX, double toX) {
        auto shot = display->screenshot(*window);
        if (!shot) return false;
        const ui::Rect f = field.frameInWindow();
        for (int x = int(f.left() + fromX); x < int(f.left() + toX); ++x) {
            const ui::Color c = shot->pixel(x, int(f.center().y));
            if (std::abs(c.red - 0.66) < 0.03 && std::abs(c.green - 0.78) < 0.03 &&
                std::abs(c.blue - 0.97) < 0.03)
                return true;
        }
        return false;
    }

    xcb_window_t clipboardOwner() {
        xcb_connection_t* c = display->connection();
        const char* name = "CLIPBOARD";
        std::unique_ptr<xcb_intern_atom_reply_t, Free> atom(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, name), nullptr));
        if (!atom) return XCB_NONE;
        std::unique_ptr<xcb_get_selection_owner_reply_t, Free> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
        return owner ? owner->owner : XCB_NONE;
    }

    std::unique_ptr<ui::Window> window;
    ui::EditText* first = nullptr;
    ui::EditText* second = nullptr;
};

TEST_F(TextFields, TheKeysMoveTheCaretSelectAndEditAsInAnyLinuxField) {
    struct Row {
        const char* what;
        std::vector<Step> steps;
        std::string expected;
    };
    const Row rows[] = {
        {"Home, End and Control+A",
         {typed("Hello World"), key(kXkBackSpace, 5), key(kXkHome), typed("X"), key(kXkEnd),
          typed("!"), control('a'), typed("Z")},
         "Z"},
        {"Home, then Shift+Right selects what is typed over",
         {typed("Hello World"), key(kXkHome), shifted(kXkRight, 5), typed("Howdy")},
         "Howdy World"},
        {"Left, Right and Delete forward",
         {typed("abcd"), key(kXkLeft, 3), key(kXkRight), key(kXkDelete)},
         "abd"},
        {"Shift+Left from the end, Backspace deletes the selection",
         {typed("one two"), shifted(kXkLeft, 3), key(kXkBackSpace)},
         "one "},
        {"Control+Left goes back a word, Shift+End selects to the end",
         {typed("one two three"), control(kXkLeft), control(kXkLeft), shifted(kXkEnd), typed("2")},
         "one 2"},
        {"Delete at the end and Backspace at the start do nothing",
         {typed("ab"), key(kXkDelete), key(kXkHome), key(kXkBackSpace)},
         "ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        first->setText("");
        clickInto(*first);
        for (const Step& s : row.steps)
            perform(s);
        EXPECT_TRUE(runUntil([&] { return first->text() == row.expected; })) << first->text();
    }
}

TEST_F(TextFields, TheMouseSetsTheCaretSelectsAWordAndDragsASelection) {
    first->setText("Hello big World");
    settle();
    // A double click takes the word; typing replaces it.
    const ui::Point big = atCharacter(*first, 7);
    robot->doubleClick(int(big.x), int(big.y));
    ASSERT_TRUE(runUntil([&] { return first->editState().selectedText() == "big"; }));
    robot->type("small");
    EXPECT_TRUE(runUntil([&] { return first->text() == "Hello small World"; }));

    // A click puts the caret between characters; a drag selects from there.
    const ui::Point from = atCharacter(*first, 6);
    robot->click(int(from.x), int(from.y));
    robot->type("a ");
    EXPECT_TRUE(runUntil([&] { return first->text() == "Hello a small World"; }));
    const ui::Point dragFrom = atCharacter(*first, 8), dragTo = atCharacter(*first, 14);
    robot->drag(int(dragFrom.x), int(dragFrom.y), int(dragTo.x), int(dragTo.y));
    EXPECT_TRUE(runUntil([&] { return first->editState().selectedText() == "small "; }));
    // Shift and a click extend the selection to the click.
    const ui::Point end = atCharacter(*first, first->text().size());
    robot->hold(kXkShiftL, true);
    robot->click(int(end.x) + 2, int(end.y));
    robot->hold(kXkShiftL, false);
    EXPECT_TRUE(runUntil([&] { return first->editState().selectedText() == "small World"; }));
}

TEST_F(TextFields, TheCaretAndTheSelectionShowOnTheScreen) {
    first->setText("Hello World");
    clickInto(*first);
    robot->key(kXkEnd);
    ASSERT_TRUE(runUntil([&] { return first->editState().caret() == 11; }));
    settle();
    // The caret: a dark line just after the text, where there was none before the click.
    auto shot = display->screenshot(*window);
    ASSERT_TRUE(shot);
    const ui::Rect f = first->frameInWindow();
    const double caretX =
        f.left() + 4 +
        ui::measureText("Hello World", ui::Font::theme(ui::kThemeSmallSystemFont)).width;
    const ui::Color caret = shot->pixel(int(std::round(caretX)), int(f.center().y));
    EXPECT_LT(caret.red + caret.green + caret.blue, 0.6) << "no caret at x " << caretX;
    shot->writePng(::testing::TempDir() + "text_field_caret_on_x11.png");
    EXPECT_FALSE(showsSelection(*first, 4, 300));

    // Shift+Home: the whole text is highlighted; the caret is gone.
    robot->key(kXkHome, {kXkShiftL});
    ASSERT_TRUE(runUntil([&] { return first->editState().hasSelection(); }));
    settle();
    EXPECT_TRUE(showsSelection(*first, 4, caretX - f.left()));
    EXPECT_FALSE(showsSelection(*first, caretX - f.left() + 3, 300));
    display->screenshot(*window)->writePng(::testing::TempDir() +
                                           "text_field_selection_on_x11.png");
}

TEST_F(TextFields, CopyCutAndPasteGoThroughTheClipboardBetweenFields) {
    first->setText("Copy me");
    clickInto(*first);
    robot->key('a', {kXkControlL});
    robot->key('c', {kXkControlL});
    clickInto(*second);
    robot->type("[");
    robot->key('v', {kXkControlL});
    robot->type("]");
    EXPECT_TRUE(runUntil([&] { return second->text() == "[Copy me]"; })) << second->text();

    // Cut takes the selection away; the paste puts it back elsewhere.
    robot->key(kXkHome);
    robot->key(kXkRight, {kXkShiftL});
    robot->key('x', {kXkControlL});
    robot->key(kXkEnd);
    robot->key('v', {kXkControlL});
    EXPECT_TRUE(runUntil([&] { return second->text() == "Copy me]["; })) << second->text();
}

// Another X client: a shell command on a thread of its own (it wakes the loop when it ends).
class OtherProgram {
public:
    explicit OtherProgram(std::string command)
        : mThread([this, command = std::move(command)] {
              if (FILE* p = ::popen(command.c_str(), "r")) {
                  char buf[256];
                  while (const std::size_t n = std::fread(buf, 1, sizeof buf, p))
                      mOutput.append(buf, n);
                  ::pclose(p);
              }
              mDone = true;
              platform::runloop::post([] {});
          }) {}
    ~OtherProgram() { mThread.join(); }
    bool done() const { return mDone; }
    // Once done.
    const std::string& output() const { return mOutput; }

private:
    std::string mOutput;
    std::atomic<bool> mDone{false};
    std::thread mThread;
};

TEST_F(TextFields, AnotherProgramPastesWhatAFieldCopiedAndAFieldPastesWhatItCopied) {
    ASSERT_EQ(std::system("command -v xclip > /dev/null"), 0)
        << "xclip is needed (scripts/deps.sh installs it)";
    const std::string xclip = "DISPLAY=" + server().display() + " xclip -selection clipboard ";

    first->setText("grüße aus QV-Edit");
    clickInto(*first);
    robot->key('a', {kXkControlL});
    robot->key('c', {kXkControlL});
    ASSERT_TRUE(runUntil([&] { return clipboardOwner() != XCB_NONE; }));
    const xcb_window_t ours = clipboardOwner();
    struct Read {
        const char* what;
        std::string command;
    };
    const Read reads[] = {
        {"UTF-8", xclip + "-o"},
        {"Latin-1 only", xclip + "-o -target STRING | iconv -f latin1 -t utf-8"},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.what);
        OtherProgram other(r.command);
        ASSERT_TRUE(runUntil([&] { return other.done(); }, std::chrono::seconds(20)));
        EXPECT_EQ(other.output(), "grüße aus QV-Edit");
    }

    // The other program copies (it serves one paste, then ends); Control+V pastes its text.
    OtherProgram copier("printf 'from xclip: ünï' | " + xclip + "-i -loops 1 -quiet");
    ASSERT_TRUE(runUntil([&] {
        const xcb_window_t owner = clipboardOwner();
        return owner != XCB_NONE && owner != ours;
    }));
    clickInto(*second);
    robot->key('v', {kXkControlL});
    EXPECT_TRUE(runUntil([&] { return second->text() == "from xclip: ünï"; })) << second->text();
    EXPECT_TRUE(runUntil([&] { return copier.done(); }, std::chrono::seconds(20)));
}

TEST_F(TextFields, ASheetsFirstFieldTakesTheKeyboardWithItsNameSelected) {
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    auto sheet = nib.value().createWindow("sheetStore").take();
    auto& name = dynamic_cast<ui::EditText&>(*sheet->findByID({"edtx"_4cc, 1}));
    name.setText("Old Name");
    ASSERT_EQ(sheet->showSheet(*window), ui::noErr);
    settle();
    // Typed at once, without a click: the proposed name is replaced.
    robot->type("New Name");
    EXPECT_TRUE(runUntil([&] { return name.text() == "New Name"; })) << name.text();
    // Tab keeps the keyboard in the sheet (its one field), selecting its text.
    robot->key(kXkTab);
    EXPECT_TRUE(runUntil([&] { return name.editState().selectedText() == "New Name"; }));
    EXPECT_EQ(sheet->keyboardFocus(), &name);
    sheet->hideSheet();

    // Shown again, what it held is selected again.
    ASSERT_EQ(sheet->showSheet(*window), ui::noErr);
    settle();
    robot->type("Third");
    EXPECT_TRUE(runUntil([&] { return name.text() == "Third"; })) << name.text();
}

}  // namespace
}  // namespace x11_test
