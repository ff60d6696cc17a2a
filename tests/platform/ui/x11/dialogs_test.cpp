// Alerts and open/save dialogs answered by a person at the display: the robot clicks and types in
// the real windows; the dialogs pick and create files, ask before replacing one, and keep a save
// name from naming another folder.
#include <atomic>
#include <fstream>
#include <thread>

#include "platform/ui/panels/alert_panel.h"
#include "platform/ui/panels/file_panel.h"
#include "tests/platform/ui/x11/window_manager.h"
#include "tests/platform/ui/x11/x11_test_support.h"

namespace x11_test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kXkReturn = 0xff0d;
constexpr std::uint32_t kXkEscape = 0xff1b;
constexpr std::uint32_t kXkUp = 0xff52;
constexpr std::uint32_t kXkBackSpace = 0xff08;

// Fixture that gives each test a fresh folder named after the test under the gtest temp dir. The
// folder holds two presets whose extensions differ in case, a file that does not match, and a
// "Banks" subfolder with one more preset. The file panel starts there, and every dialog attaches
// as a sheet to a nib window shown at 200,100.
class DialogTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        folder = fs::path(::testing::TempDir()) /
                 ("qv_dialogs_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removing first keeps files left from an earlier run of the same test out of the lists,
        // which the tests compare exactly.
        fs::remove_all(folder);
        fs::create_directories(folder / "Banks");
        // Each file gets one byte; "Banks/Plate.pelkp" shows only once the dialog is inside the
        // subfolder.
        for (const char* f : {"Hall.pelkp", "Room.PELKP", "backup.syx", "Banks/Plate.pelkp"})
            std::ofstream(folder / f) << "x";
        ui::FilePanel::setStartFolder(folder);
        parent = nibWindow("window", {200, 100});
    }
    void TearDown() override {
        // The parent window goes ahead of the base teardown, so its sheet is torn down while the
        // display it was shown on still exists.
        parent.reset();
        DisplayTest::TearDown();
        fs::remove_all(folder);
    }
    // Builds a dialog limited to "pelkp" and attached to the parent. The callback copies the reply
    // on userAction and sets ended on terminate, so tests wait for ended and then read reply.
    std::shared_ptr<ui::FileDialog> start(ui::FileDialogKind kind, std::string proposed = {}) {
        ui::FileDialogOptions o;
        o.kind = kind;
        o.extensions = {"pelkp"};
        o.proposedName = std::move(proposed);
        o.parent = parent.get();
        auto d =
            ui::FileDialog::create(o, [this](ui::NavEventCallbackMessage m, ui::FileDialog& d) {
                if (m == ui::NavEventCallbackMessage::userAction) d.getReply(reply);
                if (m == ui::NavEventCallbackMessage::terminate) ended = true;
            });
        EXPECT_EQ(d->run(), ui::noErr);
        // Lets the sheet appear and lay out before a test reads its rows or clicks in it.
        settle();
        return d;
    }
    // Dereferences attachedSheet unchecked, so it is only valid while a dialog is open.
    ui::Window& sheet() { return *parent->attachedSheet(); }
    ui::FileListView& list() {
        // A reference dynamic_cast throws std::bad_cast if the "list" view is of another kind.
        return dynamic_cast<ui::FileListView&>(*sheet().findByID({"list"_4cc, 1}));
    }
    std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        for (const auto& r : list().rows())
            names.push_back(r.name);
        return names;
    }
    // Screen point of a row of the list.
    ui::Point rowOnScreen(int row) {
        // The point is 60 px in from the list's left and at the middle of the row: row 2 lies at
        // top + 2.5 * kRowHeight. It is then moved from window to screen coordinates by the
        // sheet's origin.
        const ui::Rect f = list().frameInWindow();
        return sheet().bounds().origin +
               ui::Point{f.left() + 60, f.top() + (row + 0.5) * ui::FileListView::kRowHeight};
    }
    void clickAt(ui::Point p) { robot->click(int(p.x), int(p.y)); }

    fs::path folder;
    std::unique_ptr<ui::Window> parent;
    ui::NavReply reply;
    bool ended = false;
};

TEST_F(DialogTest, AnAlertIsAnsweredAtTheDisplay) {
    // Watching starts before the alert exists, so waitForWindow on the person thread sees it
    // appear.
    robot->watchWindows();
    std::optional<Robot::Appeared> shown;
    // runStandardAlert blocks the main thread until answered, so the person acts from another
    // thread.
    std::thread person([&] {
        shown = robot->waitForWindow();
        robot->key(kXkReturn);  // the default button
    });
    EXPECT_EQ(
        ui::runStandardAlert(ui::AlertType::stop, "OPEN FILE ERROR", "Not a matching file type"),
        ui::kAlertStdAlertOKButton);
    person.join();
    ASSERT_TRUE(shown);
    // The window that appeared has the alert panel's fixed width, so the Return went to the alert.
    EXPECT_EQ(shown->width, int(ui::AlertPanel::kWidth));

    // Clicking the second button answers 2; Escape answers "Cancel".
    std::thread clicker([&] {
        const auto w = robot->waitForWindow();
        // With no window to click, the thread ends without answering.
        if (!w) return;
        // Button 2 sits left of button 1 at the bottom right.
        robot->click(w->x + w->width - 20 - 84 - 12 - 42, w->y + w->height - 20 - 12);
    });
    EXPECT_EQ(ui::runStandardAlert(ui::AlertType::caution, "Replace?", "", {"Replace", "Keep"}), 2);
    clicker.join();
    std::thread escaper([&] {
        if (robot->waitForWindow()) robot->key(kXkEscape);
    });
    // Escape answers with the "Cancel" button's number, here 2.
    EXPECT_EQ(ui::runStandardAlert(ui::AlertType::note, "Replace?", "", {"Replace", "Cancel"}), 2);
    escaper.join();
}

TEST_F(DialogTest, TheOpenDialogListsFoldersAndMatchingFilesAndPicksOne) {
    auto d = start(ui::FileDialogKind::getFile);
    ASSERT_NE(parent->attachedSheet(), nullptr);
    // Folders first, then the preset files whatever the case of their extension; no bulk dump.
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Banks", "Hall.pelkp", "Room.PELKP"}));
    // The real sheet on the X server may differ from the offscreen rendering by at most 2 per
    // channel; the PNG is kept in the temp dir to look at.
    auto shot = display->screenshot(sheet());
    ASSERT_TRUE(shot);
    EXPECT_LE(maxPixelDifference(*shot, *ui::renderWindow(sheet())), 2);
    shot->writePng(::testing::TempDir() + "open_dialog_on_x11.png");

    // A double click opens the folder; Backspace goes back; Up and Return pick the file.
    const auto banks = rowOnScreen(0);
    // Row 0 is "Banks" because folders sort first.
    robot->doubleClick(int(banks.x), int(banks.y));
    ASSERT_TRUE(runUntil([&] { return rowNames() == std::vector<std::string>{"Plate.pelkp"}; }));
    robot->key(kXkBackSpace);
    // Three rows again means the list is back in the start folder.
    ASSERT_TRUE(runUntil([&] { return rowNames().size() == 3; }));
    // Row 2 is "Room.PELKP"; Up then selects row 1, "Hall.pelkp", and Return opens it.
    clickAt(rowOnScreen(2));
    robot->key(kXkUp);
    robot->key(kXkReturn);
    ASSERT_TRUE(runUntil([&] { return ended; }));
    EXPECT_EQ(reply.action, ui::NavUserAction::open);
    ASSERT_EQ(reply.selection.size(), 1u);
    // Compared with weakly_canonical, so the path matches the dialog's resolved path even when the
    // temp dir is reached through a symlink.
    EXPECT_EQ(reply.selection[0], fs::weakly_canonical(folder) / "Hall.pelkp");
    // Ending the dialog detaches the sheet from its parent.
    EXPECT_EQ(parent->attachedSheet(), nullptr);
}

TEST_F(DialogTest, TheSaveDialogCreatesAFileAndAsksBeforeReplacingOne) {
    // A new name: typed over the proposal's stem, which is selected; saved with Return.
    auto d = start(ui::FileDialogKind::putFile, "untitled.pelkp");
    // The name field has focus from the start, so typing needs no click first.
    EXPECT_EQ(sheet().keyboardFocus(), sheet().findByID({"name"_4cc, 1}));
    robot->type("Big Hall");
    auto& name = dynamic_cast<ui::EditText&>(*sheet().findByID({"name"_4cc, 1}));
    // Typed keys reach the field as X events handled by the loop, hence runUntil; on failure the
    // field's text is printed.
    ASSERT_TRUE(runUntil([&] { return name.text() == "Big Hall.pelkp"; })) << name.text();
    robot->key(kXkReturn);
    ASSERT_TRUE(runUntil([&] { return ended; }));
    EXPECT_EQ(reply.action, ui::NavUserAction::saveAs);
    EXPECT_EQ(reply.saveFileName, "Big Hall.pelkp");
    EXPECT_EQ(reply.saveFolder, fs::weakly_canonical(folder));
    EXPECT_FALSE(reply.replacing);
    // Writing the chosen file makes it appear in the next dialog's list.
    std::ofstream(reply.saveFolder / reply.saveFileName) << "preset";

    // An existing name: clicking the file takes its name; the person agrees to replace it.
    ended = false;
    // Both are cleared so the second dialog's results are not mistaken for the first's.
    reply = {};
    // Watching starts before the dialog, so both the sheet and the later replace alert are seen as
    // they appear.
    robot->watchWindows();
    d = start(ui::FileDialogKind::putFile, "untitled.pelkp");
    // A save dialog also lists "backup.syx". Files sort without regard to case ("backup" < "Big" <
    // "Hall" < "Room") after the folder.
    ASSERT_EQ(rowNames(), (std::vector<std::string>{"Banks", "backup.syx", "Big Hall.pelkp",
                                                    "Hall.pelkp", "Room.PELKP"}));
    // Takes the sheet's appearance off the queue, so the person thread's waitForWindow gets the
    // alert.
    robot->waitForWindow();  // the sheet
    // Row 3 is "Hall.pelkp", whose name the click copies into the field.
    clickAt(rowOnScreen(3));
    ASSERT_TRUE(runUntil([&] {
        return dynamic_cast<ui::EditText&>(*sheet().findByID({"name"_4cc, 1})).text() ==
               "Hall.pelkp";
    }));
    std::thread person([&] {
        const auto alert = robot->waitForWindow();
        if (!alert) return;
        // "Replace" is button 1, at the bottom right.
        robot->click(alert->x + alert->width - 20 - 42, alert->y + alert->height - 20 - 12);
    });
    // Clicking Save on an existing name raises the replace alert that the person thread answers.
    const auto save = onScreen(*sheet().findByID({"okbt"_4cc, 0}));
    clickAt(save);
    ASSERT_TRUE(runUntil([&] { return ended; }));
    person.join();
    EXPECT_EQ(reply.saveFileName, "Hall.pelkp");
    EXPECT_TRUE(reply.replacing);

    // Refusing to replace keeps the dialog open; Escape then cancels.
    ended = false;
    reply = {};
    // Proposing an existing name lets Return ask to replace at once.
    d = start(ui::FileDialogKind::putFile, "Room.PELKP");
    std::atomic<bool> refused{false};
    std::thread refuser([&] {
        // The first window is the sheet and the second the alert; Escape declines. refused is set
        // even if a window never shows, so the main loop stops waiting.
        if (robot->waitForWindow() && robot->waitForWindow()) robot->key(kXkEscape);
        refused = true;
    });
    robot->key(kXkReturn);
    EXPECT_TRUE(runUntil([&] { return refused.load(); }));
    refuser.join();
    // Runs the loop for 50 ms on a condition that is never true, giving the dialog time to end if
    // declining wrongly ended it.
    runUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(ended);
    // This Escape reaches the sheet, which is still open, and cancels it.
    robot->key(kXkEscape);
    ASSERT_TRUE(runUntil([&] { return ended; }));
    EXPECT_EQ(reply.action, ui::NavUserAction::cancel);
}

// Starts inside "Banks" and uses the "fold" popup to go up one level.
TEST_F(DialogTest, TheWhereMenuGoesToAnEnclosingFolder) {
    ui::FilePanel::setStartFolder(folder / "Banks");
    auto d = start(ui::FileDialogKind::getFile);
    ASSERT_EQ(rowNames(), (std::vector<std::string>{"Plate.pelkp"}));
    ui::View& where = *sheet().findByID({"fold"_4cc, 1});
    robot->watchWindows();
    std::thread person([&] {
        const auto p = onScreen(where);
        robot->click(int(p.x), int(p.y));
        const auto menu = robot->waitForWindow();
        if (!menu) return;
        // Item 2: the enclosing folder.
        robot->click(menu->x + 30,
                     menu->y + int(ui::MenuPanel::kPadding + 1.5 * ui::MenuPanel::kItemHeight));
    });
    // Three rows means the list shows the outer folder again.
    EXPECT_TRUE(runUntil([&] { return rowNames().size() == 3; }));
    person.join();
    // Cancelling ends the dialog before teardown.
    robot->key(kXkEscape);
    EXPECT_TRUE(runUntil([&] { return ended; }));
}

TEST_F(DialogTest, ASheetDialogGoesWithItsWindow) {
    // Queries the test server's windows by title and id, the way a window manager sees them.
    WindowManager wm(server().display());
    ASSERT_TRUE(wm.ok());
    ui::FileDialogOptions o;
    o.kind = ui::FileDialogKind::putFile;
    o.message = "Back Up Unit";
    o.proposedName = "backup.syx";
    o.parent = parent.get();
    auto d = ui::FileDialog::create(o, [this](ui::NavEventCallbackMessage m, ui::FileDialog& d) {
        if (m == ui::NavEventCallbackMessage::userAction) d.getReply(reply);
        if (m == ui::NavEventCallbackMessage::terminate) ended = true;
    });
    ASSERT_EQ(d->run(), ui::noErr);
    // The weak pointer watches the dialog once the test drops its own reference, showing whether
    // anything else keeps it alive.
    const std::weak_ptr<ui::FileDialog> running = d;
    d.reset();
    settle();
    ASSERT_TRUE(wm.find("Back Up Unit"));
    // The native id is read now because sheet() needs the parent, which is reset below.
    const std::uint32_t sheetId = display->nativeId(sheet());

    // Hidden with its window, and back with it.
    parent->hide();
    settle();
    EXPECT_FALSE(wm.find("Back Up Unit"));
    parent->select();
    settle();
    EXPECT_TRUE(wm.find("Back Up Unit"));

    // The window goes (its program closed it): the dialog is cancelled, freed and off the screen.
    parent.reset();
    settle();
    EXPECT_TRUE(ended);
    EXPECT_EQ(reply.action, ui::NavUserAction::cancel);
    EXPECT_TRUE(running.expired());
    EXPECT_FALSE(wm.exists(sheetId));
}

}  // namespace
}  // namespace x11_test
