// An outline view: a table whose rows are the visible items of a tree the data source answers
// (children of expanded items follow their parent, indented), with a disclosure triangle in the
// outline column to expand and collapse an item.
//
// Items are the data source's own objects, handed around as opaque pointers; null is the root.
// The selection follows the items across reloads. Nib class "platform.app.outline-view", columns
// and actions as for the table view.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/app/table_view.h"

namespace platform::app {

using OutlineItem = void*;

class OutlineView;

class OutlineDataSource {
public:
    virtual ~OutlineDataSource() = default;
    virtual OutlineItem child(OutlineView& view, int index, OutlineItem item) = 0;
    virtual int numberOfChildrenOfItem(OutlineView& view, OutlineItem item) = 0;
    virtual bool isItemExpandable(OutlineView& view, OutlineItem item) = 0;
    virtual ObjectValue objectValueForTableColumn(OutlineView& view, const TableColumn& column,
                                                  OutlineItem item) = 0;
    virtual void setObjectValue(OutlineView&, const ObjectValue&, const TableColumn&, OutlineItem) {
    }
};

class OutlineDelegate {
public:
    virtual ~OutlineDelegate() = default;
    virtual bool shouldExpandItem(OutlineView&, OutlineItem) { return true; }
    virtual bool shouldEditTableColumn(OutlineView&, const TableColumn&, OutlineItem) {
        return true;
    }
    virtual void willDisplayCell(OutlineView&, Cell&, const TableColumn&, OutlineItem) {}
    virtual void outlineViewSelectionDidChange(OutlineView&) {}
};

class OutlineView : public TableView {
public:
    static constexpr double kIndentationPerLevel = 14;
    static constexpr double kDisclosureWidth = 14;
    // Deeper trees are shown down to this level only.
    static constexpr int kMaxDepth = 64;

    OutlineView() = default;

    OutlineDataSource* outlineDataSource() const { return mSource; }
    void setOutlineDataSource(OutlineDataSource* source);
    OutlineDelegate* outlineDelegate() const { return mOutlineDelegate; }
    void setOutlineDelegate(OutlineDelegate* delegate) { mOutlineDelegate = delegate; }

    // Walks the tree again from the root; selected items stay selected where they still show.
    void reloadData() override;
    void reloadItem(OutlineItem) { reloadData(); }

    void expandItem(OutlineItem item, bool expandChildren = false);
    void collapseItem(OutlineItem item, bool collapseChildren = false);
    bool isItemExpanded(OutlineItem item) const { return mExpanded.count(item) != 0; }
    bool isExpandable(OutlineItem item);

    OutlineItem itemAtRow(int row) const;
    int rowForItem(OutlineItem item) const;  // -1 when it does not show
    int levelForRow(int row) const;
    int levelForItem(OutlineItem item) const { return levelForRow(rowForItem(item)); }
    OutlineItem parentForItem(OutlineItem item) const;

    // The column that shows the tree (with the triangles); the first one unless set.
    int outlineTableColumn() const { return mOutlineColumn; }
    void setOutlineTableColumn(int column) { mOutlineColumn = column; }
    platform::ui::Rect disclosureFrame(int row) const;

    // Drag settings are kept for the data source's sake; nothing is dragged by this view.
    void registerForDraggedTypes(std::vector<std::string> types) { mDragTypes = std::move(types); }
    const std::vector<std::string>& registeredDraggedTypes() const { return mDragTypes; }
    void setDraggingSourceOperationMask(unsigned mask, bool local);
    unsigned draggingSourceOperationMask(bool local) const {
        return local ? mLocalMask : mOtherMask;
    }
    bool verticalMotionCanBeginDrag() const { return mVerticalDrag; }
    void setVerticalMotionCanBeginDrag(bool on) { mVerticalDrag = on; }

    static const char* GetControlName() { return "outline-view"; }

protected:
    int rowCount() override;
    ObjectValue valueAt(const TableColumn& column, int row) override;
    void storeValue(const ObjectValue& value, const TableColumn& column, int row) override;
    bool delegateAllowsEdit(const TableColumn& column, int row) override;
    void prepareCell(Cell& cell, const TableColumn& column, int row) override;
    void selectionDidChange() override;
    double cellIndent(int column, int row) const override;
    bool pressInRow(int row, int column, platform::ui::Point local) override;
    void drawRowExtras(platform::ui::GraphicsContext& g, int row,
                       const platform::ui::Rect& rowRect) override;

private:
    struct Row {
        OutlineItem item = nullptr;
        OutlineItem parent = nullptr;
        int level = 0;
        bool expandable = false;
    };
    void appendChildren(std::vector<Row>& rows, OutlineItem parent, int level);
    // The rows of the tree as it stands now (the data source may change the selection meanwhile).
    std::vector<Row> walkTree();

    OutlineDataSource* mSource = nullptr;
    OutlineDelegate* mOutlineDelegate = nullptr;
    std::vector<Row> mRows;
    std::set<OutlineItem> mExpanded;
    int mOutlineColumn = 0;
    std::vector<std::string> mDragTypes;
    unsigned mLocalMask = 0;
    unsigned mOtherMask = 0;
    bool mVerticalDrag = true;
};

}  // namespace platform::app
