// Windows under a real window manager (openbox on the test's own server), moved by the program and
// by the person: each stays where it is put, a sheet stays at the top of its parent however often
// the person moves the parent, every window takes the keyboard once it is shown without a request
// of ours refused, and every window names itself (its title, the program's class).
#include <cstdlib>

#include "tests/platform/ui/x11/openbox_session.h"
#include "tests/platform/ui/x11/window_manager.h"
#include "tests/platform/ui/x11/x11_test_support.h"

namespace x11_test {
namespace {

class FramedWindows : public DisplayTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server().running());
        ASSERT_TRUE(mOpenbox.start(server().display(), &error)) << error;
        DisplayTest::SetUp();
        mWm = std::make_unique<WindowManager>(server().display());
        ASSERT_TRUE(mWm->ok());
    }
    void TearDown() override {
        DisplayTest::TearDown();
        mWm.reset();
        mOpenbox.stop();
    }
    std::optional<WindowManager::Shown> placeOf(const ui::Window& w) {
        return mWm->geometry(display->nativeId(w));
    }
    // Runs the loop until the window manager has framed the window and shows it at `at`, and the
    // toolkit knows it is there.
    ::testing::AssertionResult shownAt(const ui::Window& w, ui::Point at) {
        std::optional<WindowManager::Shown> p;
        int frame = 0;
        if (runUntil([&] {
                const std::uint32_t id = display->nativeId(w);
                p = placeOf(w);
                frame = id ? mWm->frameTop(id) : 0;
                return frame > 0 && p && p->x == at.x && p->y == at.y && w.bounds().origin == at;
            }))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "asked for " << at.x << "," << at.y;
        if (p) failure << ", shown at " << p->x << "," << p->y;
        failure << ", bounds at " << w.bounds().left() << "," << w.bounds().top();
        return failure << ", frame top " << frame;
    }
    // The person drags the window by its title bar, left of the middle (a sheet's frame covers
    // the middle).
    void dragByTitleBar(const ui::Window& w, int dx, int dy) {
        const auto p = placeOf(w);
        ASSERT_TRUE(p);
        const int x = p->x + 40, y = p->y - mWm->frameTop(display->nativeId(w)) / 2;
        robot->dragAtAHandsPace(x, y, x + dx, y + dy, 6);
    }

    OpenboxSession mOpenbox;
    std::unique_ptr<WindowManager> mWm;
};

TEST_F(FramedWindows, AWindowIsWhereTheProgramPutsItEveryTime) {
    ui::Window w(ui::WindowClass::document, 0, ui::Rect::make(100, 120, 300, 200));
    w.setTitle("Placed");
    w.select();
    settle();
    ASSERT_TRUE(shownAt(w, {100, 120}));
    // Moved by the program again and again (as the main window is lined up with the editor on
    // each toolbar click): the content lands where it was asked to, never a border or a title bar
    // away.
    const ui::Point moves[] = {{100, 200}, {100, 90}, {340, 90}, {340, 90}, {100, 120}};
    for (const ui::Point at : moves) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        w.moveTo(at);
        settle();
        EXPECT_TRUE(shownAt(w, at));
    }
}

TEST_F(FramedWindows, ASheetStaysAtTheTopOfItsParentWhenThePersonMovesTheParent) {
    auto parent = nibWindow("window", {200, 150});
    ASSERT_TRUE(parent);
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    auto sheet = nib.value().createWindow("sheetStore").take();
    ASSERT_EQ(sheet->showSheet(*parent), ui::noErr);
    settle();
    ASSERT_TRUE(shownAt(*parent, {200, 150}));
    const double inset = (parent->bounds().width() - sheet->bounds().width()) / 2;
    ASSERT_TRUE(shownAt(*sheet, {200 + inset, 150}));
    ui::Point expected{200, 150};
    for (int move = 1; move <= 3; ++move) {
        SCOPED_TRACE(move);
        dragByTitleBar(*parent, 40, 30);
        expected = expected + ui::Point{40, 30};
        ASSERT_TRUE(shownAt(*parent, expected));
        EXPECT_TRUE(shownAt(*sheet, expected + ui::Point{inset, 0}));
    }
}

// A window and then a sheet on it, shown under the window manager: each takes the keyboard once
// it is on the screen, and the server refuses no request of ours on the way (the keyboard given
// to a window the window manager has not shown yet is refused).
TEST_F(FramedWindows, AWindowShownTakesTheKeyboardAndNoRequestIsRefused) {
    const std::uint64_t refusedBefore = display->refusedRequests();
    auto parent = nibWindow("window", {200, 150});
    ASSERT_TRUE(parent);
    ASSERT_TRUE(shownAt(*parent, {200, 150}));
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    auto sheet = nib.value().createWindow("sheetStore").take();
    ASSERT_EQ(sheet->showSheet(*parent), ui::noErr);
    settle();
    xcb_connection_t* c = display->connection();
    auto focus = [&] {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> r(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
        return r ? r->focus : xcb_window_t{XCB_NONE};
    };
    EXPECT_TRUE(runUntil([&] { return focus() == display->nativeId(*sheet); }));
    sheet->hideSheet();
    settle();
    EXPECT_EQ(display->refusedRequests(), refusedBefore);
}

TEST_F(FramedWindows, EveryWindowSaysWhatItIsAndWhoseItIs) {
    auto parent = nibWindow("window", {200, 150});
    ASSERT_TRUE(parent);
    x11::setWindowClass({"qv-test", "Qv-test"});
    struct Dialog {
        ui::FileDialogKind kind;
        const char* title;
    };
    for (const Dialog d : {Dialog{ui::FileDialogKind::getFile, "Open"},
                           Dialog{ui::FileDialogKind::putFile, "Save As"}}) {
        SCOPED_TRACE(d.title);
        ui::FileDialogOptions o;
        o.kind = d.kind;
        o.proposedName = "untitled.syx";
        o.parent = parent.get();
        bool ended = false;
        auto dialog =
            ui::FileDialog::create(o, [&](ui::NavEventCallbackMessage m, ui::FileDialog&) {
                if (m == ui::NavEventCallbackMessage::terminate) ended = true;
            });
        ASSERT_EQ(dialog->run(), ui::noErr);
        settle();
        ui::Window* sheet = parent->attachedSheet();
        ASSERT_NE(sheet, nullptr);
        const std::uint32_t id = display->nativeId(*sheet);
        ASSERT_TRUE(runUntil([&] { return mWm->frameTop(id) > 0; }));
        EXPECT_EQ(mWm->title(id), d.title);
        EXPECT_EQ(mWm->windowClass(id),
                  (std::pair<std::string, std::string>{"qv-test", "Qv-test"}));
        robot->key(0xff1b);  // Escape
        EXPECT_TRUE(runUntil([&] { return ended; }));
    }
}

}  // namespace
}  // namespace x11_test
