/*
 * Checks an outline view that shows a tree of items through the same Tree object acting as both
 * its data source and its delegate. Each test gets a fresh window holding a 200×200 outline with
 * one "name" column. The outline asks the Tree for children, counts, expandability and values, and
 * it asks the delegate before expanding and after selection changes. The rows() helper flattens
 * the visible rows into one string, so one comparison checks both order and nesting depth.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/app/outline_view.h"
#include "platform/runloop/clock.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"

namespace {

namespace app = platform::app;
namespace ui = platform::ui;
namespace cf = platform::cf;

// A tree of named items: children by parent (null is the root).
struct Node {
    std::string name;
    std::vector<Node*> children;
};

// Items travel as untyped OutlineItem pointers to Node, and a null item stands for the root. Every
// callback casts the item back to Node*, and `refused` lets a test veto a single expansion.
class Tree : public app::OutlineDataSource, public app::OutlineDelegate {
public:
    Tree() {
        a.children = {&a1, &a2};
        a1.children = {&a1x};
        roots = {&a, &b};
    }
    app::OutlineItem child(app::OutlineView&, int index, app::OutlineItem item) override {
        // A null item reads the root list. An index at or past the end gives nullptr instead of
        // reading out of range.
        const auto& list = item ? static_cast<Node*>(item)->children : roots;
        return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                     : nullptr;
    }
    int numberOfChildrenOfItem(app::OutlineView&, app::OutlineItem item) override {
        return static_cast<int>((item ? static_cast<Node*>(item)->children : roots).size());
    }
    bool isItemExpandable(app::OutlineView&, app::OutlineItem item) override {
        // Expandable means having children, so a2, a1x and b are leaves that expandItem leaves
        // closed.
        return !static_cast<Node*>(item)->children.empty();
    }
    app::ObjectValue objectValueForTableColumn(app::OutlineView&, const app::TableColumn&,
                                               app::OutlineItem item) override {
        return cf::Value(static_cast<Node*>(item)->name);
    }
    void setObjectValue(app::OutlineView&, const app::ObjectValue& v, const app::TableColumn&,
                        app::OutlineItem item) override {
        // The edited value is written back as text into the node's name, which is why rows() shows
        // the new name after editing.
        static_cast<Node*>(item)->name = app::describeValue(v);
    }
    bool shouldExpandItem(app::OutlineView&, app::OutlineItem item) override {
        // With `refused` left null, every real item may expand; setting it to a node blocks only
        // that node.
        return item != refused;
    }
    void outlineViewSelectionDidChange(app::OutlineView&) override { ++selectionChanges; }

    // Shape of the tree: root a holds a1 and a2, a1 holds a1x, and root b is a leaf.
    Node a{"a", {}}, a1{"a1", {}}, a2{"a2", {}}, a1x{"a1x", {}}, b{"b", {}};
    std::vector<Node*> roots;
    app::OutlineItem refused = nullptr;
    int selectionChanges = 0;
};

class Outline : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                              ui::Rect::make(0, 0, 300, 300));
        auto o = std::make_unique<app::OutlineView>();
        o->setFrame(ui::Rect::make(0, 0, 200, 200));
        o->addTableColumn(app::TableColumn("name", "Name", 200));
        outline = &static_cast<app::OutlineView&>(window->rootView().addSubview(std::move(o)));
        outline->setOutlineDelegate(&tree);
        outline->setOutlineDataSource(&tree);
        window->show();
    }
    std::string rows() {
        std::string out;
        // Each row is written as one dot per level followed by its name. For example, expanding a
        // gives levels 0,1,1,0, which reads "a .a1 .a2 b".
        for (int r = 0; r < outline->numberOfRows(); ++r)
            out += (out.empty() ? "" : " ") + std::string(outline->levelForRow(r), '.') +
                   static_cast<Node*>(outline->itemAtRow(r))->name;
        return out;
    }

    // Time only moves when a test advances this clock, so presses count as a double click unless
    // the test steps time between them.
    platform::runloop::ScopedManualClock mClock;
    std::unique_ptr<ui::Window> window;
    app::OutlineView* outline = nullptr;
    Tree tree;
};

TEST_F(Outline, ExpandingAndCollapsingShowTheChildren) {
    EXPECT_EQ(rows(), "a b");
    outline->expandItem(&tree.a);
    EXPECT_EQ(rows(), "a .a1 .a2 b");
    outline->expandItem(&tree.a1);
    EXPECT_EQ(rows(), "a .a1 ..a1x .a2 b");
    EXPECT_EQ(outline->parentForItem(&tree.a1x), &tree.a1);
    EXPECT_EQ(outline->levelForItem(&tree.a1x), 2);
    outline->collapseItem(&tree.a);
    EXPECT_EQ(rows(), "a b");
    // A collapsed parent forgets its children's state.
    outline->expandItem(&tree.a);
    EXPECT_EQ(rows(), "a .a1 .a2 b");
    outline->collapseItem(&tree.a);
    // The true argument expands children as well, so a1 reopens and a1x shows again.
    outline->expandItem(&tree.a, true);
    EXPECT_EQ(rows(), "a .a1 ..a1x .a2 b");
    // A leaf does not expand; a refused item neither.
    outline->expandItem(&tree.b);
    tree.refused = &tree.a2;
    outline->expandItem(&tree.a2);
    EXPECT_EQ(rows(), "a .a1 ..a1x .a2 b");
    // b is the fifth visible row (a, a1, a1x, a2, b), so its index is 4.
    EXPECT_EQ(outline->rowForItem(&tree.b), 4);
    EXPECT_EQ(outline->rowForItem(nullptr), -1);
}

TEST_F(Outline, TheSelectionFollowsItsItems) {
    outline->expandItem(&tree.a);
    outline->selectRow(outline->rowForItem(&tree.b));
    const int changes = tree.selectionChanges;
    outline->collapseItem(&tree.a);  // b moves from row 3 to row 1
    EXPECT_EQ(outline->itemAtRow(outline->selectedRow()), &tree.b);
    EXPECT_EQ(tree.selectionChanges, changes);  // the same item: no change to tell
    outline->expandItem(&tree.a);
    outline->selectRow(outline->rowForItem(&tree.a2));
    outline->collapseItem(&tree.a);  // a2 no longer shows
    EXPECT_EQ(outline->selectedRow(), -1);
    // Two notifications: one for selecting a2 and one for the selection being cleared when a2 was
    // hidden.
    EXPECT_EQ(tree.selectionChanges, changes + 2);
}

TEST_F(Outline, TheDisclosureTriangleTogglesWithoutSelecting) {
    const ui::Point triangle = outline->convertToWindow(outline->disclosureFrame(0).center());
    ui::input::click(*window, triangle);
    EXPECT_EQ(rows(), "a .a1 .a2 b");
    EXPECT_EQ(outline->selectedRow(), -1);
    // A second later, the next press is a separate click rather than a double click on the
    // triangle.
    mClock.clock().advanceTo(mClock.clock().now() + std::chrono::seconds(1));
    ui::input::click(*window, triangle);
    EXPECT_EQ(rows(), "a b");
    // A click on the name selects the row.
    ui::input::click(*window, outline->convertToWindow(outline->frameOfCell(0, 1).center()));
    EXPECT_EQ(outline->itemAtRow(outline->selectedRow()), &tree.b);
    // The names are indented by level, after the triangle.
    outline->expandItem(&tree.a);
    EXPECT_GT(outline->disclosureFrame(1).left(), outline->disclosureFrame(0).left());
}

TEST_F(Outline, EditingANameStoresItOnTheItem) {
    outline->expandItem(&tree.a);
    // After expanding a, row 2 is a2 at level 1, so its editor must be indented by one level.
    outline->editColumn(0, 2, true);
    ASSERT_TRUE(outline->isEditing());
    // The editor starts right of the triangle and the indentation.
    EXPECT_GE(outline->fieldEditor()->frame().left(),
              app::OutlineView::kIndentationPerLevel + app::OutlineView::kDisclosureWidth);
    ui::input::typeText(*window, "second");
    ui::input::pressKey(*window, ui::kKeyReturn);
    EXPECT_EQ(tree.a2.name, "second");
    EXPECT_EQ(rows(), "a .a1 .second b");
}

TEST_F(Outline, DragSettingsAreKept) {
    outline->registerForDraggedTypes({"one", "two"});
    // The masks for the false and true arguments are stored separately; the checks read each back
    // unchanged.
    outline->setDraggingSourceOperationMask(0xF, false);
    outline->setDraggingSourceOperationMask(~0u, true);
    outline->setVerticalMotionCanBeginDrag(false);
    EXPECT_EQ(outline->registeredDraggedTypes().size(), 2u);
    EXPECT_EQ(outline->draggingSourceOperationMask(false), 0xFu);
    EXPECT_EQ(outline->draggingSourceOperationMask(true), ~0u);
    EXPECT_FALSE(outline->verticalMotionCanBeginDrag());
}

}  // namespace
