/*
 * Implements tree nodes that own their children through shared pointers and keep a raw pointer to
 * their parent. Insertion and removal keep that link in step with the child list, and the
 * destructor clears it for children that outlive the node. Ordering goes through the payload's
 * compare. SimpleTreeNode builds a tree from its dictionary form with a depth limit. The minimum
 * cover reduces a set of nodes to its topmost members, calling shared_from_this on parents, so
 * nodes must be owned by shared_ptr.
 */
#include "host/TreeNode.h"

#include <algorithm>

#include "platform/app/cell.h"

// ---- TreeNodeData

TreeNodeData::~TreeNodeData() = default;

// This reports this payload first whatever the other one is, so two base payloads each order
// before the other.
int TreeNodeData::compare(const TreeNodeData&) const {
    return -1;
}

std::string TreeNodeData::description() const {
    return {};
}

// ---- SimpleNodeData

SimpleNodeData::SimpleNodeData(std::string name, bool isLeaf)
    : mName(std::move(name)), mIsLeaf(isLeaf), mIsExpandable(!isLeaf) {}

std::shared_ptr<SimpleNodeData> SimpleNodeData::leafDataWithName(std::string name) {
    return std::make_shared<SimpleNodeData>(std::move(name), true);
}

std::shared_ptr<SimpleNodeData> SimpleNodeData::groupDataWithName(std::string name) {
    return std::make_shared<SimpleNodeData>(std::move(name), false);
}

void SimpleNodeData::setName(std::string name) {
    if (name != mName) mName = std::move(name);
}

void SimpleNodeData::setIconRep(std::shared_ptr<const platform::ui::Image> icon) {
    if (icon != mIconRep) mIconRep = std::move(icon);
}

int SimpleNodeData::compare(const TreeNodeData& other) const {
    // This compares the name with the other payload's description, so it works against any payload
    // type. The result is folded to -1, 0 or 1: "Alpha" against "Beta" gives -1.
    const int c = mName.compare(other.description());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// ---- TreeNode

TreeNode::Ref TreeNode::treeNodeWithData(std::shared_ptr<TreeNodeData> data) {
    return std::make_shared<TreeNode>(std::move(data), nullptr, std::vector<Ref>{});
}

TreeNode::TreeNode(std::shared_ptr<TreeNodeData> data, TreeNode* parent, std::vector<Ref> children)
    : mNodeData(std::move(data)), mNodeParent(parent), mNodeChildren(std::move(children)) {}

TreeNode::~TreeNode() {
    // Children outliving this node (held elsewhere) must not point back at it.
    for (const Ref& child : mNodeChildren)
        if (child && child->mNodeParent == this) child->mNodeParent = nullptr;
}

void TreeNode::insertChild(Ref child, std::size_t index) {
    if (!child) return;
    // Only the link is reset here; a list in an earlier parent is not touched.
    child->mNodeParent = this;
    // An index past the end appends: index 7 with 3 children inserts at 3.
    index = std::min(index, mNodeChildren.size());
    mNodeChildren.insert(mNodeChildren.begin() + static_cast<std::ptrdiff_t>(index),
                         std::move(child));
}

void TreeNode::insertChildren(const std::vector<Ref>& children, std::size_t index) {
    // The index is advanced after each insert so the given order is kept: inserting [a, b] at 1
    // into [x, y] gives [x, a, b, y]. Null entries are skipped without using a slot.
    index = std::min(index, mNodeChildren.size());
    for (const Ref& child : children) {
        if (!child) continue;
        child->mNodeParent = this;
        mNodeChildren.insert(mNodeChildren.begin() + static_cast<std::ptrdiff_t>(index++), child);
    }
}

void TreeNode::removeChild(const TreeNode* child) {
    const int index = indexOfChild(child);
    if (index < 0) return;
    // `keep` holds a reference so the child survives the erase until this call returns, even when
    // the list held the last one. removeFromParent calls this on the node itself.
    Ref keep = mNodeChildren[static_cast<std::size_t>(index)];
    keep->mNodeParent = nullptr;
    mNodeChildren.erase(mNodeChildren.begin() + index);
}

void TreeNode::_removeChildrenIdenticalTo(const std::vector<Ref>& children) {
    // Links are cleared only for nodes whose parent is this node. Each listed entry then erases
    // its first match once.
    for (const Ref& child : children)
        if (child && child->mNodeParent == this) child->mNodeParent = nullptr;
    for (const Ref& child : children) {
        const auto it = std::find(mNodeChildren.begin(), mNodeChildren.end(), child);
        if (it != mNodeChildren.end()) mNodeChildren.erase(it);
    }
}

void TreeNode::removeFromParent() {
    if (mNodeParent) mNodeParent->removeChild(this);
}

int TreeNode::indexOfChild(const TreeNode* child) const {
    return indexOfChildIdenticalTo(child);
}

int TreeNode::indexOfChildIdenticalTo(const TreeNode* child) const {
    // The match is by pointer identity, using a linear scan.
    for (std::size_t i = 0; i < mNodeChildren.size(); ++i)
        if (mNodeChildren[i].get() == child) return static_cast<int>(i);
    return -1;
}

TreeNode::Ref TreeNode::firstChild() const {
    return mNodeChildren.empty() ? nullptr : mNodeChildren.front();
}

TreeNode::Ref TreeNode::lastChild() const {
    return mNodeChildren.empty() ? nullptr : mNodeChildren.back();
}

TreeNode::Ref TreeNode::childAtIndex(std::size_t index) const {
    return index < mNodeChildren.size() ? mNodeChildren[index] : nullptr;
}

bool TreeNode::isDescendantOfNode(const TreeNode* node) const {
    // The walk starts at this node, so a node counts as its own descendant, and a null `node`
    // always yields false.
    for (const TreeNode* n = this; n; n = n->mNodeParent)
        if (n == node) return true;
    return false;
}

bool TreeNode::isDescendantOfNodeInArray(const std::vector<Ref>& nodes) const {
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const Ref& n) { return isDescendantOfNode(n.get()); });
}

void TreeNode::recursiveSortChildren() {
    // A stable sort keeps nodes that compare equal in their earlier order.
    std::stable_sort(mNodeChildren.begin(), mNodeChildren.end(),
                     [](const Ref& a, const Ref& b) { return a->compare(*b) < 0; });
    for (const Ref& child : mNodeChildren)
        child->recursiveSortChildren();
}

int TreeNode::compare(const TreeNode& other) const {
    // A node without data orders first, and two such nodes each order before the other.
    if (!mNodeData) return -1;
    if (!other.mNodeData) return 1;
    return mNodeData->compare(*other.mNodeData);
}

std::string TreeNode::description() const {
    // Data described as "Piano" gives "{Piano}", and a node without data gives "{}".
    std::string text(1, '{');
    if (mNodeData) text += mNodeData->description();
    text += '}';
    return text;
}

std::vector<TreeNode::Ref> TreeNode::minimumNodeCoverFromNodesInArray(
    const std::vector<Ref>& nodes) {
    std::vector<Ref> cover;
    // `rest` is a worklist. Each node taken from it climbs through parents that are also in the
    // list, removing them as it goes. For given [c, b, a], where a is b's parent and b is c's
    // parent, c climbs to a and the cover becomes [a].
    std::vector<Ref> rest = nodes;
    while (!rest.empty()) {
        Ref node = rest.front();
        rest.erase(rest.begin());
        // Go up while the parent is one of the given nodes too.
        while (node && node->mNodeParent) {
            TreeNode* parent = node->mNodeParent;
            const auto it = std::find_if(rest.begin(), rest.end(),
                                         [&](const Ref& r) { return r.get() == parent; });
            if (it == rest.end()) break;
            rest.erase(it);
            // shared_from_this needs the parent to be owned by a shared_ptr.
            node = parent->shared_from_this();
        }
        // The node is skipped when an entry already in the cover is its ancestor.
        if (node && !node->isDescendantOfNodeInArray(cover)) cover.push_back(node);
        // This removes the node itself if it is still listed, for example when it was given twice.
        const auto self = std::find(rest.begin(), rest.end(), node);
        if (self != rest.end()) rest.erase(self);
    }
    // A node met before its ancestor is covered by that ancestor too.
    std::vector<Ref> minimal;
    // A climb stops at a gap in the given nodes. For [c, a] with b between them, c enters the
    // cover before a does, so this pass drops c.
    for (const Ref& n : cover) {
        const bool inside = std::any_of(cover.begin(), cover.end(), [&](const Ref& other) {
            return other != n && n->isDescendantOfNode(other.get());
        });
        if (!inside) minimal.push_back(n);
    }
    return minimal;
}

// ---- SimpleTreeNode

SimpleTreeNode::SimpleTreeNode(std::shared_ptr<TreeNodeData> data)
    : TreeNode(std::move(data), nullptr, {}) {}

std::shared_ptr<SimpleTreeNode> SimpleTreeNode::treeFromDictionary(
    const platform::cf::Dictionary& dict) {
    // The root starts without data, and initFromDictionary sets its data at once.
    auto node = std::make_shared<SimpleTreeNode>(nullptr);
    node->initFromDictionary(dict, 0);
    return node;
}

void SimpleTreeNode::initFromDictionary(const platform::cf::Dictionary& dict, int depth) {
    const std::string* group = platform::cf::findString(dict, "Group");
    // A missing "Group" key gives an empty name, and every dictionary becomes a group, even one
    // without entries.
    setNodeData(SimpleNodeData::groupDataWithName(group ? *group : std::string()));
    const platform::cf::Array* entries = platform::cf::findArray(dict, "Entries");
    if (!entries) return;
    for (const platform::cf::Value& entry : *entries) {
        if (const platform::cf::Dictionary* sub = entry.dictionary()) {
            // The root is at depth 0. Sub-groups down to depth 31 are kept, and one at depth 32 is
            // dropped together with everything under it.
            if (depth + 1 >= kMaxDepth) continue;
            auto child = std::make_shared<SimpleTreeNode>(nullptr);
            child->initFromDictionary(*sub, depth + 1);
            // Appending at the end keeps the order of "Entries".
            insertChild(child, numberOfChildren());
        } else {
            auto leaf = std::make_shared<SimpleTreeNode>(
                SimpleNodeData::leafDataWithName(platform::app::describeValue(entry)));
            insertChild(leaf, numberOfChildren());
        }
    }
}

SimpleNodeData* simpleData(const TreeNode* node) {
    // The cast yields null for other payload types and for a node without data.
    return node ? dynamic_cast<SimpleNodeData*>(node->nodeData().get()) : nullptr;
}

bool containsObjectIdenticalTo(const std::vector<TreeNode::Ref>& nodes, const TreeNode* node) {
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const TreeNode::Ref& n) { return n.get() == node; });
}

void insertObjectsFromArray(std::vector<TreeNode::Ref>& into,
                            const std::vector<TreeNode::Ref>& from, std::size_t index) {
    // An index past the end appends the whole list.
    index = std::min(index, into.size());
    into.insert(into.begin() + static_cast<std::ptrdiff_t>(index), from.begin(), from.end());
}
