// QV-Edit's application controller: made by the main nib, the application's delegate. It counts
// the attached units and identifies the Vanta units, builds the device toolbar, opens the editor
// plug-in of the chosen unit in a window of its own, keeps the preset browser (banks outline and
// preset table) in step with the open plug-in, shows the splash, and drives all of it from one
// 0.1 s timer on the main loop. After identification it talks to the units only through the
// open plug-in's custom properties.
//
// The operations are spread over one file per concern: AppController.cpp (start-up, timer,
// quit), AppControllerToolbar.cpp (plug-ins, toolbar, editor window), AppControllerBrowser.cpp
// (names, current preset, table and outline), AppControllerActions.cpp (menu and outline editing
// actions), AppControllerSplash.cpp (splash and poof).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boundary/unit_identity.h"
#include "host/AUComponent.h"
#include "host/AUEditController.h"
#include "host/TreeNode.h"
#include "host/XMidiPortDOVidi.h"
#include "platform/app/actions.h"
#include "platform/app/application.h"
#include "platform/app/main_nib.h"
#include "platform/app/outline_view.h"
#include "platform/app/overlay.h"
#include "platform/app/table_view.h"
#include "platform/app/timer.h"
#include "platform/app/toolbar.h"
#include "platform/au/types.h"
#include "platform/cf/value.h"
#include "platform/ui/standard_controls.h"

// Tag bases of the toolbar items, one per editor plug-in; an item's tag is base + position.
enum : int {
    kTagBase_Tarno = 1000,
    kTagBase_DualStereoA = 2000,
    kTagBase_DualStereoB = 3000,
    kTagBase_Stereo = 4000,
    kTagBase_Surround = 5000,
    kTagBase_Pelko = 6000,
};

class AppController : public platform::app::NibObject,
                      public platform::app::ApplicationDelegate,
                      public platform::app::ActionTarget,
                      public platform::app::ToolbarDelegate,
                      public platform::app::TableDataSource,
                      public platform::app::TableDelegate,
                      public platform::app::OutlineDataSource,
                      public platform::app::OutlineDelegate,
                      public AUEditControllerDelegate {
public:
    // The main nib's names.
    static constexpr const char* kClassName = "AppController";
    static constexpr const char* kMainWindowName = "MainWindow";
    static constexpr platform::ui::FourCharCode kOutletSignature = platform::fourCharCode("QVed");
    static constexpr platform::ui::ControlID kOutlineViewID{kOutletSignature, 1};
    static constexpr platform::ui::ControlID kPresetTableID{kOutletSignature, 2};
    static constexpr platform::ui::ControlID kSelectionOutputID{kOutletSignature, 3};
    static constexpr platform::ui::ControlID kAllowOnDropOnGroupID{kOutletSignature, 4};
    static constexpr platform::ui::ControlID kAllowOnDropOnLeafID{kOutletSignature, 5};
    static constexpr platform::ui::ControlID kAllowBetweenDropID{kOutletSignature, 6};
    static constexpr platform::ui::ControlID kOnlyAcceptDropOnRootID{kOutletSignature, 7};

    // Bundle resources.
    static constexpr const char* kInitInfoName = "InitInfo";
    static constexpr const char* kInitInfoType = "dict";
    static constexpr const char* kToolbarIconName = "Vantaicon.png";
    static constexpr const char* kSplashImageName = "X-splashMAC.png";
    static constexpr const char* kPoofImageName = "ToolbarPoof.png";
    static constexpr const char* kToolbarIdentifier = "SS_IBS_MainWin_Toolbar_ID";
    // Column identifiers of the outline and the preset table.
    static constexpr const char* kNameColumn = "NameColumn";
    static constexpr const char* kIsExpandableColumn = "IsExpandableColumn";
    static constexpr const char* kNodeKindColumn = "NodeKindColumn";
    static constexpr const char* kIndexColumn = "index";

    // The timer and its cycle.
    static constexpr double kTimerInterval = 0.1;
    static constexpr int kPropertyCycleLastTick = 8;  // ticks 0..8: one cycle is 0.9 s
    static constexpr int kSelectionTick = 4;
    // The splash: ticks it starts with, and where it ends (so it shows 33 ticks).
    static constexpr int kPoofTicks = 40;
    static constexpr int kPoofEndBelow = 8;
    static constexpr int kPoofFrames = 5;
    static constexpr double kPoofFrameSeconds = 1.0 / 15.0;

    // The browser: placeholder names, rows of a bank (a bank holds at most this many presets),
    // the current preset indices the unit reports.
    static constexpr int kPlaceholderRows = 99;
    static constexpr int kSurroundPresetsPerBank = 25;
    static constexpr int kMaxBankRows = 200;
    static constexpr std::uint32_t kMaxCurrentPresetIndex = 200;
    static constexpr int kUserBank = 1;
    static constexpr int kFactoryBank = 2;

    AppController();
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The question QV-Edit asks while a restore is going out, before what would stop it part
    // way: quitting (the Quit menu item, its key, the main window's close box), closing the
    // editor window, another unit's toolbar item. One title and Cancel, which lets the restore
    // finish; the text and the second button say what goes on.
    static constexpr const char* kQuitDuringRestoreTitle = "A restore is going out to the unit.";
    static constexpr const char* kQuitDuringRestoreText =
        "If you quit now, the restore stops after the frames already on their way, and the "
        "unit's memory may be restored only in part.";
    static constexpr const char* kQuitDuringRestoreCancel = "Cancel";
    static constexpr const char* kQuitDuringRestoreQuit = "Quit";
    static constexpr const char* kCloseDuringRestoreText =
        "If you close the editor now, the restore stops after the frames already on their way, "
        "and the unit's memory may be restored only in part.";
    static constexpr const char* kCloseDuringRestoreClose = "Close";
    static constexpr const char* kSwitchDuringRestoreText =
        "If you switch to another unit now, the restore stops after the frames already on their "
        "way, and the unit's memory may be restored only in part.";
    static constexpr const char* kSwitchDuringRestoreSwitch = "Switch";
    // The answer that goes on (Quit, Close, Switch) and stops the restore.
    static constexpr int kStopRestoreButton = 2;
    // What would stop a restore part way.
    enum class RestoreStop { quit, closeEditor, switchUnit };

    // ---- start-up, timer and quit
    void awakeFromNib(platform::app::AppNib& nib) override;
    void midiDevTimer(platform::app::Timer& timer);
    // The Quit menu item and its key ("terminate:"): while the open plug-in's restore is going
    // out the person is asked first; then the application ends.
    void quitRequested(const platform::app::ActionSender& sender);
    // Whether a restore of the unit's memory is going out through the open plug-in.
    bool restoreGoingOut() const;
    // Whether `why` may go on: no restore is going out, or the person, asked, lets it stop the
    // restore (false also when the program quit while the question was open).
    bool restoreMayStop(RestoreStop why);
    void applicationWillTerminate() override;
    void hideAllWindows();
    void showAllWindows();
    platform::au::ComponentInstance getCurrentAudioUnit() const;

    // ---- plug-ins, toolbar and editor window
    // The editor plug-ins, one row each: the tag base of its toolbar items, its exact component
    // name, the member that holds its place in _effectsComponents (-1: not installed) and the
    // Vanta unit's mode it edits (none: the editor of another unit).
    struct EditorPlugin {
        int tagBase;
        const char* componentName;
        int AppController::*index;
        std::optional<VantaMode> vantaMode;
    };
    static const std::array<EditorPlugin, 6> kEditorPlugins;

    void discoverEffectsComponents();
    std::vector<std::string> allToolBarItemsNames();
    void addQVTagToTagArray(int base, int position);
    // An item's tag and, beside it, its unit: the two lists stay in step.
    void addItemTag(int base, int position, int unit);
    void initToolbar();
    // The toolbar's items, made for `names` (their tags and units made beside them).
    void makeToolbarItems(const std::vector<std::string>& names);
    // Units came or went: they are identified again, and the toolbar takes the items of the
    // units now present once that is done (an editor open stays open: it tells itself whether
    // its unit is there). One step per tick of the timer.
    void followUnits();
    // Endpoints came or went: whether the units' endpoints changed.
    void lookAtUnitEndpoints();
    std::shared_ptr<platform::app::ToolbarItem> itemForItemIdentifier(
        platform::app::Toolbar& toolbar, const std::string& identifier,
        bool willBeInsertedIntoToolbar) override;
    std::vector<std::string> defaultItemIdentifiers(platform::app::Toolbar& toolbar) override;
    std::vector<std::string> allowedItemIdentifiers(platform::app::Toolbar& toolbar) override;
    std::vector<std::string> selectableItemIdentifiers(platform::app::Toolbar& toolbar) override;
    // No application is ever looked up for an identifier: always nothing.
    std::optional<platform::cf::Dictionary> getAppForProtocol(const std::string& identifier) const;
    void toolbaritemclicked(platform::app::ToolbarItem& sender);
    void _setupAUEditWindow_Vanta(int base, int position);
    void _setupAUEditWindow(int index);
    void _destroyCurrentAUEditWindow();
    platform::au::OSStatus sendPropertyToCurrentAudioUnit(platform::au::PropertyId id,
                                                          std::uint32_t value);
    std::vector<platform::au::ComponentDescription> _getListOfAudioUnits() const;
    int _findTarno(const std::vector<platform::au::ComponentDescription>& list) const;
    int count() const;
    void _destroyAUEditWindow(AUEditController*) {}
    // The person closes the editor window: asked first while a restore is going out.
    bool auEditwindowShouldClose(AUEditController& controller) override;
    void auEditwindowClosed(AUEditController& controller) override;

    // ---- browser: timer-driven
    bool _loadNamesFromDevice();
    void _UpadtePresetSelection();
    void _sendPresetSelectionToDevice(int row);

    // ---- browser: the preset table
    int numberOfRowsInTableView(platform::app::TableView& view) override;
    platform::app::ObjectValue objectValueForTableColumn(platform::app::TableView& view,
                                                         const platform::app::TableColumn& column,
                                                         int row) override;
    void setObjectValue(platform::app::TableView&, const platform::app::ObjectValue&,
                        const platform::app::TableColumn&, int) override {}
    bool shouldEditTableColumn(platform::app::TableView&, const platform::app::TableColumn&,
                               int) override {
        return false;
    }
    void tableViewSelectionDidChange(platform::app::TableView& view) override;
    void browserSingleClick(platform::app::TableView& view);
    void browserDoubleClick(platform::app::TableView& view);
    // Names are neither dragged nor dropped.
    bool tableWriteRowsToPasteboard() const { return false; }
    unsigned tableValidateDrop() const { return kDragOperationGeneric; }
    bool tableAcceptDrop() const { return false; }

    // ---- browser: the banks outline
    platform::app::OutlineItem child(platform::app::OutlineView& view, int index,
                                     platform::app::OutlineItem item) override;
    int numberOfChildrenOfItem(platform::app::OutlineView& view,
                               platform::app::OutlineItem item) override;
    bool isItemExpandable(platform::app::OutlineView& view,
                          platform::app::OutlineItem item) override;
    platform::app::ObjectValue objectValueForTableColumn(platform::app::OutlineView& view,
                                                         const platform::app::TableColumn& column,
                                                         platform::app::OutlineItem item) override;
    void setObjectValue(platform::app::OutlineView& view, const platform::app::ObjectValue& value,
                        const platform::app::TableColumn& column,
                        platform::app::OutlineItem item) override;
    bool shouldExpandItem(platform::app::OutlineView& view,
                          platform::app::OutlineItem item) override;
    void willDisplayCell(platform::app::OutlineView& view, platform::app::Cell& cell,
                         const platform::app::TableColumn& column,
                         platform::app::OutlineItem item) override;
    void outlineViewSelectionDidChange(platform::app::OutlineView& view) override;
    bool outlineWriteItemsToPasteboard() const { return false; }
    unsigned outlineValidateDrop() const { return kDragOperationNone; }
    bool outlineAcceptDrop() const { return false; }
    std::shared_ptr<const platform::ui::Image> _randomIconImage();

    // ---- menu actions
    void open(const platform::app::ActionSender& sender);
    void save(const platform::app::ActionSender& sender);
    void saveAs(const platform::app::ActionSender& sender);
    void backup(const platform::app::ActionSender& sender);
    void restore(const platform::app::ActionSender& sender);
    void storePreset(const platform::app::ActionSender& sender);
    void renamePreset(const platform::app::ActionSender& sender);
    void revert(const platform::app::ActionSender& sender);
    void setMode_DualStereo(const platform::app::ActionSender& sender);
    void setMode_Stereo(const platform::app::ActionSender& sender);
    void setMode_Surround(const platform::app::ActionSender& sender);
    void connect(const platform::app::ActionSender& sender);
    void handleDoubleClick(const platform::app::ActionSender& sender);
    platform::au::OSStatus sendCommandToCurrentAudioUnit(std::uint32_t word);

    // ---- outline editing actions
    void addGroup(const platform::app::ActionSender& sender);
    void store(const platform::app::ActionSender& sender);
    void addLeaf(const platform::app::ActionSender& sender);
    void deleteSelections(const platform::app::ActionSender& sender);
    void sortData(const platform::app::ActionSender& sender);
    void toggleVerticalBeginsDrag(const platform::app::ActionSender& sender);
    void outlineViewAction(const platform::app::ActionSender& sender);
    void _addNewDataToSelection(TreeNode::Ref node);
    std::vector<TreeNode::Ref> selectedNodes() const;
    std::vector<TreeNode::Ref> draggedNodes() const { return mDraggedNodes; }
    bool allowOnDropOnGroup() const;
    bool allowOnDropOnLeaf() const;
    bool allowBetweenDrop() const;
    bool onlyAcceptDropOnRoot() const;
    // What a drop would bring: the nodes dragged, or a dropped text.
    struct DropContents {
        std::vector<TreeNode::Ref> draggedNodes;
        std::optional<std::string> droppedString;
    };
    void _performDropOperation(const DropContents& drop, TreeNode* parent, int childIndex);

    // ---- ActionTarget
    bool respondsToAction(std::string_view action) const override;
    void performAction(std::string_view action, const platform::app::ActionSender& sender) override;
    // The plug-in's commands are enabled while an editor is open and its window shows no sheet;
    // the actions that do nothing are never enabled.
    bool validateMenuItem(const platform::app::MenuItem& item) override;

    // ---- splash
    void PoofitGood(platform::ui::Point center);
    void PoofitTimer();
    void PoofitEnd(platform::ui::Point center);
    std::shared_ptr<const platform::ui::Image> GetThePoofImage(bool poof) const;
    static int EventTimeToTicks(double seconds);
    static double DegreesToRadians(double degrees);

    // ---- state, for whoever watches the controller (tests, the scripted session)
    platform::ui::Window* mainWindow() const { return window; }
    platform::app::OutlineView* outline() const { return outlineView; }
    platform::app::TableView* presetTable() const { return dragAndDropTable; }
    const std::shared_ptr<platform::app::Toolbar>& mainToolbar() const { return toolbar; }
    AUEditController* currentEditor() const { return _currentAUController.get(); }
    platform::au::ComponentInstance currentAudioUnitInstance() const { return _currentAU; }
    XMidiPortDOVidi* midiPort() const { return mMidiPort.get(); }
    const std::vector<AUComponent>& effectsComponents() const { return _effectsComponents; }
    int pluginIndex(int tagBase) const;
    const std::vector<int>& tags() const { return toolbarItemsTags; }
    // The unit the plug-in of the item with `tag` is told to talk to (property 95014).
    int unitOfTag(int tag) const;
    const std::string& currentToolbarIdentifier() const { return currentToolbarItem; }
    bool isWaitingForMIDIReady() const { return waitingForMIDIReady; }
    bool hasTriedAutoLaunch() const { return autoLaunchTried; }
    int propertyCounter() const { return getPropCounter; }
    // Ticks of the timer so far.
    int timerTicks() const { return mTimerTicks; }
    // How many times the units were counted and identified, the start's included.
    int identifications() const { return mIdentifications; }
    bool namesLoaded() const { return namesHaveBeenLoaded; }
    int currentBank() const { return currentBankRowSelected; }
    int currentRow() const { return currentRowSelected; }
    int lastPresetIndex() const { return lastPresetIndexFromUpdate; }
    // The Vanta unit's mode the open plug-in edits (its row's); none for another unit's editor.
    std::optional<VantaMode> openVantaMode() const { return mOpenVantaMode; }
    const std::vector<std::string>& userNames() const { return userContentArray; }
    const std::vector<std::string>& factoryNames() const { return factoryContentArray; }
    int poofCount() const { return mPoofCount; }
    platform::app::ImageOverlay* splashWindow() const { return mPoofWindow.get(); }
    platform::ui::Point poofCenter() const { return mPoofCenterPt; }
    const std::shared_ptr<SimpleTreeNode>& bankTree() const { return treeData; }
    TreeNode* userBankNode() const { return mUserBankNode.lock().get(); }
    TreeNode* factoryBankNode() const { return mFactoryBankNode.lock().get(); }
    const std::shared_ptr<platform::app::Timer>& pollTimer() const { return timer; }
    // The presets of the banks as the plug-in reported them (the placeholders' until then).
    int userPresetCount() const;
    int factoryPresetCount() const;
    // Rows the table has for a bank.
    int rowsInBank(int bank) const;

    static constexpr unsigned kDragOperationNone = 0;
    static constexpr unsigned kDragOperationGeneric = 4;

private:
    // An editor is open and can take a command that shows a sheet now.
    bool editorTakesCommands() const;
    // The preset table takes clicks only while an editor is open to load a preset into; without
    // one it marks nothing.
    void browserFollowsEditor();
    const std::vector<std::string>& namesOfBank(int bank) const;
    void setContentForBank();
    // Marks the unit's current preset in the table when it is in the bank shown.
    void markCurrentPresetInBank();
    // The toolbar item's click, with every failure of the opening contained.
    void clickGuarded(platform::app::ToolbarItem& item);
    void openFailed(const std::string& what);
    void moveMainWindowBesideEditor();
    static void PauseBetweenPoofFrames();

    // Nib outlets.
    platform::ui::Window* window = nullptr;
    platform::app::OutlineView* outlineView = nullptr;
    platform::app::TableView* dragAndDropTable = nullptr;
    platform::ui::StaticText* selectionOutput = nullptr;
    platform::ui::View* allowOnDropOnGroupCheck = nullptr;
    platform::ui::View* allowOnDropOnLeafCheck = nullptr;
    platform::ui::View* allowBetweenDropCheck = nullptr;
    platform::ui::View* onlyAcceptDropOnRootCheck = nullptr;

    // Browser.
    std::shared_ptr<SimpleTreeNode> treeData;
    std::weak_ptr<TreeNode> mUserBankNode;
    std::weak_ptr<TreeNode> mFactoryBankNode;
    std::vector<std::shared_ptr<const platform::ui::Image>> iconImages;
    bool mIconsLoaded = false;
    std::size_t mNextIcon = 0;
    std::vector<std::string> userContentArray;
    std::vector<std::string> factoryContentArray;
    std::optional<int> mUserNamesCount;  // as the plug-in reported; none before names
    std::optional<int> mFactoryNamesCount;
    int currentBankRowSelected = kUserBank;
    int currentRowSelected = 0;
    int currentEditorRowSelection = 0;
    int lastPresetIndexFromUpdate = -1;
    bool namesHaveBeenLoaded = false;
    std::optional<VantaMode> mOpenVantaMode;  // of the plug-in opened last
    std::vector<TreeNode::Ref> mDraggedNodes;

    // Devices and editor.
    // Where the last editor window was when it closed: the next opens there, until QV-Edit quits.
    std::optional<platform::ui::Point> mEditorPlace;
    std::unique_ptr<XMidiPortDOVidi> mMidiPort;
    // The units identified again after endpoints came or went; it replaces mMidiPort when done.
    std::unique_ptr<XMidiPortDOVidi> mFollowPort;
    // A client of its own hears of endpoints coming and going (on the MIDI thread, posted here).
    platform::midi::ClientRef mUnitWatchClient = 0;
    std::shared_ptr<platform::runloop::Mailbox> mUnitWatchMailbox;
    // The units' endpoints as last listed, and whether they changed since the last identification.
    std::vector<XMidiPortDOVidi::UnitEndpoint> mUnitEndpoints;
    bool mUnitsChanged = false;
    int mIdentifications = 0;
    std::vector<AUComponent> _effectsComponents;
    int mTarnoIndex = -1;
    int mPelkoIndex = -1;
    int mDualStereoAIndex = -1;
    int mDualStereoBIndex = -1;
    int mStereoIndex = -1;
    int mSurroundIndex = -1;
    std::unique_ptr<AUEditController> _currentAUController;
    platform::au::ComponentInstance _currentAU = nullptr;
    std::shared_ptr<platform::app::Toolbar> toolbar;
    std::map<std::string, std::shared_ptr<platform::app::ToolbarItem>> toolbarItems;
    std::vector<int> toolbarItemsTags;
    // Beside each tag, the unit of its item: its place among the MIDI sources of its model,
    // 1-based, which is how the plug-in counts the units it may talk to.
    std::vector<int> toolbarItemsUnits;
    std::string currentToolbarItem;

    // Timer.
    std::shared_ptr<platform::app::Timer> timer;
    bool waitingForMIDIReady = true;
    bool autoLaunchTried = false;
    int getPropCounter = 0;
    int mTimerTicks = 0;

    // Splash.
    std::unique_ptr<platform::app::ImageOverlay> mPoofWindow;
    int mPoofCount = 0;
    std::shared_ptr<const platform::ui::Image> mPoofImage;
    platform::ui::Point mPoofCenterPt;
};
