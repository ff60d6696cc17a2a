/*
 * Flattens the data source's tree into a list of rows and feeds that list to the table view's
 * hooks. walkTree visits the root's children depth first, descending only into items marked in
 * mExpanded, and drops the marks of items that no longer show; reloadData then swaps in the new
 * rows and carries the selection over by item. Expanding and collapsing only change mExpanded and
 * reload. Row numbers handed to the table are positions in mRows, and each per-row hook maps a row
 * back to its item through itemAtRow, so a row out of range reads as no item.
 */
#include "platform/app/outline_view.h"

#include <algorithm>

namespace platform::app {

namespace ui = platform::ui;

namespace {

// Rows an outline shows at the most; a data source answering more is cut off there.
constexpr std::size_t kMaxRows = 100'000;
const ui::Color kTriangle{0.35, 0.36, 0.40, 1};
const ui::Color kTriangleSelected{1, 1, 1, 1};

}  // namespace

void OutlineView::setOutlineDataSource(OutlineDataSource* source) {
    mSource = source;
    reloadData();
}

// Each row is followed at once by its visible descendants one level deeper. Negative child counts
// read as zero, null children are skipped, nothing is added at kMaxDepth or deeper, and once
// kMaxRows rows exist no more are added at any level.
void OutlineView::appendChildren(std::vector<Row>& rows, OutlineItem parent, int level) {
    if (!mSource || level >= kMaxDepth) return;
    const int count = std::max(0, mSource->numberOfChildrenOfItem(*this, parent));
    for (int i = 0; i < count && rows.size() < kMaxRows; ++i) {
        OutlineItem item = mSource->child(*this, i, parent);
        if (!item) continue;
        Row row{item, parent, level, mSource->isItemExpandable(*this, item)};
        rows.push_back(row);
        if (row.expandable && mExpanded.count(item)) appendChildren(rows, item, level + 1);
    }
}

std::vector<OutlineView::Row> OutlineView::walkTree() {
    std::vector<Row> rows;
    appendChildren(rows, nullptr, 0);
    // Expanded items that no longer show (removed, or under a collapsed parent) are forgotten.
    std::set<OutlineItem> shown;
    for (const Row& r : rows)
        shown.insert(r.item);
    // Because only shown items keep their mark, collapsing a parent also forgets its expanded
    // descendants: expanded again, the parent shows them collapsed.
    for (auto it = mExpanded.begin(); it != mExpanded.end();)
        it = shown.count(*it) ? std::next(it) : mExpanded.erase(it);
    return rows;
}

void OutlineView::reloadData() {
    std::vector<Row> rows = walkTree();
    // The selected items, read after the walk: the data source may have selected while it
    // answered (the rows still are the old ones until here).
    std::set<OutlineItem> items;
    for (int r : selectedRowIndexes())
        items.insert(itemAtRow(r));
    // The item that was last selected, later mapped to its new row, which is -1 once it no longer
    // shows.
    const OutlineItem last = itemAtRow(selectedRow());
    mRows = std::move(rows);
    reloadRows();
    std::set<int> selected;
    std::set<OutlineItem> still;
    for (OutlineItem item : items) {
        const int r = rowForItem(item);
        if (r >= 0) {
            selected.insert(r);
            still.insert(item);
        }
    }
    // still != items is true when some selected item no longer shows.
    adoptSelection(std::move(selected), rowForItem(last), still != items);
}

int OutlineView::rowCount() {
    return static_cast<int>(mRows.size());
}

bool OutlineView::isExpandable(OutlineItem item) {
    return item && mSource && mSource->isItemExpandable(*this, item);
}

// The delegate is asked only when the item is not expanded yet. With expandChildren, the direct
// children are marked without asking it, one level down only.
void OutlineView::expandItem(OutlineItem item, bool expandChildren) {
    if (!isExpandable(item)) return;
    if (!mExpanded.count(item)) {
        if (mOutlineDelegate && !mOutlineDelegate->shouldExpandItem(*this, item)) return;
        mExpanded.insert(item);
    }
    if (expandChildren && mSource) {
        const int count = std::max(0, mSource->numberOfChildrenOfItem(*this, item));
        for (int i = 0; i < count; ++i)
            if (OutlineItem c = mSource->child(*this, i, item)) mExpanded.insert(c);
    }
    reloadData();
}

void OutlineView::collapseItem(OutlineItem item, bool collapseChildren) {
    // erase answers 0 when the item was not expanded, so nothing reloads; only the direct children
    // are cleared here, and deeper marks go at the next walk because they no longer show.
    if (!mExpanded.erase(item)) return;
    if (collapseChildren && mSource) {
        const int count = std::max(0, mSource->numberOfChildrenOfItem(*this, item));
        for (int i = 0; i < count; ++i)
            mExpanded.erase(mSource->child(*this, i, item));
    }
    reloadData();
}

OutlineItem OutlineView::itemAtRow(int row) const {
    if (row < 0 || row >= static_cast<int>(mRows.size())) return nullptr;
    return mRows[static_cast<std::size_t>(row)].item;
}

// A linear search over the rows; null, or an item not shown, gives -1.
int OutlineView::rowForItem(OutlineItem item) const {
    if (!item) return -1;
    for (std::size_t i = 0; i < mRows.size(); ++i)
        if (mRows[i].item == item) return static_cast<int>(i);
    return -1;
}

int OutlineView::levelForRow(int row) const {
    if (row < 0 || row >= static_cast<int>(mRows.size())) return -1;
    return mRows[static_cast<std::size_t>(row)].level;
}

OutlineItem OutlineView::parentForItem(OutlineItem item) const {
    const int row = rowForItem(item);
    return row < 0 ? nullptr : mRows[static_cast<std::size_t>(row)].parent;
}

void OutlineView::setDraggingSourceOperationMask(unsigned mask, bool local) {
    (local ? mLocalMask : mOtherMask) = mask;
}

// The triangle's box starts at the outline column's cell, moved right by the level. Example: level
// 2 starts 28 points in and is 14 wide.
ui::Rect OutlineView::disclosureFrame(int row) const {
    const int level = levelForRow(row);
    if (level < 0) return {};
    const ui::Rect cell = frameOfCell(mOutlineColumn, row);
    return ui::Rect::make(cell.left() + level * kIndentationPerLevel, cell.top(), kDisclosureWidth,
                          cell.height());
}

ObjectValue OutlineView::valueAt(const TableColumn& column, int row) {
    OutlineItem item = itemAtRow(row);
    // No data source, or no item at that row, gives an empty value.
    if (!mSource || !item) return std::nullopt;
    return mSource->objectValueForTableColumn(*this, column, item);
}

void OutlineView::storeValue(const ObjectValue& value, const TableColumn& column, int row) {
    OutlineItem item = itemAtRow(row);
    if (mSource && item) mSource->setObjectValue(*this, value, column, item);
}

bool OutlineView::delegateAllowsEdit(const TableColumn& column, int row) {
    OutlineItem item = itemAtRow(row);
    return item &&
           (!mOutlineDelegate || mOutlineDelegate->shouldEditTableColumn(*this, column, item));
}

void OutlineView::prepareCell(Cell& cell, const TableColumn& column, int row) {
    cell.setObjectValue(valueAt(column, row));
    cell.setHighlighted(isRowSelected(row));
    OutlineItem item = itemAtRow(row);
    if (mOutlineDelegate && item) mOutlineDelegate->willDisplayCell(*this, cell, column, item);
}

void OutlineView::selectionDidChange() {
    if (mOutlineDelegate) mOutlineDelegate->outlineViewSelectionDidChange(*this);
}

// Moves the outline column's content past the triangle. Example: level 1 gives 14 + 14 = 28.
double OutlineView::cellIndent(int column, int row) const {
    if (column != mOutlineColumn) return 0;
    const int level = levelForRow(row);
    return level < 0 ? 0 : level * kIndentationPerLevel + kDisclosureWidth;
}

// A press counts only on the triangle of an expandable row in the outline column; it toggles that
// item and answers true.
bool OutlineView::pressInRow(int row, int column, ui::Point local) {
    if (column != mOutlineColumn || row < 0 || row >= static_cast<int>(mRows.size())) return false;
    const Row& r = mRows[static_cast<std::size_t>(row)];
    if (!r.expandable || !disclosureFrame(row).contains(local)) return false;
    if (isItemExpanded(r.item))
        collapseItem(r.item);
    else
        expandItem(r.item);
    return true;
}

// Expanded items get a downward triangle and collapsed ones a rightward triangle, both around the
// disclosure box's centre and drawn white on a selected row.
void OutlineView::drawRowExtras(ui::GraphicsContext& g, int row, const ui::Rect&) {
    if (row < 0 || row >= static_cast<int>(mRows.size())) return;
    const Row& r = mRows[static_cast<std::size_t>(row)];
    if (!r.expandable) return;
    const ui::Rect f = disclosureFrame(row);
    const ui::Point c = f.center();
    g.setFillColor(isRowSelected(row) ? kTriangleSelected : kTriangle);
    if (isItemExpanded(r.item))
        g.fillPolygon({{c.x - 4, c.y - 2}, {c.x + 4, c.y - 2}, {c.x, c.y + 3}});
    else
        g.fillPolygon({{c.x - 2, c.y - 4}, {c.x + 3, c.y}, {c.x - 2, c.y + 4}});
}

}  // namespace platform::app
