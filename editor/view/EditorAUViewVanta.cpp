// The view's start-up, its idle poll and its commands.
#include "editor/view/EditorAUViewVanta.h"

#include "boundary/EditorAUProperties.h"
#include "editor/builds/EditorBuildSettings.h"
#include "editor/controls/TImagePopup.h"
#include "editor/controls/TLedPushButton.h"
#include "editor/controls/TStaticTextControl.h"
#include "editor/controls/TTransparentEditText_Vanta.h"
#include "editor/controls/unit_away_banner.h"
#include "editor/sheets/XBDSheet.h"
#include "editor/sheets/XErrorSheet.h"
#include "editor/sheets/XMessageErrorSheet.h"
#include "editor/sheets/XNameSheets.h"
#include "editor/sheets/XSetupDrawer.h"
#include "editor/sheets/XUpdateSheet.h"
#include "editor/view/vanta_layouts.h"
#include "platform/au/audio_unit.h"
#include "platform/trace/trace.h"
#include "platform/ui/window.h"

namespace au = platform::au;
namespace ui = platform::ui;

EditorAUViewVanta::EditorAUViewVanta(au::ComponentInstance instance) : CAUCarbonViewNib(instance) {}

EditorAUViewVanta::~EditorAUViewVanta() {
    mTempoTimer0.reset();
    mTempoTimer1.reset();
    mSetupDrawer.reset();
    mStoreSheet.reset();
    mRenameSheet.reset();
    mDevSelectSheet.reset();
    mErrorSheet.reset();
    mUpdateSheet.reset();
    mBDSheet.reset();
}

std::string EditorAUViewVanta::GetBundleID() const {
    return CurrentEditorBuild().bundleID;
}

bool EditorAUViewVanta::IsCompositing() const {
    const ui::Window* w = GetCarbonWindow();
    return w && w->hasAttribute(ui::kWindowCompositingAttribute);
}

void EditorAUViewVanta::RegisterControlClasses() {
    // The kit's classes and the view's own, in the kit's order (the XY pad came with InitWindow).
    RegisterControlClass<ui::TValuePictControl>();
    RegisterControlClass<ui::TPngPictControl>();
    RegisterControlClass<ui::TValuePictButtonControl>();
    RegisterControlClass<ui::TKnobControl>();
    RegisterControlClass<ui::TKnobArcControl>();
    RegisterControlClass<ui::TSliderControl>();
    RegisterControlClass<ui::TMeterControl>();
    RegisterControlClass<ui::TMeterPartialControl>();
    RegisterControlClass<ui::TValueTextControl>();
    RegisterControlClass<ui::TImageButton>();
    RegisterControlClass<TImagePopup>();
    RegisterControlClass<ui::TTransparentEditText>();
    RegisterControlClass<ui::TMultiPane>();
    RegisterControlClass<ui::TPushButton>();
    RegisterControlClass<TLedPushButton>();
    RegisterControlClass<TTransparentEditText_Vanta>();
    RegisterControlClass<TStaticTextControl>();
}

void EditorAUViewVanta::InitWindow(const platform::cf::Bundle&) {
    RegisterControlClass<ui::TXYControl>();
}

void EditorAUViewVanta::FinishWindow(const platform::cf::Bundle&) {
    // A sheet that lacks its window or a control raises the lookup's status: the view's creation
    // fails with it.
    CreateSheets();
    InitControlMenu();
    // The tempo lights blink slowly until the unit's tempos are known.
    const platform::runloop::Duration initial = ViewBuild().initialTempoInterval;
    mTempoTimer0 = ui::installEventLoopTimer(platform::runloop::Duration{0}, initial,
                                             [this] { TimerProc_Tempo0(this); });
    mTempoInterval0 = initial;
    mTempoTimer1 = ui::installEventLoopTimer(platform::runloop::Duration{0}, initial,
                                             [this] { TimerProc_Tempo1(this); });
    mTempoInterval1 = initial;
    switch (EngineLayout()) {
        case VantaMode::dualStereo:
            InitEng2Layout_DualStereo();
            break;
        case VantaMode::stereo:
            break;  // the first Idle lays both engines out
        case VantaMode::surround:
            InitLayout_SS();
            break;
    }
    CreateUnitAwayBanner();
    mIsCompositing = IsCompositing();
    if (IsPelkoView())
        platform::trace(mIsCompositing
                            ? "=============>  EditorAUViewVanta   mIsCompositing=true \n"
                            : "=============>  EditorAUViewVanta   mIsCompositing=false \n");
    mWindowFinished = true;
}

const editor_layout::EngineLayoutSet& EditorAUViewVanta::Layout() const {
    return IsPelkoView() ? editor_layout::kPelkoLayout : vanta_layout::kDualStereoLayout;
}

void EditorAUViewVanta::Update(bool inUIThread) {
    if (mWindowFinished) CAUCarbonViewNib::Update(inUIThread);
}

XDeviceLibVanta* EditorAUViewVanta::DevLib() {
    // A host may close the Audio Unit before the view: its library goes with it.
    if (mDevLib && !IsEditAudioUnitOpen()) mDevLib = nullptr;
    return mDevLib;
}

void EditorAUViewVanta::FetchDevLib(au::ComponentInstance unit) {
    if (mDevLib) return;
    XDeviceLibVanta* lib = nullptr;
    std::uint32_t size = sizeof lib;
    const OSStatus err =
        au::getProperty(unit, kQovProperty_LibPtr, au::kScopeGlobal, 0, &lib, &size);
    if (err != au::noErr)
        platform::trace("ERROR idle AudioUnitGetProperty   kQovProperty_LibPtr err = %d \n", err);
    else
        mDevLib = lib;
    if (mDevLib && mLabelsPending) {
        mParamInfo = mDevLib->GetXParamInfoVanta();
        InitLabels();
        mLabelsPending = false;
    }
}

void EditorAUViewVanta::Idle() {
    if (!mWindowFinished) return;
    const au::ComponentInstance unit = GetEditAudioUnit();
    if (!IsEditAudioUnitOpen()) {
        mDevLib = nullptr;
        return;
    }

    // 1. The library, once; the parameter texts are set up the first time it is there.
    if (!mDevLib) {
        FetchDevLib(unit);
        // The Vanta views do nothing else on the tick that looks for the library.
        if (ViewBuild().checksForUnit) return;
    }

    UpdateUnitAwayBanner();

    // 2. The Vanta views check once for a unit and go on either way; PelkoEditor's runs nothing
    // else while no unit of the model is present and none is connected.
    if (ViewBuild().checksForUnit) CheckForUnit();
    if (mDevLib && ViewBuild().waitsForUnit) {
        const int state = mDevLib->GetMIDIConnState();
        if (state != kMIDIConnState_Connected && state != kMIDIConnState_GUIMode &&
            mDevLib->GetDeviceCount() < 1) {
            // A restore that ended because the unit went away says so all the same.
            if (XDeviceLibVanta* lib = mRestoreWatched ? DevLib() : nullptr)
                UpdateBulkDumpSheet(*lib);
            return;
        }
    }

    // 3. A command word from the host.
    DoHostCommand(unit);

    // 4. Values changed on the unit (the flag is cleared as it is read).
    std::uint32_t changed = 0;
    std::uint32_t size = sizeof changed;
    if (au::getProperty(unit, kQovProperty_ParamsChangedFlag, au::kScopeGlobal, 0, &changed,
                        &size) == au::noErr &&
        changed != 0) {
        if (View* pane = GetCarbonPane()) pane->redraw();
        Update(true);
        UpdateBackgroundImage();
    }

    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;

    // 5. The host asks the view to hide its control menu (the Vanta builds take no such request).
    if (CurrentEditorBuild().handlesHideControlMenu && lib->GetViewRequestFlag() == 1)
        HideControlByID(controlID_ConMenu);

    // 6. The library asks for a refresh. Where a routing chosen in the view or by the host
    // reaches the view only this way (the unit reports no echo), the background follows it here
    // as it follows a routing the unit reports.
    if (lib->GetRequestUpdateFlag()) {
        if (View* pane = GetCarbonPane()) pane->redraw();
        Update(true);
        if (ViewBuild().backgroundFollowsRefresh) UpdateBackgroundImage();
    }

    // 7. Presets and tempos.
    UpdatePresetControl();
    UpdateTempo();

    // 8. A preset file chosen for opening.
    OpenPendingPresetFile(*lib);

    // 9. The sheets of a running backup and of a firmware update.
    UpdateBulkDumpSheet(*lib);
    UpdateFirmwareSheet(*lib);

    // 10. Note displays, then the effect lists and the layouts of both engines.
    UpdateNoteDisplays();
    switch (EngineLayout()) {
        case VantaMode::dualStereo:
            UpdateEffectsLists();
            DoEng1Layout();
            DoEng2Layout_DualStereo();
            break;
        case VantaMode::stereo:
            UpdateEffectsLists_Stereo();
            DoEng1Layout_Stereo();
            DoEng2Layout_Stereo();
            break;
        case VantaMode::surround:
            DoEngLayout_SS();
            break;
    }

    // 11. Parameter texts that changed are drawn again.
    RefreshParameterTexts();

    if (mFunMode) DoFun();
}

void EditorAUViewVanta::DoHostCommand(au::ComponentInstance unit) {
    std::uint32_t word = 0;
    std::uint32_t size = sizeof word;
    if (au::getProperty(unit, kQovProperty_ViewCommand, au::kScopeGlobal, 0, &word, &size) ==
            au::noErr &&
        size != 0 && word != 0)
        DoCommand(nullptr, word);
}

void EditorAUViewVanta::OpenPendingPresetFile(XDeviceLibVanta& lib) {
    if (!mPendingPresetFile) return;
    const platform::cf::FileRef file = std::move(*mPendingPresetFile);
    mPendingPresetFile.reset();
    lib.OpenPresetFile(file);
}

// ---- commands

const std::map<std::uint32_t, EditorAUViewVanta::CommandAction>& EditorAUViewVanta::CommandTable() {
    using editor_sheets::XDevSelectSheet;
    using editor_sheets::XRenameSheet;
    using editor_sheets::XStoreSheet;
    static const std::map<std::uint32_t, CommandAction> table = {
        {platform::fourCharCode("Stup"),
         [](EditorAUViewVanta& v) {
             if (v.mSetupDrawer) v.mSetupDrawer->DoSetupDrawer();
         }},
        {platform::fourCharCode("cMnu"), [](EditorAUViewVanta& v) { v.DoControlMenu(); }},
        {platform::fourCharCode("open"), [](EditorAUViewVanta& v) { v.DoOpenPreset(); }},
        {platform::fourCharCode("save"), [](EditorAUViewVanta& v) { v.DoSaveAsPreset(); }},
        {platform::fourCharCode("xbkp"), [](EditorAUViewVanta& v) { v.DoSaveBulkDump(); }},
        {platform::fourCharCode("xres"), [](EditorAUViewVanta& v) { v.DoOpenBulkDump(); }},
        {platform::fourCharCode("xdsl"),
         [](EditorAUViewVanta& v) {
             if (v.mDevSelectSheet) v.mDevSelectSheet->DoDevSelectSheet(v.DevLib());
         }},
        {platform::fourCharCode("xrps"),
         [](EditorAUViewVanta& v) {
             if (v.mRenameSheet) v.mRenameSheet->DoRenameSheet(v.DevLib());
         }},
        {platform::fourCharCode("xsps"),
         [](EditorAUViewVanta& v) {
             if (v.mStoreSheet) v.mStoreSheet->DoStoreSheet(v.DevLib());
         }},
        {platform::fourCharCode("Tmp0"), [](EditorAUViewVanta& v) { v.HandleTempoClick(0); }},
        {platform::fourCharCode("Tmp1"), [](EditorAUViewVanta& v) { v.HandleTempoClick(1); }},
        {platform::fourCharCode("rLPS"), [](EditorAUViewVanta&) {}},
        {platform::fourCharCode("xcon"),
         [](EditorAUViewVanta& v) {
             if (XDeviceLibVanta* lib = v.DevLib()) lib->MIDIConnectRequest();
         }},
        {platform::fourCharCode("xprs"), [](EditorAUViewVanta& v) { v.DoPresetSelect(); }},
    };
    return table;
}

bool EditorAUViewVanta::DoCommand(ui::Event*, std::uint32_t word) {
    const auto& table = CommandTable();
    const auto it = table.find(word);
    if (it == table.end()) {
        if (ViewBuild().reportsUnknownCommands)
            platform::trace("ERROR EditorAUViewVanta::DoCommand   command unknown \n");
        return false;
    }
    // A sheet that cannot be made (its window or a control missing from the nib) raises its
    // status; the command ends here and nothing is shown.
    try {
        it->second(*this);
    } catch (const OSStatus& status) {
        platform::trace("ERROR EditorAUViewVanta::DoCommand   '%s' failed  s=%d \n",
                        platform::fourCharCodeText(word).c_str(), status);
    } catch (const std::exception& e) {
        platform::trace("ERROR EditorAUViewVanta::DoCommand   '%s' failed: %s \n",
                        platform::fourCharCodeText(word).c_str(), e.what());
    }
    return true;
}

// ---- the Vanta views' check for a unit

void EditorAUViewVanta::CreateUnitAwayBanner() {
    View* pane = GetCarbonPane();
    if (!pane) return;
    // Added last, so it draws over the controls.
    mUnitAwayBanner = &pane->emplaceSubview<UnitAwayBanner>();
    mUnitAwayBanner->FitTo(*pane);
}

void EditorAUViewVanta::UpdateUnitAwayBanner() {
    if (!mUnitAwayBanner) return;
    const int state = mDevLib ? mDevLib->GetMIDIConnState() : kMIDIConnState_Idle;
    const bool reached = state == kMIDIConnState_Connected || state == kMIDIConnState_GUIMode;
    if (mUnitAwayBanner->isVisible() != !reached) mUnitAwayBanner->setVisible(!reached);
}

bool EditorAUViewVanta::DeviceCheckDue() {
    if (mDeviceCheckCountdown > -1) --mDeviceCheckCountdown;
    return mDeviceCheckCountdown == 0;
}

void EditorAUViewVanta::CheckForUnit() {
    if (!mDevLib || !DeviceCheckDue()) return;
    const int state = mDevLib->GetMIDIConnState();
    if (state == kMIDIConnState_Connected || state == kMIDIConnState_GUIMode) return;
    const int count = mDevLib->GetDeviceCount();
    if (count > 1) {
        DoErrorSheet(mDevLib, kMultipleUnitsText);
    } else if (count == 0) {
        DoErrorSheet(mDevLib, kNoUnitText);
    }
}

void EditorAUViewVanta::DoErrorSheet(XDeviceLibVanta* lib, const std::string& text) {
    // The view does not wait for the sheet and never hides it; its OK and Cancel do.
    mErrorSheetText = text;
    // A window the nib lacks is reported by the sheet; nothing is shown and the view runs on.
    if (editor_sheets::XMessageErrorSheet* sheet = GetMessageErrorSheet())
        sheet->DoErrorSheet(lib, text);
}

ui::Status EditorAUViewVanta::HandleEvent(ui::Event& event) {
    if (event.eventClass() == ui::kEventClassCommand && event.kind() == ui::kEventCommandProcess)
        if (const auto command = event.command()) DoCommand(&event, command->commandID);
    return CAUCarbonViewNib::HandleEvent(event);
}
