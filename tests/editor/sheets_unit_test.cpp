// The sheets on their own, each made from a nib written for the test: what a sheet needs of its
// window (a missing window or required control raises the lookup's status, a sheet that needs
// nothing shows nothing and says so), the error sheet's picture, the firmware-update sheet's
// texts, the generic store sheet with a library of the kind it is written for, and the document
// dialogs beside the view's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <memory>
#include <string>
#include <vector>

#include "editor/sheets/NavDocumentFunctions.h"
#include "editor/sheets/XBDSheet.h"
#include "editor/sheets/XErrorSheet.h"
#include "editor/sheets/XMessageErrorSheet.h"
#include "editor/sheets/XNameSheets.h"
#include "editor/sheets/XSetupDrawer.h"
#include "editor/sheets/XUpdateSheet.h"
#include "platform/kit/kit_controls.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"
#include "platform/ui/ui.h"
#include "tests/editor/dialog_answers.h"

namespace {

namespace ui = platform::ui;
using editor_sheets::NibSource;

// Bundle name that Source gives every NibSource and that mPicture registers the picture view class
// under; the two must agree.
constexpr const char* kBundle = "test.sheets";

// Builds one sheet-class window element of 300 by 120 around the given control elements. Source
// wraps one or more of these in a nib, and tests drop a control string or change the name to make
// a window lack a control or be absent.
std::string Window(const std::string& name, const std::string& controls) {
    return "  <window name=\"" + name + "\" class=\"sheet\" width=\"300\" height=\"120\">\n" +
           controls + "  </window>\n";
}

// The popup that the store, rename and device-select sheets look up, starting with one item (min,
// max and value all 1); the generic store test reads its maximum after the library has filled it.
const std::string kPopup =
    "    <control kind=\"popup-button\" id=\"POPB/1\" x=\"10\" y=\"10\" width=\"200\" "
    "height=\"22\" min=\"1\" max=\"1\" value=\"1\"/>\n";
// The name field those sheets look up; the generic store test writes the name to store into it.
const std::string kEdit =
    "    <control kind=\"edit-text\" id=\"edtx/1\" x=\"10\" y=\"40\" width=\"200\" "
    "height=\"22\"/>\n";
// Cancel and OK buttons, each carrying a four-character command code; tests find a button by its
// command id, not by an id attribute, and click it.
const std::string kButtons =
    "    <control kind=\"push-button\" command=\"not!\" x=\"120\" y=\"80\" width=\"80\" "
    "height=\"24\" title=\"Cancel\"/>\n"
    "    <control kind=\"push-button\" command=\"ok  \" x=\"210\" y=\"80\" width=\"80\" "
    "height=\"24\" title=\"OK\"/>\n";
// The update sheet's progress bar (0 to 100) and its two result texts, succ/0 and succ/1; the "no
// failure text" case cuts this string before its last control to drop succ/1.
const std::string kUpdateControls =
    "    <control kind=\"progress-bar\" id=\"Prog/0\" x=\"10\" y=\"10\" width=\"200\" height=\"8\" "
    "min=\"0\" max=\"100\"/>\n"
    "    <control kind=\"static-text\" id=\"succ/0\" x=\"10\" y=\"30\" width=\"200\" height=\"16\" "
    "text=\"done\"/>\n"
    "    <control kind=\"static-text\" id=\"succ/1\" x=\"10\" y=\"50\" width=\"200\" height=\"16\" "
    "text=\"failed\"/>\n";
// A pane with the root control's id that fills the whole window. The error sheet puts its picture
// into it, and a window named "sheetOther" holding only this pane gives a nib where the window a
// sheet asks for is absent.
const std::string kRoot =
    "    <control kind=\"user-pane\" id=\"AUid/9999\" x=\"0\" y=\"0\" width=\"300\" "
    "height=\"120\"/>\n";

// Fixture giving each test a parent window, a manual clock, captured trace lines and a picture
// view class registered for kBundle.
class SheetNibs : public ::testing::Test {
protected:
    // Wraps the given window elements in a nib root, loads it through the fixture's image cache,
    // and hands it with kBundle and the view class scope to a NibSource; a load failure is
    // reported through EXPECT, since the function has to return a value.
    NibSource Source(const std::string& windows) {
        auto nib =
            ui::Nib::loadString("<nib format=\"1\">\n" + windows + "</nib>\n", "test.nib", mImages);
        EXPECT_TRUE(nib) << nib.error();
        return NibSource(kBundle, "test", {}, nib.take(), &mScope, mImages);
    }
    // Runs `make` and answers the status it raised (noErr when none).
    template <class F>
    ui::Status Raised(F&& make) {
        // Sheets report a failed lookup by throwing its ui::Status, so a throw is turned into a
        // return value here and the case table can compare it with noErr.
        try {
            make();
        } catch (const ui::Status& s) {
            return s;
        }
        return ui::noErr;
    }

    // Time moves only when a test moves it, so the update test can check that clicking OK took no
    // time.
    platform::runloop::ScopedManualClock mClock;
    // Collects trace output so tests can look for ERROR lines and for the drawer's exact line.
    platform::ScopedTraceCapture mTrace;
    ui::ImageCacheRef mImages = std::make_shared<ui::ImageCache>(std::filesystem::path());
    ui::ViewClassScope mScope;
    // Declared after mImages and mScope because members are initialized in declaration order and
    // this registration uses both.
    ui::ViewClassRegistration mPicture =
        ui::registerViewClassForBundle<ui::TPngPictControl>(kBundle, mImages, &mScope);
    // Every sheet attaches to this 600 by 260 document window; the tests read attachedSheet to see
    // whether one shows.
    ui::Window mParent{ui::WindowClass::document, 0, ui::Rect::make(0, 0, 600, 260)};
};

TEST_F(SheetNibs, AMissingWindowOrRequiredControlRaisesItsStatusWithAnErrorLine) {
    using editor_sheets::kControlMissingErr;
    using editor_sheets::kWindowMissingErr;
    // A complete window for each sheet; each also serves another sheet as a nib where that sheet's
    // window is absent, the store window for rename and update, the rename window for store.
    const std::string store = Window("sheetStore", kPopup + kEdit + kButtons);
    const std::string rename = Window("sheetRename", kPopup + kEdit + kButtons);
    const std::string select = Window("sheetDevSelect", kPopup + kEdit + kButtons);
    const std::string update = Window("sheetUpdate", kUpdateControls);
    struct Case {
        const char* name;
        std::string nib;
        std::function<void(NibSource)> make;
        ui::Status status;
    };
    // Rename, device select and update raise from construction alone, while the store sheet is
    // also shown with DoStoreSheet before its result is compared.
    auto makeRename = [this](NibSource s) { editor_sheets::XRenameSheet(s, &mParent, nullptr); };
    auto makeSelect = [this](NibSource s) { editor_sheets::XDevSelectSheet(s, &mParent, nullptr); };
    auto makeUpdate = [this](NibSource s) { editor_sheets::XUpdateSheet(s, &mParent, nullptr); };
    auto showStore = [this](NibSource s) {
        editor_sheets::XStoreSheet sheet(s, &mParent, nullptr);
        sheet.DoStoreSheet(nullptr);
    };
    // In "update: no failure text", substr keeps kUpdateControls only up to its last "
    // <control", leaving the progress bar and succ/0.
    const Case cases[] = {
        {"rename: complete", rename, makeRename, ui::noErr},
        {"rename: no window", store, makeRename, kWindowMissingErr},
        {"rename: no name field", Window("sheetRename", kPopup + kButtons), makeRename,
         kControlMissingErr},
        {"rename: no popup", Window("sheetRename", kEdit + kButtons), makeRename,
         kControlMissingErr},
        {"device select: complete", select, makeSelect, ui::noErr},
        {"device select: no name field (never read, still needed)",
         Window("sheetDevSelect", kPopup + kButtons), makeSelect, kControlMissingErr},
        {"update: complete", update, makeUpdate, ui::noErr},
        {"update: no failure text",
         Window("sheetUpdate", kUpdateControls.substr(0, kUpdateControls.rfind("    <control"))),
         makeUpdate, kControlMissingErr},
        {"update: no window", store, makeUpdate, kWindowMissingErr},
        {"store: complete", store, showStore, ui::noErr},
        {"store: no window", rename, showStore, kWindowMissingErr},
        {"store: no popup", Window("sheetStore", kEdit + kButtons), showStore, kControlMissingErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so the ERROR check sees only this case's lines.
        mTrace.clear();
        // Each case loads its own nib, so no case sees controls from another.
        EXPECT_EQ(Raised([&] { c.make(Source(c.nib)); }), c.status);
        EXPECT_EQ(mTrace.contains("ERROR"), c.status != ui::noErr);
        // Nothing stays attached after any case, the complete store case included.
        EXPECT_EQ(mParent.attachedSheet() != nullptr, false);
        // Hides whatever the previous check found attached, so one failing case does not leave
        // later cases with a busy parent.
        if (ui::Window* shown = mParent.attachedSheet()) shown->hideSheet();
    }
}

// Unlike the sheets above, XBDSheet and XErrorSheet return the lookup status instead of raising
// it, and attach nothing.
TEST_F(SheetNibs, SheetsThatNeedNothingShowNothingWithoutTheirWindowAndSaySo) {
    editor_sheets::XBDSheet dump(Source(Window("sheetOther", kRoot)), &mParent, nullptr);
    EXPECT_EQ(dump.DoBDSheet(4), editor_sheets::kWindowMissingErr);
    EXPECT_EQ(mParent.attachedSheet(), nullptr);
    // Hide is called on a sheet that never showed.
    dump.Hide();
    editor_sheets::XErrorSheet error(Source(Window("sheetOther", kRoot)), &mParent, nullptr);
    EXPECT_EQ(error.DoErrorSheet(nullptr, 5), editor_sheets::kWindowMissingErr);
    EXPECT_EQ(mParent.attachedSheet(), nullptr);
    // A bulk-dump sheet without its progress control, text or buttons still shows.
    editor_sheets::XBDSheet bare(Source(Window("sheetBulkDump", "")), &mParent, nullptr);
    EXPECT_EQ(bare.DoBDSheet(4), ui::noErr);
    EXPECT_NE(mParent.attachedSheet(), nullptr);
}

TEST_F(SheetNibs, ADrawerWithoutItsWindowIsNotShownSaysSoAndIsTriedAgain) {
    editor_sheets::XSetupDrawer drawer(Source(Window("sheetOther", kRoot)), &mParent, nullptr);
    // The exact text, spaces and trailing newline included, that the drawer traces when its window
    // is not found.
    const std::string line =
        " XSetupDrawer::CreateNibDrawerWindow() ERROR  mCurrentDrawer == NULL inDrawerName= "
        "drawerSetup   \n";
    // Two attempts with the same drawer: a failed lookup is not remembered, so each DoSetupDrawer
    // logs the line again, which the per-attempt trace clear makes visible.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        mTrace.clear();
        drawer.DoSetupDrawer();
        EXPECT_EQ(drawer.GetDrawerWindow(), nullptr);
        EXPECT_FALSE(drawer.IsOpen());
        // The line as it stands, a line of its own among what the nib lookup said.
        EXPECT_NE(("\n" + mTrace.text()).find("\n" + line), std::string::npos) << mTrace.text();
    }
}

TEST_F(SheetNibs, TheErrorSheetsPictureIsChosenByTheFirstCode) {
    struct Case {
        std::vector<int> codes;
        std::string picture;
    };
    // Only the first code a sheet gets picks the picture: 5 gives error1.png, 1 and 0 give
    // error2.png, and in {5, 1} the second call changes GetErrorCode to 1 while the picture stays
    // error1.png.
    const Case cases[] = {
        {{5}, "error1.png"},    {{1}, "error2.png"},    {{0}, "error2.png"},
        {{5, 1}, "error1.png"}, {{1, 5}, "error2.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // A new sheet per case, so the case's first code is the first this sheet sees.
        editor_sheets::XErrorSheet sheet(Source(Window("sheetError", kRoot + kButtons)), &mParent,
                                         nullptr);
        for (const int code : c.codes) {
            EXPECT_EQ(sheet.DoErrorSheet(nullptr, code), ui::noErr);
            EXPECT_EQ(sheet.GetErrorCode(), code);
        }
        EXPECT_EQ(sheet.GetBackground(), c.picture);
        ui::View* root = sheet.GetSheetWindow()->findByID(editor_sheets::kRootControlID);
        // Exactly one subview even after two calls, so a second DoErrorSheet adds no second
        // picture; the one there fills the root's bounds.
        ASSERT_EQ(root->subviewCount(), 1u);
        EXPECT_EQ(root->subviewAt(0)->title(), c.picture);
        EXPECT_EQ(root->subviewAt(0)->frame(), root->bounds());
        // Hidden so the next case's sheet can attach to the same parent.
        sheet.HideSheet();
    }
    // Without the root control it shows without the picture.
    editor_sheets::XErrorSheet bare(Source(Window("sheetError", kButtons)), &mParent, nullptr);
    EXPECT_EQ(bare.DoErrorSheet(nullptr, 5), ui::noErr);
}

TEST_F(SheetNibs, TheMessageErrorSheetShowsTheLastTextAndItsButtonsHideIt) {
    const std::string message =
        "    <control kind=\"static-text\" id=\"Emsg/0\" x=\"60\" y=\"10\" width=\"230\" "
        "height=\"40\"/>\n";
    // Each pass shows the sheet with two texts and clicks one button; OK and Cancel alike end with
    // nothing attached.
    for (const ui::CommandID button : {editor_sheets::kCommandOK, editor_sheets::kCommandCancel}) {
        SCOPED_TRACE(platform::fourCharCodeText(button));
        editor_sheets::XMessageErrorSheet sheet(
            Source(Window("sheetError", kRoot + message + kButtons)), &mParent, nullptr);
        // ASSERT because the rest reads the attached window.
        ASSERT_EQ(sheet.DoErrorSheet(nullptr, "first"), ui::noErr);
        ui::Window* shown = mParent.attachedSheet();
        ASSERT_NE(shown, nullptr);
        // This sheet's picture is warning.png, whereas XErrorSheet picks one by code.
        EXPECT_EQ(sheet.GetBackground(), "warning.png");
        // A second call while it shows: the same sheet, the second text.
        EXPECT_EQ(sheet.DoErrorSheet(nullptr, "second"), ui::noErr);
        EXPECT_EQ(mParent.attachedSheet(), shown);
        EXPECT_EQ(sheet.GetMessage(), "second");
        // Walks the shown sheet's views for the one carrying the button's command id; the visitor
        // returns false once it has found it.
        ui::View* hit = nullptr;
        shown->rootView().forEach([&](ui::View& v) {
            if (v.commandID() == button) hit = &v;
            return hit == nullptr;
        });
        ASSERT_NE(hit, nullptr);
        ASSERT_TRUE(ui::input::clickView(*hit));
        EXPECT_EQ(mParent.attachedSheet(), nullptr);
    }
    // A nib without the message shows the sheet without it.
    editor_sheets::XMessageErrorSheet bare(Source(Window("sheetError", kRoot + kButtons)), &mParent,
                                           nullptr);
    // Without an Emsg control the text is not kept: GetMessage stays empty though the sheet shows.
    EXPECT_EQ(bare.DoErrorSheet(nullptr, "lost"), ui::noErr);
    EXPECT_NE(mParent.attachedSheet(), nullptr);
    EXPECT_EQ(bare.GetMessage(), "");
}

TEST_F(SheetNibs, TheUpdateSheetSaysSuccessOnlyWhenToldAndOKHidesIt) {
    editor_sheets::XUpdateSheet sheet(Source(Window("sheetUpdate", kUpdateControls + kButtons)),
                                      &mParent, nullptr);
    ASSERT_EQ(sheet.DoUpdateSheet(nullptr), ui::noErr);
    struct Step {
        const char* what;
        std::function<void()> act;
        int progress;
        bool success;
        bool failure;
    };
    // The steps act on one sheet in order: progress of 100 alone does not mark success,
    // SetResult(true) does, and a later SetResult(false) shows failure and clears the success
    // text.
    const Step steps[] = {
        {"shown", [] {}, 0, false, false},
        {"99 %", [&] { sheet.SetProgress(99); }, 99, false, false},
        {"100 % is no success yet", [&] { sheet.SetProgress(100); }, 100, false, false},
        {"success", [&] { sheet.SetResult(true); }, 100, true, false},
        {"then failure", [&] { sheet.SetResult(false); }, 100, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(sheet.GetProgress(), s.progress);
        EXPECT_EQ(sheet.ShowsSuccess(), s.success);
        EXPECT_EQ(sheet.ShowsFailure(), s.failure);
    }
    ui::View* ok = nullptr;
    sheet.GetSheetWindow()->rootView().forEach([&](ui::View& v) {
        if (v.commandID() == editor_sheets::kCommandOK) ok = &v;
        return ok == nullptr;
    });
    ASSERT_NE(ok, nullptr);
    // The clock stands still unless moved, so an unchanged now() after the click shows that
    // handling it did not wait on the clock.
    const auto t0 = platform::runloop::now();
    ASSERT_TRUE(ui::input::clickView(*ok));
    EXPECT_EQ(platform::runloop::now(), t0);  // no pause in this sheet
    EXPECT_EQ(mParent.attachedSheet(), nullptr);
}

// A library with amplifier and cabinet presets, as the generic store sheet expects one.
struct AmpCabLibrary {
    // Fills the popup as the generic store sheet asks: deletes items 1 to the current maximum,
    // inserts three named items and sets the maximum to 3, which the test reads back to see that
    // the sheet called it.
    void PopulateMenu_AmpUserNames(device::MenuTarget* popup) {
        popup->DeleteItems(1, popup->GetMaximum());
        for (int i = 0; i < 3; ++i)
            popup->InsertItem("Cab " + std::to_string(i), i);
        popup->SetMaximum(3);
    }
    // Records every store request so the test can compare index and name.
    void DoGenStore(int index, const std::string& name) { stored.emplace_back(index, name); }
    std::vector<std::pair<int, std::string>> stored;
};

TEST_F(SheetNibs, TheGenericStoreSheetMakesANewWindowAtEveryShowingAndOKStoresAndDisposesIt) {
    AmpCabLibrary library;
    // One nib holding both windows; DoStoreSheetCab and DoStoreSheetAmpCab each take their own
    // window by name.
    editor_sheets::XGenStoreSheet<AmpCabLibrary> sheet(
        Source(Window("sheetGenStoreCab", kPopup + kEdit + kButtons) +
               Window("sheetGenStoreAmpCab", kPopup + kEdit + kButtons)),
        &mParent, &library);
    ASSERT_EQ(sheet.DoStoreSheetCab(), ui::noErr);
    EXPECT_EQ(sheet.GetSheetWindow()->name(), "sheetGenStoreCab");
    EXPECT_FALSE(sheet.IsAmpCab());
    sheet.HideSheet();
    ASSERT_EQ(sheet.DoStoreSheetAmpCab(), ui::noErr);
    ui::Window* window = sheet.GetSheetWindow();
    EXPECT_EQ(window->name(), "sheetGenStoreAmpCab");
    // The maximum of 3 comes from AmpCabLibrary::PopulateMenu_AmpUserNames, not from the nib's 1.
    EXPECT_EQ(window->findByID(editor_sheets::kPopupButtonPopup)->maximum(), 3);
    // Picks the second popup item and types "Stack" as the name.
    window->findByID(editor_sheets::kPopupButtonPopup)->setValue(2);
    window->findByID(editor_sheets::kEditTextName)
        ->setData(ui::kControlEditTextCFStringTag, std::string("Stack"));
    ui::View* ok = nullptr;
    window->rootView().forEach([&](ui::View& v) {
        if (v.commandID() == editor_sheets::kCommandOK) ok = &v;
        return ok == nullptr;
    });
    ASSERT_TRUE(ui::input::clickView(*ok));
    // Popup value 2 arrives as index 1: the sheet passes the 1-based popup value less one.
    EXPECT_EQ(library.stored, (std::vector<std::pair<int, std::string>>{{1, "Stack"}}));
    // This build disposes of its window on OK, so none remains and the parent is free.
    EXPECT_EQ(sheet.GetSheetWindow(), nullptr);
    EXPECT_EQ(mParent.attachedSheet(), nullptr);

    // A build whose OK keeps the window: stored, hidden, kept.
    editor_sheets::XGenStoreSheet<AmpCabLibrary> keeping(
        Source(Window("sheetGenStoreCab", kPopup + kEdit + kButtons)), &mParent, &library,
        /*disposesOnOK=*/false);
    ASSERT_EQ(keeping.DoStoreSheetCab(), ui::noErr);
    ok = nullptr;
    keeping.GetSheetWindow()->rootView().forEach([&](ui::View& v) {
        if (v.commandID() == editor_sheets::kCommandOK) ok = &v;
        return ok == nullptr;
    });
    ASSERT_TRUE(ui::input::clickView(*ok));
    EXPECT_EQ(library.stored.size(), 2u);
    // This build keeps its window after OK, yet detaches it from the parent.
    EXPECT_NE(keeping.GetSheetWindow(), nullptr);
    EXPECT_EQ(mParent.attachedSheet(), nullptr);
}

}  // namespace

// --- the document dialogs nothing in the product calls

namespace {

// Adds a per-test temporary folder and DialogAnswers, which, from its uses here, answers file
// dialogs from what Answer queued and records each dialog's options and each alert.
class DocumentDialogs : public SheetNibs {
protected:
    DocumentDialogs() {
        // One folder per test and process: CTest runs the tests of this fixture side by side.
        mFolder = std::filesystem::path(::testing::TempDir()) /
                  ("qv-document-dialogs-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        // Cleared before creation so files left by an earlier run with the same test name and
        // process id cannot change a case.
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    ~DocumentDialogs() override { std::filesystem::remove_all(mFolder); }
    // Reads the whole file as text; a file that cannot be opened reads as an empty string.
    std::string Content(const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::filesystem::path mFolder;
    editor_test_support::DialogAnswers mPerson;
};

TEST_F(DocumentDialogs, SavingAsPDFMakesTheFileAndReplacesOneOnlyAsAgreed) {
    namespace es = editor_sheets;
    // The window title gives the proposed name: "Pelko" becomes "Pelko.pdf".
    mParent.setTitle("Pelko");
    const auto file = mFolder / "Pelko.pdf";
    struct Case {
        const char* name;
        bool exists;
        bool writable;
        bool replacing;
        std::string content;  // afterwards
        bool alert;
    };
    // The file exists after every case; a new or replaced file ends empty, a kept file and one
    // that could not be replaced still read "old", and only the read-only case raises an alert.
    const Case cases[] = {
        {"a new file", false, true, false, "", false},
        {"an existing file, not to be replaced", true, true, false, "old", false},
        {"an existing file, replaced", true, true, true, "", false},
        {"a file that may not be changed", true, false, true, "old", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (c.exists) {
            std::ofstream(file) << "old";
            // Read-only for owner and group, so replacing it fails.
            if (!c.writable)
                std::filesystem::permissions(
                    file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        }
        mPerson.alerts.clear();
        // Queued before the call; the last argument tells whether the answer agrees to replace an
        // existing file.
        mPerson.Answer(ui::FileDialogAnswer::save(mFolder, "Pelko.pdf", c.replacing));
        // Returns at once: the save dialog is window-modal and is only answered when runPending
        // runs the loop.
        ASSERT_EQ(es::DoSaveAsPDF(&mParent, nullptr), ui::noErr);
        EXPECT_EQ(mParent.attachedSheet() != nullptr, true);  // window-modal, answered on the loop
        platform::runloop::runPending();
        const ui::FileDialogOptions& asked = mPerson.dialogs.back();
        EXPECT_EQ(asked.proposedName, "Pelko.pdf");
        EXPECT_EQ(asked.saveFileType, es::kPDFFileType);
        EXPECT_EQ(asked.saveCreator, es::kPDFCreator);
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(Content(file), c.content);
        ASSERT_EQ(mPerson.alerts.size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(mPerson.alerts[0].error, "NoDelete error format");
        }
        // Gives the owner full rights back so the next case can remove and rewrite the file.
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
}

TEST_F(DocumentDialogs, OpeningAPictureAsksForPicturesAndACancelIsNoError) {
    // Nothing is queued for this dialog, and DoOpenDocument still returns noErr.
    EXPECT_EQ(editor_sheets::DoOpenDocument(), ui::noErr);
    ASSERT_EQ(mPerson.dialogs.size(), 1u);
    EXPECT_EQ(mPerson.dialogs[0].kind, ui::FileDialogKind::getFile);
    EXPECT_EQ(mPerson.dialogs[0].creator, editor_sheets::kAnyCreator);
    EXPECT_EQ(mPerson.dialogs[0].fileTypes,
              std::vector<platform::FourCharCode>{editor_sheets::kPictureFileType});
}

TEST_F(DocumentDialogs, AnErrorAlertShowsEveryStatusButNoneAnd128) {
    // 0 and 128 give no alert; each other status here gives one stop alert whose text is the
    // format with %d filled in, so -47 gives "Error -47 while saving".
    for (const int status : {0, 128, -47, -36}) {
        SCOPED_TRACE(status);
        mPerson.alerts.clear();
        editor_sheets::DoErrorAlert(status, "Error %d while saving");
        const bool shown = status != 0 && status != 128;
        ASSERT_EQ(mPerson.alerts.size(), shown ? 1u : 0u);
        if (shown) {
            EXPECT_EQ(mPerson.alerts[0].type, ui::AlertType::stop);
            EXPECT_EQ(mPerson.alerts[0].error, "Error " + std::to_string(status) + " while saving");
        }
    }
}

}  // namespace
