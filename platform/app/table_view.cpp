/*
 * Implements a table whose rows come from a data source and whose columns each own a single data
 * cell, used to draw and edit every row of that column. Row count, selection and scroll offset are
 * cached here: reloadData asks the source again, drops selected rows that no longer exist and
 * clamps the scroll. Drawing, clicks and editing all go through prepareCell, which loads the
 * shared cell with one row's value before use. A press records what it hit in mPress and acts on
 * release; steps after callbacks check a lifetime token because those callbacks may destroy the
 * view.
 */
#include "platform/app/table_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/window.h"

namespace platform::app {

namespace ui = platform::ui;
namespace cf = platform::cf;

namespace {

// Rows a data source may claim; more is taken as a fault of the source.
constexpr int kMaxRows = 1'000'000;

// kSelection fills selected rows and also draws the keyboard-focus frame; kHeaderEdge draws header
// separators and the unfocused border.
const ui::Color kBackground{1, 1, 1, 1};
const ui::Color kStripe{0.95, 0.96, 0.98, 1};
const ui::Color kSelection{0.22, 0.45, 0.84, 1};
const ui::Color kGrid{0.86, 0.87, 0.89, 1};
const ui::Color kHeaderFace{0.90, 0.90, 0.92, 1};
const ui::Color kHeaderHighlight{0.78, 0.80, 0.86, 1};
const ui::Color kHeaderEdge{0.66, 0.67, 0.70, 1};
const ui::Color kHeaderText{0.15, 0.15, 0.18, 1};
const ui::Color kEditorSelection{0.70, 0.80, 1.0, 0.55};

}  // namespace

// Every column starts with a text field cell, so dataCell always has a cell to return; setDataCell
// keeps that by ignoring null.
TableColumn::TableColumn(std::string identifier, std::string title, double width)
    : mIdentifier(std::move(identifier)),
      mTitle(std::move(title)),
      mWidth(width),
      mCell(std::make_unique<TextFieldCell>()) {}

void TableColumn::setDataCell(std::unique_ptr<Cell> cell) {
    if (cell) mCell = std::move(cell);
}

TableView::TableView() = default;
TableView::~TableView() = default;

// ---- columns

void TableView::addTableColumn(TableColumn column) {
    // Columns are laid out left to right in the order they were added.
    mColumns.push_back(std::move(column));
    invalidate();
}

// Linear search; with duplicate identifiers the first match wins, and -1 means none.
int TableView::columnWithIdentifier(std::string_view identifier) const {
    for (std::size_t i = 0; i < mColumns.size(); ++i)
        if (mColumns[i].identifier() == identifier) return static_cast<int>(i);
    return -1;
}

TableColumn* TableView::tableColumnWithIdentifier(std::string_view identifier) {
    const int i = columnWithIdentifier(identifier);
    return i < 0 ? nullptr : &mColumns[static_cast<std::size_t>(i)];
}

TableColumn* TableView::highlightedTableColumn() const {
    if (mHighlightedColumn < 0 || mHighlightedColumn >= static_cast<int>(mColumns.size()))
        return nullptr;
    // The index was range-checked above; the const_cast lets this const method return a mutable
    // column.
    return const_cast<TableColumn*>(&mColumns[static_cast<std::size_t>(mHighlightedColumn)]);
}

// Matches by address, not by identifier, so only a pointer into this table's own columns
// highlights anything; any other pointer, null included, clears the highlight.
void TableView::setHighlightedTableColumn(const TableColumn* column) {
    mHighlightedColumn = -1;
    for (std::size_t i = 0; i < mColumns.size(); ++i)
        if (&mColumns[i] == column) mHighlightedColumn = static_cast<int>(i);
    invalidate();
}

ui::Status TableView::setControlData(ui::ControlDataTag tag, const ui::ControlData& data) {
    if (tag != kTableColumnTag) return View::setControlData(tag, data);
    const std::string* text = data.get<std::string>();
    if (!text) return ui::errDataSizeMismatch;
    // "identifier|title|width"
    const auto bar1 = text->find('|');
    // bar2 stays npos when there is no first bar, so the one check below covers both cases.
    // Example "name|Name|120": bar1 is 4, bar2 is 9, identifier "name", title "Name", width parsed
    // from "120".
    const auto bar2 = bar1 == std::string::npos ? bar1 : text->find('|', bar1 + 1);
    if (bar2 == std::string::npos || bar1 == 0) {
        platform::trace("ERROR table column \"%s\": not identifier|title|width\n", text->c_str());
        return ui::paramErr;
    }
    double width = 0;
    const char* first = text->data() + bar2 + 1;
    const char* last = text->data() + text->size();
    const auto [end, ec] = std::from_chars(first, last, width);
    // from_chars must consume all of the rest, and the negated range test also rejects NaN; an
    // empty title is accepted.
    if (ec != std::errc() || end != last || !(width >= 1 && width <= 10000)) {
        platform::trace("ERROR table column \"%s\": width out of 1..10000\n", text->c_str());
        return ui::paramErr;
    }
    addTableColumn(
        TableColumn(text->substr(0, bar1), text->substr(bar1 + 1, bar2 - bar1 - 1), width));
    return ui::noErr;
}

// ---- data

void TableView::setDataSource(TableDataSource* source) {
    // Reloading at once fits the scroll and the selection to the new source's rows; a null source
    // gives zero rows.
    mDataSource = source;
    reloadData();
}

int TableView::rowCount() {
    if (!mDataSource) return 0;
    // A negative count becomes 0 and anything above kMaxRows is capped, keeping row arithmetic
    // such as row * kRowHeight small.
    return std::clamp(mDataSource->numberOfRowsInTableView(*this), 0, kMaxRows);
}

ObjectValue TableView::valueAt(const TableColumn& column, int row) {
    // With no source every cell gets an empty value, and storeValue drops edits the same way.
    return mDataSource ? mDataSource->objectValueForTableColumn(*this, column, row) : std::nullopt;
}

void TableView::storeValue(const ObjectValue& value, const TableColumn& column, int row) {
    if (mDataSource) mDataSource->setObjectValue(*this, value, column, row);
}

bool TableView::delegateAllowsEdit(const TableColumn& column, int row) {
    // No delegate means every edit is allowed.
    return !mDelegate || mDelegate->shouldEditTableColumn(*this, column, row);
}

// One cell object serves every row of a column, so it must be loaded with this row's value and
// highlight before each draw, click or edit; the delegate may then adjust it.
void TableView::prepareCell(Cell& cell, const TableColumn& column, int row) {
    cell.setObjectValue(valueAt(column, row));
    cell.setHighlighted(isRowSelected(row));
    if (mDelegate) mDelegate->willDisplayCell(*this, cell, column, row);
}

void TableView::selectionDidChange() {
    if (mDelegate) mDelegate->tableViewSelectionDidChange(*this);
}

double TableView::cellIndent(int, int) const {
    return 0;
}

bool TableView::pressInRow(int, int, ui::Point) {
    return false;
}

void TableView::reloadData() {
    reloadRows();
    // Passes a copy of the current selection, so rows beyond the new count are dropped and the
    // delegate hears only if something changed.
    adoptSelection(mSelected, mLastSelected, true);
}

void TableView::reloadRows() {
    const int rows = rowCount();
    // An editor on a row that no longer exists is closed without storing, before the count shrinks
    // under it.
    if (isEditing() && mEditRow >= rows) endEditing(false);
    mRowCount = rows;
    clampScroll();
    invalidate();
}

void TableView::adoptSelection(std::set<int> rows, int last, bool notify) {
    std::set<int> kept;
    for (int r : rows)
        if (r >= 0 && r < mRowCount) kept.insert(r);
    // The anchor falls back to the highest kept row, or -1. Example: selection {2,5,9}, last 9,
    // now 6 rows: kept {2,5}, last becomes 5.
    if (!kept.count(last)) last = kept.empty() ? -1 : *kept.rbegin();
    const bool changed = kept != mSelected;
    mSelected = std::move(kept);
    mLastSelected = last;
    if (changed) {
        invalidate();
        if (notify) selectionDidChange();
    }
}

// ---- selection

void TableView::selectRowIndexes(const std::set<int>& rows, bool extend) {
    const bool anyInside =
        std::any_of(rows.begin(), rows.end(), [&](int r) { return r >= 0 && r < mRowCount; });
    // Only rows outside the table: nothing to select, and the selection stays.
    if (!rows.empty() && !anyInside) return;
    // Extending starts from the current selection, otherwise from empty, so an empty rows set
    // clears the selection.
    std::set<int> next = extend ? mSelected : std::set<int>{};
    int last = mLastSelected;
    // Example, single selection, rows {1,3,99} in a 10-row table: 99 is skipped and each kept row
    // clears the set first, leaving {3} with last 3.
    for (int r : rows) {
        if (r < 0 || r >= mRowCount) continue;
        if (!mMultiple) next.clear();
        next.insert(r);
        last = r;
    }
    // No change means no redraw and no delegate call.
    if (next == mSelected) return;
    mSelected = std::move(next);
    // When no row was added, last is still the old anchor, which may not be in the new set.
    mLastSelected = mSelected.count(last) ? last : (mSelected.empty() ? -1 : *mSelected.rbegin());
    invalidate();
    selectionDidChange();
}

void TableView::deselectAll() {
    if (mSelected.empty()) return;
    mSelected.clear();
    mLastSelected = -1;
    invalidate();
    selectionDidChange();
}

void TableView::deselectRow(int row) {
    // erase returns 0 for a row that was not selected, so nothing is redrawn or reported.
    if (!mSelected.erase(row)) return;
    if (mLastSelected == row) mLastSelected = mSelected.empty() ? -1 : *mSelected.rbegin();
    invalidate();
    selectionDidChange();
}

// ---- geometry and scrolling

double TableView::contentHeight() const {
    // Example: 100 rows are 1800 points tall.
    return mRowCount * kRowHeight;
}

double TableView::visibleHeight() const {
    // The header is never scrolled; a view shorter than the header shows no rows.
    return std::max(0.0, bounds().height() - kHeaderHeight);
}

bool TableView::hasScroller() const {
    return contentHeight() > visibleHeight();
}

void TableView::clampScroll() {
    // The range is 0 to content minus visible, so when everything fits the offset is forced to 0.
    // Example: 100 rows in a 200-point body allow 0..1600.
    mScroll = std::clamp(mScroll, 0.0, std::max(0.0, contentHeight() - visibleHeight()));
}

void TableView::setScrollOffset(double offset) {
    if (!std::isfinite(offset)) return;
    const double old = mScroll;
    mScroll = offset;
    clampScroll();
    if (mScroll != old) {
        // The editor sits at a fixed frame, so any real scroll commits and closes it.
        if (mEditor) endEditing(true);
        invalidate();
    }
}

void TableView::scrollRowToVisible(int row) {
    if (row < 0 || row >= mRowCount) return;
    const double top = row * kRowHeight;
    // Scrolls the least distance: up to put the row at the top, or down to put its bottom at the
    // body's bottom. Example: row 20 (top 360), scroll 0, body 180: scrolls to 198.
    if (top < mScroll)
        setScrollOffset(top);
    else if (top + kRowHeight > mScroll + visibleHeight())
        setScrollOffset(top + kRowHeight - visibleHeight());
}

int TableView::firstVisibleRow() const {
    // Truncates the offset, so a partly hidden top row counts as the first visible.
    return mRowCount == 0 ? -1 : static_cast<int>(mScroll / kRowHeight);
}

int TableView::visibleRowCount() const {
    // Counts only rows that fit wholly in the body.
    return static_cast<int>(std::floor(visibleHeight() / kRowHeight));
}

ui::Rect TableView::rectOfRow(int row) const {
    // Rows stop short of the scroller when one shows; y is in view coordinates, below the header
    // and moved up by the scroll offset.
    const double width = bounds().width() - (hasScroller() ? kScrollerWidth : 0);
    return ui::Rect::make(0, kHeaderHeight + row * kRowHeight - mScroll, width, kRowHeight);
}

ui::Rect TableView::frameOfCell(int column, int row) const {
    if (column < 0 || column >= static_cast<int>(mColumns.size())) return {};
    const ui::Rect r = rectOfRow(row);
    double x = 0;
    for (int c = 0; c < column; ++c)
        x += mColumns[static_cast<std::size_t>(c)].width();
    // The last column takes whatever width is left.
    double w = mColumns[static_cast<std::size_t>(column)].width();
    if (column + 1 == static_cast<int>(mColumns.size())) w = std::max(w, r.width() - x);
    // For the last column max then min leaves exactly the remaining width; other columns keep
    // their width unless the row ends first, possibly at 0. Example: widths 100 and 80 in a
    // 300-wide row: the second spans 100..300.
    return ui::Rect::make(x, r.top(), std::max(0.0, std::min(w, r.width() - x)), r.height());
}

ui::Rect TableView::indentedFrameOfCell(int column, int row) const {
    const ui::Rect f = frameOfCell(column, row);
    const double indent = cellIndent(column, row);
    return ui::Rect::make(f.left() + indent, f.top(), std::max(0.0, f.width() - indent),
                          f.height());
}

int TableView::rowAtPoint(ui::Point local) const {
    // Points in the header, below the view, or beside the rows (over the scroller) hit no row.
    if (local.y < kHeaderHeight || local.y >= bounds().height()) return -1;
    if (local.x < 0 || local.x >= rectOfRow(0).width()) return -1;
    // Example: y 65 with scroll 10 gives (65 - 20 + 10) / 18 = 3.05, row 3.
    const int row = static_cast<int>(std::floor((local.y - kHeaderHeight + mScroll) / kRowHeight));
    return row >= 0 && row < mRowCount ? row : -1;
}

int TableView::columnAtPoint(ui::Point local) const {
    for (std::size_t c = 0; c < mColumns.size(); ++c) {
        // Row 0 is enough: a column has the same x range in every row.
        const ui::Rect f = frameOfCell(static_cast<int>(c), 0);
        if (local.x >= f.left() && local.x < f.right()) return static_cast<int>(c);
    }
    return -1;
}

ui::Rect TableView::scrollerTrack() const {
    return ui::Rect::make(bounds().width() - kScrollerWidth, kHeaderHeight, kScrollerWidth,
                          visibleHeight());
}

ui::Rect TableView::scrollerThumb() const {
    const ui::Rect track = scrollerTrack();
    // A range of at least 1 avoids dividing by zero when everything fits; the offset is then 0
    // anyway.
    const double range = std::max(contentHeight() - visibleHeight(), 1.0);
    return ui::scroll_bar::thumb(track, visibleHeight(), std::max(contentHeight(), 1.0),
                                 mScroll / range);
}

void TableView::boundsChanged(const ui::Rect&) {
    // A resize can shrink the scroll range, so the offset is clamped again.
    clampScroll();
}

// ---- keyboard and wheel

std::uint32_t TableView::behaviors() const {
    return ui::kControlSupportsEmbedding | ui::kControlSupportsFocus;
}

bool TableView::acceptsFocus() const {
    return isActiveAndEnabled() && isVisibleInWindow();
}

bool TableView::handleKey(const ui::KeyInput& key) {
    if (key.code != ui::kKeyUp && key.code != ui::kKeyDown) return false;
    // Up and Down are consumed even in an empty table. Example with 10 rows: from no selection
    // Down picks 0 and Up picks 9; from 9 Down stays at 9.
    if (mRowCount == 0) return true;
    const bool down = key.code == ui::kKeyDown;
    const int from = selectedRow();
    const int row = from < 0 ? (down ? 0 : mRowCount - 1)
                             : std::clamp(from + (down ? 1 : -1), 0, mRowCount - 1);
    auto alive = lifetimeToken();
    // Selecting the same row again still collapses a multiple selection to it; the selection
    // callback may destroy the table, hence the check before scrolling.
    if (row != from || numberOfSelectedRows() > 1) selectRow(row);
    if (!alive.expired()) scrollRowToVisible(row);
    return true;
}

bool TableView::handleWheel(int delta, ui::Modifiers) {
    if (!hasScroller()) return false;
    // A positive delta scrolls up; one notch is 3 rows, 54 points.
    setScrollOffset(mScroll - delta * kWheelRows * kRowHeight);
    return true;
}

// ---- mouse

ui::ControlPartCode TableView::hitTest(ui::Point local) const {
    // The whole bounds answer as one part, so every press inside reaches trackMouseDown.
    return bounds().contains(local) ? ui::kControlButtonPart : ui::kControlNoPart;
}

bool TableView::trackMouseDown(ui::MouseTracking& t, ui::ControlPartCode& part) {
    part = ui::kControlNoPart;
    mPress = Press::none;
    if (mEditor) endEditing(true);  // a click anywhere but in the editor ends editing
    // On the thumb the grab offset is kept for dragging; elsewhere in the track it pages by the
    // body height less one row (at least one row) and grabs the moved thumb at its middle.
    if (hasScroller() && scrollerTrack().contains(t.where)) {
        const ui::Rect thumb = scrollerThumb();
        if (thumb.contains(t.where)) {
            mThumbGrab = t.where.y - thumb.top();
        } else {
            const double page = std::max(kRowHeight, visibleHeight() - kRowHeight);
            setScrollOffset(mScroll + (t.where.y < thumb.top() ? -page : page));
            mThumbGrab = scrollerThumb().height() / 2;
        }
        mPress = Press::scroller;
        return true;
    }
    // Presses in the header are not tracked and change nothing.
    if (t.where.y < kHeaderHeight) return false;

    const int row = rowAtPoint(t.where);
    const int column = columnAtPoint(t.where);
    const auto now = platform::runloop::now();
    // A double click needs the same row (two misses at -1 count too) within kDoubleClickTime;
    // mLastPressRow starts at -2 so the first press is single.
    mClickCount = (row == mLastPressRow && now - mLastPressTime <= kDoubleClickTime) ? 2 : 1;
    mLastPressRow = row;
    mLastPressTime = now;
    mPressRow = row;
    mPressColumn = column;

    auto alive = lifetimeToken();
    // A subclass may take the press first; then the selection is untouched and release sends no
    // action, since mPress is not row.
    if (row >= 0 && pressInRow(row, column, t.where)) {
        mPress = Press::disclosure;
        mLastPressRow = -2;  // a disclosure click starts no double click
        return false;
    }
    // The callbacks in pressInRow and the selection calls may destroy the view; nothing touches
    // members after that.
    if (alive.expired()) return false;
    if (row >= 0) {
        // Command toggles the row but keeps the last selected row when empty selection is off.
        // Shift adds the range from the anchor to this row, e.g. anchor 2 and click 5 add rows
        // 2..5.
        if ((t.modifiers & ui::cmdKey) && mMultiple) {
            if (isRowSelected(row) && (mEmptyAllowed || mSelected.size() > 1))
                deselectRow(row);
            else
                selectRow(row, true);
        } else if ((t.modifiers & ui::shiftKey) && mMultiple && mLastSelected >= 0) {
            std::set<int> range;
            for (int r = std::min(row, mLastSelected); r <= std::max(row, mLastSelected); ++r)
                range.insert(r);
            selectRowIndexes(range, true);
        } else {
            selectRow(row);
        }
    } else if (mEmptyAllowed) {
        deselectAll();
    }
    if (alive.expired()) return false;
    mPress = Press::row;
    return true;
}

void TableView::trackMouseDragged(ui::MouseTracking& t) {
    // Only a press in the scroller drags; the thumb's fraction along the track becomes an offset
    // in 0..range.
    if (mPress != Press::scroller) return;
    const double fraction = ui::scroll_bar::dragFraction(scrollerTrack(), scrollerThumb().height(),
                                                         t.where.y, mThumbGrab);
    setScrollOffset(fraction * std::max(contentHeight() - visibleHeight(), 0.0));
}

ui::ControlPartCode TableView::trackMouseUp(ui::MouseTracking&) {
    // Clearing mPress here means a second release sends nothing; only a press that began on a row
    // goes on.
    const Press press = std::exchange(mPress, Press::none);
    if (press != Press::row) return ui::kControlNoPart;
    // Set before the cell click and the action so both can read them.
    mClickedRow = mPressRow;
    mClickedColumn = mPressColumn;
    auto alive = lifetimeToken();
    // A click on a cell may change its value before the action runs.
    if (mClickedRow >= 0 && mClickedColumn >= 0) commitCellClick(mClickedRow, mClickedColumn);
    if (alive.expired()) return ui::kControlNoPart;
    // The second press of a double click sends the double action alone.
    Action action = (mClickCount >= 2 && mDoubleAction) ? mDoubleAction : mAction;
    if (action) action(*this);
    return ui::kControlNoPart;
}

void TableView::commitCellClick(int row, int column) {
    TableColumn& col = mColumns[static_cast<std::size_t>(column)];
    Cell& cell = col.dataCell();
    prepareCell(cell, col, row);
    // Checked in order: the cell and column must be editable, the cell must offer a new value, and
    // only then is the delegate asked.
    if (!cell.isEnabled() || !cell.isEditable() || !col.isEditable()) return;
    const ObjectValue next = cell.valueAfterClick();
    if (!next || !delegateAllowsEdit(col, row)) return;
    storeValue(next, col, row);
    invalidate();
}

// ---- editing

void TableView::editColumn(int column, int row, bool select) {
    if (column < 0 || column >= static_cast<int>(mColumns.size()) || row < 0 || row >= mRowCount)
        return;
    scrollRowToVisible(row);
    TableColumn& col = mColumns[static_cast<std::size_t>(column)];
    Cell& cell = col.dataCell();
    prepareCell(cell, col, row);
    const ui::Rect frame = indentedFrameOfCell(column, row);
    // Recorded before the cell starts editing so endEditing knows where to store.
    mEditRow = row;
    mEditColumn = column;
    // With select, the whole text, 0 to its length, is selected.
    if (select)
        cell.selectWithFrame(frame, *this, 0, static_cast<int>(cell.stringValue().size()));
    else
        cell.editWithFrame(frame, *this);
}

void TableView::openFieldEditor(const ui::Rect& frame, const std::string& text, bool selectAll) {
    if (mEditor) {
        // One editor at a time: the new one replaces it, without storing.
        auto old = mEditor->removeFromParent();
        mEditor = nullptr;
    }
    // The editor is a subview of the table at the given frame in its coordinates and takes
    // keyboard focus when the table is in a window.
    auto editor = std::make_unique<FieldEditor>(*this);
    editor->setFrame(frame);
    editor->setText(text);
    editor->setTextSelected(selectAll);
    mEditor = &static_cast<FieldEditor&>(addSubview(std::move(editor)));
    if (ui::Window* w = window()) w->setKeyboardFocus(mEditor);
}

void TableView::endEditing(bool commit) {
    // Taking mEditor first makes a second call return at once.
    FieldEditor* editor = std::exchange(mEditor, nullptr);
    if (!editor) return;
    const std::string text = editor->text();
    const int row = mEditRow;
    const int column = mEditColumn;
    mEditRow = mEditColumn = -1;
    // The editor may be the caller (a key it handles ends editing): it goes on the next pass
    // of the loop, not under its own feet.
    std::shared_ptr<ui::View> retired(editor->removeFromParent().release());
    // The posted task holds the last reference to the removed editor, so it is destroyed when that
    // task runs and drops its copy.
    platform::runloop::post([retired] {});
    // The position is checked again, since rows or columns may have changed; only text is stored,
    // as a string value.
    if (commit && row >= 0 && row < mRowCount && column >= 0 &&
        column < static_cast<int>(mColumns.size()))
        storeValue(cf::Value(text), mColumns[static_cast<std::size_t>(column)], row);
    invalidate();
}

bool FieldEditor::handleKey(const ui::KeyInput& key) {
    // Return counts by key code or as a carriage return or newline character.
    if (key.code == ui::kKeyReturn || key.text == "\r" || key.text == "\n") {
        mTable->endEditing(true);
        return true;
    }
    if (key.code == ui::kKeyEscape) {
        mTable->endEditing(false);
        return true;
    }
    // While all text is selected, Backspace or Delete empties the field and stops there; a
    // printable key empties it and then goes on to EditText to be typed.
    if (mSelected) {
        const bool erase = key.code == ui::kKeyBackspace || key.code == ui::kKeyDelete;
        const bool typed = !key.text.empty() && static_cast<unsigned char>(key.text[0]) >= 0x20;
        if (erase || typed) {
            setText({});
            setTextSelected(false);
            if (erase) return true;
        }
    }
    return EditText::handleKey(key);
}

void FieldEditor::draw(ui::GraphicsContext& g) {
    EditText::draw(g);
    // The band is as wide as the text measured in the small system font plus 2, kept 3 points
    // inside the left and right edges.
    if (!mSelected || text().empty()) return;
    const double w = ui::measureText(text(), ui::Font::theme(ui::kThemeSmallSystemFont)).width;
    g.setFillColor(kEditorSelection);
    g.fillRect(ui::Rect::make(3, 2, std::min(w + 2, bounds().width() - 6), bounds().height() - 4));
}

// ---- drawing

void TableView::drawHeader(ui::GraphicsContext& g) {
    const ui::Rect b = bounds();
    g.setFillColor(kHeaderFace);
    g.fillRect(ui::Rect::make(0, 0, b.width(), kHeaderHeight));
    ui::TextOptions o;
    o.centerVertically = true;
    const ui::Font font = ui::Font::theme(ui::kThemeSmallEmphasizedSystemFont);
    for (std::size_t c = 0; c < mColumns.size(); ++c) {
        // Header cells share the columns' x ranges; each title is inset 4 points and each column
        // ends in a short separator.
        ui::Rect f = frameOfCell(static_cast<int>(c), 0);
        f = ui::Rect::make(f.left(), 0, f.width(), kHeaderHeight);
        if (static_cast<int>(c) == mHighlightedColumn) {
            g.setFillColor(kHeaderHighlight);
            g.fillRect(f);
        }
        g.setFillColor(kHeaderText);
        g.drawText(mColumns[c].title(), font, f.inset(4, 0), o);
        g.setStrokeColor(kHeaderEdge);
        g.strokeLine({f.right() - 0.5, 3}, {f.right() - 0.5, kHeaderHeight - 3});
    }
    g.setStrokeColor(kHeaderEdge);
    g.strokeLine({0, kHeaderHeight - 0.5}, {b.width(), kHeaderHeight - 0.5});
}

void TableView::draw(ui::GraphicsContext& g) {
    const ui::Rect b = bounds();
    g.setFillColor(kBackground);
    g.fillRect(b);
    // The body leaves out the header and the scroller; clipping to it keeps partly scrolled rows
    // off the header.
    const ui::Rect body = ui::Rect::make(0, kHeaderHeight, rectOfRow(0).width(), visibleHeight());
    {
        ui::GraphicsContext::Saved clip(g);
        g.clipToRect(body);
        const int first = std::max(0, static_cast<int>(mScroll / kRowHeight));
        // Draws the rows in view plus two for partial rows. Example: scroll 40, body 180: first 2,
        // last 14 exclusive, capped by the row count.
        const int last = std::min(mRowCount, first + visibleRowCount() + 2);
        for (int row = first; row < last; ++row) {
            const ui::Rect r = rectOfRow(row);
            if (isRowSelected(row)) {
                g.setFillColor(kSelection);
                g.fillRect(r);
            } else if (row % 2 == 1) {
                g.setFillColor(kStripe);
                g.fillRect(r);
            }
            drawRowExtras(g, row, r);
            for (std::size_t c = 0; c < mColumns.size(); ++c) {
                TableColumn& col = mColumns[c];
                const ui::Rect cellFrame = indentedFrameOfCell(static_cast<int>(c), row);
                Cell& cell = col.dataCell();
                prepareCell(cell, col, row);
                // Each cell is clipped to its own frame so long text stays out of the next column.
                ui::GraphicsContext::Saved own(g);
                g.clipToRect(cellFrame);
                cell.drawWithFrame(g, cellFrame, *this);
            }
        }
        g.setStrokeColor(kGrid);
        double x = 0;
        // Grid lines follow every column but the last, on half points so one-point lines fall on
        // whole pixels.
        for (std::size_t c = 0; c + 1 < mColumns.size(); ++c) {
            x += mColumns[c].width();
            g.strokeLine({x - 0.5, body.top()}, {x - 0.5, body.bottom()});
        }
    }
    drawHeader(g);
    if (hasScroller()) ui::scroll_bar::draw(g, scrollerTrack(), scrollerThumb());
    // The frame shows where the keyboard goes.
    const ui::Window* w = window();
    if (w && w->keyboardFocus() == this) {
        // A two-point frame when focused; the width is reset afterwards so later strokes stay
        // thin.
        g.setStrokeColor(kSelection);
        g.setLineWidth(2);
        g.strokeRect(b.inset(1, 1));
        g.setLineWidth(1);
    } else {
        g.setStrokeColor(kHeaderEdge);
        g.strokeRect(b.inset(0.5, 0.5));
    }
}

}  // namespace platform::app
