// Start-up, the 0.1 s timer and quitting.
#include "host/AppController.h"

#include <cstdio>
#include <exception>

#include "boundary/EditorAUProperties.h"
#include "host/ImageAndTextCell.h"
#include "platform/app/screen.h"
#include "platform/au/audio_unit.h"
#include "platform/trace/trace.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/input.h"

namespace app = platform::app;
namespace au = platform::au;
namespace ui = platform::ui;

namespace {

// The outline's drag set-up: our own type, text and file names; any operation inside the
// program, copy, link, generic and private from elsewhere.
constexpr const char* kOutlineDragType = "MyCustomOutlineViewPboardType";
constexpr const char* kStringDragType = "public.utf8-plain-text";
constexpr const char* kFilenamesDragType = "public.file-url";
constexpr unsigned kDragOperationEvery = ~0u;
constexpr unsigned kDragOperationsFromOthers = 0xF;

// The MIDI client that hears of endpoints coming and going.
constexpr const char* kUnitWatchClientName = "QV-Edit units";

std::string Placeholder(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

}  // namespace

AppController::AppController() {
    currentToolbarItem = "none";
    waitingForMIDIReady = true;

    // The units are counted here, and again whenever units come or go (followUnits). The list
    // is read first: a unit that comes while they are counted changes it again.
    mUnitEndpoints = XMidiPortDOVidi::ListUnitEndpoints();
    mMidiPort = std::make_unique<XMidiPortDOVidi>();
    ++mIdentifications;
    mUnitWatchMailbox = std::make_shared<platform::runloop::Mailbox>();
    platform::midi::createClient(
        kUnitWatchClientName,
        [mailbox = mUnitWatchMailbox, this] { mailbox->post([this] { lookAtUnitEndpoints(); }); },
        &mUnitWatchClient);

    if (const app::MainBundle* bundle = app::Application::shared().mainBundle()) {
        std::string error;
        if (auto dict = bundle->dictionaryResource(kInitInfoName, kInitInfoType, &error))
            treeData = SimpleTreeNode::treeFromDictionary(*dict);
        else
            platform::trace("ERROR AppController::init   bank tree: %s\n", error.c_str());
    }
    if (!treeData)
        treeData = std::make_shared<SimpleTreeNode>(SimpleNodeData::groupDataWithName(""));

    for (int i = 1; i <= kPlaceholderRows; ++i) {
        userContentArray.push_back(Placeholder("user preset %d", i));
        factoryContentArray.push_back(Placeholder("factory preset %d", i));
    }
    currentBankRowSelected = kUserBank;
    currentRowSelected = 0;
    currentEditorRowSelection = 0;
    lastPresetIndexFromUpdate = -1;

    discoverEffectsComponents();

    app::Application::shared().setDelegate(this);
}

AppController::~AppController() {
    if (timer) timer->invalidate();
    // The watch's callback names this object: it goes first, and what it posted is dropped.
    if (mUnitWatchClient != 0) platform::midi::disposeClient(mUnitWatchClient);
    mUnitWatchMailbox->close();
    // Nothing may call back into this object from the windows that outlive it.
    if (toolbar) {
        toolbar->setDelegate(nullptr);
        for (const auto& item : toolbar->items())
            item->setAction(nullptr);
    }
    if (outlineView) {
        outlineView->setOutlineDelegate(nullptr);
        outlineView->setOutlineDataSource(nullptr);
    }
    if (dragAndDropTable) {
        dragAndDropTable->setDelegate(nullptr);
        dragAndDropTable->setDataSource(nullptr);
        dragAndDropTable->setAction(nullptr);
        dragAndDropTable->setDoubleAction(nullptr);
    }
    _currentAUController.reset();
    if (_currentAU) au::closeComponent(_currentAU);
    _currentAU = nullptr;
    if (app::Application::shared().delegate() == this)
        app::Application::shared().setDelegate(nullptr);
}

void AppController::awakeFromNib(app::AppNib& nib) {
    window = nib.window(kMainWindowName);
    if (window) {
        outlineView = dynamic_cast<app::OutlineView*>(window->findByID(kOutlineViewID));
        dragAndDropTable = dynamic_cast<app::TableView*>(window->findByID(kPresetTableID));
        selectionOutput = dynamic_cast<ui::StaticText*>(window->findByID(kSelectionOutputID));
        allowOnDropOnGroupCheck = window->findByID(kAllowOnDropOnGroupID);
        allowOnDropOnLeafCheck = window->findByID(kAllowOnDropOnLeafID);
        allowBetweenDropCheck = window->findByID(kAllowBetweenDropID);
        onlyAcceptDropOnRootCheck = window->findByID(kOnlyAcceptDropOnRootID);
    } else {
        platform::trace("ERROR AppController::awakeFromNib   no window \"%s\"\n", kMainWindowName);
    }

    // The splash is centred on the main screen, and so is its poof.
    const app::Screen& screen = app::Screen::main();
    mPoofCenterPt = screen.frame().center();
    PoofitGood(mPoofCenterPt);

    if (outlineView) {
        if (app::TableColumn* name = outlineView->tableColumnWithIdentifier(kNameColumn)) {
            auto cell = std::make_unique<ImageAndTextCell>();
            cell->setEditable(false);
            name->setDataCell(std::move(cell));
        }
        if (app::TableColumn* expandable =
                outlineView->tableColumnWithIdentifier(kIsExpandableColumn)) {
            auto cell = std::make_unique<app::ButtonCell>();
            cell->setTitle("");
            cell->setEditable(true);
            cell->setButtonType(app::ButtonType::switchButton);
            expandable->setDataCell(std::move(cell));
        }
        outlineView->registerForDraggedTypes(
            {kOutlineDragType, kStringDragType, kFilenamesDragType});
        outlineView->setDraggingSourceOperationMask(kDragOperationEvery, true);
        outlineView->setDraggingSourceOperationMask(kDragOperationsFromOthers, false);
        outlineView->setOutlineDelegate(this);
        outlineView->setOutlineDataSource(this);
    }
    if (dragAndDropTable) {
        dragAndDropTable->setHighlightedTableColumn(
            dragAndDropTable->tableColumnWithIdentifier(kIndexColumn));
        dragAndDropTable->setAction([this](app::TableView& t) { browserSingleClick(t); });
        dragAndDropTable->setDoubleAction([this](app::TableView& t) { browserDoubleClick(t); });
        dragAndDropTable->setDelegate(this);
        dragAndDropTable->setDataSource(this);
        browserFollowsEditor();
    }

    timer = app::Timer::scheduledTimer(
        kTimerInterval, [this](app::Timer& t) { midiDevTimer(t); }, true);

    if (outlineView && outlineView->itemAtRow(0)) {
        outlineView->expandItem(outlineView->itemAtRow(0));
        // The banks as the outline first shows them: the user bank at row 1, the factory bank
        // at row 2. They are followed by identity from here on, whatever rows they move to.
        if (auto* user = static_cast<TreeNode*>(outlineView->itemAtRow(kUserBank)))
            mUserBankNode = user->shared_from_this();
        if (auto* factory = static_cast<TreeNode*>(outlineView->itemAtRow(kFactoryBank)))
            mFactoryBankNode = factory->shared_from_this();
    }
}

void AppController::midiDevTimer(app::Timer&) {
    ++mTimerTicks;
    if (mPoofCount > -1) PoofitTimer();

    if (waitingForMIDIReady) {
        hideAllWindows();
        if (mMidiPort->GetMIDIReadyFlag()) {
            waitingForMIDIReady = false;
            initToolbar();
            // From here on the host ignores all MIDI input.
            mMidiPort->PrepareToClose();
        }
        getPropCounter = 0;
        return;
    }
    followUnits();

    if (!autoLaunchTried) {
        if (getPropCounter == 1) {
            getPropCounter = 2;
            return;
        }
        getPropCounter = 0;
        autoLaunchTried = true;
        if (mMidiPort->getNumberOfDevicesTotal() < 1) {
            // The units were counted at start only: this keeps failing while the program runs.
            autoLaunchTried = false;
            getPropCounter = 1;
            return;
        }
        const std::vector<std::string> names = allToolBarItemsNames();
        if (!names.empty() && toolbar && !toolbar->items().empty()) {
            toolbar->setSelectedItemIdentifier(names.front());
            clickGuarded(*toolbar->items().front());
            // During the splash the editor waits for the splash's end to show.
            if (mPoofCount != -1) hideAllWindows();
        }
    }

    if (!getCurrentAudioUnit() || !window || !window->isVisible()) return;
    if (getPropCounter == 0) {
        if (namesHaveBeenLoaded) {
            const auto flag = au::getPropertyValue<std::uint32_t>(getCurrentAudioUnit(),
                                                                  kQovProperty_HostNewNamesFlag);
            if (flag && *flag != 0) {
                namesHaveBeenLoaded = false;
                lastPresetIndexFromUpdate = -1;
            }
        } else if (_loadNamesFromDevice()) {
            namesHaveBeenLoaded = true;
            currentRowSelected = -1;
            lastPresetIndexFromUpdate = -1;
            _UpadtePresetSelection();
        }
        // The Vanta plug-ins refuse this one; the answer does not matter.
        sendPropertyToCurrentAudioUnit(kQovProperty_HideControlMenu, 0);
    } else if (getPropCounter == kSelectionTick) {
        _UpadtePresetSelection();
    }
    if (++getPropCounter > kPropertyCycleLastTick) getPropCounter = 0;
}

bool AppController::restoreGoingOut() const {
    const au::ComponentInstance unit = getCurrentAudioUnit();
    return unit &&
           au::getPropertyValue<std::int32_t>(unit, kQovProperty_RestoreRunning).value_or(0) != 0;
}

bool AppController::restoreMayStop(RestoreStop why) {
    if (!restoreGoingOut()) return true;
    const char* text = kQuitDuringRestoreText;
    const char* goOn = kQuitDuringRestoreQuit;
    switch (why) {
        case RestoreStop::quit:
            break;
        case RestoreStop::closeEditor:
            text = kCloseDuringRestoreText;
            goOn = kCloseDuringRestoreClose;
            break;
        case RestoreStop::switchUnit:
            text = kSwitchDuringRestoreText;
            goOn = kSwitchDuringRestoreSwitch;
            break;
    }
    const int answer = ui::runStandardAlert(ui::AlertType::caution, kQuitDuringRestoreTitle, text,
                                            {kQuitDuringRestoreCancel, goOn});
    // A signal may have quit the program while the question was open: nothing is left to do.
    return answer == kStopRestoreButton && !app::Application::shared().hasTerminated();
}

void AppController::quitRequested(const app::ActionSender&) {
    // Quitting stops a restore part way: the person decides. A signal quits without asking.
    if (!restoreMayStop(RestoreStop::quit)) return;
    app::Application::shared().terminate();
}

void AppController::applicationWillTerminate() {
    // The unit leaves its GUI mode (a restore still going out stops at the next frame boundary,
    // so this frame follows the frames already on their way); with no editor open the write
    // fails, which is fine.
    sendPropertyToCurrentAudioUnit(kQovProperty_GUIModeOff, 0);
    _destroyCurrentAUEditWindow();
    if (timer) timer->invalidate();
    timer.reset();
    mMidiPort->PrepareToClose();
}

void AppController::hideAllWindows() {
    if (_currentAUController) _currentAUController->setVisibility(false);
}

void AppController::showAllWindows() {
    if (window) {
        // Whole on the screen, title bar included, wherever its nib put it (a desktop's panel
        // may cover that place); the place given is the content's.
        window->moveTo(
            app::Screen::main().constrainFrame(window->bounds(), ui::frameExtents(*window)).origin);
        window->select();
    }
    if (_currentAUController) _currentAUController->setVisibility(true);
}

au::ComponentInstance AppController::getCurrentAudioUnit() const {
    return _currentAUController ? _currentAUController->editUnit() : nullptr;
}
