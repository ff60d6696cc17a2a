/*
 * Shows folder and file rows in a scrolling list with a single selection. mRows holds the rows,
 * mFirst the row drawn at the top, and mSelected the selection or -1. Scrolling goes through
 * scrollTo, which clamps mFirst to the range 0 to mostFirst(). Selection goes through select,
 * which clamps the row, scrolls it into view and reports it through onSelect. A mouse down selects
 * a row, pages through the scroller's track or grabs its thumb; mThumbGrab tells trackMouseDragged
 * whether a thumb drag is under way. draw paints the rows, their icons, the scroller, and a frame
 * that is thicker while the view holds the keyboard.
 */
#include "platform/ui/panels/file_list_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/scroll_bar.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

const Color kText{0.08, 0.08, 0.08, 1};
const Color kDimmed{0.58, 0.58, 0.60, 1};
const Color kSelection{0.25, 0.50, 0.90, 1};
const Color kSelectionUnfocused{0.72, 0.76, 0.84, 1};
const Color kEdge{0.35, 0.35, 0.38, 1};

void drawFolder(GraphicsContext& g, Point at, bool light) {
    g.setFillColor(light ? Color{0.95, 0.85, 0.45, 1} : Color{0.86, 0.68, 0.22, 1});
    g.fillRoundedRect(Rect::make(at.x, at.y + 2, 7, 4), 1);
    g.fillRoundedRect(Rect::make(at.x, at.y + 4, 16, 10), 2);
}

void drawPage(GraphicsContext& g, Point at, bool dimmed) {
    const Rect page = Rect::make(at.x + 2, at.y, 12, 15);
    g.setFillColor({1, 1, 1, 1});
    g.fillRect(page);
    g.setStrokeColor(dimmed ? kDimmed : kEdge);
    g.strokeRect(page);
    for (int i = 0; i < 3; ++i)
        g.strokeLine({at.x + 5, at.y + 5 + i * 3}, {at.x + 11, at.y + 5 + i * 3});
}

}  // namespace

FileListView::FileListView() {
    setControlID({"list"_4cc, 1});
}

void FileListView::setRows(std::vector<Row> rows) {
    mRows = std::move(rows);
    mFirst = 0;
    // New rows reset scrolling and clear the selection without calling onSelect.
    mSelected = -1;
    invalidate();
}

int FileListView::visibleRows() const {
    // Partial rows don't count: a view 210 high shows 10 rows. The count is at least 1, even for a
    // view shorter than one row.
    return std::max(1, static_cast<int>(bounds().height() / kRowHeight));
}

int FileListView::mostFirst() const {
    // This is the largest top row that still fills the view: 25 rows with 10 visible give 15, and
    // it is 0 when all rows fit.
    return std::max(0, static_cast<int>(mRows.size()) - visibleRows());
}

void FileListView::scrollTo(int first) {
    first = std::clamp(first, 0, mostFirst());
    if (first == mFirst) return;
    mFirst = first;
    invalidate();
}

bool FileListView::hasScroller() const {
    return static_cast<int>(mRows.size()) > visibleRows();
}

Rect FileListView::scrollerTrack() const {
    // The track is empty when every row fits; scrollerThumb checks for that.
    if (!hasScroller()) return {};
    const Rect b = bounds();
    // Inside the frame, which is two pixels wide while the list has the keyboard.
    return Rect::make(b.width() - kScrollerWidth - 2, 2, kScrollerWidth, b.height() - 4);
}

Rect FileListView::scrollerThumb() const {
    const Rect track = scrollerTrack();
    if (track.isEmpty()) return {};
    const int most = mostFirst();
    // The thumb position is mFirst as a fraction of mostFirst(): top row 6 of 15 gives 0.4.
    return scroll_bar::thumb(track, visibleRows(), static_cast<double>(mRows.size()),
                             most > 0 ? double(mFirst) / most : 0);
}

int FileListView::rowAt(Point local) const {
    if (!bounds().contains(local)) return -1;
    // Points over the scroll bar belong to no row.
    if (hasScroller() && local.x >= scrollerTrack().left()) return -1;
    // Rows are 20 high, so y = 45 with mFirst 3 gives row 3 + 2 = 5. Points below the last row
    // give -1.
    const int row = mFirst + static_cast<int>(local.y / kRowHeight);
    return row < static_cast<int>(mRows.size()) ? row : -1;
}

void FileListView::select(int row) {
    // Out-of-range requests stick to the ends: 99 in a 5-row list selects row 4, and anything
    // below -1 clears the selection.
    row = mRows.empty() ? -1 : std::clamp(row, -1, static_cast<int>(mRows.size()) - 1);
    // An unchanged selection neither redraws nor calls onSelect.
    if (row == mSelected) return;
    mSelected = row;
    // Scrolling happens before the invalidate, so one redraw covers both changes.
    scrollToSelection();
    invalidate();
    if (onSelect) onSelect(mSelected);
}

void FileListView::scrollToSelection() {
    if (mSelected < 0) return;
    if (mSelected < mFirst) mFirst = mSelected;
    // Moving below the bottom scrolls by the least amount: selecting row 12 with 10 visible puts
    // row 3 at the top.
    if (mSelected >= mFirst + visibleRows()) mFirst = mSelected - visibleRows() + 1;
}

ControlPartCode FileListView::hitTest(Point local) const {
    // The whole bounds report one part, so every click inside reaches trackMouseDown.
    return bounds().contains(local) ? kControlLabelPart : kControlNoPart;
}

bool FileListView::trackMouseDown(MouseTracking& t, ControlPartCode& part) {
    part = kControlNoPart;
    mThumbGrab = -1;
    if (hasScroller() && scrollerTrack().contains(t.where)) {
        const Rect thumb = scrollerThumb();
        if (thumb.contains(t.where)) {
            // The offset of the grab within the thumb is kept, so dragging doesn't make the thumb
            // jump under the pointer.
            mThumbGrab = t.where.y - thumb.top();
            // Only a thumb grab returns true. Row clicks and track paging are finished at the
            // mouse down.
            return true;
        }
        // A click in the track pages towards it.
        const int page = std::max(1, visibleRows() - 1);
        scrollTo(mFirst + (t.where.y < thumb.top() ? -page : page));
        return false;
    }
    const int row = rowAt(t.where);
    select(row);
    // select has already run for this click, so onActivate gets the row that is now selected.
    if (row >= 0 && t.clickCount >= 2 && onActivate) onActivate(row);
    return false;
}

void FileListView::trackMouseDragged(MouseTracking& t) {
    // Drags matter only after the thumb was grabbed.
    if (mThumbGrab < 0) return;
    const double fraction =
        scroll_bar::dragFraction(scrollerTrack(), scrollerThumb().height(), t.where.y, mThumbGrab);
    // The drag fraction is scaled to a top row and rounded: 0.42 of 15 gives 6.
    scrollTo(static_cast<int>(std::lround(fraction * mostFirst())));
}

ControlPartCode FileListView::trackMouseUp(MouseTracking&) {
    mThumbGrab = -1;
    return kControlNoPart;
}

bool FileListView::handleKey(const KeyInput& key) {
    switch (key.code) {
        case kKeyUp:
            // Up with nothing selected starts from the last row; at row 0 the selection stays
            // where it is.
            select(mSelected < 0 ? static_cast<int>(mRows.size()) - 1 : std::max(0, mSelected - 1));
            return true;
        case kKeyDown:
            // Down from no selection selects row 0. Past the last row, select clamps and nothing
            // changes.
            select(mSelected + 1);
            return true;
        case kKeyBackspace:
        case kKeyLeft:
            if (onParent) onParent();
            return true;
        case kKeyRight:
            // Right opens folders only; on a file the key is still consumed.
            if (mSelected >= 0 && mRows[static_cast<std::size_t>(mSelected)].folder && onActivate)
                onActivate(mSelected);
            return true;
        default:
            return false;
    }
}

bool FileListView::handleWheel(int delta, Modifiers) {
    // Each wheel step moves three rows, and positive deltas move towards the top.
    scrollTo(mFirst - delta * 3);
    return true;
}

void FileListView::draw(GraphicsContext& g) {
    const Rect b = bounds();
    g.setFillColor({1, 1, 1, 1});
    g.fillRect(b);
    const Window* w = window();
    const bool focused = w && w->keyboardFocus() == this;
    const Font font = Font::theme(kThemeSmallSystemFont);
    TextOptions o;
    o.centerVertically = true;
    const double rowWidth = hasScroller() ? scrollerTrack().left() : b.width();
    // The extra pass draws the partly visible row at the bottom.
    for (int i = 0; i < visibleRows() + 1; ++i) {
        const int row = mFirst + i;
        if (row >= static_cast<int>(mRows.size())) break;
        const Row& r = mRows[static_cast<std::size_t>(row)];
        const Rect line = Rect::make(0, i * kRowHeight, rowWidth, kRowHeight);
        const bool selected = row == mSelected;
        if (selected) {
            g.setFillColor(focused ? kSelection : kSelectionUnfocused);
            g.fillRect(line);
        }
        // Icons sit at x = 8 and are 16 wide; names start at x = 32.
        const Point icon{8, line.top() + 2};
        if (r.folder)
            drawFolder(g, icon, selected && focused);
        else
            drawPage(g, icon, r.dimmed);
        // Text is white on a focused selection; otherwise dimmed rows are drawn grey.
        g.setFillColor(selected && focused ? Color{1, 1, 1, 1} : r.dimmed ? kDimmed : kText);
        g.drawText(r.name, font, Rect::make(32, line.top(), rowWidth - 40, kRowHeight), o);
    }
    if (hasScroller()) scroll_bar::draw(g, scrollerTrack(), scrollerThumb());
    // The frame is 2 pixels wide while focused, which the 2-pixel inset of the scroller track
    // allows for.
    g.setStrokeColor(focused ? kSelection : kEdge);
    g.setLineWidth(focused ? 2 : 1);
    g.strokeRect(b.inset(0.5, 0.5));
}

}  // namespace platform::ui
