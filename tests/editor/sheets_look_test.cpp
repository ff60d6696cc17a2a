// What a person sees: the editor's window with each sheet in each of its states, and with its
// drawer open, rendered as a screenshot is (the window with its attachments). Each picture shows
// the sheet or drawer where it belongs; the pictures are written to the test's temporary folder
// (QV_SHEET_PICTURES names another folder) for a person to look at.
#include <cstdlib>

#include "platform/ui/render_attached.h"
#include "tests/editor/sheet_fixture.h"

namespace view_test {
namespace {

using editor_sheets::XBDSheet;

class SheetLooks : public SheetFixture {
protected:
    fs::path PictureFolder() const {
        if (const char* dir = std::getenv("QV_SHEET_PICTURES")) return dir;
        return mFolder;
    }
    // The window with what is attached to it, written as `name`.png.
    std::shared_ptr<ui::Image> Picture(const std::string& name) {
        Tick();
        std::string error;
        EXPECT_TRUE(ui::renderWindowWithAttachmentsToPng(*mWindow,
                                                         PictureFolder() / (name + ".png"), &error))
            << error;
        return ui::renderWindowWithAttachments(*mWindow);
    }
    // The sheet lies over the top of the window, centred: its middle shows something other than
    // the window did there.
    void ExpectSheetOver(const ui::Image& with, const ui::Image& without) {
        ui::Window* sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        const ui::Rect area = ui::attachedArea(*mWindow);
        const int x = static_cast<int>(-area.left() + mWindow->bounds().width() / 2);
        int differing = 0;
        for (int y = 10; y < static_cast<int>(sheet->bounds().height()) - 10; y += 7)
            if (with.pixel(x, y) != without.pixel(x, y)) ++differing;
        EXPECT_GT(differing, 5);
    }
};

TEST_F(SheetLooks, EverySheetAndTheDrawerShowOverTheEditorsWindow) {
    sim::SimulatedUnit& unit = AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    const auto plain = Picture("window");
    for (const char* word : {"xsps", "xrps", "xdsl"}) {
        SCOPED_TRACE(word);
        HostCommand(word);
        ExpectSheetOver(*Picture(std::string("sheet-") + word), *plain);
        DismissSheets();
    }
    // The bulk-dump sheet: a backup running, and each way one ends.
    unit.setBulkDumpFaults({.silentAfter = 40});
    Answer(ui::FileDialogAnswer::save(mFolder, "unit.syx"));
    HostCommand("xbkp");
    Tick();
    ExpectSheetOver(*Picture("backup-running"), *plain);
    const std::pair<const char*, BulkDumpResult> endings[] = {
        {"done", {BulkDumpResult::Outcome::succeeded, {}}},
        {"silent",
         {BulkDumpResult::Outcome::failed,
          device::Result::Refuse(device::Status::unitSilent, "no frame")}},
        {"cancelled",
         {BulkDumpResult::Outcome::failed,
          device::Result::Refuse(device::Status::cancelled, "cancelled")}},
        {"refused",
         {BulkDumpResult::Outcome::refused,
          device::Result::Refuse(device::Status::notWritable, "read only")}},
    };
    Lib()->CancelBulkDump();
    for (const auto& [name, result] : endings) {
        view.GetBDSheet()->ShowResult(result);
        ExpectSheetOver(*Picture(std::string("backup-") + name), *plain);
    }
    view.GetBDSheet()->ShowRestoreRunning("unit.syx");
    ExpectSheetOver(*Picture("restore-running"), *plain);
    using Operation = BulkDumpResult::Operation;
    view.GetBDSheet()->ShowResult({BulkDumpResult::Outcome::succeeded, {}, Operation::restore});
    Picture("restore-done");
    view.GetBDSheet()->ShowResult({BulkDumpResult::Outcome::failed,
                                   device::Result::Refuse(device::Status::unitGone, "gone"),
                                   Operation::restore});
    Picture("restore-failed");
    view.GetBDSheet()->ShowResult({BulkDumpResult::Outcome::failed,
                                   device::Result::Refuse(device::Status::stopped, "stopped"),
                                   Operation::restore});
    Picture("restore-stopped");
    view.GetBDSheet()->ShowResult(
        {BulkDumpResult::Outcome::succeeded,
         device::Result::Refuse(device::Status::empty, "the file is empty"), Operation::restore});
    Picture("restore-empty");
    view.GetBDSheet()->ShowResult(
        {BulkDumpResult::Outcome::refused,
         device::Result::Refuse(device::Status::otherMode,
                                "the backup is from the unit's Dual Stereo mode, and the unit is "
                                "in Surround mode"),
         Operation::restore});
    Picture("restore-other-mode");
    DismissSheets();
    // The firmware-update sheet running, done and failed.
    editor_sheets::XUpdateSheet& update = *view.GetUpdateSheet();
    update.DoUpdateSheet(Lib());
    update.SetProgress(40);
    ExpectSheetOver(*Picture("update-running"), *plain);
    update.SetProgress(100);
    update.SetResult(true);
    Picture("update-done");
    update.SetResult(false);
    Picture("update-failed");
    DismissSheets();
    // The error sheet with each picture.
    view.GetErrorSheet()->DoErrorSheet(Lib(), 5);
    ExpectSheetOver(*Picture("error-5"), *plain);
    DismissSheets();
    // The drawer, open at the bottom edge: the picture grows by its height.
    HostCommand("Stup");
    Tick(5);
    const auto drawer = Picture("drawer");
    EXPECT_GT(drawer->height(), plain->height() + 50);
}

TEST_F(SheetLooks, TheErrorSheetsOtherPicture) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    const auto plain = Picture("window");
    view.GetErrorSheet()->DoErrorSheet(Lib(), 1);
    ExpectSheetOver(*Picture("error-1"), *plain);
}

}  // namespace
}  // namespace view_test
