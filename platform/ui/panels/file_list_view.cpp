#include "platform/ui/panels/file_list_view.h"

#include <algorithm>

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
    mSelected = -1;
    invalidate();
}

int FileListView::visibleRows() const {
    return std::max(1, static_cast<int>(bounds().height() / kRowHeight));
}

int FileListView::rowAt(Point local) const {
    if (!bounds().contains(local)) return -1;
    const int row = mFirst + static_cast<int>(local.y / kRowHeight);
    return row < static_cast<int>(mRows.size()) ? row : -1;
}

void FileListView::select(int row) {
    row = mRows.empty() ? -1 : std::clamp(row, -1, static_cast<int>(mRows.size()) - 1);
    if (row == mSelected) return;
    mSelected = row;
    scrollToSelection();
    invalidate();
    if (onSelect) onSelect(mSelected);
}

void FileListView::scrollToSelection() {
    if (mSelected < 0) return;
    if (mSelected < mFirst) mFirst = mSelected;
    if (mSelected >= mFirst + visibleRows()) mFirst = mSelected - visibleRows() + 1;
}

ControlPartCode FileListView::hitTest(Point local) const {
    return bounds().contains(local) ? kControlLabelPart : kControlNoPart;
}

bool FileListView::trackMouseDown(MouseTracking& t, ControlPartCode& part) {
    part = kControlNoPart;
    const int row = rowAt(t.where);
    select(row);
    if (row >= 0 && t.clickCount >= 2 && onActivate) onActivate(row);
    return false;
}

bool FileListView::handleKey(const KeyInput& key) {
    switch (key.code) {
        case kKeyUp:
            select(mSelected < 0 ? static_cast<int>(mRows.size()) - 1 : std::max(0, mSelected - 1));
            return true;
        case kKeyDown:
            select(mSelected + 1);
            return true;
        case kKeyBackspace:
        case kKeyLeft:
            if (onParent) onParent();
            return true;
        case kKeyRight:
            if (mSelected >= 0 && mRows[static_cast<std::size_t>(mSelected)].folder && onActivate)
                onActivate(mSelected);
            return true;
        default:
            return false;
    }
}

bool FileListView::handleWheel(int delta, Modifiers) {
    const int most = std::max(0, static_cast<int>(mRows.size()) - visibleRows());
    const int first = std::clamp(mFirst - delta * 3, 0, most);
    if (first == mFirst) return true;
    mFirst = first;
    invalidate();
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
    for (int i = 0; i < visibleRows() + 1; ++i) {
        const int row = mFirst + i;
        if (row >= static_cast<int>(mRows.size())) break;
        const Row& r = mRows[static_cast<std::size_t>(row)];
        const Rect line = Rect::make(0, i * kRowHeight, b.width(), kRowHeight);
        const bool selected = row == mSelected;
        if (selected) {
            g.setFillColor(focused ? kSelection : kSelectionUnfocused);
            g.fillRect(line);
        }
        const Point icon{8, line.top() + 2};
        if (r.folder)
            drawFolder(g, icon, selected && focused);
        else
            drawPage(g, icon, r.dimmed);
        g.setFillColor(selected && focused ? Color{1, 1, 1, 1} : r.dimmed ? kDimmed : kText);
        g.drawText(r.name, font, Rect::make(32, line.top(), b.width() - 40, kRowHeight), o);
    }
    g.setStrokeColor(focused ? kSelection : kEdge);
    g.setLineWidth(focused ? 2 : 1);
    g.strokeRect(b.inset(0.5, 0.5));
}

}  // namespace platform::ui
