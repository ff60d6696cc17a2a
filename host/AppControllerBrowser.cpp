// The preset browser: the names and the current preset read from the open plug-in, the preset
// table and the banks outline.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "boundary/EditorAUProperties.h"
#include "host/AppController.h"
#include "host/ImageAndTextCell.h"
#include "platform/au/audio_unit.h"
#include "platform/trace/trace.h"

namespace app = platform::app;
namespace au = platform::au;
namespace cf = platform::cf;
namespace ui = platform::ui;

namespace {

// Icons are looked up as numbered names starting at 1; the search stops at the first number with
// no image.
constexpr const char* kIconNameFormat = "Image%d.png";
// Icons looked for at the most.
constexpr int kMaxIcons = 64;

// Outline items are raw TreeNode pointers into treeData; the cast is unchecked, and a null item
// stays null.
TreeNode* NodeOf(app::OutlineItem item) {
    return static_cast<TreeNode*>(item);
}

// Each byte goes through unsigned char because passing a negative char to std::toupper is
// undefined.
std::string UpperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A bank's presets until the plug-in reports them: as many as the Vanta unit has in the mode the
// open plug-in edits, the placeholders' with any other.
int PresetsPerBank(std::optional<VantaMode> mode) {
    // No mode, as for the editors listed without one, gives the placeholders' count.
    if (!mode) return AppController::kPlaceholderRows;
    switch (*mode) {
        case VantaMode::dualStereo:
        case VantaMode::stereo:
            return AppController::kPlaceholderRows;
        case VantaMode::surround:
            return AppController::kSurroundPresetsPerBank;
    }
    return AppController::kPlaceholderRows;
}

}  // namespace

// ---- the banks' sizes

int AppController::userPresetCount() const {
    // Once the plug-in has reported names, their full count is used, even beyond what the table
    // stores; before that, the count follows the open editor's mode.
    if (mUserNamesCount) return *mUserNamesCount;
    return PresetsPerBank(mOpenVantaMode);
}

int AppController::factoryPresetCount() const {
    if (mFactoryNamesCount) return *mFactoryNamesCount;
    return PresetsPerBank(mOpenVantaMode);
}

const std::vector<std::string>& AppController::namesOfBank(int bank) const {
    return bank == kFactoryBank ? factoryContentArray : userContentArray;
}

int AppController::rowsInBank(int bank) const {
    const int reported = bank == kFactoryBank ? factoryPresetCount() : userPresetCount();
    // The smallest of the reported count, the names actually stored and the table's cap, so a row
    // never indexes past the stored names.
    return std::min({reported, static_cast<int>(namesOfBank(bank).size()), kMaxBankRows});
}

// ---- timer-driven

bool AppController::_loadNamesFromDevice() {
    // Each bank is stored as soon as its own read succeeds, even if the other read fails.
    au::ComponentInstance unit = getCurrentAudioUnit();
    // The host keeps copies of the names; at most a bank's rows of them.
    const auto user = au::getNameArrayProperty(unit, kQovProperty_UserPresetNames);
    if (user) {
        // The count keeps the full reported size while the stored names stop at kMaxBankRows;
        // factory preset indices are offset by this full user count.
        mUserNamesCount = static_cast<int>(user->size());
        userContentArray.assign(
            user->begin(), user->begin() + std::min<std::ptrdiff_t>(user->size(), kMaxBankRows));
    }
    const auto factory = au::getNameArrayProperty(unit, kQovProperty_FactoryPresetNames);
    if (factory) {
        mFactoryNamesCount = static_cast<int>(factory->size());
        factoryContentArray.assign(
            factory->begin(),
            factory->begin() + std::min<std::ptrdiff_t>(factory->size(), kMaxBankRows));
    }
    // With either read failed, false is returned and the table is not reloaded, though the bank
    // that was read stays stored.
    if (!user || !factory) return false;
    if (dragAndDropTable) dragAndDropTable->reloadData();
    // Forgetting the last index makes the next call apply the current preset again even if it has
    // not changed.
    lastPresetIndexFromUpdate = -1;
    _UpadtePresetSelection();
    return true;
}

// Reads the unit's current preset and mirrors it in both views: the bank node in the outline and
// the row in the preset table.
void AppController::_UpadtePresetSelection() {
    au::ComponentInstance unit = getCurrentAudioUnit();
    if (!unit) {
        platform::trace("  _UpadtePresetSelection    [self getCurrentAudioUnit] == NULL   \n");
        return;
    }
    const auto read = au::getPropertyValue<std::uint32_t>(unit, kQovProperty_CurrentPreset);
    if (!read) return;
    const std::uint32_t index = *read;
    // An unchanged index, or one past kMaxCurrentPresetIndex, leaves the views as they are.
    if (static_cast<int>(index) == lastPresetIndexFromUpdate || index > kMaxCurrentPresetIndex)
        return;
    // Recorded before the bank checks, so an index the table cannot show is not worked through
    // again on every call.
    lastPresetIndexFromUpdate = static_cast<int>(index);

    // User presets first, then the factory presets, as many as the plug-in reported of each.
    const int users = userPresetCount();
    // Example: with 64 user presets, index 70 lies in the factory bank at row 6, and index 12 in
    // the user bank at row 12.
    const int bank = static_cast<int>(index) < users ? kUserBank : kFactoryBank;
    const int row = bank == kUserBank ? static_cast<int>(index) : static_cast<int>(index) - users;
    if (row >= rowsInBank(bank)) return;  // not a preset the table shows (the third bank)

    TreeNode* bankNode = bank == kFactoryBank ? factoryBankNode() : userBankNode();
    if (currentBankRowSelected != bank) {
        platform::trace(bank == kFactoryBank ? "UpdatePresetSelection %ld is Factory\n"
                                             : "UpdatePresetSelection %ld is User\n",
                        static_cast<long>(bank));
        // Set before the outline's selection moves, so outlineViewSelectionDidChange sees the bank
        // unchanged and returns without reloading or re-marking.
        currentBankRowSelected = bank;
        if (outlineView && bankNode &&
            outlineView->itemAtRow(outlineView->selectedRow()) != bankNode) {
            outlineView->deselectAll();
            outlineView->selectRow(outlineView->rowForItem(bankNode));
        }
    }
    // Reloaded every time, since the names may have changed even when the bank did not.
    setContentForBank();

    if (row != currentRowSelected) {
        // Set before selectRow, so if tableViewSelectionDidChange runs it sees the same row and
        // loads nothing back into the unit.
        currentRowSelected = row;
        if (dragAndDropTable) {
            dragAndDropTable->selectRow(row);
            dragAndDropTable->scrollRowToVisible(row);
        }
    }
}

// The table takes clicks only while an Audio Unit is open; clearing the selection loads nothing,
// since an empty selection is ignored.
void AppController::browserFollowsEditor() {
    if (!dragAndDropTable) return;
    const bool open = getCurrentAudioUnit() != nullptr;
    dragAndDropTable->setEnabled(open);
    if (!open) dragAndDropTable->deselectAll();
}

void AppController::setContentForBank() {
    if (dragAndDropTable) dragAndDropTable->reloadData();
}

void AppController::_sendPresetSelectionToDevice(int row) {
    // Only a row the table shows names a preset; nothing else is sent to the unit.
    if (row < 0 || row >= rowsInBank(currentBankRowSelected)) return;
    int index = row;
    // Factory rows follow all the user presets: with 64 user presets, factory row 3 loads preset
    // 67, the reverse of the mapping in _UpadtePresetSelection.
    if (currentBankRowSelected == kFactoryBank) index += userPresetCount();
    sendPropertyToCurrentAudioUnit(kQovProperty_LoadPreset, static_cast<std::uint32_t>(index));
}

// Marks the last preset the unit reported if it lies in the bank now shown, else clears the
// table's selection; currentRowSelected changes first so the table's selection callback sends
// nothing.
void AppController::markCurrentPresetInBank() {
    if (!dragAndDropTable) return;
    const int users = userPresetCount();
    int row = -1;
    if (lastPresetIndexFromUpdate >= 0) {
        const int bank = lastPresetIndexFromUpdate < users ? kUserBank : kFactoryBank;
        if (bank == currentBankRowSelected)
            row = bank == kUserBank ? lastPresetIndexFromUpdate : lastPresetIndexFromUpdate - users;
    }
    if (row < 0 || row >= rowsInBank(currentBankRowSelected)) {
        currentRowSelected = -1;
        dragAndDropTable->deselectAll();
        return;
    }
    currentRowSelected = row;
    dragAndDropTable->selectRow(row);
    dragAndDropTable->scrollRowToVisible(row);
}

// ---- the preset table

int AppController::numberOfRowsInTableView(app::TableView&) {
    return rowsInBank(currentBankRowSelected);
}

app::ObjectValue AppController::objectValueForTableColumn(app::TableView&,
                                                          const app::TableColumn& column, int row) {
    // The index column counts from 1 for every row, whatever the names hold.
    if (column.identifier() == kIndexColumn) return cf::Value(static_cast<std::int64_t>(row + 1));
    const std::vector<std::string>& names = namesOfBank(currentBankRowSelected);
    if (row < 0 || row >= static_cast<int>(names.size())) return std::nullopt;
    return cf::Value(names[static_cast<std::size_t>(row)]);
}

void AppController::tableViewSelectionDidChange(app::TableView& view) {
    if (&view != dragAndDropTable) return;
    const int row = view.selectedRow();
    // A row equal to currentRowSelected, as set by the code that selects rows itself, sends
    // nothing.
    if (row == currentRowSelected) return;
    currentRowSelected = row;
    // An empty selection loads nothing: it would throw away the unit's unsaved edits.
    if (row < 0) return;
    _sendPresetSelectionToDevice(row);
    platform::trace("tableViewSelectionDidChange newrow %d\n", row);
}

// Unlike a selection change, a click sends the current row again even when it is unchanged, so the
// preset is reloaded; with no row (-1) the send is rejected.
void AppController::browserSingleClick(app::TableView&) {
    platform::trace("browserSingleClick  \n");
    currentEditorRowSelection = currentRowSelected;
    _sendPresetSelectionToDevice(currentRowSelected);
}

void AppController::browserDoubleClick(app::TableView&) {
    currentEditorRowSelection = currentRowSelected;
    _sendPresetSelectionToDevice(currentRowSelected);
}

// ---- the banks outline

app::OutlineItem AppController::child(app::OutlineView&, int index, app::OutlineItem item) {
    // A null item is the root, so the outline's top level is treeData's children; a negative index
    // gives no item.
    const TreeNode* node = item ? NodeOf(item) : treeData.get();
    if (!node || index < 0) return nullptr;
    return node->childAtIndex(static_cast<std::size_t>(index)).get();
}

int AppController::numberOfChildrenOfItem(app::OutlineView&, app::OutlineItem item) {
    const TreeNode* node = item ? NodeOf(item) : treeData.get();
    return node ? static_cast<int>(node->numberOfChildren()) : 0;
}

// Asking about a non-group item also reads the current preset again; with the index unchanged that
// read returns early.
bool AppController::isItemExpandable(app::OutlineView&, app::OutlineItem item) {
    const SimpleNodeData* data = simpleData(NodeOf(item));
    if (data && data->isGroup()) return true;
    _UpadtePresetSelection();
    return false;
}

app::ObjectValue AppController::objectValueForTableColumn(app::OutlineView&,
                                                          const app::TableColumn& column,
                                                          app::OutlineItem item) {
    const SimpleNodeData* data = simpleData(NodeOf(item));
    if (!data) return std::nullopt;
    if (column.identifier() == kNameColumn) return cf::Value(data->name());
    if (column.identifier() == kIsExpandableColumn) {
        // Leaves have no expandable value; groups give 1 or 0.
        if (data->isLeaf()) return std::nullopt;
        return cf::Value(static_cast<std::int64_t>(data->isExpandable() ? 1 : 0));
    }
    if (column.identifier() == kNodeKindColumn) return cf::Value(data->isLeaf() ? "Leaf" : "Group");
    return std::nullopt;
}

void AppController::setObjectValue(app::OutlineView& view, const app::ObjectValue& value,
                                   const app::TableColumn& column, app::OutlineItem item) {
    SimpleNodeData* data = simpleData(NodeOf(item));
    if (!data) return;
    if (column.identifier() == kNameColumn) {
        data->setName(app::describeValue(value));
    } else if (column.identifier() == kIsExpandableColumn) {
        // Only a value described exactly as "1" turns expansion on; an expanded group that loses
        // it is collapsed at once.
        data->setIsExpandable(app::describeValue(value) == "1");
        if (!data->isExpandable() && view.isItemExpanded(item)) view.collapseItem(item);
    }
}

bool AppController::shouldExpandItem(app::OutlineView&, app::OutlineItem item) {
    const SimpleNodeData* data = simpleData(NodeOf(item));
    const bool expand = data && data->isExpandable();
    // Expanding a group forgets the last preset index so the next update reselects the preset in
    // the views.
    if (expand) lastPresetIndexFromUpdate = -1;
    return expand;
}

void AppController::willDisplayCell(app::OutlineView&, app::Cell& cell,
                                    const app::TableColumn& column, app::OutlineItem item) {
    SimpleNodeData* data = simpleData(NodeOf(item));
    if (!data) return;
    if (column.identifier() == kNameColumn) {
        // An icon is picked once per node and kept; while no icons exist, none is stored and the
        // pick is tried again at the next draw.
        if (!data->iconRep()) data->setIconRep(_randomIconImage());
        // Only an ImageAndTextCell shows the icon; the name is shown upper-cased while the stored
        // name keeps its case.
        if (auto* named = dynamic_cast<ImageAndTextCell*>(&cell)) named->setImage(data->iconRep());
        cell.setObjectValue(cf::Value(UpperCase(data->name())));
    } else if (column.identifier() == kIsExpandableColumn) {
        cell.setEnabled(data->isGroup());
    }
}

void AppController::outlineViewSelectionDidChange(app::OutlineView& view) {
    const int row = view.selectedRow();
    platform::trace("outlineViewSelectionDidChange row %d currentbankrow %d\n", row,
                    currentBankRowSelected);
    // The status line names what is selected, however it came to be.
    outlineViewAction(app::ActionSender{});
    // The bank follows the bank's node, wherever it shows in the outline.
    const TreeNode* chosen = NodeOf(view.itemAtRow(row));
    // Selecting any node other than the two bank nodes keeps the bank shown.
    int bank = currentBankRowSelected;
    if (chosen && chosen == userBankNode()) bank = kUserBank;
    if (chosen && chosen == factoryBankNode()) bank = kFactoryBank;
    if (bank == currentBankRowSelected) return;
    currentBankRowSelected = bank;
    // The table then shows the new bank and marks the current preset if it is in it.
    setContentForBank();
    markCurrentPresetInBank();
}

std::shared_ptr<const ui::Image> AppController::_randomIconImage() {
    if (!mIconsLoaded) {
        // Marked as loaded before the search, so a bundle without icons is searched only once.
        mIconsLoaded = true;
        if (const app::MainBundle* bundle = app::Application::shared().mainBundle()) {
            for (int i = 1; i <= kMaxIcons; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, kIconNameFormat, i);
                auto image = bundle->imageNamed(name);
                if (!image) break;
                iconImages.push_back(std::move(image));
            }
        }
    }
    if (iconImages.empty()) return nullptr;
    // Icons are handed out in turn, not at random: with 3 icons the nodes get 1, 2, 3, 1 and so
    // on.
    auto image = iconImages[mNextIcon % iconImages.size()];
    mNextIcon = (mNextIcon + 1) % iconImages.size();
    return image;
}
