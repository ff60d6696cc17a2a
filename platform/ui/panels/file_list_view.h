// The list of a file panel: one row per folder or file, folders first, with a selection that the
// mouse and the arrow keys move; a double click or Return opens the row. When the rows do not
// fit, a scroll bar at the right shows where the list is: a click in its track pages, its thumb
// drags, and the wheel scrolls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/scroll_bar.h"
#include "platform/ui/view.h"

namespace platform::ui {

class FileListView : public View {
public:
    static constexpr double kRowHeight = 20;
    static constexpr double kScrollerWidth = scroll_bar::kWidth;

    struct Row {
        std::string name;
        bool folder = false;
        bool dimmed = false;  // shown, but not what the dialog is looking for
    };

    FileListView();

    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return mRows; }
    // The selected row, -1 for none.
    int selected() const { return mSelected; }
    void select(int row);
    int firstVisible() const { return mFirst; }
    int visibleRows() const;
    bool hasScroller() const;
    // The scroll bar's track and thumb, in the view's coordinates (empty without a scroller).
    Rect scrollerTrack() const;
    Rect scrollerThumb() const;
    // The row under a point of the view, -1 for none.
    int rowAt(Point local) const;

    std::function<void(int)> onSelect;    // the selection moved
    std::function<void(int)> onActivate;  // double click or Return on a row
    std::function<void()> onParent;       // Backspace or Left: the enclosing folder

    std::uint32_t behaviors() const override { return kControlSupportsFocus; }
    bool acceptsFocus() const override { return isActiveAndEnabled() && isVisibleInWindow(); }
    ControlPartCode hitTest(Point local) const override;
    bool trackMouseDown(MouseTracking& t, ControlPartCode& part) override;
    void trackMouseDragged(MouseTracking& t) override;
    ControlPartCode trackMouseUp(MouseTracking& t) override;
    bool handleKey(const KeyInput& key) override;
    bool handleWheel(int delta, Modifiers modifiers) override;
    void draw(GraphicsContext& g) override;

private:
    void scrollToSelection();
    int mostFirst() const;
    void scrollTo(int first);

    std::vector<Row> mRows;
    int mSelected = -1;
    int mFirst = 0;
    double mThumbGrab = -1;  // where the thumb was taken, while it is dragged
};

}  // namespace platform::ui
