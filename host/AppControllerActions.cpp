// The menu actions (the plug-in's commands, forwarded as command words) and the outline's editing
// actions.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "boundary/EditorAUProperties.h"
#include "host/AppController.h"
#include "platform/au/audio_unit.h"
#include "platform/four_char_code.h"
#include "platform/trace/trace.h"

using platform::operator""_4cc;

namespace app = platform::app;
namespace au = platform::au;
namespace ui = platform::ui;

namespace {

// The names new nodes start with; _addNewDataToSelection then opens the new row's name for
// editing.
constexpr const char* kNewGroupName = "New Group";
constexpr const char* kNewLeafName = "New Leaf";

// The plug-in's view commands.
constexpr std::uint32_t kCommandOpen = "open"_4cc;
// Both save: and saveAs: send this same word, so the plug-in's view cannot tell them apart.
constexpr std::uint32_t kCommandSave = "save"_4cc;
constexpr std::uint32_t kCommandBackup = "xbkp"_4cc;
constexpr std::uint32_t kCommandRestore = "xres"_4cc;
constexpr std::uint32_t kCommandStorePreset = "xsps"_4cc;
constexpr std::uint32_t kCommandRenamePreset = "xrps"_4cc;

// Built once, on the first call, and shared by respondsToAction and performAction, so an action
// name missing here is neither reported as handled nor performed. Each name maps to one member,
// and store: ends up doing what addGroup: does.
const app::ActionTable<AppController>& Actions() {
    static const app::ActionTable<AppController> table{
        {"terminate:", &AppController::quitRequested},
        {"open:", &AppController::open},
        {"save:", &AppController::save},
        {"saveAs:", &AppController::saveAs},
        {"backup:", &AppController::backup},
        {"restore:", &AppController::restore},
        {"storePreset:", &AppController::storePreset},
        {"renamePreset:", &AppController::renamePreset},
        {"revert:", &AppController::revert},
        {"setMode_DualStereo:", &AppController::setMode_DualStereo},
        {"setMode_Stereo:", &AppController::setMode_Stereo},
        {"setMode_Surround:", &AppController::setMode_Surround},
        {"connect:", &AppController::connect},
        {"handleDoubleClick:", &AppController::handleDoubleClick},
        {"addGroup:", &AppController::addGroup},
        {"store:", &AppController::store},
        {"addLeaf:", &AppController::addLeaf},
        {"deleteSelections:", &AppController::deleteSelections},
        {"sortData:", &AppController::sortData},
        {"toggleVerticalBeginsDrag:", &AppController::toggleVerticalBeginsDrag},
        {"outlineViewAction:", &AppController::outlineViewAction},
    };
    return table;
}

// The actions that forward a command word to the open plug-in's view.
constexpr std::string_view kEditorCommandActions[] = {
    "open:", "save:", "saveAs:", "backup:", "restore:", "storePreset:", "renamePreset:"};
// The actions that only log their name.
constexpr std::string_view kInertActions[] = {
    "revert:",  "setMode_DualStereo:", "setMode_Stereo:", "setMode_Surround:",
    "connect:", "handleDoubleClick:"};

// A missing checkbox counts as unchecked, and so does any value other than 1.
bool IsChecked(const platform::ui::View* box) {
    return box && box->value() == 1;
}

}  // namespace

bool AppController::respondsToAction(std::string_view action) const {
    return Actions().contains(action);
}

void AppController::performAction(std::string_view action, const app::ActionSender& sender) {
    Actions().perform(*this, action, sender);
}

// Only the two lists below are checked here; the action table plays no part.
bool AppController::validateMenuItem(const app::MenuItem& item) {
    const std::string_view action = item.action;
    // The plug-in's commands need an open editor, and each opens a sheet or a file dialog on its
    // window, which shows one sheet at a time.
    if (std::find(std::begin(kEditorCommandActions), std::end(kEditorCommandActions), action) !=
        std::end(kEditorCommandActions))
        return editorTakesCommands();
    // These never do anything a person could see.
    if (std::find(std::begin(kInertActions), std::end(kInertActions), action) !=
        std::end(kInertActions))
        return false;
    // Any other action, the outline editing ones included, stays enabled.
    return true;
}

// True only with an Audio Unit open and its editor window showing no sheet; a missing window also
// counts as unable to take a command.
bool AppController::editorTakesCommands() const {
    if (!getCurrentAudioUnit()) return false;
    const ui::Window* editorWindow = _currentAUController->window();
    return editorWindow && editorWindow->attachedSheet() == nullptr;
}

// The status is returned, but the menu actions below drop it, so a failed send shows only as their
// trace.
au::OSStatus AppController::sendCommandToCurrentAudioUnit(std::uint32_t word) {
    // The plug-in's view runs the word at its next idle tick; with no editor open this fails.
    return sendPropertyToCurrentAudioUnit(kQovProperty_ViewCommand, word);
}

void AppController::open(const app::ActionSender&) {
    platform::trace("open:\n");
    sendCommandToCurrentAudioUnit(kCommandOpen);
}

void AppController::save(const app::ActionSender&) {
    platform::trace("save:\n");
    sendCommandToCurrentAudioUnit(kCommandSave);
}

void AppController::saveAs(const app::ActionSender&) {
    platform::trace("saveAs:\n");
    sendCommandToCurrentAudioUnit(kCommandSave);
}

void AppController::backup(const app::ActionSender&) {
    platform::trace("backup:\n");
    sendCommandToCurrentAudioUnit(kCommandBackup);
}

void AppController::restore(const app::ActionSender&) {
    platform::trace("restore:\n");
    sendCommandToCurrentAudioUnit(kCommandRestore);
}

void AppController::storePreset(const app::ActionSender&) {
    platform::trace("storePreset:\n");
    sendCommandToCurrentAudioUnit(kCommandStorePreset);
}

void AppController::renamePreset(const app::ActionSender&) {
    platform::trace("renamePreset:\n");
    sendCommandToCurrentAudioUnit(kCommandRenamePreset);
}

// This action and the five after it only trace; validateMenuItem keeps their menu items disabled.
void AppController::revert(const app::ActionSender&) {
    platform::trace("revert:\n");
}

void AppController::setMode_DualStereo(const app::ActionSender&) {
    platform::trace("setMode_DualStereo:\n");
}

void AppController::setMode_Stereo(const app::ActionSender&) {
    platform::trace("setMode_Stereo:\n");
}

void AppController::setMode_Surround(const app::ActionSender&) {
    platform::trace("setMode_Surround:\n");
}

void AppController::connect(const app::ActionSender&) {
    platform::trace("connect:\n");
}

void AppController::handleDoubleClick(const app::ActionSender&) {
    platform::trace("handleDoubleClick  \n");
}

// ---- outline editing

std::vector<TreeNode::Ref> AppController::selectedNodes() const {
    // Each selected row whose item is a node gives a strong reference through shared_from_this, so
    // the nodes outlive being detached by deleteSelections; rows without an item are skipped, and
    // with no outline the list is empty.
    std::vector<TreeNode::Ref> nodes;
    if (!outlineView) return nodes;
    for (int row : outlineView->selectedRowIndexes())
        if (auto* node = static_cast<TreeNode*>(outlineView->itemAtRow(row)))
            nodes.push_back(node->shared_from_this());
    return nodes;
}

// Each drop option reads its checkbox when asked, so a change takes effect at the next drag.
bool AppController::allowOnDropOnGroup() const {
    return IsChecked(allowOnDropOnGroupCheck);
}
bool AppController::allowOnDropOnLeaf() const {
    return IsChecked(allowOnDropOnLeafCheck);
}
bool AppController::allowBetweenDrop() const {
    return IsChecked(allowBetweenDropCheck);
}
bool AppController::onlyAcceptDropOnRoot() const {
    return IsChecked(onlyAcceptDropOnRootCheck);
}

void AppController::addGroup(const app::ActionSender&) {
    _addNewDataToSelection(
        std::make_shared<SimpleTreeNode>(SimpleNodeData::groupDataWithName(kNewGroupName)));
}

// Makes a group exactly as addGroup does.
void AppController::store(const app::ActionSender& sender) {
    addGroup(sender);
}

void AppController::addLeaf(const app::ActionSender&) {
    _addNewDataToSelection(
        std::make_shared<SimpleTreeNode>(SimpleNodeData::leafDataWithName(kNewLeafName)));
}

// Only the first selected node decides the place. Inside a selected group the node goes first
// (index 0). Beside a selected leaf it goes right after it: a leaf at index 2 puts the new node at
// index 3. With nothing selected, or a node with no parent, it goes first under the root.
void AppController::_addNewDataToSelection(TreeNode::Ref node) {
    if (!treeData || !node) return;
    const std::vector<TreeNode::Ref> selected = selectedNodes();
    TreeNode* parent = treeData.get();
    std::size_t index = 0;
    if (!selected.empty()) {
        TreeNode* first = selected.front().get();
        const SimpleNodeData* data = simpleData(first);
        if (data && data->isGroup()) {
            parent = first;
        } else if (first->nodeParent()) {
            parent = first->nodeParent();
            // A not-found result of -1 turns into index 0.
            index = static_cast<std::size_t>(parent->indexOfChildIdenticalTo(first) + 1);
        }
    }
    // Inserted before the reload so rowForItem can find the new node.
    parent->insertChild(node, index);
    if (!outlineView) return;
    outlineView->reloadData();
    const int row = outlineView->rowForItem(node.get());
    // A node under a collapsed group has no row, so it is neither selected nor opened for editing.
    if (row < 0) return;
    outlineView->selectRow(row);
    outlineView->editColumn(0, row, true);
}

// Each node is held by a reference while it is detached, so removing a parent before one of its
// selected children does no harm; the selection is cleared before the reload so no stale row stays
// selected.
void AppController::deleteSelections(const app::ActionSender&) {
    for (const TreeNode::Ref& node : selectedNodes())
        node->removeFromParent();
    if (!outlineView) return;
    outlineView->deselectAll();
    outlineView->reloadData();
}

void AppController::sortData(const app::ActionSender&) {
    // The selection is kept as nodes, not rows, since sorting moves the rows; after the reload
    // each node that still has a row is selected again.
    const std::vector<TreeNode::Ref> selected = selectedNodes();
    if (treeData) treeData->recursiveSortChildren();
    if (!outlineView) return;
    outlineView->reloadData();
    std::set<int> rows;
    for (const TreeNode::Ref& node : selected)
        if (const int row = outlineView->rowForItem(node.get()); row >= 0) rows.insert(row);
    outlineView->selectRowIndexes(rows, false);
}

void AppController::toggleVerticalBeginsDrag(const app::ActionSender& sender) {
    // Only a sender tag of 1 lets vertical motion start a drag; any other tag turns it off.
    if (outlineView) outlineView->setVerticalMotionCanBeginDrag(sender.tag == 1);
}

void AppController::outlineViewAction(const app::ActionSender&) {
    // A fixed text for none or several rows, otherwise the node's description, or an empty line
    // for a node without data.
    if (!selectionOutput) return;
    const std::vector<TreeNode::Ref> selected = selectedNodes();
    if (selected.size() > 1)
        selectionOutput->setText("Multiple Rows Selected");
    else if (selected.empty())
        selectionOutput->setText("Nothing Selected");
    else
        selectionOutput->setText(selected.front()->nodeData()
                                     ? selected.front()->nodeData()->description()
                                     : std::string());
}

// A negative childIndex means the drop landed on the parent itself, and the nodes are appended
// after its last child. Dragged nodes take precedence over a dropped string; a string becomes one
// new leaf with that name.
void AppController::_performDropOperation(const DropContents& drop, TreeNode* parent,
                                          int childIndex) {
    if (!parent) return;
    std::size_t index =
        childIndex < 0 ? parent->numberOfChildren() : static_cast<std::size_t>(childIndex);
    std::vector<TreeNode::Ref> placed;
    if (!drop.draggedNodes.empty()) {
        for (const TreeNode::Ref& node :
             TreeNode::minimumNodeCoverFromNodesInArray(drop.draggedNodes)) {
            // A node never goes inside itself.
            if (parent->isDescendantOfNode(node.get())) continue;
            // Moving within the same parent past the node's own place shifts the place.
            if (node->nodeParent() == parent &&
                parent->indexOfChildIdenticalTo(node.get()) < static_cast<int>(index))
                --index;
            // Example: children A,B,C,D and A dropped at index 3 (before D): A sits at 0 < 3, so
            // index becomes 2; after removal B,C,D, A goes to 2, giving B,C,A,D, and the next node
            // goes to 3.
            node->removeFromParent();
            // Each node goes right after the one placed before it, in the order the cover returns
            // them.
            parent->insertChild(node, index++);
            placed.push_back(node);
        }
    } else if (drop.droppedString) {
        auto leaf =
            std::make_shared<SimpleTreeNode>(SimpleNodeData::leafDataWithName(*drop.droppedString));
        parent->insertChild(leaf, index);
        placed.push_back(leaf);
    }
    if (!outlineView) return;
    outlineView->reloadData();
    std::set<int> rows;
    for (const TreeNode::Ref& node : placed)
        if (const int row = outlineView->rowForItem(node.get()); row >= 0) rows.insert(row);
    // Placed nodes under a collapsed group have no row and stay unselected.
    outlineView->selectRowIndexes(rows, false);
}
