// PelkoEditor's sheets, drawer and file dialogs on a real X display (a virtual server the test
// starts): a person types into the store sheet and presses Store (or Return; Escape leaves a
// sheet), the drawer opens at the bottom edge of the editor's window, and the Save dialog is a
// sheet the person answers with Return. The view and its Audio Unit are compiled in, against a
// simulated Pelko unit, on the manual clock.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "boundary/EditorAUProperties.h"
#include "editor/au/EditorAUVanta.h"
#include "editor/sheets/SheetControlIDs.h"
#include "editor/sheets/XSetupDrawer.h"
#include "editor/view/EditorAUViewVanta.h"
#include "platform/au/audio_unit.h"
#include "platform/au/carbon_view_base.h"
#include "platform/au/registry.h"
#include "platform/midi/virtual_bus.h"
#include "platform/ui/panels/file_panel.h"
#include "sim/simulated_unit.h"
#include "tests/platform/ui/x11/x11_test_support.h"

namespace x11_test {
namespace {

namespace au = platform::au;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// X keysym codes of the Return and Escape keys, which the robot presses.
constexpr std::uint32_t kXkReturn = 0xff0d;
constexpr std::uint32_t kXkEscape = 0xff1b;

// These entries pass the component calls for the unit and for its view to the compiled-in
// EditorAUVanta and EditorAUViewVanta.
au::OSStatus UnitEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUVanta>(call);
}
au::OSStatus ViewEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<EditorAUViewVanta>(call);
}

class EditorOnADisplay : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ::setenv(au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_TESTS, 1);
        au::rescanComponents();
        // Static, so each component is registered once per test process, however many tests run
        // SetUp.
        static const au::Component unitComponent = au::registerComponent(
            {au::kTypeEffect, "PkoD"_4cc, "Nrvn"_4cc, 0, 0}, "x11 Pelko", "", UnitEntry);
        static const au::Component viewComponent = au::registerComponent(
            {au::kTypeView, "PkDV"_4cc, "Nrvn"_4cc, 0, 0}, "x11 Pelko view", "", ViewEntry);
        au::ComponentInstance raw = nullptr;
        ASSERT_EQ(au::openComponent(unitComponent, &raw), au::noErr);
        mUnit.reset(raw);
        mWindow = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                               ui::Rect::make(120, 80, 600, 262));
        ASSERT_EQ(au::openComponent(viewComponent, &raw), au::noErr);
        mViewInstance.reset(raw);
        au::OSStatus status = au::errUnknown;
        // Status starts at errUnknown, so a call that never writes it fails the assert instead of
        // passing.
        au::createCarbonView(raw, mUnit.get(), *mWindow, nullptr, ui::Rect{}, &status);
        ASSERT_EQ(status, au::noErr);
        mView = static_cast<EditorAUViewVanta*>(au::viewComponentObject(raw));
        mWindow->select();
        // The test name and the process id make the folder unique per test and per run; removing
        // it first clears files left by an earlier run.
        mFolder = fs::path(::testing::TempDir()) /
                  ("qv-editor-x11-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        // Connected and the program in.
        ASSERT_TRUE(Ticks([&] {
            XDeviceLibVanta* lib = mView->GetDevLib();
            return lib && lib->GetMIDIConnState() == kMIDIConnState_Connected &&
                   mView->IsPresetMenuFilled() && mView->LastEng2Type() >= 0;
        }));
        settle();
    }
    void TearDown() override {
        // The view goes before the window it draws into and before the unit it talks to;
        // runPending then flushes the work queued by those closings.
        mViewInstance.reset();
        mWindow.reset();
        mUnit.reset();
        platform::runloop::runPending();
        settle();
        DisplayTest::TearDown();
        fs::remove_all(mFolder);
    }

    // Idle periods of the view on the manual clock until `done`.
    template <class F>
    bool Ticks(F&& done, int periods = 600) {
        // Each period is five 10 ms steps of the manual clock, with the MIDI bus settled after
        // each step so replies from the simulated unit arrive; 600 periods make 30 s. done is
        // tested once more after the last period.
        for (int i = 0; i < periods; ++i) {
            if (done()) return true;
            for (int step = 0; step < 5; ++step) {
                platform::runloop::advance(10ms);
                platform::midi::bus::settle();
            }
        }
        return done();
    }
    void Command(const char* word) {
        // The view reads this property in its idle; two periods give it time to run the command
        // before the display settles.
        ASSERT_EQ(au::setPropertyValue<std::int32_t>(
                      mUnit.get(), kQovProperty_ViewCommand,
                      static_cast<std::int32_t>(platform::fourCharCode(word))),
                  au::noErr);
        Ticks([] { return false; }, 2);
        settle();
    }
    void ClickOn(const ui::View& v) {
        const ui::Point p = onScreen(v);
        robot->click(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    ui::View* WithCommand(ui::Window& w, ui::CommandID command) {
        ui::View* found = nullptr;
        // The callback returns false once a visible view carries the command, which ends the walk
        // at the first match.
        w.rootView().forEach([&](ui::View& v) {
            if (v.commandID() == command && v.isVisible()) found = &v;
            return found == nullptr;
        });
        return found;
    }

    sim::SimulatedUnit mSim;
    au::ScopedInstance mUnit;
    std::unique_ptr<ui::Window> mWindow;
    au::ScopedInstance mViewInstance;
    EditorAUViewVanta* mView = nullptr;
    fs::path mFolder;
};

TEST_F(EditorOnADisplay, APersonNamesAPresetInTheStoreSheetAndStoresIt) {
    Command("xsps");
    ui::Window* sheet = mWindow->attachedSheet();
    ASSERT_NE(sheet, nullptr);
    // The sheet hangs from the top of the editor's window, and shows what the rendering draws.
    EXPECT_EQ(sheet->bounds().top(), mWindow->bounds().top());
    // The sheet on screen may differ from the window's own rendering by at most 2 per pixel.
    EXPECT_LE(maxPixelDifference(*display->screenshot(*sheet), *ui::renderWindow(*sheet)), 2);
    ui::View* name = sheet->findByID(editor_sheets::kEditTextName);
    ClickOn(*name);
    robot->type("Robot Hall");
    ASSERT_TRUE(runUntil(
        [&] { return name->data<std::string>(ui::kControlEditTextCFStringTag) == "Robot Hall"; }));
    ClickOn(*WithCommand(*sheet, platform::fourCharCode("ok  ")));
    ASSERT_TRUE(runUntil([&] { return mWindow->attachedSheet() == nullptr; }));
    // Store writes into user bank slot 0 of the simulated unit, which gets 20 periods to show the
    // new name.
    EXPECT_TRUE(Ticks([&] { return mSim.preset(sim::kBankUser, 0)->name == "Robot Hall"; }, 20));
}

TEST_F(EditorOnADisplay, ReturnStoresFromTheStoreSheetAndEscapeLeavesTheRenameSheet) {
    Command("xsps");
    ui::Window* sheet = mWindow->attachedSheet();
    ASSERT_NE(sheet, nullptr);
    ui::View* name = sheet->findByID(editor_sheets::kEditTextName);
    ClickOn(*name);
    robot->type("Keyed Hall");
    robot->key(kXkReturn);
    ASSERT_TRUE(runUntil([&] { return mWindow->attachedSheet() == nullptr; }));
    EXPECT_TRUE(Ticks([&] { return mSim.preset(sim::kBankUser, 0)->name == "Keyed Hall"; }, 20));

    // Escape is the rename sheet's Cancel: the sheet goes and the name stays.
    Command("xrps");
    sheet = mWindow->attachedSheet();
    ASSERT_NE(sheet, nullptr);
    name = sheet->findByID(editor_sheets::kEditTextName);
    ClickOn(*name);
    robot->type(" Renamed");
    robot->key(kXkEscape);
    ASSERT_TRUE(runUntil([&] { return mWindow->attachedSheet() == nullptr; }));
    // Ten periods give the rename time to reach the unit had it been sent, so the unchanged name
    // shows that Escape sent nothing.
    Ticks([] { return false; }, 10);
    EXPECT_EQ(mSim.preset(sim::kBankUser, 0)->name, "Keyed Hall");
}

TEST_F(EditorOnADisplay, TheDrawerOpensAtTheBottomEdgeOfTheEditorsWindow) {
    Command("Stup");
    Ticks([] { return false; }, 5);
    settle();
    ui::Window* drawer = mView->GetSetupDrawer()->GetDrawerWindow();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::open);
    // The drawer's top meets the window's bottom, and its left edge is the window's left plus the
    // drawer's leading offset.
    EXPECT_EQ(drawer->bounds().top(), mWindow->bounds().bottom());
    EXPECT_EQ(drawer->bounds().left(), mWindow->bounds().left() + drawer->drawerLeadingOffset());
    EXPECT_LE(maxPixelDifference(*display->screenshot(*drawer), *ui::renderWindow(*drawer)), 2);
    // A person clicks the latency fader: the value reaches the Audio Unit, the drawer closes.
    float* block = mView->GetSetupDrawer()->GetHWInsertBlock();
    ASSERT_NE(block, nullptr);
    ui::View* latency = drawer->findByID(editor_sheets::kConID_Latency);
    ClickOn(*latency);
    ASSERT_TRUE(runUntil([&] { return latency->value() != 0; }));
    // The latency block the drawer hands to the Audio Unit must hold the fader's new value.
    EXPECT_EQ(block[editor_sheets::XSetupDrawer::kBlockLatency],
              static_cast<float>(latency->value()));
    Ticks([] { return false; }, 5);
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::closed);
}

TEST_F(EditorOnADisplay, ThePersonAnswersTheSaveDialogOnTheEditorsWindow) {
    ui::FilePanel::setStartFolder(mFolder);
    std::string tone;
    mView->GetDevLib()->FillInToneNameForFile(tone);
    // The file name is worked out before the dialog opens, from the current tone name, so the
    // Return that accepts the default name must produce exactly this file.
    const std::string proposed = EditorAUViewVanta::ProposedPresetFileName(tone, "pelkp");
    Command("save");
    ui::Window* sheet = mWindow->attachedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->name(), "save-dialog");
    robot->key(kXkReturn);
    ASSERT_TRUE(runUntil([&] { return mWindow->attachedSheet() == nullptr; }));
    ASSERT_TRUE(runUntil([&] { return fs::exists(mFolder / proposed); }));
    std::ifstream in(mFolder / proposed);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<PelkoPreset"), std::string::npos);
}

}  // namespace
}  // namespace x11_test
