// A table view: columns (identifier, title, width, data cell) over rows that a data source
// answers, a header, single or multiple selection, a click action and a double-click action,
// selecting and scrolling rows from code, a field editor for text cells, and a vertical scroller
// when the rows do not fit. A person scrolls it with the wheel and, once a click gave it the
// keyboard, moves the selection with Up and Down. The outline view (outline_view.h) is a table
// whose rows are the visible items of a tree.
//
// Nib: class "platform.app.table-view"; each column is a <data tag="tcol" string="id|title|width"/>
// (in order); a <property creator="app " tag="actn" string="selector:"/> names the action and
// tag "dact" the double action, both sent along the responder chain.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/cell.h"
#include "platform/runloop/clock.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/view.h"

namespace platform::app {

// Control data of the nib: one column per datum, "identifier|title|width".
inline constexpr platform::ui::ControlDataTag kTableColumnTag = "tcol"_4cc;
// Control properties of the nib naming actions (creator kActionCreator).
inline constexpr platform::ui::FourCharCode kActionCreator = "app "_4cc;
inline constexpr platform::ui::FourCharCode kActionTag = "actn"_4cc;
inline constexpr platform::ui::FourCharCode kDoubleActionTag = "dact"_4cc;

class TableColumn {
public:
    TableColumn(std::string identifier, std::string title, double width);
    TableColumn(TableColumn&&) noexcept = default;
    TableColumn& operator=(TableColumn&&) noexcept = default;

    const std::string& identifier() const { return mIdentifier; }
    const std::string& title() const { return mTitle; }
    void setTitle(std::string title) { mTitle = std::move(title); }
    double width() const { return mWidth; }
    void setWidth(double w) { mWidth = w; }
    bool isEditable() const { return mEditable; }
    void setEditable(bool on) { mEditable = on; }
    Cell& dataCell() const { return *mCell; }
    // A null cell keeps the current one.
    void setDataCell(std::unique_ptr<Cell> cell);

private:
    std::string mIdentifier;
    std::string mTitle;
    double mWidth;
    bool mEditable = true;
    std::unique_ptr<Cell> mCell;
};

class TableView;

class TableDataSource {
public:
    virtual ~TableDataSource() = default;
    virtual int numberOfRowsInTableView(TableView& view) = 0;
    virtual ObjectValue objectValueForTableColumn(TableView& view, const TableColumn& column,
                                                  int row) = 0;
    // An edited value (text typed into the field editor, a check box clicked).
    virtual void setObjectValue(TableView&, const ObjectValue&, const TableColumn&, int) {}
};

class TableDelegate {
public:
    virtual ~TableDelegate() = default;
    // After every change of the selection, by a person or by code.
    virtual void tableViewSelectionDidChange(TableView&) {}
    virtual bool shouldEditTableColumn(TableView&, const TableColumn&, int) { return true; }
    virtual void willDisplayCell(TableView&, Cell&, const TableColumn&, int) {}
};

class FieldEditor;

class TableView : public platform::ui::View {
public:
    static constexpr double kRowHeight = 18;
    static constexpr double kHeaderHeight = 20;
    static constexpr double kScrollerWidth = ui::scroll_bar::kWidth;
    static constexpr int kWheelRows = 3;
    // Two presses on one row within this time are a double click.
    static constexpr platform::runloop::Duration kDoubleClickTime = std::chrono::milliseconds(500);

    using Action = std::function<void(TableView&)>;

    TableView();
    ~TableView() override;

    // ---- columns
    void addTableColumn(TableColumn column);
    std::size_t numberOfColumns() const { return mColumns.size(); }
    TableColumn& columnAt(std::size_t index) { return mColumns.at(index); }
    int columnWithIdentifier(std::string_view identifier) const;
    TableColumn* tableColumnWithIdentifier(std::string_view identifier);
    // The column whose header is drawn highlighted (null: none).
    TableColumn* highlightedTableColumn() const;
    void setHighlightedTableColumn(const TableColumn* column);

    // ---- data
    TableDataSource* dataSource() const { return mDataSource; }
    void setDataSource(TableDataSource* source);
    TableDelegate* delegate() const { return mDelegate; }
    void setDelegate(TableDelegate* delegate) { mDelegate = delegate; }
    // Asks the rows again; the selection keeps the rows that still exist.
    virtual void reloadData();
    int numberOfRows() const { return mRowCount; }

    // ---- selection
    int selectedRow() const { return mSelected.empty() ? -1 : mLastSelected; }
    const std::set<int>& selectedRowIndexes() const { return mSelected; }
    int numberOfSelectedRows() const { return static_cast<int>(mSelected.size()); }
    bool isRowSelected(int row) const { return mSelected.count(row) != 0; }
    // Rows outside the table are left out (given only such rows, nothing changes); an empty set
    // clears the selection unless extending; without multiple selection only the last row given
    // is taken. The delegate hears of every change.
    void selectRowIndexes(const std::set<int>& rows, bool extend);
    void selectRow(int row, bool extend = false) { selectRowIndexes({row}, extend); }
    void deselectAll();
    void deselectRow(int row);
    bool allowsMultipleSelection() const { return mMultiple; }
    void setAllowsMultipleSelection(bool on) { mMultiple = on; }
    bool allowsEmptySelection() const { return mEmptyAllowed; }
    void setAllowsEmptySelection(bool on) { mEmptyAllowed = on; }

    // ---- actions
    void setAction(Action action) { mAction = std::move(action); }
    void setDoubleAction(Action action) { mDoubleAction = std::move(action); }
    // Row and column of the last click (-1 when it hit no row or column).
    int clickedRow() const { return mClickedRow; }
    int clickedColumn() const { return mClickedColumn; }

    // ---- scrolling and geometry (this view's coordinates)
    void scrollRowToVisible(int row);
    double scrollOffset() const { return mScroll; }
    void setScrollOffset(double offset);
    int firstVisibleRow() const;
    int visibleRowCount() const;
    platform::ui::Rect rectOfRow(int row) const;
    platform::ui::Rect frameOfCell(int column, int row) const;
    int rowAtPoint(platform::ui::Point local) const;
    int columnAtPoint(platform::ui::Point local) const;
    bool hasScroller() const;

    // ---- editing
    // Opens the field editor on a text cell (all its text selected when `select`).
    void editColumn(int column, int row, bool select);
    bool isEditing() const { return mEditor != nullptr; }
    FieldEditor* fieldEditor() const { return mEditor; }
    // Ends editing, storing the text through the data source when `commit`.
    void endEditing(bool commit);
    // Used by text cells: opens the editor over `frame` with the cell's text.
    void openFieldEditor(const platform::ui::Rect& frame, const std::string& text, bool selectAll);

    // ---- the toolkit
    std::uint32_t behaviors() const override;
    bool acceptsFocus() const override;
    // Up and Down select the row above or below (from none: the last or the first row).
    bool handleKey(const platform::ui::KeyInput& key) override;
    // Three rows a notch.
    bool handleWheel(int delta, platform::ui::Modifiers modifiers) override;
    platform::ui::ControlPartCode hitTest(platform::ui::Point local) const override;
    bool trackMouseDown(platform::ui::MouseTracking& t,
                        platform::ui::ControlPartCode& part) override;
    void trackMouseDragged(platform::ui::MouseTracking& t) override;
    platform::ui::ControlPartCode trackMouseUp(platform::ui::MouseTracking& t) override;
    void draw(platform::ui::GraphicsContext& g) override;
    static const char* GetControlName() { return "table-view"; }

protected:
    // What the outline changes: the rows, their values, the cells and the clicks.
    virtual int rowCount();
    virtual ObjectValue valueAt(const TableColumn& column, int row);
    virtual void storeValue(const ObjectValue& value, const TableColumn& column, int row);
    virtual bool delegateAllowsEdit(const TableColumn& column, int row);
    virtual void prepareCell(Cell& cell, const TableColumn& column, int row);
    virtual void selectionDidChange();
    // Space a column's cell leaves at its left in that row (the outline's indentation).
    virtual double cellIndent(int column, int row) const;
    // A press in a row before the table selects it; true when it was used (a disclosure click).
    virtual bool pressInRow(int row, int column, platform::ui::Point local);
    virtual void drawRowExtras(platform::ui::GraphicsContext&, int /*row*/,
                               const platform::ui::Rect&) {}

    platform::ui::Status setControlData(platform::ui::ControlDataTag tag,
                                        const platform::ui::ControlData& data) override;
    void boundsChanged(const platform::ui::Rect& oldFrame) override;

    // Asks the row count again (reloadData without the selection's part).
    void reloadRows();
    // Replaces the selection after the rows changed (rows outside are dropped); the delegate
    // hears of it when `notify`.
    void adoptSelection(std::set<int> rows, int last, bool notify);

private:
    double contentHeight() const;
    double visibleHeight() const;
    platform::ui::Rect scrollerTrack() const;
    platform::ui::Rect scrollerThumb() const;
    void clampScroll();
    // The cell's frame less its indentation: where the cell draws and its editor opens.
    platform::ui::Rect indentedFrameOfCell(int column, int row) const;
    void drawHeader(platform::ui::GraphicsContext& g);
    void commitCellClick(int row, int column);

    std::vector<TableColumn> mColumns;
    int mHighlightedColumn = -1;
    TableDataSource* mDataSource = nullptr;
    TableDelegate* mDelegate = nullptr;
    int mRowCount = 0;
    std::set<int> mSelected;
    int mLastSelected = -1;
    bool mMultiple = false;
    bool mEmptyAllowed = true;
    Action mAction;
    Action mDoubleAction;
    int mClickedRow = -1;
    int mClickedColumn = -1;
    double mScroll = 0;

    // Mouse tracking.
    enum class Press { none, row, scroller, disclosure };
    Press mPress = Press::none;
    int mPressRow = -1;
    int mPressColumn = -1;
    int mClickCount = 0;
    int mLastPressRow = -2;
    platform::runloop::Duration mLastPressTime{-1000000000};
    double mThumbGrab = 0;

    FieldEditor* mEditor = nullptr;
    int mEditRow = -1;
    int mEditColumn = -1;
};

// The one-line editor a table opens over a text cell. Return stores the text, Escape leaves it;
// while its text is selected the first key typed replaces it.
class FieldEditor : public platform::ui::EditText {
public:
    explicit FieldEditor(TableView& table) : mTable(&table) {}
    bool textSelected() const { return mSelected; }
    void setTextSelected(bool on) {
        mSelected = on;
        invalidate();
    }
    bool handleKey(const platform::ui::KeyInput& key) override;
    void draw(platform::ui::GraphicsContext& g) override;

private:
    TableView* mTable;
    bool mSelected = false;
};

}  // namespace platform::app
