// The list of a file panel: one row per folder or file, folders first, with a selection that the
// mouse and the arrow keys move; a double click or Return opens the row.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace platform::ui {

class FileListView : public View {
public:
    static constexpr double kRowHeight = 20;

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
    // The row under a point of the view, -1 for none.
    int rowAt(Point local) const;

    std::function<void(int)> onSelect;    // the selection moved
    std::function<void(int)> onActivate;  // double click or Return on a row
    std::function<void()> onParent;       // Backspace or Left: the enclosing folder

    std::uint32_t behaviors() const override { return kControlSupportsFocus; }
    bool acceptsFocus() const override { return isActiveAndEnabled() && isVisibleInWindow(); }
    ControlPartCode hitTest(Point local) const override;
    bool trackMouseDown(MouseTracking& t, ControlPartCode& part) override;
    bool handleKey(const KeyInput& key) override;
    bool handleWheel(int delta, Modifiers modifiers) override;
    void draw(GraphicsContext& g) override;

private:
    void scrollToSelection();

    std::vector<Row> mRows;
    int mSelected = -1;
    int mFirst = 0;
};

}  // namespace platform::ui
