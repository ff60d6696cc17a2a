#include <gtest/gtest.h>

#include "platform/app/table_view.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"

namespace {

namespace app = platform::app;
namespace ui = platform::ui;
namespace cf = platform::cf;

// Rows named "row N", and what the table did with them.
class Rows : public app::TableDataSource, public app::TableDelegate {
public:
    int rows = 50;
    int numberOfRowsInTableView(app::TableView&) override { return rows; }
    app::ObjectValue objectValueForTableColumn(app::TableView&, const app::TableColumn& c,
                                               int row) override {
        if (c.identifier() == "n") return cf::Value(std::int64_t{row});
        return cf::Value("row " + std::to_string(row));
    }
    void setObjectValue(app::TableView&, const app::ObjectValue& v, const app::TableColumn&,
                        int row) override {
        stored.push_back({row, app::describeValue(v)});
    }
    void tableViewSelectionDidChange(app::TableView& t) override {
        selections.push_back(t.selectedRow());
    }
    bool shouldEditTableColumn(app::TableView&, const app::TableColumn&, int) override {
        return editable;
    }
    std::vector<int> selections;
    std::vector<std::pair<int, std::string>> stored;
    bool editable = true;
};

class Table : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                              ui::Rect::make(0, 0, 300, 200));
        auto t = std::make_unique<app::TableView>();
        t->setFrame(ui::Rect::make(10, 10, 200, 20 + 18 * 8));  // a header and 8 rows
        t->addTableColumn(app::TableColumn("n", "#", 30));
        t->addTableColumn(app::TableColumn("name", "Name", 100));
        table = &static_cast<app::TableView&>(window->rootView().addSubview(std::move(t)));
        table->setDelegate(&rows);
        table->setDataSource(&rows);
        table->setAction([this](app::TableView& t) { clicks.push_back(t.clickedRow()); });
        table->setDoubleAction([this](app::TableView& t) { doubles.push_back(t.clickedRow()); });
        window->show();
    }
    ui::Point rowPoint(int row, int column = 1) {
        return table->convertToWindow(table->frameOfCell(column, row).center());
    }
    void click(int row) {
        ui::input::click(*window, rowPoint(row));
        mClock.clock().advanceTo(mClock.clock().now() + std::chrono::seconds(1));
    }

    platform::runloop::ScopedManualClock mClock;
    std::unique_ptr<ui::Window> window;
    app::TableView* table = nullptr;
    Rows rows;
    std::vector<int> clicks;
    std::vector<int> doubles;
};

TEST_F(Table, ClicksSelectThenActDoubleClicksActTwice) {
    click(2);
    EXPECT_EQ(table->selectedRow(), 2);
    EXPECT_EQ(rows.selections, (std::vector<int>{2}));
    EXPECT_EQ(clicks, (std::vector<int>{2}));
    // The same row again: no selection change, the action again.
    click(2);
    EXPECT_EQ(rows.selections.size(), 1u);
    EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
    // Two presses within the double-click time: the second sends the double action alone.
    ui::input::click(*window, rowPoint(4));
    ui::input::click(*window, rowPoint(4));
    EXPECT_EQ(clicks, (std::vector<int>{2, 2, 4}));
    EXPECT_EQ(doubles, (std::vector<int>{4}));
    // Two presses on different rows are two clicks.
    ui::input::click(*window, rowPoint(5));
    EXPECT_EQ(clicks.back(), 5);
    EXPECT_EQ(doubles.size(), 1u);
    // The header is not a row.
    const std::size_t before = clicks.size();
    ui::input::click(*window, table->convertToWindow({50, 5}));
    EXPECT_EQ(clicks.size(), before);
}

TEST_F(Table, SelectionFromCodeAndReloads) {
    table->selectRow(3);
    table->selectRow(99);  // past the rows: nothing
    EXPECT_EQ(table->selectedRow(), 3);
    EXPECT_EQ(rows.selections, (std::vector<int>{3}));
    // One row at a time unless multiple selection is allowed.
    table->selectRowIndexes({1, 2}, true);
    EXPECT_EQ(table->selectedRowIndexes(), (std::set<int>{2}));
    table->setAllowsMultipleSelection(true);
    table->selectRowIndexes({4, 5}, true);
    EXPECT_EQ(table->selectedRowIndexes(), (std::set<int>{2, 4, 5}));
    EXPECT_EQ(table->selectedRow(), 5);
    // A reload keeps the rows that still exist.
    rows.rows = 5;
    table->reloadData();
    EXPECT_EQ(table->selectedRowIndexes(), (std::set<int>{2, 4}));
    EXPECT_EQ(table->numberOfRows(), 5);
    table->deselectAll();
    EXPECT_EQ(table->selectedRow(), -1);
    EXPECT_EQ(rows.selections.back(), -1);
    // A data source answering nonsense gives an empty table.
    rows.rows = -7;
    table->reloadData();
    EXPECT_EQ(table->numberOfRows(), 0);
}

TEST_F(Table, ScrollingKeepsTheRowInView) {
    EXPECT_TRUE(table->hasScroller());
    EXPECT_EQ(table->visibleRowCount(), 8);
    table->scrollRowToVisible(30);
    EXPECT_EQ(table->firstVisibleRow(), 23);
    table->scrollRowToVisible(2);
    EXPECT_EQ(table->firstVisibleRow(), 2);
    table->scrollRowToVisible(49);
    EXPECT_DOUBLE_EQ(table->scrollOffset(), 50 * 18 - 8 * 18);
    table->setScrollOffset(-100);
    EXPECT_EQ(table->scrollOffset(), 0);
    // A click on the scroller's track pages down; dragging the thumb scrolls.
    const ui::Point track = table->convertToWindow({table->bounds().width() - 5, 150});
    ui::input::click(*window, track);
    EXPECT_GT(table->scrollOffset(), 0);
    EXPECT_EQ(table->selectedRow(), -1);  // the scroller selects nothing
    table->setScrollOffset(0);
    const ui::Point thumb = table->convertToWindow({table->bounds().width() - 5, 25});
    ui::input::drag(*window, thumb, {thumb.x, thumb.y + 400});
    EXPECT_DOUBLE_EQ(table->scrollOffset(), 50 * 18 - 8 * 18);
    // Rows are hit where they are drawn now.
    EXPECT_EQ(table->rowAtPoint({50, 21}), table->firstVisibleRow());
}

TEST_F(Table, TheWheelScrollsAndArrowKeysMoveTheSelectionIntoView) {
    // The wheel: three rows a notch, within the rows.
    const ui::Point over = rowPoint(3);
    struct Wheel {
        int notches;
        double offset;
    };
    for (const Wheel& w :
         {Wheel{-2, 6 * 18}, Wheel{1, 3 * 18}, Wheel{-100, 50 * 18 - 8 * 18}, Wheel{100, 0}}) {
        SCOPED_TRACE(w.notches);
        EXPECT_TRUE(ui::input::mouseWheel(*window, over, w.notches));
        EXPECT_DOUBLE_EQ(table->scrollOffset(), w.offset);
    }

    // The keys go to the table once a click gave it the keyboard. Each step tells the delegate
    // and keeps the row in view; the ends hold.
    click(6);
    ASSERT_EQ(window->keyboardFocus(), table);
    rows.selections.clear();
    struct Key {
        std::uint32_t code;
        int repeat;
        int row;
    };
    for (const Key& k : {Key{ui::kKeyDown, 3, 9}, Key{ui::kKeyUp, 1, 8}, Key{ui::kKeyUp, 20, 0},
                         Key{ui::kKeyDown, 60, 49}}) {
        SCOPED_TRACE(k.row);
        for (int i = 0; i < k.repeat; ++i)
            EXPECT_TRUE(ui::input::pressKey(*window, k.code));
        EXPECT_EQ(table->selectedRow(), k.row);
        EXPECT_EQ(rows.selections.back(), k.row);
        EXPECT_GE(k.row, table->firstVisibleRow());
        EXPECT_LT(k.row, table->firstVisibleRow() + table->visibleRowCount());
    }
    EXPECT_EQ(rows.selections.size(), 3u + 1u + 8u + 49u);  // only real moves are told
    EXPECT_TRUE(clicks.size() == 1u && doubles.empty());    // keys send no action

    // From no selection, Down takes the first row and Up the last.
    table->deselectAll();
    ui::input::pressKey(*window, ui::kKeyDown);
    EXPECT_EQ(table->selectedRow(), 0);
    table->deselectAll();
    ui::input::pressKey(*window, ui::kKeyUp);
    EXPECT_EQ(table->selectedRow(), 49);

    // Rows that fit leave the wheel to the views around the table.
    rows.rows = 3;
    table->reloadData();
    EXPECT_FALSE(ui::input::mouseWheel(*window, over, -1));
}

TEST_F(Table, TheFieldEditorStoresOnReturnAndNotOnEscape) {
    table->editColumn(1, 3, true);
    ASSERT_TRUE(table->isEditing());
    EXPECT_EQ(window->keyboardFocus(), table->fieldEditor());
    EXPECT_EQ(table->fieldEditor()->text(), "row 3");
    ui::input::typeText(*window, "Hall");  // the selected text is replaced
    ui::input::pressKey(*window, ui::kKeyReturn);
    EXPECT_FALSE(table->isEditing());
    EXPECT_EQ(rows.stored, (std::vector<std::pair<int, std::string>>{{3, "Hall"}}));
    table->editColumn(1, 4, false);
    ui::input::typeText(*window, "!");
    ui::input::pressKey(*window, ui::kKeyEscape);
    EXPECT_EQ(rows.stored.size(), 1u);
    // A click elsewhere ends editing and keeps the text.
    table->editColumn(1, 5, false);
    ui::input::typeText(*window, "?");
    click(6);
    EXPECT_EQ(rows.stored.back(), (std::pair<int, std::string>{5, "row 5?"}));
    platform::runloop::runPending();
    // Rows and columns outside the table open nothing.
    table->editColumn(7, 1, true);
    table->editColumn(1, 70, true);
    EXPECT_FALSE(table->isEditing());
}

TEST_F(Table, CheckBoxCellsToggleThroughTheDataSource) {
    auto box = std::make_unique<app::ButtonCell>();
    box->setButtonType(app::ButtonType::switchButton);
    box->setEditable(true);
    table->columnAt(0).setDataCell(std::move(box));
    ui::input::click(*window, rowPoint(1, 0));
    // Row 1's value is 1: a click makes it 0.
    ASSERT_EQ(rows.stored.size(), 1u);
    EXPECT_EQ(rows.stored[0], (std::pair<int, std::string>{1, "0"}));
    mClock.clock().advanceTo(mClock.clock().now() + std::chrono::seconds(1));
    rows.editable = false;
    ui::input::click(*window, rowPoint(2, 0));
    EXPECT_EQ(rows.stored.size(), 1u);
}

TEST_F(Table, ColumnsFromNibData) {
    app::TableView t;
    EXPECT_EQ(t.setData(app::kTableColumnTag, std::string("index|#|34")), ui::noErr);
    EXPECT_EQ(t.setData(app::kTableColumnTag, std::string("name|Preset|186")), ui::noErr);
    EXPECT_EQ(t.numberOfColumns(), 2u);
    EXPECT_EQ(t.columnAt(1).title(), "Preset");
    EXPECT_EQ(t.columnAt(0).width(), 34);
    for (const char* bad : {"no bars", "|t|10", "a|b|wide", "a|b|0", "a|b|99999"})
        EXPECT_NE(t.setData(app::kTableColumnTag, std::string(bad)), ui::noErr) << bad;
    EXPECT_EQ(t.setData(app::kTableColumnTag, std::int32_t{5}), ui::errDataSizeMismatch);
    EXPECT_EQ(t.numberOfColumns(), 2u);
}

}  // namespace
