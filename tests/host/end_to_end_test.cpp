// QV-Edit against a simulated Pelko unit through the real PelkoEditor bundle (and the stand-in
// for its view): the browser fills with the unit's names, a preset picked in the browser is
// loaded on the unit, a preset loaded on the unit's panel is followed by the browser.
#include "boundary/EditorAUProperties.h"
#include "platform/au/audio_unit.h"
#include "platform/four_char_code.h"
#include "platform/ui/input.h"
#include "tests/host/host_fixture.h"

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

}  // namespace
}  // namespace host_test
