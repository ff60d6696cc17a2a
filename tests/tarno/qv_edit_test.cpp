// QV-Edit with a simulated Tarno unit through the real TarnoEditor bundle and its view: the
// toolbar's Tarno item opens TarnoEditor, the browser fills with the unit's names and follows it,
// a preset picked in the browser is loaded on the unit; beside a Pelko unit each item opens its
// own editor for its own unit.
#include <gmock/gmock.h>

#include "platform/au/audio_unit.h"
#include "platform/four_char_code.h"
#include "sim/tarno_personality.h"
#include "tests/host/host_fixture.h"

using platform::operator""_4cc;

namespace host_test {
namespace {

class TarnoInQvEdit : public HostFixture {
protected:
    void startWith(bool withPelko) {
        mTarno = &addUnit(sim::tarnoPersonality());
        if (withPelko) mPelko = &addPelko();
        ASSERT_NE(start(), nullptr);
        ASSERT_GE(tickUntil([&] {
                      return mController->poofCount() == -1 && mController->namesLoaded() &&
                             mController->currentRow() >= 0;
                  }),
                  0);
    }
    std::string openBundle() const {
        const auto record = platform::au::instanceRecord(mController->currentAudioUnitInstance());
        return record ? record->bundleIdentifier : std::string();
    }
    void clickBank(TreeNode* node) {
        app::OutlineView* o = mController->outline();
        const int row = o->rowForItem(node);
        ui::input::click(*mController->mainWindow(),
                         o->convertToWindow(o->rectOfRow(row).center()));
        mClock.clock().advanceTo(mClock.clock().now() + std::chrono::seconds(1));
    }
    sim::SimulatedUnit* mTarno = nullptr;
    sim::SimulatedUnit* mPelko = nullptr;
};

TEST_F(TarnoInQvEdit, TheToolbarOpensTarnoEditorAndTheBrowserShowsTheUnitsNames) {
    startWith(false);
    EXPECT_EQ(openBundle(), "com.norvane.tarno");
    EXPECT_EQ(mController->currentEditor()->viewDescription().componentSubType, "TrnV"_4cc);
    EXPECT_TRUE(mController->currentEditor()->window()->isVisible());
    EXPECT_TRUE(mTarno->guiMode());
    const int users = mTarno->personality().userCount;
    const int factory = mTarno->personality().factoryCount;
    ASSERT_EQ(mController->userNames().size(), std::size_t(users));
    ASSERT_EQ(mController->factoryNames().size(), std::size_t(factory));
    EXPECT_EQ(mController->userNames()[4], mTarno->preset(sim::kBankUser, 4)->name);
    EXPECT_EQ(mController->factoryNames()[0], mTarno->preset(sim::kBankFactory, 0)->name);
    EXPECT_THAT(mAlertTexts, ::testing::IsEmpty());
    // A normal start traces no error.
    EXPECT_FALSE(mTrace.contains("ERROR")) << mTrace.text();
}

TEST_F(TarnoInQvEdit, BrowserAndUnitFollowEachOther) {
    startWith(false);
    clickBank(mController->userBankNode());
    clickTableRow(4);
    EXPECT_GE(tickUntil([&] {
                  return mTarno->currentBank() == sim::kBankUser && mTarno->currentPreset() == 4;
              }),
              0);
    mTarno->frontPanelLoadPreset(sim::kBankFactory, 11);
    EXPECT_GE(tickUntil([&] {
                  return mController->currentBank() == AppController::kFactoryBank &&
                         mController->presetTable()->selectedRow() == 11;
              }),
              0);
}

TEST_F(TarnoInQvEdit, BesideAPelkoEachItemOpensItsOwnEditorForItsOwnUnit) {
    startWith(true);
    EXPECT_EQ(openBundle(), "com.norvane.tarno");
    ASSERT_TRUE(mController->mainToolbar()->clickItem("Pelko"));
    ASSERT_GE(tickUntil([&] { return mController->namesLoaded(); }), 0);
    EXPECT_EQ(openBundle(), "com.norvane.PelkoEditor");
    EXPECT_EQ(mController->userNames()[4], mPelko->preset(sim::kBankUser, 4)->name);
    // Closing TarnoEditor took its unit out of GUI mode; reopening it puts it back.
    EXPECT_GE(tickUntil([&] { return !mTarno->guiMode(); }), 0);
    ASSERT_TRUE(mController->mainToolbar()->clickItem("Tarno"));
    ASSERT_GE(tickUntil([&] { return mController->namesLoaded(); }), 0);
    EXPECT_EQ(openBundle(), "com.norvane.tarno");
    EXPECT_TRUE(mTarno->guiMode());
    EXPECT_EQ(mController->userNames()[4], mTarno->preset(sim::kBankUser, 4)->name);
    app::Application::shared().terminate();
    tick(5);
    EXPECT_FALSE(mTarno->guiMode());
    EXPECT_EQ(platform::au::openInstanceCount(), 0u);
}

}  // namespace
}  // namespace host_test
