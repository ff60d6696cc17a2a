// QV-Edit against a simulated Pelko unit through the real PelkoEditor bundle (and the stand-in
// for its view): the browser fills with the unit's names, a preset picked in the browser is
// loaded on the unit, a preset loaded on the unit's panel is followed by the browser; nothing
// stops a restore going out part way without asking.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "boundary/EditorAUProperties.h"
#include "platform/app/menu_bar.h"
#include "platform/au/audio_unit.h"
#include "platform/four_char_code.h"
#include "platform/ui/input.h"
#include "tests/host/during_restore.h"
#include "tests/host/host_fixture.h"

using platform::operator""_4cc;

namespace host_test {
namespace {

class EndToEnd : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        mPelko = &addPelko();
        addMoreUnits();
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
    virtual void addMoreUnits() {}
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

// A restore going out when QV-Edit is told to quit.
class QuitDuringRestore : public DuringRestore<EndToEnd> {};

TEST_F(QuitDuringRestore, TheMenusQuitAsksFirstAndCancelLetsTheRestoreFinish) {
    startRestore();
    EXPECT_TRUE(menus().performItem("QV-Edit", "Quit QV-Edit"));
    expectAskedOnce(AppController::kQuitDuringRestoreText, AppController::kQuitDuringRestoreQuit);
    EXPECT_FALSE(app::Application::shared().hasTerminated());
    expectTheRestoreFinishes();
}

TEST_F(QuitDuringRestore, ControlQAnsweredWithQuitStopsTheRestoreAndTheUnitLeavesGuiMode) {
    mAnswer = AppController::kStopRestoreButton;
    startRestore();
    ui::KeyInput key;
    key.text = "q";
    key.modifiers = ui::controlKey;
    ui::input::keyDown(*mController->mainWindow(), key);
    EXPECT_EQ(mQuestions.size(), 1u);
    EXPECT_TRUE(app::Application::shared().hasTerminated());
    expectStoppedAtAFrameBoundaryWithGuiModeOff();
    EXPECT_EQ(platform::au::openInstanceCount(), 0u);
}

TEST_F(QuitDuringRestore, ASignalQuitsWithoutAskingAndTheRestoreStopsTheSameWay) {
    startRestore();
    // What QV-Edit does on SIGTERM and SIGINT.
    app::Application::shared().terminate();
    EXPECT_TRUE(mQuestions.empty());
    expectStoppedAtAFrameBoundaryWithGuiModeOff();
    EXPECT_EQ(platform::au::openInstanceCount(), 0u);
}

// What else would stop a restore part way, each as a person does it: the editor window's close
// box, another unit's toolbar item. Each asks as Quit does; Cancel lets the restore finish, the
// second answer stops it at a frame boundary as Quit does, and the program goes on.
enum class Stopping { editorWindowClosed, otherUnitsItem };

class StoppingARestore : public DuringRestore<EndToEnd>,
                         public ::testing::WithParamInterface<Stopping> {
protected:
    // The other unit, whose item the person may click.
    void addMoreUnits() override { addPelko(); }
    void act() {
        switch (GetParam()) {
            case Stopping::editorWindowClosed:
                mController->currentEditor()->window()->requestClose();
                break;
            case Stopping::otherUnitsItem:
                ASSERT_TRUE(mController->mainToolbar()->clickItem(kOtherItem));
                break;
        }
    }
    const char* text() const {
        return GetParam() == Stopping::editorWindowClosed ? AppController::kCloseDuringRestoreText
                                                          : AppController::kSwitchDuringRestoreText;
    }
    const char* goOn() const {
        return GetParam() == Stopping::editorWindowClosed
                   ? AppController::kCloseDuringRestoreClose
                   : AppController::kSwitchDuringRestoreSwitch;
    }
    static constexpr const char* kOtherItem = "Pelko-1";
};

TEST_P(StoppingARestore, AsksFirstAndCancelLetsTheRestoreFinish) {
    startRestore();
    const AUEditController* editor = mController->currentEditor();
    const std::string item = mController->mainToolbar()->selectedItemIdentifier();
    act();
    expectAskedOnce(text(), goOn());
    // Nothing changed: the editor, its window and its item stay.
    ASSERT_EQ(mController->currentEditor(), editor);
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_NE(editor->window()->attachedSheet(), nullptr);
    EXPECT_EQ(mController->mainToolbar()->selectedItemIdentifier(), item);
    expectTheRestoreFinishes();
}

TEST_P(StoppingARestore, AnsweredToGoOnStopsTheRestoreAtAFrameBoundary) {
    mAnswer = AppController::kStopRestoreButton;
    startRestore();
    act();
    EXPECT_EQ(mQuestions.size(), 1u);
    expectStoppedAtAFrameBoundaryWithGuiModeOff();
    EXPECT_FALSE(app::Application::shared().hasTerminated());
    if (GetParam() == Stopping::editorWindowClosed) {
        EXPECT_EQ(mController->currentEditor(), nullptr);
    } else {
        EXPECT_NE(mController->currentEditor(), nullptr);
        EXPECT_EQ(mController->mainToolbar()->selectedItemIdentifier(), kOtherItem);
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, StoppingARestore,
                         ::testing::Values(Stopping::editorWindowClosed, Stopping::otherUnitsItem),
                         [](const auto& info) {
                             return info.param == Stopping::editorWindowClosed
                                        ? "EditorWindowClosed"
                                        : "OtherUnitsItem";
                         });

}  // namespace
}  // namespace host_test
