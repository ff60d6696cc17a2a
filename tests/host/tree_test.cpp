// The bank tree's classes, the outline's name cell and the exclusive file creation.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "host/ImageAndTextCell.h"
#include "host/NewFileHandle.h"
#include "host/TreeNode.h"
#include "platform/app/table_view.h"

namespace host_test {
namespace {

namespace cf = platform::cf;
namespace ui = platform::ui;

// Leaf and Group wrap named data in a shared node; Names joins a node's children's names with
// single spaces and gives "" when there are none.
TreeNode::Ref Leaf(const std::string& name) {
    return std::make_shared<SimpleTreeNode>(SimpleNodeData::leafDataWithName(name));
}
TreeNode::Ref Group(const std::string& name) {
    return std::make_shared<SimpleTreeNode>(SimpleNodeData::groupDataWithName(name));
}
std::string Names(const TreeNode& node) {
    std::string out;
    for (const auto& c : node.children())
        out += (out.empty() ? "" : " ") + simpleData(c.get())->name();
    return out;
}

TEST(TreeNodes, FromTheDictionaryForm) {
    // "Group" names the node and "Entries" lists its children: strings become leaves, a nested
    // dictionary a subgroup, and the integer 7 a child named "7".
    const cf::Dictionary dict{
        {"Group", cf::Value("G")},
        {"Entries", cf::Value(cf::Array{cf::Value("A"),
                                        cf::Value(cf::Dictionary{
                                            {"Group", cf::Value("Sub")},
                                            {"Entries", cf::Value(cf::Array{cf::Value("C")})}}),
                                        cf::Value("B"), cf::Value(std::int64_t{7})})},
    };
    const auto tree = SimpleTreeNode::treeFromDictionary(dict);
    const SimpleNodeData* root = simpleData(tree.get());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "G");
    EXPECT_TRUE(root->isGroup());
    EXPECT_TRUE(root->isExpandable());
    EXPECT_EQ(Names(*tree), "A Sub B 7");
    const SimpleNodeData* a = simpleData(tree->firstChild().get());
    EXPECT_TRUE(a->isLeaf());
    EXPECT_FALSE(a->isExpandable());
    // The child at index 1 is "Sub", parented to the root, with its own child "C".
    EXPECT_EQ(tree->childAtIndex(1)->nodeParent(), tree.get());
    EXPECT_EQ(Names(*tree->childAtIndex(1)), "C");
    // An index past the children gives nullptr rather than failing.
    EXPECT_EQ(tree->childAtIndex(9), nullptr);
    EXPECT_EQ(tree->description(), "{G}");
    // A dictionary without the keys is an unnamed, empty group.
    const auto empty = SimpleTreeNode::treeFromDictionary({});
    EXPECT_EQ(simpleData(empty.get())->name(), "");
    EXPECT_EQ(empty->numberOfChildren(), 0u);
}

TEST(TreeNodes, InsertRemoveFindAndSort) {
    auto root = Group("root");
    auto b = Leaf("b");
    auto a = Leaf("a");
    auto g = Group("c");
    // b goes in first, then a and c are inserted together at 0 in their given order, giving "a c
    // b".
    root->insertChild(b, 0);
    root->insertChildren({a, g}, 0);
    EXPECT_EQ(Names(*root), "a c b");
    EXPECT_EQ(a->nodeParent(), root.get());
    EXPECT_EQ(root->indexOfChild(g.get()), 1);
    EXPECT_EQ(root->indexOfChildIdenticalTo(b.get()), 2);
    EXPECT_EQ(root->indexOfChild(Leaf("a").get()), -1);  // an equal name is another node
    root->insertChild(Leaf("far"), 99);                  // clamped to the end
    EXPECT_EQ(root->lastChild()->description(), "{far}");
    // Sorting orders by name alone, so the group "c" lands between the leaves "b" and "far".
    root->recursiveSortChildren();
    EXPECT_EQ(Names(*root), "a b c far");
    g->removeFromParent();
    EXPECT_EQ(g->nodeParent(), nullptr);
    // Removes by identity and clears the parent of each removed node; c was already detached,
    // leaving only "far".
    root->_removeChildrenIdenticalTo({a, b});
    EXPECT_EQ(Names(*root), "far");
    EXPECT_EQ(a->nodeParent(), nullptr);
    EXPECT_TRUE(containsObjectIdenticalTo({a, b}, b.get()));
    EXPECT_FALSE(containsObjectIdenticalTo({a}, b.get()));
    std::vector<TreeNode::Ref> list{a, b};
    // Inserts g and root at index 1 in their given order: {a, b} becomes {a, g, root, b}.
    insertObjectsFromArray(list, {g, root}, 1);
    EXPECT_EQ(list, (std::vector<TreeNode::Ref>{a, g, root, b}));
    // The payload of a plain node orders before anything.
    EXPECT_EQ(TreeNodeData().compare(*simpleData(a.get())), -1);
}

TEST(TreeNodes, MinimumCoverAndDescent) {
    auto root = Group("root");
    auto child = Group("child");
    auto grandchild = Leaf("grandchild");
    auto other = Leaf("other");
    root->insertChild(child, 0);
    root->insertChild(other, 1);
    child->insertChild(grandchild, 0);
    EXPECT_TRUE(grandchild->isDescendantOfNode(root.get()));
    // A node counts as a descendant of itself.
    EXPECT_TRUE(grandchild->isDescendantOfNode(grandchild.get()));
    EXPECT_FALSE(root->isDescendantOfNode(child.get()));
    // True because child, one of the listed nodes, is grandchild's ancestor.
    EXPECT_TRUE(grandchild->isDescendantOfNodeInArray({other, child}));

    using Cover = std::vector<TreeNode::Ref>;
    EXPECT_EQ(TreeNode::minimumNodeCoverFromNodesInArray({root, grandchild}), Cover{root});
    // The same in the other order: a node met before its ancestor is left out too.
    EXPECT_EQ(TreeNode::minimumNodeCoverFromNodesInArray({grandchild, root}), Cover{root});
    EXPECT_EQ(TreeNode::minimumNodeCoverFromNodesInArray({grandchild, child}), Cover{child});
    // Unrelated nodes are both kept, in the order given.
    EXPECT_EQ(TreeNode::minimumNodeCoverFromNodesInArray({grandchild, other}),
              (Cover{grandchild, other}));
    EXPECT_TRUE(TreeNode::minimumNodeCoverFromNodesInArray({}).empty());
}

TEST(NodeData, NamesIconsAndFlags) {
    auto data = SimpleNodeData::groupDataWithName("Presets");
    auto icon = ui::Image::create(16, 16);
    data->setIconRep(icon);
    EXPECT_EQ(data->iconRep(), icon);
    // Flags are set one by one; setting leaf makes isGroup false, so group is simply not-leaf
    // here.
    data->setIsExpandable(false);
    EXPECT_FALSE(data->isExpandable());
    data->setIsLeaf(true);
    EXPECT_TRUE(data->isLeaf());
    EXPECT_FALSE(data->isGroup());
    EXPECT_LT(SimpleNodeData("A", true).compare(SimpleNodeData("B", true)), 0);
    // Comparison looks at the name only; the group flag does not count.
    EXPECT_EQ(SimpleNodeData("A", true).compare(SimpleNodeData("A", false)), 0);
}

TEST(NameCell, GeometryAroundTheIcon) {
    ImageAndTextCell cell;
    cell.setObjectValue(cf::Value("USER"));
    const ui::Rect frame = ui::Rect::make(10, 20, 120, 18);
    // Without an image the image frame is empty.
    EXPECT_EQ(cell.imageFrameForCellFrame(frame), ui::Rect{});
    const ui::Size plain = cell.cellSize();
    cell.setImage(ui::Image::create(16, 13));
    // x + 3, y + ceil((18 - 13) / 2)
    EXPECT_EQ(cell.imageFrameForCellFrame(frame), ui::Rect::make(13, 23, 16, 13));
    // Grows by 19, the 16-wide icon plus the 3 it is inset by in the image frame.
    EXPECT_EQ(cell.cellSize().width, plain.width + 19);
    // The copy shares the icon.
    auto copy = cell.copy();
    EXPECT_EQ(static_cast<ImageAndTextCell&>(*copy).image(), cell.image());

    // Editing starts right of the icon.
    platform::app::TableView table;
    table.setFrame(ui::Rect::make(0, 0, 200, 100));
    cell.selectWithFrame(frame, table, 0, 4);
    ASSERT_TRUE(table.fieldEditor());
    // x 29 is the image frame's right edge (13 + 16) and width 101 runs to the cell's right edge
    // (130 - 29); y and height are the cell's.
    EXPECT_EQ(table.fieldEditor()->frame(), ui::Rect::make(29, 20, 101, 18));
    EXPECT_EQ(table.fieldEditor()->text(), "USER");
    EXPECT_TRUE(table.fieldEditor()->textSelected());
}

// Each test writes into its own emptied folder named with the process id and the test name.
class NewFiles : public ::testing::Test {
protected:
    void SetUp() override {
        mFolder = std::filesystem::temp_directory_path() /
                  ("qv-newfile-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    std::filesystem::path mFolder;
};

TEST_F(NewFiles, CountOnWhileTheNameExists) {
    std::string used;
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // Each call must pick a name not yet taken; with "Hall.pelkp" present the next is
        // "Hall-1.pelkp", then "Hall-2.pelkp".
        auto file = NewFileHandleForWritingFile(mFolder, "Hall", "pelkp", &used);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->write("x", 1));
        names.push_back(used);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Hall.pelkp", "Hall-1.pelkp", "Hall-2.pelkp"}));
    // One byte in the file named by used shows the handle writes the very file it reported.
    EXPECT_EQ(std::filesystem::file_size(mFolder / "Hall-1.pelkp"), 1u);
}

TEST_F(NewFiles, ANameThatChoosesAFolderIsRefused) {
    // Starts as "stale" so that each refusal is seen to clear it to "".
    std::string used = "stale";
    // A base with a separator, "..", or an empty base is refused.
    for (const char* base : {"../escape", "a/b", "..", ""}) {
        EXPECT_FALSE(NewFileHandleForWritingFile(mFolder, base, "pelkp", &used)) << base;
        EXPECT_EQ(used, "");
    }
    // A slash in the extension is refused the same way.
    EXPECT_FALSE(NewFileHandleForWritingFile(mFolder, "ok", "x/y", &used));
    // A folder that does not exist is refused.
    EXPECT_FALSE(NewFileHandleForWritingFile(mFolder / "missing", "ok", "pelkp", &used));
    // No refusal leaves a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(mFolder));
}

}  // namespace
}  // namespace host_test
