// The menu bar's actions (forwarded to the plug-in as command words), quitting, and the banks
// outline's editing actions.
#include "boundary/EditorAUProperties.h"
#include "platform/app/menu_bar.h"
#include "platform/ui/input.h"
#include "tests/host/host_fixture.h"
#include "tests/host/recording_plugins.h"

namespace host_test {
namespace {

// The helpers read shared state: words() reads the recorder's log and menus() reads the shared
// application's main menu. Each test therefore clears recorder().calls before the action it
// checks, so older calls never count.
class Actions : public RecordingHostFixture {
protected:
    // Collects the value of each recorded call on kQovProperty_ViewCommand, in recorded order, so
    // a test compares the whole sequence: one item chosen once must yield exactly one word.
    std::vector<std::int64_t> words() {
        std::vector<std::int64_t> out;
        for (const Call& c : recorder().of(kQovProperty_ViewCommand, true))
            out.push_back(c.value);
        return out;
    }
    app::MenuBar& menus() { return *app::Application::shared().mainMenu(); }
};

TEST_F(Actions, MenuItemsSendTheirCommandWords) {
    // Adding a unit before start() opens an editor. Without one, the next test shows, these same
    // items are disabled.
    addPelko();
    ASSERT_NE(start(), nullptr);
    pastSplash();
    const struct {
        const char* menu;
        const char* item;
        const char* word;
    } rows[] = {
        {"File", "Open Preset…", "open"},     {"File", "Save Preset", "save"},
        {"File", "Save Preset As…", "save"},  {"File", "Back Up Unit…", "xbkp"},
        {"File", "Restore Unit…", "xres"},    {"Preset", "Store Preset…", "xsps"},
        {"Preset", "Rename Preset…", "xrps"},
    };
    // The log is cleared per row so each expectation holds a single word. Save Preset and Save
    // Preset As… both send "save", so the trace names the item, not the word.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        recorder().calls.clear();
        EXPECT_TRUE(menus().performItem(row.menu, row.item));
        // fourCharCode packs the row's first four characters into one integer, for example "xbkp"
        // for Back Up Unit…, and that integer is the value the plug-in receives.
        EXPECT_EQ(
            words(),
            (std::vector<std::int64_t>{platform::fourCharCode(std::string_view(row.word, 4))}));
    }
    // Control-O chooses Open.
    recorder().calls.clear();
    // The key goes through the main window's input path rather than the menu bar, so this checks
    // that the keyboard equivalent reaches the same command word.
    ui::KeyInput key;
    key.text = "o";
    key.modifiers = ui::controlKey;
    ui::input::keyDown(*mController->mainWindow(), key);
    EXPECT_EQ(words(), (std::vector<std::int64_t>{platform::fourCharCode("open")}));
    // Every item the controller takes is enabled.
    menus().update();
    // update() runs first so each item's enabled flag reflects current validation. Separators
    // carry no action and are skipped.
    for (const auto& menu : menus().menus()) {
        for (const auto& item : menu.items) {
            if (!item.separator) {
                EXPECT_TRUE(item.enabled) << item.title;
            }
        }
    }
}

TEST_F(Actions, ActionsWithoutAnEditorAndThoseThatDoNothing) {
    // No unit is added here, so no editor is open for the whole test.
    ASSERT_NE(start(), nullptr);
    pastSplash();
    // With no editor the plug-in's commands cannot act: their items are disabled.
    for (const auto& [menu, item] : {std::pair{"File", "Open Preset…"},
                                     {"File", "Save Preset As…"},
                                     {"File", "Restore Unit…"},
                                     {"Preset", "Store Preset…"},
                                     {"Preset", "Rename Preset…"}}) {
        // A disabled item's performItem returns false and records nothing. The empty-log check
        // below confirms that for every step of this test.
        EXPECT_FALSE(menus().performItem(menu, item)) << item;
        EXPECT_FALSE(menus().item(menu, item)->enabled) << item;
    }
    // Quit needs no editor, so it stays enabled when the editor commands are not.
    EXPECT_TRUE(menus().item("QV-Edit", "Quit QV-Edit")->enabled);
    for (const char* action : {"revert:", "setMode_DualStereo:", "setMode_Stereo:",
                               "setMode_Surround:", "connect:", "handleDoubleClick:"}) {
        // sendAction returns true because a target handles these selectors, yet validateMenuItem
        // refuses an item carrying them. They are reachable from code but never offered in a menu.
        EXPECT_TRUE(app::Application::shared().sendAction(action, nullptr, {})) << action;
        // Sent by a program they log their name; a menu item sending them would be disabled.
        app::MenuItem item;
        item.action = action;
        EXPECT_FALSE(mController->validateMenuItem(item)) << action;
    }
    EXPECT_TRUE(recorder().calls.empty());
    // An unknown selector finds no handler, so sendAction reports false.
    EXPECT_FALSE(app::Application::shared().sendAction("noSuchAction:", nullptr, {}));
}

TEST_F(Actions, QuitFromTheMenu) {
    addPelko();
    ASSERT_NE(start(), nullptr);
    pastSplash();
    // Quitting with an editor open must turn the unit's GUI mode off exactly once and close once.
    // A count of one catches a teardown run twice.
    EXPECT_TRUE(menus().performItem("QV-Edit", "Quit QV-Edit"));
    EXPECT_TRUE(app::Application::shared().hasTerminated());
    EXPECT_EQ(recorder().of(kQovProperty_GUIModeOff, true).size(), 1u);
    EXPECT_EQ(recorder().count("close"), 1);
}

// ---- outline editing

class OutlineEditing : public Actions {
protected:
    void SetUp() override {
        Actions::SetUp();
        // Each outline test starts past the splash with no unit, so the tree holds only the nib's
        // nodes: Presets with User and Factory inside.
        ASSERT_NE(start(), nullptr);
        pastSplash();
        outline = mController->outline();
    }
    // Encodes the visible rows as one string: each name gets one leading dot per outline level,
    // joined by spaces. Row 0 at level 0 gives "Presets" and row 1 at level 1 gives ".User".
    // Children of a collapsed item do not appear.
    std::string rows() {
        std::string out;
        for (int r = 0; r < outline->numberOfRows(); ++r) {
            const auto* node = static_cast<TreeNode*>(outline->itemAtRow(r));
            out += (out.empty() ? "" : " ") + std::string(outline->levelForRow(r), '.') +
                   simpleData(node)->name();
        }
        return out;
    }
    // Returns "?" when the selection output is missing or is not a StaticText, so that case fails
    // as a wrong string rather than a crash.
    std::string status() {
        auto* text = dynamic_cast<ui::StaticText*>(
            mController->mainWindow()->findByID(AppController::kSelectionOutputID));
        return text ? text->text() : "?";
    }
    app::OutlineView* outline = nullptr;
};

TEST_F(OutlineEditing, AddingGroupsAndLeavesWhereTheSelectionIs) {
    EXPECT_EQ(rows(), "Presets .User .Factory");
    // Into a selected group, as its first child, with its name open for editing.
    outline->selectRow(0);
    // With a group selected, the new group becomes its first child, is selected at row 1, and
    // opens for editing. Typing and Return then commit the name.
    mController->addGroup({});
    EXPECT_EQ(rows(), "Presets .New Group .User .Factory");
    ASSERT_TRUE(outline->isEditing());
    EXPECT_EQ(outline->selectedRow(), 1);
    ui::input::typeText(*mController->mainWindow(), "Live");
    ui::input::pressKey(*mController->mainWindow(), ui::kKeyReturn);
    EXPECT_FALSE(outline->isEditing());
    EXPECT_EQ(rows(), "Presets .Live .User .Factory");
    // After a selected leaf, in its parent.
    outline->selectRow(2);
    // Row 2 is the User leaf, so the new leaf goes right after it within Presets. Escape ends
    // editing without reverting the default name.
    mController->addLeaf({});
    EXPECT_EQ(rows(), "Presets .Live .User .New Leaf .Factory");
    ui::input::pressKey(*mController->mainWindow(), ui::kKeyEscape);  // the name stays
    EXPECT_EQ(rows(), "Presets .Live .User .New Leaf .Factory");
    // With nothing selected: first in the root.
    outline->deselectAll();
    // With nothing selected, store inserts a new group at index 0 of the root, ahead of Presets.
    mController->store({});
    EXPECT_EQ(rows(), "New Group Presets .Live .User .New Leaf .Factory");
}

TEST_F(OutlineEditing, DeletingSortingAndTheStatusLine) {
    // The outline allows one selection by default: asking for rows 1 and 2 keeps a single row
    // until multiple selection is turned on.
    outline->selectRowIndexes({1, 2}, false);
    EXPECT_EQ(outline->numberOfSelectedRows(), 1);  // one at a time in this outline
    outline->setAllowsMultipleSelection(true);
    outline->selectRowIndexes({1, 2}, false);
    // outlineViewAction rewrites the status line from the selection: a fixed text for more than
    // one row, the node's name for one, and another fixed text for none.
    mController->outlineViewAction({});
    EXPECT_EQ(status(), "Multiple Rows Selected");
    outline->selectRow(2);
    mController->outlineViewAction({});
    EXPECT_EQ(status(), "Factory");
    outline->deselectAll();
    mController->outlineViewAction({});
    EXPECT_EQ(status(), "Nothing Selected");

    outline->selectRow(1);
    // Sorting by name puts Factory before User. The selection follows the User node to its new row
    // instead of staying on row 1.
    mController->sortData({});
    EXPECT_EQ(rows(), "Presets .Factory .User");
    EXPECT_EQ(outline->itemAtRow(outline->selectedRow()), mController->userBankNode());

    outline->selectRow(1);
    // Row 1 is Factory after the sort. Deleting it clears the selection and leaves factoryBankNode
    // null.
    mController->deleteSelections({});
    EXPECT_EQ(rows(), "Presets .User");
    EXPECT_EQ(outline->numberOfSelectedRows(), 0);
    EXPECT_EQ(mController->factoryBankNode(), nullptr);
    // The unit's factory preset then changes no bank node's selection, and nothing breaks.
    mController->_UpadtePresetSelection();
}

TEST_F(OutlineEditing, DropsMoveTheMinimumCoverOrAddADroppedName) {
    TreeNode* presets = static_cast<TreeNode*>(outline->itemAtRow(0));
    TreeNode* user = static_cast<TreeNode*>(outline->itemAtRow(1));
    AppController::DropContents drop;
    // Presets is dragged together with its own child User. A drop onto Presets is then refused
    // whole, not just for Presets.
    drop.draggedNodes = {user->shared_from_this(), presets->shared_from_this()};
    // A group never goes inside itself: nothing moves.
    mController->_performDropOperation(drop, presets, 0);
    EXPECT_EQ(rows(), "Presets .User .Factory");
    drop.draggedNodes = {user->shared_from_this()};
    // Index 2 within Presets places User after Factory, and the moved node becomes the selection.
    mController->_performDropOperation(drop, presets, 2);
    EXPECT_EQ(rows(), "Presets .Factory .User");
    EXPECT_EQ(outline->itemAtRow(outline->selectedRow()), user);
    AppController::DropContents text;
    text.droppedString = "Dropped";
    // A dropped string with index -1 on the root appends a new node named by that string at the
    // root's end.
    mController->_performDropOperation(text, mController->bankTree().get(), -1);
    EXPECT_EQ(rows(), "Presets .Factory .User Dropped");
    // Nothing is dragged or dropped by a person.
    EXPECT_FALSE(mController->outlineWriteItemsToPasteboard());
    EXPECT_FALSE(mController->outlineAcceptDrop());
    EXPECT_EQ(mController->outlineValidateDrop(), AppController::kDragOperationNone);
    EXPECT_FALSE(mController->tableWriteRowsToPasteboard());
    EXPECT_FALSE(mController->tableAcceptDrop());
    EXPECT_EQ(outline->registeredDraggedTypes().size(), 3u);
    EXPECT_EQ(outline->draggingSourceOperationMask(false), 0xFu);
}

TEST_F(OutlineEditing, CheckBoxAndKindColumnsOfTheTree) {
    // The nib shows the names only; the other columns work as the controller serves them.
    outline->columnAt(0).setWidth(60);
    outline->addTableColumn(app::TableColumn("IsExpandableColumn", "", 20));
    outline->addTableColumn(app::TableColumn("NodeKindColumn", "Kind", 50));
    auto button = std::make_unique<app::ButtonCell>();
    button->setEditable(true);
    button->setButtonType(app::ButtonType::switchButton);
    outline->columnAt(1).setDataCell(std::move(button));
    void* presets = outline->itemAtRow(0);
    // The kind column describes Presets as "Group" and User as "Leaf". The check-box column gives
    // a leaf a false value.
    EXPECT_EQ(app::describeValue(
                  mController->objectValueForTableColumn(*outline, outline->columnAt(2), presets)),
              "Group");
    EXPECT_EQ(app::describeValue(mController->objectValueForTableColumn(
                  *outline, outline->columnAt(2), outline->itemAtRow(1))),
              "Leaf");
    EXPECT_FALSE(mController->objectValueForTableColumn(*outline, outline->columnAt(1),
                                                        outline->itemAtRow(1)));
    // A click on the group's check box makes it no longer expandable, and it collapses.
    ui::input::click(*mController->mainWindow(),
                     outline->convertToWindow(outline->frameOfCell(1, 0).center()));
    EXPECT_FALSE(simpleData(static_cast<TreeNode*>(presets))->isExpandable());
    EXPECT_FALSE(outline->isItemExpanded(presets));
    EXPECT_EQ(rows(), "Presets");
    outline->expandItem(presets);  // refused while not expandable
    EXPECT_EQ(rows(), "Presets");
    // A leaf's check box is disabled: clicks do nothing.
    simpleData(static_cast<TreeNode*>(presets))->setIsExpandable(true);
    outline->expandItem(presets);
    ui::input::click(*mController->mainWindow(),
                     outline->convertToWindow(outline->frameOfCell(1, 1).center()));
    EXPECT_TRUE(simpleData(static_cast<TreeNode*>(outline->itemAtRow(1)))->isLeaf());
    // Unchanged rows and a leaf still marked as a leaf show that the disabled cell ignored the
    // click.
    EXPECT_EQ(rows(), "Presets .User .Factory");
}

}  // namespace
}  // namespace host_test
