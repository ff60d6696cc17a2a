// The view's sheets against simulated Pelko units: OK of the store, rename and device-select
// sheets asks the unit for exactly the chosen item (an empty popup asks for nothing), Cancel asks
// for nothing, every click waits a second first; the bulk-dump sheet follows a backup to its end
// (done, refused by the unit, the unit falling silent, cancelled), and the firmware-update sheet
// reports success only when the unit confirms it.
#include <string>

#include "sim/frame_codec.h"
#include "tests/editor/sheet_fixture.h"

namespace view_test {
namespace {

using editor_sheets::kCommandCancel;
using editor_sheets::kCommandOK;
using editor_sheets::XBDSheet;

class NameSheets : public SheetFixture {
protected:
    // Shows the sheet of `word` and fills it in as a person does: the popup's item, the name.
    ui::Window& Fill(const char* word, int item, const std::string& name) {
        // The host command has to show a sheet first; Sheet() then returns the sheet that is
        // currently shown.
        HostCommand(word);
        ui::Window* sheet = Sheet();
        EXPECT_NE(sheet, nullptr) << word;
        // A reference must be returned, so a missing sheet ends the test through an exception
        // instead of dereferencing null.
        if (!sheet) throw std::runtime_error("no sheet");
        ui::View* popup = sheet->findByID(editor_sheets::kPopupButtonPopup);
        ui::View* edit = sheet->findByID(editor_sheets::kEditTextName);
        // An item above 0 is picked through the popup as a click would pick it, with the responder
        // answering `item`; item 0 sets the minimum and the value straight to 0, which is how the
        // empty-popup case is produced.
        if (item > 0) {
            ui::ScopedPopupMenuResponder choose(
                [item](const ui::Menu&, ui::MenuItemIndex) { return item; });
            EXPECT_TRUE(ui::input::choosePopupItem(*popup, item));
        } else {
            popup->setMinimum(0);
            popup->setValue(0);
        }
        // The name field is filled only while it shows. It is emptied and clicked first, so the
        // typed name replaces the old text; an empty `name` leaves the field blank.
        if (edit->isVisible()) {
            edit->setData(ui::kControlEditTextCFStringTag, std::string());
            EXPECT_TRUE(ui::input::clickView(*edit));
            if (!name.empty()) {
                EXPECT_TRUE(ui::input::typeText(*sheet, name));
            }
        }
        return *sheet;
    }
    std::string UserName(sim::SimulatedUnit& unit, int index) {
        const auto preset = unit.preset(sim::kBankUser, index);
        // "?" stands for a missing preset, and that is never a name the cases expect to be stored.
        return preset ? preset->name : "?";
    }
};

TEST_F(NameSheets, OKAsksTheUnitForExactlyTheChosenPreset) {
    sim::SimulatedUnit& unit = AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    struct Case {
        const char* word;
        int item;
        std::string name;
        std::uint8_t proc;  // what the unit is asked for
        int index;          // the user preset that changes, -1 none
        std::string stored;
    };
    // Popup items count from 1 and user presets from 0, so item 6 changes preset 5, item 3 changes
    // preset 2, and item 0 changes none; a blank name is stored as "untitled".
    const Case cases[] = {
        {"xsps", 6, "Cathedral", sim::proc::kMovePreset, 5, "Cathedral"},
        {"xsps", 1, "", sim::proc::kMovePreset, 0, "untitled"},
        {"xsps", 0, "Nowhere", sim::proc::kMovePreset, -1, ""},
        {"xrps", 3, "Dark Room", sim::proc::kRename, 2, "Dark Room"},
        {"xrps", 0, "Nowhere", sim::proc::kRename, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " item " + std::to_string(c.item));
        // The name is read before the change, so the test can show that OK really changed it and
        // that it did not already hold the expected name.
        const std::string before = c.index >= 0 ? UserName(unit, c.index) : "";
        ui::Window& sheet = Fill(c.word, c.item, c.name);
        // Received messages are cleared after the sheet is filled, so only what OK sends is
        // counted.
        unit.clearReceived();
        ASSERT_TRUE(Click(sheet, kCommandOK));
        EXPECT_EQ(Sheet(), nullptr);  // OK hides the sheet
        Tick(4);
        // The unit is asked for c.proc exactly when a preset was chosen; with item 0 nothing of
        // that kind reaches it.
        EXPECT_EQ(unit.received(c.proc).empty(), c.index < 0);
        if (c.index >= 0) {
            EXPECT_NE(before, c.stored);
            EXPECT_EQ(UserName(unit, c.index), c.stored);
        }
    }
    // The editor's names follow the unit's: the store sheet offers the new names next time.
    EXPECT_TRUE(RunUntil([&] {
        std::vector<std::string> names;
        return Lib()->GetUserNames(&names) && names.size() > 5 &&
               names[5].find("Cathedral") != std::string::npos;
    }));
    HostCommand("xsps");
    ASSERT_NE(Sheet(), nullptr);
    // Menu item 6 shows user preset 5, the same 1-based offset used in the table above.
    const auto menu = Sheet()
                          ->findByID(editor_sheets::kPopupButtonPopup)
                          ->data<ui::MenuRef>(ui::kControlPopupButtonMenuRefTag);
    ASSERT_TRUE(menu && *menu);
    EXPECT_NE((*menu)->itemText(6).find("Cathedral"), std::string::npos);
}

TEST_F(NameSheets, CancelAndThePopupAskNothingAndEveryClickWaitsASecond) {
    sim::SimulatedUnit& unit = AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    for (const char* word : {"xsps", "xrps", "xdsl"}) {
        SCOPED_TRACE(word);
        HostCommand(word);
        ASSERT_NE(Sheet(), nullptr);
        ui::Window& sheet = *Sheet();
        unit.clearReceived();
        // The popup: chosen, the pause, nothing else.
        const auto t0 = platform::runloop::now();
        ui::ScopedPopupMenuResponder choose([](const ui::Menu&, ui::MenuItemIndex) { return 1; });
        ASSERT_TRUE(
            ui::input::choosePopupItem(*sheet.findByID(editor_sheets::kPopupButtonPopup), 1));
        // Choosing the item costs exactly one second and leaves the same sheet showing.
        EXPECT_EQ(platform::runloop::now() - t0, std::chrono::seconds(1));
        EXPECT_EQ(Sheet(), &sheet);
        // Cancel: the pause, the sheet hides, the unit hears nothing.
        ASSERT_TRUE(Click(sheet, kCommandCancel));
        // The time is still measured from t0, so the Cancel click's own second brings the total to
        // two.
        EXPECT_EQ(platform::runloop::now() - t0, std::chrono::seconds(2));
        EXPECT_EQ(Sheet(), nullptr);
        // Drain delivers anything still queued, so the empty check covers messages the clicks
        // might have sent late.
        Drain();
        EXPECT_TRUE(unit.received().empty());
    }
}

TEST_F(NameSheets, TheEditTextKeepsItsNameAndThePopupIsRefilledAtEveryShowing) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    ui::Window& sheet = Fill("xrps", 2, "Keep me");
    ASSERT_TRUE(Click(sheet, kCommandCancel));
    HostCommand("xrps");
    // Cancel hides the rename sheet without destroying it, so the next showing returns the same
    // window object.
    ASSERT_EQ(Sheet(), &sheet);  // the same window, kept
    // The typed name and the chosen item survive Cancel, yet the popup's maximum equals the
    // current number of user names, so the popup was filled again.
    EXPECT_EQ(view.GetRenameSheet()->EnteredName(), "Keep me");
    EXPECT_EQ(view.GetRenameSheet()->ChosenItem(), 2);
    std::vector<std::string> names;
    ASSERT_TRUE(Lib()->GetUserNames(&names));
    EXPECT_EQ(sheet.findByID(editor_sheets::kPopupButtonPopup)->maximum(),
              static_cast<int>(names.size()));
}

TEST_F(NameSheets, DeviceSelectConnectsTheChosenUnit) {
    sim::SimulatedUnit& first = AddUnit();
    sim::SimulatedUnit& second = AddUnit();
    Open();
    // Ten ticks give the scan time to find both simulated units before the device count is read.
    Tick(10);
    ASSERT_NE(Lib(), nullptr);
    ASSERT_EQ(Lib()->GetDeviceCount(), 2);
    // Item 0 (an empty popup) connects nothing.
    ui::Window& none = Fill("xdsl", 0, "");
    first.clearReceived();
    second.clearReceived();
    ASSERT_TRUE(Click(none, kCommandOK));
    Tick(4);
    EXPECT_TRUE(first.received(sim::proc::kWhoAmIRequest).empty());
    EXPECT_TRUE(second.received(sim::proc::kWhoAmIRequest).empty());
    // Item 2 is the second unit.
    ui::Window& sheet = Fill("xdsl", 2, "");
    const auto menu = sheet.findByID(editor_sheets::kPopupButtonPopup)
                          ->data<ui::MenuRef>(ui::kControlPopupButtonMenuRefTag);
    ASSERT_TRUE(menu && *menu);
    // The popup holds one item per unit found, two here.
    EXPECT_EQ((*menu)->countItems(), 2);
    ASSERT_TRUE(Click(sheet, kCommandOK));
    // The connect index follows the popup's 1-based item, so item 2 means the second unit.
    EXPECT_EQ(Lib()->GetConnectMIDIDeviceIndex(), 2);
    // Only the chosen unit is asked who it is; the first unit hears no request at all.
    EXPECT_TRUE(RunUntil([&] { return !second.received(sim::proc::kWhoAmIRequest).empty(); }));
    EXPECT_TRUE(first.received(sim::proc::kWhoAmIRequest).empty());
}

// --- the bulk-dump sheet

class BackupSheet : public SheetFixture {
protected:
    fs::path File() const { return mFolder / "unit.syx"; }
    // Chooses the backup file in the Save dialog, as a person does.
    void StartBackup() {
        // The answer's replacing flag is true only when the file already exists, which is how
        // agreeing to replace it is modelled.
        Answer(ui::FileDialogAnswer::save(mFolder, "unit.syx", fs::exists(File())));
        HostCommand("xbkp");
        Drain();
    }
    XBDSheet& BD() { return *mView->GetBDSheet(); }
};

TEST_F(BackupSheet, FollowsABackupToItsEndAndTheChosenFileChangesOnlyWhenItIsComplete) {
    sim::SimulatedUnit& unit = AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    // These bytes stand for an earlier backup. Only a complete dump may replace them, with every
    // bulk-dump frame joined in order (`whole`).
    const Bytes earlier = {0xF0, 0x7D, 0x00, 0x1A, 0x05, 0x19, 0x00, 0xF7};
    Bytes whole;
    for (const Bytes& f : unit.bulkDumpFrames())
        whole.insert(whole.end(), f.begin(), f.end());
    enum class End { byItself, timeOut, cancel };
    struct Case {
        const char* name;
        sim::BulkDumpFaults faults;
        End end;
        std::string text;
    };
    const Case cases[] = {
        {"complete", {}, End::byItself, "The backup is complete."},
        {"refused by the unit",
         {.nackAfter = 10},
         End::byItself,
         "The backup failed: the unit refused. The chosen file was not changed."},
        {"the unit falls silent",
         {.silentAfter = 10},
         End::timeOut,
         "The backup failed: the unit stopped answering. The chosen file was not changed."},
        {"cancelled",
         {.silentAfter = 10},
         End::cancel,
         "The backup was cancelled. The chosen file was not changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written again on every pass, so each case starts from the earlier backup no
        // matter how the case before it ended.
        WriteBytes(File(), earlier);
        // Faults are set before the backup starts; each case uses either none or exactly one.
        unit.setBulkDumpFaults(c.faults);
        StartBackup();
        // Only the timeout and cancel cases stop partway through, after ten records, so the
        // progress view can be checked at that point.
        if (c.end != End::byItself) {
            // Stuck after ten records: the sheet shows the count and offers Cancel only.
            Tick();
            ASSERT_NE(Sheet(), nullptr);
            EXPECT_EQ(BD().GetMode(), XBDSheet::Mode::progress);
            const int counter = Lib()->InBulkDumpMode();
            EXPECT_EQ(counter, 11);  // 1 with the start frame, one more per record
            // The progress bar's value, the progress text and the library's counter all have to
            // agree.
            EXPECT_EQ(Sheet()->findByID({platform::fourCharCode("Bdpr"), 0})->value(), counter);
            EXPECT_EQ(BD().GetText(), XBDSheet::ProgressText(counter));
            EXPECT_NE(Button(*Sheet(), kCommandCancel), nullptr);
            EXPECT_EQ(Button(*Sheet(), kCommandOK), nullptr);
            if (c.end == End::cancel)
                ASSERT_TRUE(Click(*Sheet(), kCommandCancel));
            else
                Tick(110);  // past the dump's time-out
        }
        Tick(2);
        ASSERT_NE(Sheet(), nullptr);
        EXPECT_EQ(BD().GetMode(), XBDSheet::Mode::outcome);
        EXPECT_EQ(BD().GetText(), c.text);
        // A pass counts as successful when its text is the first case's text; every other outcome
        // must leave the earlier bytes untouched.
        EXPECT_EQ(ReadBytes(File()), c.text == cases[0].text ? whole : earlier);
        // The outcome stays until OK.
        Tick(4);
        ASSERT_NE(Sheet(), nullptr);
        ASSERT_TRUE(Click(*Sheet(), kCommandOK));
        EXPECT_EQ(Sheet(), nullptr);
        Tick(2);
        EXPECT_EQ(Sheet(), nullptr);
        // Nothing is left beside the file.
        EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1);
    }
}

TEST_F(BackupSheet, ABackupThatCannotStartSaysWhy) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    // The save location names a folder that does not exist, so the file cannot be created and the
    // sheet shows why.
    Answer(ui::FileDialogAnswer::save(mFolder / "no such folder", "unit.syx"));
    HostCommand("xbkp");
    Tick(2);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(BD().GetText(), "The backup could not start: the file cannot be written.");
}

TEST_F(BackupSheet, AnExistingFileIsReplacedOnlyWhenThePersonAgreed) {
    sim::SimulatedUnit& unit = AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    const std::string earlier = "an earlier backup";
    WriteText(File(), earlier);
    // With replacing false the person has refused to overwrite the file, so no sheet shows, no
    // dump is requested and the old text stays.
    Answer(ui::FileDialogAnswer::save(mFolder, "unit.syx", /*replacing=*/false));
    HostCommand("xbkp");
    Tick(2);
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_TRUE(unit.received(sim::proc::kBulkDumpRequest).empty());
    EXPECT_EQ(ReadBytes(File()), Bytes(earlier.begin(), earlier.end()));
}

// --- the firmware-update sheet

class FirmwareSheet : public SheetFixture {
protected:
    // The image is four header bytes followed by six records. Each record holds an address of r *
    // 90000 and a size of 100, each written as four little-endian bytes, then 100 bytes of value
    // r. For r = 1 the address 90000 (0x00015F90) is written as 90 5F 01 00. The whole image is 4
    // + 6 * 108 = 652 bytes.
    static Bytes FirmwareFile() {
        Bytes file = {0x51, 0x56, 0x01, 0x00};
        for (int r = 0; r < 6; ++r) {
            const std::int32_t address = r * 90000, size = 100;
            for (const std::int32_t v : {address, size})
                for (int shift = 0; shift < 32; shift += 8)
                    file.push_back(
                        static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
            file.insert(file.end(), static_cast<std::size_t>(size), static_cast<std::uint8_t>(r));
        }
        return file;
    }
    editor_sheets::XUpdateSheet& Update() { return *mView->GetUpdateSheet(); }
};

TEST_F(FirmwareSheet, ReportsSuccessOnlyWhenTheUnitConfirmsIt) {
    struct Case {
        const char* name;
        Bytes file;
        std::function<void(sim::SimulatedUnit&)> fault;
        bool shown;
        bool success;
        bool failure;
    };
    const Case cases[] = {
        {"confirmed", FirmwareFile(), nullptr, true, true, false},
        {"every chunk refused", FirmwareFile(),
         [](sim::SimulatedUnit& u) { u.answerNack(sim::proc::kSectorData, -1); }, true, false,
         true},
        {"refused at the start (not a firmware file)", Bytes{1, 2, 3}, nullptr, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimulatedUnit& unit = AddUnit();
        EditorAUViewVanta& view = Open();
        ASSERT_TRUE(Ready());
        // Every case uses the same three-sector layout on the unit, set before the file is opened.
        unit.setSectorLayout(100, {{0, 100}, {65536, 100}, {131072, 100}});
        // The fault is installed before DoOpenFirmware, so it applies from the update's first
        // chunk onward.
        if (c.fault) c.fault(unit);
        WriteBytes(mFolder / "pelko.fw", c.file);
        Answer(ui::FileDialogAnswer::open(mFolder / "pelko.fw"));
        // The dialog's answer was queued just before this call, so DoOpenFirmware opens that file.
        ASSERT_EQ(view.DoOpenFirmware(), ui::noErr);
        Drain();
        EXPECT_TRUE(view.IsUpdateSheetActive());
        // Whatever the outcome, the update has to finish within the wait limit; the result is then
        // read from the sheet.
        EXPECT_TRUE(RunUntil([&] { return !view.IsUpdateSheetActive(); }, 2000));
        EXPECT_EQ(Sheet() != nullptr, c.shown);
        EXPECT_EQ(Update().ShowsSuccess(), c.success);
        EXPECT_EQ(Update().ShowsFailure(), c.failure);
        if (c.success) {
            EXPECT_EQ(Update().GetProgress(), 100);
        }
        // OK hides it, and it stays hidden.
        ASSERT_NE(Sheet(), nullptr);
        ASSERT_TRUE(Click(*Sheet(), kCommandOK));
        Tick(2);
        EXPECT_EQ(Sheet(), nullptr);
        // Closing the view and dropping the units lets each case start with one fresh unit and a
        // freshly built view.
        Close();
        mUnits.clear();
    }
}

TEST_F(FirmwareSheet, ShowsProgressWhileTheUpdateRunsAndNothingForOneThatNeverStarted) {
    sim::SimulatedUnit& unit = AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    // Cancelled in the dialog: nothing starts, nothing shows.
    ASSERT_EQ(view.DoOpenFirmware(), ui::noErr);
    Tick(2);
    EXPECT_FALSE(view.IsUpdateSheetActive());
    EXPECT_EQ(Sheet(), nullptr);
    // The unit loses the second chunk: the sheet shows how far the update got, no result yet.
    unit.setSectorLayout(100, {{0, 100}, {65536, 100}, {131072, 100}});
    unit.setSilentTo(sim::proc::kSectorData, 1, 1);
    WriteBytes(mFolder / "pelko.fw", FirmwareFile());
    Answer(ui::FileDialogAnswer::open(mFolder / "pelko.fw"));
    ASSERT_EQ(view.DoOpenFirmware(), ui::noErr);
    Tick(2);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_GT(Update().GetProgress(), 0);
    EXPECT_LT(Update().GetProgress(), 100);
    EXPECT_FALSE(Update().ShowsSuccess());
    EXPECT_FALSE(Update().ShowsFailure());
    // The sheet offers no OK while the update is still running; OK appears only with the result.
    EXPECT_EQ(Button(*Sheet(), kCommandOK), nullptr);
    // The chunk goes again after the time-out and the unit confirms the update.
    EXPECT_TRUE(RunUntil([&] { return Update().ShowsSuccess(); }, 400));
    EXPECT_NE(Button(*Sheet(), kCommandOK), nullptr);
}

}  // namespace
}  // namespace view_test
