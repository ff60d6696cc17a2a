// The preset browser: which row and bank a current preset index selects, what a picked row
// sends, the banks outline, and the table's rows following the plug-in's name counts.
#include "boundary/EditorAUProperties.h"
#include "platform/ui/input.h"
#include "tests/host/host_fixture.h"
#include "tests/host/recording_plugins.h"

namespace host_test {
namespace {

class Browser : public RecordingHostFixture {
protected:
    // Starts with a unit of that kind, the plug-in reporting `users` and `factories` names.
    void open(int users, int factories, bool surround = false) {
        recorder().script.userNames = numberedNames("User", users);
        recorder().script.factoryNames = numberedNames("Factory", factories);
        if (surround)
            addVanta(sim::VantaMode::surround);
        else
            addPelko();
        ASSERT_NE(start(), nullptr);
        pastSplash();
        ASSERT_GE(tickUntil([&] { return mController->namesLoaded(); }), 0);
    }
    struct Selection {
        int bank;
        int row;
        bool operator==(const Selection&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& os, const Selection& s) {
        return os << "bank " << s.bank << " row " << s.row;
    }
    Selection selection() {
        return {mController->currentBank(), mController->presetTable()->selectedRow()};
    }
    Selection follow(std::uint32_t index) {
        recorder().script.currentPreset = index;
        mController->_UpadtePresetSelection();
        return selection();
    }
    std::vector<std::int64_t> presetsSent() {
        std::vector<std::int64_t> out;
        for (const Call& c : recorder().of(kQovProperty_LoadPreset, true))
            out.push_back(c.value);
        return out;
    }
};

TEST_F(Browser, CurrentPresetToBankAndRow) {
    struct Case {
        const char* what;
        int users;
        int factories;
        bool surround;
        std::vector<std::pair<std::uint32_t, Selection>> steps;  // row -1 bank 0: unchanged
    };
    const Selection same{0, -1};
    const Case cases[] = {
        {"99 and 99",
         99,
         99,
         false,
         {{98, {1, 98}},
          {99, {2, 0}},
          {197, {2, 98}},
          {0, {1, 0}},
          // Past the table (the third bank), and above 200: left as they were.
          {198, same},
          {200, same},
          {201, same},
          {0xFFFFFFFF, same}}},
        {"Surround, 25 and 25", 25, 25, true, {{30, {2, 5}}, {24, {1, 24}}, {50, same}}},
        {"other counts: 50 and 60",
         50,
         60,
         false,
         {{55, {2, 5}}, {109, {2, 59}}, {49, {1, 49}}, {110, same}}},
        {"more names than a bank's rows: 250 users",
         250,
         10,
         false,
         {{150, {1, 150}}, {199, {1, 199}}, {200, same}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.users, c.factories, c.surround);
        EXPECT_EQ(mController->rowsInBank(AppController::kUserBank), std::min(c.users, 200));
        Selection last = selection();
        for (const auto& [index, expected] : c.steps) {
            const Selection got = follow(index);
            EXPECT_EQ(got, expected == same ? last : expected) << "index " << index;
            last = got;
        }
        app::Application::shared().reset();
        platform::midi::bus::settle();
        mUnits.clear();
        recorder().reset();
    }
}

// Until the plug-in reports its names, a bank has the rows of the unit's banks in the mode the
// open plug-in edits: 25 in the Vanta unit's Surround mode, the 99 placeholders otherwise.
TEST_F(Browser, UntilTheNamesComeABankHasTheRowsOfTheOpenPluginsMode) {
    struct Case {
        const char* what;
        std::optional<sim::VantaMode> mode;  // none: a Pelko unit
        int rows;
    };
    const Case cases[] = {
        {"Pelko", std::nullopt, 99},
        {"Vanta in Dual Stereo", sim::VantaMode::dualStereo, 99},
        {"Vanta in Stereo", sim::VantaMode::stereo, 99},
        {"Vanta in Surround", sim::VantaMode::surround, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mode)
            addVanta(*c.mode);
        else
            addPelko();
        ASSERT_NE(start(), nullptr);
        pastSplash();
        ASSERT_GE(tickUntil([&] { return recorder().count("open ") > 0; }), 0);
        tick(10);
        ASSERT_FALSE(mController->namesLoaded());
        for (const int bank : {AppController::kUserBank, AppController::kFactoryBank})
            EXPECT_EQ(mController->rowsInBank(bank), c.rows) << "bank " << bank;
        app::Application::shared().reset();
        platform::midi::bus::settle();
        mUnits.clear();
        recorder().reset();
    }
}

TEST_F(Browser, PickedRowsSendTheirCombinedIndex) {
    struct Case {
        const char* what;
        int users;
        int factories;
        bool surround;
        int bankRow;  // outline row of the bank
        int row;
        std::int64_t sent;
    };
    const Case cases[] = {
        {"user row 3", 99, 99, false, 1, 3, 3},
        {"factory row 3", 99, 99, false, 2, 3, 102},
        {"Surround factory row 3", 25, 25, true, 2, 3, 28},
        {"factory row 5 after 50 user names", 50, 60, false, 2, 5, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.users, c.factories, c.surround);
        clickOutlineRow(c.bankRow);
        recorder().calls.clear();
        clickTableRow(c.row);
        // The selection change sends it, and so does the click.
        EXPECT_EQ(presetsSent(), (std::vector<std::int64_t>{c.sent, c.sent}));
        app::Application::shared().reset();
        platform::midi::bus::settle();
        mUnits.clear();
        recorder().reset();
    }
}

TEST_F(Browser, AnEmptySelectionIsNeverSent) {
    open(10, 10);
    app::TableView* table = mController->presetTable();
    clickOutlineRow(1);
    clickTableRow(3);
    EXPECT_EQ(presetsSent(), (std::vector<std::int64_t>{3, 3}));
    // A click below the last row clears the selection; neither that nor the click sends.
    recorder().calls.clear();
    const ui::Rect below = table->rectOfRow(10);
    ASSERT_LT(below.bottom(), table->bounds().height());
    ui::input::click(*mController->mainWindow(), table->convertToWindow(below.center()));
    EXPECT_EQ(table->selectedRow(), -1);
    EXPECT_EQ(mController->currentRow(), -1);
    table->deselectAll();
    mController->browserDoubleClick(*table);
    EXPECT_TRUE(presetsSent().empty());
}

TEST_F(Browser, TheBankFollowsItsNodeNotTheRowNumber) {
    open(99, 99);
    // Sorted by name, the factory bank comes first: row 1.
    mController->sortData({});
    ASSERT_EQ(mController->outline()->itemAtRow(1), mController->factoryBankNode());
    clickOutlineRow(1);
    EXPECT_EQ(mController->currentBank(), AppController::kFactoryBank);
    EXPECT_EQ(mController->presetTable()->numberOfRows(), 99);
    app::TableView* table = mController->presetTable();
    EXPECT_EQ(
        app::describeValue(mController->objectValueForTableColumn(*table, table->columnAt(1), 0)),
        "Factory 1");
    EXPECT_EQ(
        app::describeValue(mController->objectValueForTableColumn(*table, table->columnAt(0), 0)),
        "1");
    clickOutlineRow(2);
    EXPECT_EQ(mController->currentBank(), AppController::kUserBank);
    // The unit's factory preset puts the selection on the factory node, wherever it is.
    follow(120);
    EXPECT_EQ(mController->outline()->selectedRow(), 1);
}

TEST_F(Browser, ACurrentPresetIsAppliedOnceUntilAGroupIsExpanded) {
    open(99, 99);
    EXPECT_EQ(follow(5), (Selection{1, 5}));
    mController->presetTable()->deselectAll();
    EXPECT_EQ(follow(5), (Selection{1, -1}));  // unchanged: not applied again
    app::OutlineView* outline = mController->outline();
    outline->collapseItem(outline->itemAtRow(0));
    outline->expandItem(outline->itemAtRow(0));
    EXPECT_EQ(follow(5), (Selection{1, 5}));
}

// With no editor there is nothing to load a preset into: a click marks nothing.
TEST_F(Browser, ClickingWithNoEditorOpenSelectsNothing) {
    ASSERT_NE(start(), nullptr);
    pastSplash();
    clickTableRow(5);
    EXPECT_EQ(mController->presetTable()->selectedRow(), -1);
    EXPECT_NE(mController->currentRow(), 5);
    EXPECT_TRUE(recorder().calls.empty());
    EXPECT_EQ(mController->presetTable()->numberOfRows(), 99);  // the placeholders
    EXPECT_EQ(mController->userNames().front(), "user preset 1");
    EXPECT_EQ(mController->factoryNames().back(), "factory preset 99");
}

TEST_F(Browser, NamesAreTheHostsOwnCopiesAndFailedReadsKeepThem) {
    recorder().script.userNames.reset();  // the plug-in has no names yet
    addPelko();
    ASSERT_NE(start(), nullptr);
    pastSplash();
    tick(30);
    EXPECT_FALSE(mController->namesLoaded());
    EXPECT_EQ(mController->userNames().front(), "user preset 1");
    recorder().script.userNames = numberedNames("User", 99);
    recorder().script.factoryNames = numberedNames("Factory", 99);
    tickUntil([&] { return mController->namesLoaded(); });
    recorder().script.userNames->front() = "Changed in the plug-in";
    EXPECT_EQ(mController->userNames().front(), "User 1");
}

}  // namespace
}  // namespace host_test
