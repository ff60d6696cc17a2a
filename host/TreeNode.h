// The bank tree of the preset browser: node payloads (a name, an icon, leaf or group, whether a
// group may expand) and nodes that hold their children and know their parent. A node is held by
// its parent (the root by the application's controller); the parent link is not a hold.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cf/value.h"
#include "platform/ui/graphics.h"

// The payload of a node; orders before everything unless a subclass knows better.
class TreeNodeData {
public:
    virtual ~TreeNodeData();
    // Negative, zero or positive as this orders before, with or after `other`.
    virtual int compare(const TreeNodeData& other) const;
    virtual std::string description() const;
};

class SimpleNodeData : public TreeNodeData {
public:
    // A group may expand; a leaf may not.
    SimpleNodeData(std::string name, bool isLeaf);
    static std::shared_ptr<SimpleNodeData> leafDataWithName(std::string name);
    static std::shared_ptr<SimpleNodeData> groupDataWithName(std::string name);

    const std::string& name() const { return mName; }
    void setName(std::string name);
    const std::shared_ptr<const platform::ui::Image>& iconRep() const { return mIconRep; }
    void setIconRep(std::shared_ptr<const platform::ui::Image> icon);
    bool isLeaf() const { return mIsLeaf; }
    void setIsLeaf(bool leaf) { mIsLeaf = leaf; }
    bool isGroup() const { return !mIsLeaf; }
    bool isExpandable() const { return mIsExpandable; }
    void setIsExpandable(bool on) { mIsExpandable = on; }

    std::string description() const override { return mName; }
    // By name.
    int compare(const TreeNodeData& other) const override;

private:
    std::string mName;
    std::shared_ptr<const platform::ui::Image> mIconRep;
    bool mIsLeaf;
    bool mIsExpandable;
};

class TreeNode : public std::enable_shared_from_this<TreeNode> {
public:
    using Ref = std::shared_ptr<TreeNode>;

    // A childless node without a parent.
    static Ref treeNodeWithData(std::shared_ptr<TreeNodeData> data);
    // Keeps the data and the parent; the children are taken into a new list and their parent
    // links are left as they are.
    TreeNode(std::shared_ptr<TreeNodeData> data, TreeNode* parent, std::vector<Ref> children);
    virtual ~TreeNode();
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    const std::shared_ptr<TreeNodeData>& nodeData() const { return mNodeData; }
    void setNodeData(std::shared_ptr<TreeNodeData> data) { mNodeData = std::move(data); }
    TreeNode* nodeParent() const { return mNodeParent; }
    void setNodeParent(TreeNode* parent) { mNodeParent = parent; }

    // Inserts at `index` (clamped to the children) and makes this node the parent.
    void insertChild(Ref child, std::size_t index);
    void insertChildren(const std::vector<Ref>& children, std::size_t index);
    // Nodes compare equal only to themselves, so both remove that very node.
    void removeChild(const TreeNode* child);
    void _removeChildrenIdenticalTo(const std::vector<Ref>& children);
    void removeFromParent();
    // -1 when it is not a child.
    int indexOfChild(const TreeNode* child) const;
    int indexOfChildIdenticalTo(const TreeNode* child) const;
    std::size_t numberOfChildren() const { return mNodeChildren.size(); }
    // A copy of the child list.
    std::vector<Ref> children() const { return mNodeChildren; }
    Ref firstChild() const;
    Ref lastChild() const;
    // Null past the end.
    Ref childAtIndex(std::size_t index) const;

    // The node itself or one of its ancestors is `node`.
    bool isDescendantOfNode(const TreeNode* node) const;
    bool isDescendantOfNodeInArray(const std::vector<Ref>& nodes) const;
    // Sorts the children by their data, then each child's children.
    void recursiveSortChildren();
    int compare(const TreeNode& other) const;
    // "{<data description>}"
    std::string description() const;

    // The smallest set of the given nodes whose subtrees hold all of them.
    static std::vector<Ref> minimumNodeCoverFromNodesInArray(const std::vector<Ref>& nodes);

private:
    std::shared_ptr<TreeNodeData> mNodeData;
    TreeNode* mNodeParent = nullptr;
    std::vector<Ref> mNodeChildren;
};

// A tree read from its dictionary form: "Group" names the group, "Entries" holds its entries in
// order, each a dictionary of the same form (a sub-group) or a value naming a leaf.
class SimpleTreeNode : public TreeNode {
public:
    // Sub-groups nested deeper than this are left out.
    static constexpr int kMaxDepth = 32;

    static std::shared_ptr<SimpleTreeNode> treeFromDictionary(const platform::cf::Dictionary& dict);
    SimpleTreeNode(std::shared_ptr<TreeNodeData> data);

private:
    void initFromDictionary(const platform::cf::Dictionary& dict, int depth);
};

// The data of a tree node as the browser's nodes carry it, or null.
SimpleNodeData* simpleData(const TreeNode* node);

// List additions of the browser: identity search and insertion of a whole list.
bool containsObjectIdenticalTo(const std::vector<TreeNode::Ref>& nodes, const TreeNode* node);
void insertObjectsFromArray(std::vector<TreeNode::Ref>& into,
                            const std::vector<TreeNode::Ref>& from, std::size_t index);
