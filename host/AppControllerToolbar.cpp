// The editor plug-ins, the device toolbar and the editor window.
#include <cstdio>
#include <exception>
#include <utility>

#include "boundary/EditorAUProperties.h"
#include "host/AppController.h"
#include "platform/app/screen.h"
#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/four_char_code.h"
#include "platform/trace/trace.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/input.h"

using platform::operator""_4cc;

namespace app = platform::app;
namespace au = platform::au;
namespace ui = platform::ui;

const std::array<AppController::EditorPlugin, 6> AppController::kEditorPlugins = {{
    {kTagBase_Tarno, "NORVANE: Tarno", &AppController::mTarnoIndex, std::nullopt},
    {kTagBase_DualStereoA, "NORVANE: VantaDualStereoA", &AppController::mDualStereoAIndex,
     VantaMode::dualStereo},
    {kTagBase_DualStereoB, "NORVANE: VantaDualStereoB", &AppController::mDualStereoBIndex,
     VantaMode::dualStereo},
    {kTagBase_Stereo, "NORVANE: VantaStereo", &AppController::mStereoIndex, VantaMode::stereo},
    {kTagBase_Surround, "NORVANE: VantaSurround", &AppController::mSurroundIndex,
     VantaMode::surround},
    {kTagBase_Pelko, "NORVANE: Pelko", &AppController::mPelkoIndex, std::nullopt},
}};

namespace {

// The base a tag belongs to, the largest it reaches; 0 below the smallest.
int TagBase(int tag) {
    int base = 0;
    for (const auto& plugin : AppController::kEditorPlugins)
        if (tag >= plugin.tagBase && plugin.tagBase > base) base = plugin.tagBase;
    return base;
}

std::string Numbered(const char* stem, int index) {
    char text[64];
    std::snprintf(text, sizeof text, "%s-%d", stem, index);
    return text;
}

}  // namespace

void AppController::discoverEffectsComponents() {
    _effectsComponents.clear();
    for (const au::Component c : au::findComponents({au::kTypeEffect, 0, 0, 0, 0})) {
        _effectsComponents.emplace_back(c);
        const int index = static_cast<int>(_effectsComponents.size()) - 1;
        for (const auto& plugin : kEditorPlugins)
            if (_effectsComponents.back().name() == plugin.componentName)
                this->*plugin.index = index;  // a later one wins
    }
    // Music effects are listed too, and never taken for an editor.
    for (const au::Component c : au::findComponents({au::kTypeMusicEffect, 0, 0, 0, 0}))
        _effectsComponents.emplace_back(c);
}

int AppController::pluginIndex(int tagBase) const {
    for (const auto& plugin : kEditorPlugins)
        if (plugin.tagBase == tagBase) return this->*plugin.index;
    return -1;  // no editor plug-in's base
}

void AppController::addQVTagToTagArray(int base, int position) {
    toolbarItemsTags.push_back(base + position);
}

void AppController::addItemTag(int base, int position, int unit) {
    addQVTagToTagArray(base, position);
    toolbarItemsUnits.push_back(unit);
}

std::vector<std::string> AppController::allToolBarItemsNames() {
    std::vector<std::string> names;
    toolbarItemsTags.clear();
    toolbarItemsUnits.clear();
    if (!mMidiPort) return names;

    // Tarno and Pelko: one identifier per unit, numbered when there are several.
    const struct {
        int count;
        const char* stem;
        int base;
    } counted[] = {
        {mMidiPort->GetNumberOfTarno(), "Tarno", kTagBase_Tarno},
        {mMidiPort->GetNumberOfPelko(), "Pelko", kTagBase_Pelko},
    };
    for (const auto& model : counted) {
        for (int i = 0; i < model.count; ++i) {
            names.push_back(model.count == 1 ? model.stem : Numbered(model.stem, i));
            addItemTag(model.base, i + 1, i + 1);
        }
    }

    // Vanta: by mode; a Dual Stereo unit has one item per engine. A unit with any other mode
    // (or none: it never answered) gets no item, so every identifier has exactly one tag. The
    // tags count only the units with an editor; each item's unit is its place among all of them.
    const int vantas = mMidiPort->GetNumberOfVanta();
    int position = 0;
    for (int i = 0; i < vantas; ++i) {
        const int product = mMidiPort->GetVantaDeviceType(i);
        const std::optional<VantaMode> mode = VantaModeOfProduct(product);
        if (!mode) {
            platform::trace(
                "AppController::allToolBarItemsNames   Vanta unit %d: mode %d has no editor\n", i,
                product);
            continue;
        }
        auto name = [&](const char* stem) {
            return vantas == 1 ? std::string(stem) : Numbered(stem, i);
        };
        ++position;
        switch (*mode) {
            case VantaMode::dualStereo:
                names.push_back(name("Vanta(A)"));
                addItemTag(kTagBase_DualStereoA, position, i + 1);
                names.push_back(name("Vanta(B)"));
                addItemTag(kTagBase_DualStereoB, position, i + 1);
                break;
            case VantaMode::stereo:
                names.push_back(name("Vanta"));
                addItemTag(kTagBase_Stereo, position, i + 1);
                break;
            case VantaMode::surround:
                names.push_back(name("Vanta"));
                addItemTag(kTagBase_Surround, position, i + 1);
                break;
        }
    }
    return names;
}

void AppController::initToolbar() {
    makeToolbarItems(allToolBarItemsNames());

    toolbar = std::make_shared<app::Toolbar>(kToolbarIdentifier);
    toolbar->setDelegate(this);
    toolbar->setAllowsUserCustomization(false);
    toolbar->setAutosavesConfiguration(false);
    toolbar->setDisplayMode(app::ToolbarDisplayMode::iconAndLabel);
    if (window) toolbar->attachToWindow(*window);
    toolbar->setVisible(true);
}

void AppController::makeToolbarItems(const std::vector<std::string>& names) {
    toolbarItems.clear();
    const app::MainBundle* bundle = app::Application::shared().mainBundle();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& id = names[i];
        auto item = std::make_shared<app::ToolbarItem>(id);
        // getAppForProtocol never names an application: every item is a unit's.
        const std::string label = bundle ? bundle->localizedString(id) : id;
        item->setLabel(label);
        item->setPaletteLabel(label);
        item->setToolTip(id);
        if (bundle) item->setImage(bundle->imageNamed(kToolbarIconName));
        item->setTag(i < toolbarItemsTags.size() ? toolbarItemsTags[i] : 0);
        item->setAction([this](app::ToolbarItem& sender) { clickGuarded(sender); });
        toolbarItems[id] = item;
    }
}

void AppController::lookAtUnitEndpoints() {
    // Every port that comes or goes is told, QV-Edit's own too (its identification's and its
    // editors'): only a change of the units' endpoints identifies them again.
    std::vector<XMidiPortDOVidi::UnitEndpoint> now = XMidiPortDOVidi::ListUnitEndpoints();
    if (now == mUnitEndpoints) return;
    mUnitEndpoints = std::move(now);
    mUnitsChanged = true;
}

void AppController::followUnits() {
    // A change while the units are being identified again starts that over.
    if (std::exchange(mUnitsChanged, false)) {
        mFollowPort = std::make_unique<XMidiPortDOVidi>();
        ++mIdentifications;
    }
    if (!mFollowPort || !mFollowPort->GetMIDIReadyFlag()) return;
    mFollowPort->PrepareToClose();
    const std::vector<std::string> names = allToolBarItemsNames();
    const std::vector<int> tags = toolbarItemsTags;
    const std::vector<int> units = toolbarItemsUnits;
    mMidiPort = std::move(mFollowPort);
    const std::vector<std::string> now = allToolBarItemsNames();
    if (now == names && toolbarItemsTags == tags && toolbarItemsUnits == units) return;
    platform::trace("AppController::followUnits   the toolbar takes the units now present\n");
    makeToolbarItems(now);
    if (!toolbar) return;
    toolbar->reloadItems();
    // The item of the editor open stays selected while it is there.
    toolbar->setSelectedItemIdentifier(toolbarItems.count(currentToolbarItem) ? currentToolbarItem
                                                                              : std::string());
}

std::shared_ptr<app::ToolbarItem> AppController::itemForItemIdentifier(
    app::Toolbar&, const std::string& identifier, bool) {
    const auto it = toolbarItems.find(identifier);
    return it == toolbarItems.end() ? nullptr : it->second;
}

std::vector<std::string> AppController::defaultItemIdentifiers(app::Toolbar&) {
    std::vector<std::string> ids = allToolBarItemsNames();
    ids.push_back(app::kToolbarSeparatorItemIdentifier);
    ids.push_back(app::kToolbarSpaceItemIdentifier);
    ids.push_back(app::kToolbarFlexibleSpaceItemIdentifier);
    return ids;
}

std::vector<std::string> AppController::allowedItemIdentifiers(app::Toolbar& t) {
    return defaultItemIdentifiers(t);
}

std::vector<std::string> AppController::selectableItemIdentifiers(app::Toolbar&) {
    std::vector<std::string> ids;
    for (const auto& [id, item] : toolbarItems)
        ids.push_back(id);
    return ids;
}

std::optional<platform::cf::Dictionary> AppController::getAppForProtocol(const std::string&) const {
    // An identifier names a unit, not an address: it is never handed to the desktop to open,
    // so no other program is ever started from the toolbar.
    return std::nullopt;
}

int AppController::count() const {
    return toolbar ? static_cast<int>(toolbar->items().size()) : 0;
}

void AppController::clickGuarded(app::ToolbarItem& item) {
    try {
        toolbaritemclicked(item);
    } catch (const std::exception& e) {
        openFailed(e.what());
    } catch (...) {
        openFailed("unknown failure");
    }
}

void AppController::openFailed(const std::string& what) {
    platform::trace("ERROR AppController   the editor could not be opened: %s\n", what.c_str());
    ui::runStandardAlert(ui::AlertType::caution, "The editor could not be opened.", what);
}

void AppController::toolbaritemclicked(app::ToolbarItem& sender) {
    const std::string id = sender.itemIdentifier();
    if (id == currentToolbarItem) return;  // its editor is open already
    // The open editor closes, and a restore going out through it stops: the person decides. The
    // editor's item stays chosen when the restore goes on.
    if (!restoreMayStop(RestoreStop::switchUnit)) {
        if (toolbar && !app::Application::shared().hasTerminated())
            toolbar->setSelectedItemIdentifier(currentToolbarItem);
        return;
    }

    const int tag = sender.tag();
    const int base = TagBase(tag);
    currentToolbarItem = id;
    _destroyCurrentAUEditWindow();
    // The counters restart even when the opening fails.
    getPropCounter = 1;
    namesHaveBeenLoaded = false;
    if (base != 0) _setupAUEditWindow_Vanta(base, tag - base);
}

void AppController::_setupAUEditWindow_Vanta(int base, int position) {
    _setupAUEditWindow(pluginIndex(base));
    // The plug-in talks to the item's unit; with none open this fails.
    sendPropertyToCurrentAudioUnit(kQovProperty_MIDIDeviceIndex,
                                   static_cast<std::uint32_t>(unitOfTag(base + position)));
}

int AppController::unitOfTag(int tag) const {
    // A Vanta position skips the units without an editor (given up, or in a mode that has none),
    // so it is not the unit's place once such a unit stands before it.
    for (std::size_t i = 0; i < toolbarItemsTags.size(); ++i)
        if (toolbarItemsTags[i] == tag) return toolbarItemsUnits[i];
    return tag - TagBase(tag);  // not an item's: the position
}

void AppController::_setupAUEditWindow(int index) {
    if (index < 0 || index >= static_cast<int>(_effectsComponents.size())) {
        platform::trace("AppController::_setupAUEditWindow   no editor plug-in installed\n");
        return;
    }
    mOpenVantaMode.reset();
    for (const auto& plugin : kEditorPlugins)
        if (this->*plugin.index == index) mOpenVantaMode = plugin.vantaMode;

    const AUComponent& component = _effectsComponents[static_cast<std::size_t>(index)];
    au::OSStatus status = au::openComponent(component.component(), &_currentAU);
    if (status == au::noErr) status = au::initialize(_currentAU);
    if (status != au::noErr) {
        openFailed(component.name() + " (status " + std::to_string(status) + ")");
        return;
    }

    std::unique_ptr<AUEditController> controller =
        AUEditController::editorForAudioUnit(_currentAU, false, this);
    if (!controller) {
        openFailed(component.name() + ": its window could not be made");
        return;
    }
    _currentAUController = std::move(controller);
    // The editor window goes where the person put the last one, whole on the screen (a desktop's
    // panel may cover the place the window's nib gives it).
    if (ui::Window* editor = _currentAUController->window()) {
        ui::Rect frame = editor->bounds();
        if (mEditorPlace) frame.origin = *mEditorPlace;
        editor->moveTo(app::Screen::main().constrainFrame(frame, ui::frameExtents(*editor)).origin);
    }
    browserFollowsEditor();
    moveMainWindowBesideEditor();
    if (mPoofCount == -1) showAllWindows();
}

void AppController::moveMainWindowBesideEditor() {
    const ui::Rect editor = _currentAUController->getWindowPosition();
    if (!window || editor.width() <= 0 || editor.height() <= 0) return;
    // The main window's bottom edge lines up with the editor's; the whole window, title bar and
    // borders included, stays on the screen (the place given is the content's).
    ui::Rect frame = window->bounds();
    frame.origin.y = editor.bottom() - frame.height();
    window->moveTo(app::Screen::main().constrainFrame(frame, ui::frameExtents(*window)).origin);
    window->invalidate();
}

void AppController::_destroyCurrentAUEditWindow() {
    if (_currentAUController && _currentAUController->window())
        mEditorPlace = _currentAUController->getWindowPosition().origin;
    _currentAUController.reset();
    // Cleared as it closes, so no later click or quit closes it again.
    if (au::ComponentInstance unit = std::exchange(_currentAU, nullptr)) au::closeComponent(unit);
    browserFollowsEditor();
}

au::OSStatus AppController::sendPropertyToCurrentAudioUnit(au::PropertyId id, std::uint32_t value) {
    return au::setPropertyValue<std::uint32_t>(getCurrentAudioUnit(), id, value);
}

std::vector<au::ComponentDescription> AppController::_getListOfAudioUnits() const {
    std::vector<au::ComponentDescription> list;
    for (const std::uint32_t type : {au::kTypeEffect, au::kTypeMusicEffect}) {
        for (const au::Component c : au::findComponents({type, 0, 0, 0, 0})) {
            au::ComponentDescription d;
            if (au::getComponentInfo(c, &d, nullptr, nullptr) == au::noErr) list.push_back(d);
        }
    }
    return list;
}

int AppController::_findTarno(const std::vector<au::ComponentDescription>& list) const {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].componentSubType == "TnoA"_4cc && list[i].componentManufacturer == "Nrvn"_4cc)
            return static_cast<int>(i);
    return -1;
}

bool AppController::auEditwindowShouldClose(AUEditController& controller) {
    if (&controller != _currentAUController.get()) return true;
    const bool close = restoreMayStop(RestoreStop::closeEditor);
    // The editor may be gone meanwhile (the program quit while the question was open).
    return close && &controller == _currentAUController.get();
}

void AppController::auEditwindowClosed(AUEditController& controller) {
    if (&controller != _currentAUController.get()) return;
    // A person closed the window: the editor and its Audio Unit go, and no item stays chosen,
    // so a click on the same item opens it again.
    _destroyCurrentAUEditWindow();
    currentToolbarItem = "none";
    if (toolbar) toolbar->setSelectedItemIdentifier("");
}
