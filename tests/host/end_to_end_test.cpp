// QV-Edit against a simulated Pelko unit through the real PelkoEditor bundle (and the stand-in
// for its view): the browser fills with the unit's names, a preset picked in the browser is
// loaded on the unit, a preset loaded on the unit's panel is followed by the browser.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "boundary/EditorAUProperties.h"
#include "platform/app/menu_bar.h"
#include "platform/au/audio_unit.h"
#include "platform/four_char_code.h"
#include "platform/ui/input.h"
#include "tests/host/host_fixture.h"
#include "tests/support/held_bus.h"

using platform::operator""_4cc;

namespace host_test {
namespace {

class EndToEnd : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        mPelko = &addPelko();
        ASSERT_NE(start(), nullptr);
        ASSERT_GE(tickUntil([&] {
                      return mController->poofCount() == -1 && mController->namesLoaded() &&
                             mController->currentRow() >= 0;
                  }),
                  0);
    }
    void clickBank(TreeNode* node) {
        app::OutlineView* o = mController->outline();
        const int row = o->rowForItem(node);
        ui::input::click(*mController->mainWindow(),
                         o->convertToWindow(o->rectOfRow(row).center()));
        mClock.clock().advanceTo(mClock.clock().now() + std::chrono::seconds(1));
    }
    sim::SimulatedUnit* mPelko = nullptr;
};

TEST_F(EndToEnd, TheBrowserShowsTheUnitsNamesAndItsCurrentPreset) {
    const auto record = platform::au::instanceRecord(mController->currentAudioUnitInstance());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->bundleIdentifier, "com.norvane.PelkoEditor");
    EXPECT_EQ(mController->currentEditor()->viewDescription().componentSubType, "PkDV"_4cc);
    EXPECT_EQ(mController->userNames().size(), 99u);
    EXPECT_EQ(mController->factoryNames().size(), 99u);
    EXPECT_EQ(mController->factoryNames()[0], mPelko->preset(sim::kBankFactory, 0)->name);
    EXPECT_EQ(mController->userNames()[4], mPelko->preset(sim::kBankUser, 4)->name);
    // The unit starts on factory preset 1.
    EXPECT_EQ(mController->currentBank(), AppController::kFactoryBank);
    EXPECT_EQ(mController->presetTable()->selectedRow(), 0);
    EXPECT_EQ(mController->outline()->itemAtRow(mController->outline()->selectedRow()),
              mController->factoryBankNode());
}

// An ERROR line means something went wrong; a normal start has none (the unit's answer that it
// entered GUI mode is no parameter the editor looks up).
TEST_F(EndToEnd, ANormalStartTracesNoError) {
    EXPECT_TRUE(mPelko->guiMode());
    EXPECT_FALSE(mTrace.contains("ERROR")) << mTrace.text();
}

TEST_F(EndToEnd, APresetPickedInTheBrowserIsLoadedOnTheUnit) {
    clickBank(mController->userBankNode());
    clickTableRow(4);
    EXPECT_GE(tickUntil([&] {
                  return mPelko->currentBank() == sim::kBankUser && mPelko->currentPreset() == 4;
              }),
              0);
    clickBank(mController->factoryBankNode());
    clickTableRow(20);
    EXPECT_GE(tickUntil([&] {
                  return mPelko->currentBank() == sim::kBankFactory &&
                         mPelko->currentPreset() == 20;
              }),
              0);
    // The browser then marks what the unit reports, and stays where the person put it.
    tick(20);
    EXPECT_EQ(mController->currentBank(), AppController::kFactoryBank);
    EXPECT_EQ(mController->presetTable()->selectedRow(), 20);
}

TEST_F(EndToEnd, APresetLoadedOnTheUnitsPanelIsFollowedByTheBrowser) {
    mPelko->frontPanelLoadPreset(sim::kBankUser, 33);
    EXPECT_GE(tickUntil([&] {
                  return mController->currentBank() == AppController::kUserBank &&
                         mController->presetTable()->selectedRow() == 33;
              }),
              0);
    EXPECT_EQ(mController->outline()->itemAtRow(mController->outline()->selectedRow()),
              mController->userBankNode());
    EXPECT_GE(mController->presetTable()->firstVisibleRow(),
              33 - mController->presetTable()->visibleRowCount());
    mPelko->frontPanelLoadPreset(sim::kBankFactory, 98);
    EXPECT_GE(tickUntil([&] {
                  return mController->currentBank() == AppController::kFactoryBank &&
                         mController->presetTable()->selectedRow() == 98;
              }),
              0);
}

TEST_F(EndToEnd, TheNewNamesFlagIsReadOnceAndTheNamesAreNotReloadedMeanwhile) {
    platform::au::ComponentInstance unit = mController->getCurrentAudioUnit();
    // Reading 70008 (as a VST wrapper does) raises the host's flag; it reads as set once.
    platform::au::getPropertyValue<std::uint32_t>(unit, kQovProperty_NewPresetNamesFlag);
    EXPECT_EQ(platform::au::getPropertyValue<std::uint32_t>(unit, kQovProperty_HostNewNamesFlag),
              1u);
    EXPECT_EQ(platform::au::getPropertyValue<std::uint32_t>(unit, kQovProperty_HostNewNamesFlag),
              0u);
    // With no new names, a person browsing the factory bank is left there for good.
    clickBank(mController->userBankNode());
    int reloads = 0;
    for (int i = 0; i < 60; ++i) {
        tick();
        if (!mController->namesLoaded()) ++reloads;
    }
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(mController->currentBank(), AppController::kUserBank);
}

TEST_F(EndToEnd, ClosingTheEditorWindowAndOpeningItAgain) {
    const std::size_t open = platform::au::openInstanceCount();
    mController->currentEditor()->window()->close();
    EXPECT_EQ(mController->currentEditor(), nullptr);
    EXPECT_EQ(platform::au::openInstanceCount(), open - 2);  // the editor and its view
    EXPECT_EQ(mController->mainToolbar()->selectedItemIdentifier(), "");
    tick(20);
    ASSERT_TRUE(mController->mainToolbar()->clickItem("Pelko"));
    EXPECT_GE(tickUntil([&] { return mController->namesLoaded(); }), 0);
    EXPECT_TRUE(mController->currentEditor()->window()->isVisible());
}

TEST_F(EndToEnd, QuittingTakesTheUnitOutOfGuiMode) {
    ASSERT_TRUE(mPelko->guiMode());
    app::Application::shared().terminate();
    tick(5);
    EXPECT_FALSE(mPelko->guiMode());
    EXPECT_EQ(platform::au::openInstanceCount(), 0u);
}

// A restore of the unit's memory going out when QV-Edit is told to quit. The bus is held while
// the restore starts, so the quit meets its first chunk on the way to the unit.
class QuitDuringRestore : public EndToEnd {
protected:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(mFile, ec);
        EndToEnd::TearDown();
    }
    app::MenuBar& menus() { return *app::Application::shared().mainMenu(); }

    // Restore Unit… with the unit's own dump chosen, as a person does it.
    void startRestore() {
        const std::vector<sim::Bytes> frames = mPelko->bulkDumpFrames();
        for (const sim::Bytes& f : frames)
            mDump.insert(mDump.end(), f.begin(), f.end());
        std::ofstream(mFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(mDump.data()),
                   static_cast<std::streamsize>(mDump.size()));
        mPelko->clearReceived();
        ui::ScopedFileDialogResponder chooses(
            [this](const ui::FileDialogOptions&) { return ui::FileDialogAnswer::open(mFile); });
        {
            test_support::HeldBus held;
            ASSERT_TRUE(menus().performItem("File", "Restore Unit\xE2\x80\xA6"));
            // The view runs the command at its next tick, the dialog is answered on the loop,
            // and the view shows that the restore is going out.
            const ui::Window* editor = mController->currentEditor()->window();
            for (int i = 0; i < 10 && !editor->attachedSheet(); ++i) {
                platform::runloop::advance(std::chrono::milliseconds(50));
                platform::runloop::runPending();
            }
            ASSERT_NE(editor->attachedSheet(), nullptr);
        }
        // The first chunk reaches the unit; the loop has not heard of it yet.
        ASSERT_TRUE(platform::midi::bus::waitUntilIdle(std::chrono::seconds(10)));
    }

    // The restore went no further than whole frames from the start of the file, a chunk's worth,
    // and the frame that ends GUI mode followed them.
    void expectStoppedAtAFrameBoundaryWithGuiModeOff() {
        tick(5);
        EXPECT_FALSE(mPelko->guiMode());
        EXPECT_TRUE(mPelko->received(sim::proc::kBulkEnd).empty());
        const std::vector<sim::ReceivedFrame> received = mPelko->received();
        for (const sim::ReceivedFrame& f : received)
            EXPECT_TRUE(f.valid) << "a frame cut: " << f.error;
        const auto guiOff = std::find_if(received.begin(), received.end(), [](const auto& f) {
            return f.proc == 0x41 && f.payload == sim::Bytes{0x30, 0x0A, 0x00, 0x00};
        });
        ASSERT_NE(guiOff, received.end());
        sim::Bytes restored;
        for (auto f = received.begin(); f != guiOff; ++f)
            restored.insert(restored.end(), f->raw.begin(), f->raw.end());
        EXPECT_GT(restored.size(), 0u);
        EXPECT_LE(restored.size(), 4096u);
        EXPECT_TRUE(std::equal(restored.begin(), restored.end(), mDump.begin()));
        EXPECT_EQ(platform::au::openInstanceCount(), 0u);
    }

    std::filesystem::path mFile = std::filesystem::temp_directory_path() /
                                  ("qv-host-restore-" + std::to_string(::getpid()) + ".syx");
    sim::Bytes mDump;
    // The person's answer to the question before quitting, and the questions asked.
    int mAnswer = 1;
    std::vector<ui::AlertRequest> mQuestions;
    ui::ScopedAlertResponder mPerson{[this](const ui::AlertRequest& a) {
        mQuestions.push_back(a);
        return mAnswer;
    }};
};

TEST_F(QuitDuringRestore, TheMenusQuitAsksFirstAndCancelLetsTheRestoreFinish) {
    startRestore();
    EXPECT_TRUE(menus().performItem("QV-Edit", "Quit QV-Edit"));
    ASSERT_EQ(mQuestions.size(), 1u);
    EXPECT_EQ(mQuestions[0].error, AppController::kQuitDuringRestoreTitle);
    EXPECT_EQ(mQuestions[0].buttons,
              (std::vector<std::string>{AppController::kQuitDuringRestoreCancel,
                                        AppController::kQuitDuringRestoreQuit}));
    EXPECT_FALSE(app::Application::shared().hasTerminated());
    // The restore goes on to its end; the unit stays with its editor.
    EXPECT_GE(tickUntil([&] { return !mController->restoreGoingOut(); }, 20), 0);
    EXPECT_EQ(mPelko->received(sim::proc::kBulkEnd).size(), 1u);
    EXPECT_TRUE(mPelko->guiMode());
}

TEST_F(QuitDuringRestore, ControlQAnsweredWithQuitStopsTheRestoreAndTheUnitLeavesGuiMode) {
    mAnswer = AppController::kQuitButton;
    startRestore();
    ui::KeyInput key;
    key.text = "q";
    key.modifiers = ui::controlKey;
    ui::input::keyDown(*mController->mainWindow(), key);
    EXPECT_EQ(mQuestions.size(), 1u);
    EXPECT_TRUE(app::Application::shared().hasTerminated());
    expectStoppedAtAFrameBoundaryWithGuiModeOff();
}

TEST_F(QuitDuringRestore, ASignalQuitsWithoutAskingAndTheRestoreStopsTheSameWay) {
    startRestore();
    // What QV-Edit does on SIGTERM and SIGINT.
    app::Application::shared().terminate();
    EXPECT_TRUE(mQuestions.empty());
    expectStoppedAtAFrameBoundaryWithGuiModeOff();
}

}  // namespace
}  // namespace host_test
