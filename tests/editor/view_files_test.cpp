// The view's file dialogs and what they hand the library: the name a Save dialog proposes (from a
// preset name the unit sent, whatever it holds), the extension an opened file must carry, a typed
// name that stays inside the folder chosen, a file replaced only when the person agreed (and then
// by writing a new file beside it, never by deleting it first), a restore that sends nothing but a
// bulk dump of the family, and dialogs that belong to their own view.
#include <sys/stat.h>

#include <string>

#include "platform/ui/dialogs.h"
#include "sim/frame_codec.h"
#include "tests/editor/sheet_fixture.h"

namespace view_test {
namespace {

using editor_sheets::XBDSheet;

TEST(PresetFileName, IsAPlainFileNameWhateverThePresetIsCalled) {
    struct Case {
        std::string tone;
        std::string name;
    };
    const std::string nul("a\0b", 3);
    const Case cases[] = {
        {" Large Hall  ", "Large Hall.pelkp"},
        {"Hall/Plate", "Hall_Plate.pelkp"},
        {"../../etc/passwd", "___.._etc_passwd.pelkp"},
        {"/", "_.pelkp"},
        {".", "_.pelkp"},
        {"..", "__.pelkp"},
        {".hidden", "_hidden.pelkp"},
        {"", "untitled.pelkp"},
        {"    ", "untitled.pelkp"},
        {nul,
         "a\xEF\xBF\xBD"
         "b.pelkp"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9.pelkp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tone);
        const std::string name = EditorAUViewVanta::ProposedPresetFileName(c.tone, "pelkp");
        EXPECT_EQ(name, c.name);
        EXPECT_TRUE(ui::isPlainFileName(name));
    }
    // A long name is cut before a character, to what a folder takes.
    const std::string longName =
        EditorAUViewVanta::ProposedPresetFileName(std::string(300, 'x') + "\xC3\xA9", "pelkp");
    EXPECT_LE(longName.size(), 255u);
    EXPECT_TRUE(ui::isPlainFileName(longName));
    EXPECT_EQ(longName.substr(longName.size() - 6), ".pelkp");
}

class FileDialogs : public SheetFixture {};

TEST_F(FileDialogs, TheSaveDialogProposesTheUnitsPresetNameMadeSafe) {
    sim::SimulatedUnit& unit = AddUnit();
    unit.setPresetName(sim::kBankUser, 0, "../../x");
    Open();
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(Lib());
    Lib()->SetPresetIndex_Combined(0);
    ASSERT_TRUE(RunUntil([&] { return Lib()->GetPresetIndex_Combined() == 0; }));
    Tick(4);
    HostCommand("save");
    Drain();
    ASSERT_EQ(mDialogs.size(), 1u);
    EXPECT_EQ(mDialogs[0].kind, ui::FileDialogKind::putFile);
    EXPECT_EQ(mDialogs[0].proposedName, "___.._x.pelkp");
    EXPECT_EQ(mDialogs[0].parent, mWindow.get());
    EXPECT_EQ(mDialogs[0].modality, ui::DialogModality::windowModal);
}

TEST_F(FileDialogs, AnOpenedPresetFileMustCarryThePresetExtensionInAnyCase) {
    sim::SimulatedUnit& unit = AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    const fs::path preset = fs::path(QV_DEVICE_FILES_DATA_DIR) / "whole_routing.pelkp";
    struct Case {
        std::string name;
        bool opened;
    };
    const Case cases[] = {
        {"Whole.PELKP", true}, {"whole.pelkp", true},      {"backup.syx", false},
        {"whole", false},      {"whole.pelkp.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(preset, mFolder / c.name, fs::copy_options::overwrite_existing);
        mAlerts.clear();
        unit.clearReceived();
        Answer(ui::FileDialogAnswer::open(mFolder / c.name));
        HostCommand("open");
        Drain();
        EXPECT_EQ(view.GetFileRef().path(), mFolder / c.name);
        EXPECT_EQ(view.IsPresetOpenPending(), c.opened);
        Tick(2);
        EXPECT_EQ(unit.received(sim::proc::kParamList).size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_TRUE(mAlerts.empty());
        } else {
            ASSERT_EQ(mAlerts.size(), 1u);
            EXPECT_EQ(mAlerts[0].type, ui::AlertType::stop);
            EXPECT_EQ(mAlerts[0].error, "OPEN FILE ERROR");
            EXPECT_EQ(mAlerts[0].explanation, "Not a matching file type");
        }
    }
}

TEST_F(FileDialogs, SavingWritesANewFileAndReplacesAnOldOneOnlyAsAgreedAndWhole) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    const fs::path file = mFolder / "Hall.pelkp";
    const std::string old = "an earlier preset";
    auto content = [&] {
        const Bytes b = ReadBytes(file);
        return std::string(b.begin(), b.end());
    };
    // A new file.
    Answer(ui::FileDialogAnswer::save(mFolder, "Hall.pelkp"));
    HostCommand("save");
    Drain();
    EXPECT_NE(content().find("<PelkoPreset"), std::string::npos);
    // An existing one the person did not agree to replace stays.
    WriteText(file, old);
    Answer(ui::FileDialogAnswer::save(mFolder, "Hall.pelkp", /*replacing=*/false));
    HostCommand("save");
    Drain();
    EXPECT_EQ(content(), old);
    // Replaced as agreed: its permissions stay.
    ::chmod(file.c_str(), 0640);
    Answer(ui::FileDialogAnswer::save(mFolder, "Hall.pelkp", /*replacing=*/true));
    HostCommand("save");
    Drain();
    EXPECT_NE(content().find("<PelkoPreset"), std::string::npos);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A file that may not be changed is never deleted to make room: it stays as it was.
    WriteText(file, old);
    ::chmod(file.c_str(), 0444);
    ui::NavReply reply;
    reply.validRecord = true;
    reply.action = ui::NavUserAction::saveAs;
    reply.saveFolder = mFolder;
    reply.saveFileName = "Hall.pelkp";
    reply.replacing = true;
    EXPECT_NE(view.SavePresetFile(reply), ui::noErr);
    EXPECT_EQ(content(), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1);
    // A typed name never leaves the folder chosen.
    for (const char* name : {"../Escaped.pelkp", "sub/Hall.pelkp", "..", ""}) {
        SCOPED_TRACE(name);
        reply.saveFileName = name;
        EXPECT_NE(view.SavePresetFile(reply), ui::noErr);
        EXPECT_NE(view.SaveBulkDumpFile(reply), ui::noErr);
    }
    EXPECT_FALSE(fs::exists(mFolder.parent_path() / "Escaped.pelkp"));
}

TEST_F(FileDialogs, TwoViewsEachKeepTheirOwnDialog) {
    AddUnit();
    EditorAUViewVanta& first = Open();
    ASSERT_TRUE(Ready());
    // A second view of the same Audio Unit, in a window of its own.
    auto window = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                               ui::Rect::make(700, 40, 640, 300));
    au::ComponentInstance raw = nullptr;
    ASSERT_EQ(au::openComponent(ViewComponent(), &raw), au::noErr);
    au::ScopedInstance secondInstance(raw);
    au::OSStatus status = au::errUnknown;
    au::createCarbonView(raw, mUnit.get(), *window, nullptr, ui::Rect{}, &status);
    ASSERT_EQ(status, au::noErr);
    auto& second = *static_cast<EditorAUViewVanta*>(au::viewComponentObject(raw));
    Tick();
    for (const char* name : {"first.pelkp", "second.pelkp"})
        WriteText(mFolder / name, "x");
    // Both dialogs are open at once, each as a sheet of its own view's window.
    Answer(ui::FileDialogAnswer::open(mFolder / "first.pelkp"));
    Answer(ui::FileDialogAnswer::open(mFolder / "second.pelkp"));
    ASSERT_EQ(first.DoOpenPreset(), ui::noErr);
    ASSERT_EQ(second.DoOpenPreset(), ui::noErr);
    EXPECT_NE(mWindow->attachedSheet(), nullptr);
    EXPECT_NE(window->attachedSheet(), nullptr);
    Drain();
    EXPECT_EQ(first.GetFileRef().name(), "first.pelkp");
    EXPECT_EQ(second.GetFileRef().name(), "second.pelkp");
    EXPECT_EQ(first.GetFileDialog(), nullptr);
    EXPECT_EQ(second.GetFileDialog(), nullptr);
    // A view that goes while its dialog is open is not called back.
    Answer(ui::FileDialogAnswer::open(mFolder / "second.pelkp"));
    ASSERT_EQ(second.DoOpenPreset(), ui::noErr);
    secondInstance.reset();
    window.reset();
    Drain();
}

class Restore : public SheetFixture {};

TEST_F(Restore, OnlyABulkDumpOfTheFamilyInASyxFileReachesTheUnit) {
    sim::SimulatedUnit& unit = AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    Bytes dump;
    for (const Bytes& f : unit.bulkDumpFrames())
        dump.insert(dump.end(), f.begin(), f.end());
    const Bytes foreign = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    const Bytes noise = {0x12, 0x34, 0xF0, 0x7D, 0x00};
    struct Case {
        std::string name;
        Bytes content;
        std::string alertTitle;  // empty: sent
        std::string alertText;
    };
    const Case cases[] = {
        {"unit.SYX", dump, "", ""},
        {"unit.txt", dump, "OPEN FILE ERROR", "Not a matching bulk dump file"},
        {"unit", dump, "OPEN FILE ERROR", "Not a matching bulk dump file"},
        {"foreign.syx", foreign, "RESTORE ERROR",
         "The unit's memory was not restored from \xE2\x80\x9C"
         "foreign.syx\xE2\x80\x9D: a frame "
         "of another maker."},
        {"noise.syx", noise, "RESTORE ERROR",
         "The unit's memory was not restored from \xE2\x80\x9C"
         "noise.syx\xE2\x80\x9D: a byte "
         "outside any System Exclusive frame."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(mFolder / c.name, c.content);
        mAlerts.clear();
        unit.clearReceived();
        Answer(ui::FileDialogAnswer::open(mFolder / c.name));
        HostCommand("xres");
        Drain();
        ASSERT_EQ(mDialogs.back().extensions, std::vector<std::string>{"syx"});
        if (c.alertTitle.empty()) {
            EXPECT_TRUE(mAlerts.empty());
            // Every frame of the dump, bulk start to bulk end, went out.
            EXPECT_EQ(unit.received(sim::proc::kPresetStart).size(), 99u);
            EXPECT_EQ(unit.received(sim::proc::kBulkEnd).size(), 1u);
            ASSERT_NE(Sheet(), nullptr);
            // The sheet says so once the last frame has gone out.
            Tick();
            EXPECT_EQ(
                view.GetBDSheet()->GetText(),
                XBDSheet::ResultText(
                    {BulkDumpResult::Outcome::succeeded, {}, BulkDumpResult::Operation::restore}));
            ASSERT_TRUE(Click(*Sheet(), editor_sheets::kCommandOK));
        } else {
            ASSERT_EQ(mAlerts.size(), 1u);
            EXPECT_EQ(mAlerts[0].type, ui::AlertType::stop);
            EXPECT_EQ(mAlerts[0].error, c.alertTitle);
            EXPECT_EQ(mAlerts[0].explanation, c.alertText);
            // No arbitrary byte reaches the unit.
            EXPECT_TRUE(unit.received().empty());
            EXPECT_EQ(Sheet(), nullptr);
        }
    }
}

TEST_F(Restore, AnEmptyFileGoesOutAsNothingAndTheSheetSaysItHeldNothing) {
    sim::SimulatedUnit& unit = AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    WriteBytes(mFolder / "empty.syx", {});
    mAlerts.clear();
    unit.clearReceived();
    Answer(ui::FileDialogAnswer::open(mFolder / "empty.syx"));
    HostCommand("xres");
    Drain();
    Tick();
    EXPECT_TRUE(mAlerts.empty());
    // Nothing went out, and the unit is asked for its presets and names as after any restore.
    EXPECT_TRUE(unit.received(sim::proc::kBulkStart).empty());
    EXPECT_EQ(unit.received(sim::proc::kMovePreset).size(), 1u);
    EXPECT_GE(unit.received(sim::proc::kNamesRequest).size(), 2u);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(view.GetBDSheet()->GetText(),
              "The file held nothing: no frame went out to the unit. Its presets and names were "
              "read again.");
}

// What the sheet and the refusal's alert say where the status alone says too little.
TEST(BulkDumpSheetText, SaysWhatTheUserNeedsToKnow) {
    using Outcome = BulkDumpResult::Outcome;
    using Operation = BulkDumpResult::Operation;
    using device::Result;
    using device::Status;
    struct Case {
        BulkDumpResult result;
        std::string text;
    };
    const Case cases[] = {
        {{Outcome::refused,
          Result::Refuse(Status::otherMode,
                         "the backup is from the unit's Stereo mode, and the unit is in Surround "
                         "mode"),
          Operation::restore},
         "The restore could not start: the backup is from the unit's Stereo mode, and the unit is "
         "in Surround mode."},
        {{Outcome::succeeded, Result::Refuse(Status::empty, "the file is empty"),
          Operation::restore},
         "The file held nothing: no frame went out to the unit. Its presets and names were read "
         "again."},
        {{Outcome::failed, Result::Refuse(Status::stopped, "12 of 300 frames went out"),
          Operation::restore},
         "The restore failed: it was stopped before its end. The unit's memory may be restored "
         "only in part."},
        {{Outcome::refused,
          Result::Refuse(Status::otherDevice, "the frame at 0 is for device 0x01"),
          Operation::restore},
         "The restore could not start: a bulk dump for another device."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XBDSheet::ResultText(c.result), c.text);
    }
}

}  // namespace
}  // namespace view_test
