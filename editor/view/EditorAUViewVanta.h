// The editor's view ('auvw' component): the window a host shows for the editor Audio Unit. It is
// built by the kit from the bundle's nib (CAUCarbonViewNib), binds the nib's 'AUid' controls to the
// Audio Unit's parameters, and every 50 ms (Idle) follows the Audio Unit and its device library:
// the host's command words, values changed on the unit, the preset popup, the tempo lights, the
// effect-type lists, the engine layouts and the background picture. It never talks MIDI itself.
//
// Its parts: EditorAUViewVanta.cpp (start-up, Idle, commands), EditorAUViewUtils.cpp (control
// utilities), EditorAUViewLabels.cpp (parameter texts), EditorAUViewLayouts.cpp (engine layouts,
// effect lists, background), EditorAUViewTempo.cpp (tempo lights, note displays, presets),
// EditorAUViewMenu.cpp (the control menu, the sheets and the drawer it drives) and
// EditorAUViewFiles.cpp (the file dialogs and what they hand the library).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "editor/builds/EditorBuildSettings.h"
#include "editor/view/EditorAUViewControlIDs.h"
#include "editor/view/EditorAUViewLayouts.h"
#include "platform/cf/file_ref.h"
#include "platform/kit/au_carbon_view_nib.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/timer.h"

class XDeviceLibVanta;
class UnitAwayBanner;
class XParamInfoVanta;
class ParameterTextControl;
namespace editor_sheets {
class XStoreSheet;
class XRenameSheet;
class XDevSelectSheet;
class XSetupDrawer;
class XUpdateSheet;
class XErrorSheet;
class XMessageErrorSheet;
class XBDSheet;
class NibSource;
}  // namespace editor_sheets

class EditorAUViewVanta : public platform::ui::CAUCarbonViewNib {
public:
    using OSStatus = platform::au::OSStatus;
    using Status = platform::ui::Status;
    using View = platform::ui::View;
    using Point = platform::ui::Point;
    using Size = platform::ui::Size;
    using Rect = platform::ui::Rect;
    using ControlFontStyleRec = platform::ui::ControlFontStyleRec;

    // The tempo lights blink at the build's initial interval until the first tempo is known; no
    // light timer runs faster than kMinTempoInterval.
    static constexpr platform::runloop::Duration kMinTempoInterval = std::chrono::milliseconds(10);
    // The Vanta views check for a unit once, this many idle ticks after they have the library.
    static constexpr int kDeviceCheckTicks = 50;
    // What the check reports (the error sheet's message).
    static constexpr const char* kMultipleUnitsText =
        " Multiple QV devices are not supported. Please close the editor and relaunch again.";
    static constexpr const char* kNoUnitText =
        " A QV device cannot be found. Please close the editor and check connections before "
        "relaunch.";
    // The preset popup counts as filled once it holds more names than this.
    static constexpr int kPresetMenuFilledCount = 150;
    // Items deleted from the top of the preset popup's menu before a refill, beyond its maximum.
    static constexpr int kPresetMenuExtraDeletes = 45;
    // The note displays map parameter values 0..99 onto note indexes 0..72.
    static constexpr double kNoteParamRange = 99.0;
    static constexpr double kNoteIndexRange = 72.0;

    explicit EditorAUViewVanta(platform::au::ComponentInstance instance);
    ~EditorAUViewVanta() override;

    // --- the kit's hooks ---
    std::string GetBundleID() const override;
    bool HasBackgroundPict() const override { return true; }
    bool PatchEraseRect() const override { return true; }
    void RegisterControlClasses() override;
    void InitWindow(const platform::cf::Bundle& bundle) override;
    void FinishWindow(const platform::cf::Bundle& bundle) override;
    void Idle() override;
    Status HandleEvent(platform::ui::Event& event) override;
    bool HandleCommand(platform::ui::Event&, const platform::ui::HICommand&) override {
        return false;
    }
    void BindPane(View& pane) override { CAUCarbonViewNib::BindPane(pane); }
    // Refreshes every bound control, once the window is finished.
    void Update(bool inUIThread) override;
    bool IsCompositing() const;

    // --- commands: the host's words (property 70001), the nib's buttons ---
    // Runs a command word; false for a word the view does not know (it is ignored).
    virtual bool DoCommand(platform::ui::Event* event, std::uint32_t word);
    using CommandAction = std::function<void(EditorAUViewVanta&)>;
    // The words the view acts on, each with its action.
    static const std::map<std::uint32_t, CommandAction>& CommandTable();

    // --- control utilities (a control the nib lacks is skipped) ---
    View* FindControl(ControlID id) const;
    View* FindControl(View* pane, ControlID id) const;
    void HideControlByID(ControlID id);
    void ShowControlByID(ControlID id);
    void SetControlVisibleStateByID(ControlID id, bool visible);
    std::int32_t GetControl32BitValueByID(ControlID id) const;
    void SetControl32BitValueByID(ControlID id, std::int32_t value);
    Status GetControlDataByID_UInt32(ControlID id, platform::ui::ControlDataTag tag,
                                     std::uint32_t* out) const;
    void SetControlDataByID_UInt32(ControlID id, platform::ui::ControlDataTag tag,
                                   std::uint32_t value);
    void SetControlDataByID_UInt32(View* pane, ControlID id, platform::ui::ControlDataTag tag,
                                   std::uint32_t value);
    void SetControlFontStyle(ControlID id, const ControlFontStyleRec* style);
    void SetControlFontStyle(View* pane, ControlID id, const ControlFontStyleRec* style);
    void SetControlBoundsByID(ControlID id, const Rect* bounds);
    void SetControl32MinMaxByID(ControlID id, std::int32_t min, std::int32_t max);
    void SetControlPlacement(ControlID id, Point origin, Size size, float dx, float dy, bool show);
    // The menu of a popup control, made (menu ID 1) and attached when it has none.
    platform::ui::MenuRef PopupMenu(ControlID id);
    // Texts and menus of given controls: paramErr for a missing control or argument.
    static constexpr std::size_t kMaxEditTextBytes = 255;
    static Status GetEditTextText(View* control, std::string* text);  // at most 255 bytes
    static Status CopyEditTextCFString(View* control, std::string* text);
    static Status SetEditTextCFString(View* control, const std::string* text, bool redraw);
    static Status SetStaticTextCFString(View* control, const std::string* text, bool redraw);
    Status SetStaticTextCFStringByID(ControlID id, const std::string* text, bool redraw);
    static Status GetPopupButtonMenuRef(View* control, platform::ui::MenuRef* menu);

    // --- parameter texts ---
    void SetupAU_QELValue(View* pane, int id, const ControlFontStyleRec* style);
    void SetupAU_QELLabel(View* pane, int id, const ControlFontStyleRec* style);
    virtual void InitLabels();
    void MultiPaneInitLabels(View* pane);
    static ControlFontStyleRec ValueTextStyle();
    static ControlFontStyleRec LabelTextStyle();
    // Fetches every shown parameter text again and redraws the ones that changed.
    void RefreshParameterTexts();

    // --- engine layouts, effect lists, background ---
    void InitEng2Layout_DualStereo();
    void DoEng1Layout();
    void DoEng2Layout_DualStereo();
    void DoEng2Layout();
    void DoFun();
    void UpdateEffectsLists();
    void UpdateBackgroundImage();
    // The Stereo view (builds/EditorAUViewVantaStereo.cpp): engine 1 from the whole-unit tables,
    // engine 2 beside it, gone while the routing runs one effect.
    void UpdateEffectsLists_Stereo();
    void DoEng1Layout_Stereo();
    void DoEng2Layout_Stereo();
    void InitEng2Layout_Stereo();
    // The Surround view (builds/EditorAUViewVantaSurround.cpp): the nib's layout; only the rear
    // mix follows the routing.
    void InitLayout_SS();
    void DoEngLayout_SS();

    // --- the Vanta views' one check for a unit ---
    // Ticks left until the check (-1 once it ran).
    int DeviceCheckCountdown() const { return mDeviceCheckCountdown; }
    // Shows the error sheet over the editor's window with `text` in its message (the builds whose
    // error sheet has one; the others only keep the text).
    virtual void DoErrorSheet(XDeviceLibVanta* lib, const std::string& text);
    // The message of the last error sheet shown (empty when none was).
    const std::string& LastErrorSheetText() const { return mErrorSheetText; }

    // --- tempo lights, note displays, preset popup ---
    void UpdateTempo();
    void UpdatePresetControl();
    static void TimerProc_Tempo0(void* view);
    static void TimerProc_Tempo1(void* view);
    virtual void DoTemp0();
    virtual void DoTemp1();
    void HandleTempoClick(int engine);
    void UpdateNoteDisplay(ControlID id, int note, bool shown);
    void UpdateNoteDisplays();
    void DoPresetSelect();
    void SetPresetIndex(int index);
    void DoRename(int index, const std::string& name);

    // --- a preset file chosen for opening: the next Idle hands it to the library ---
    void QueuePresetOpen(const platform::cf::FileRef& file) { mPendingPresetFile = file; }
    bool IsPresetOpenPending() const { return mPendingPresetFile.has_value(); }

    // --- the control menu (EditorAUViewMenu.cpp) ---
    struct ControlMenuItem {
        const char* text;
        bool separator;
        std::uint32_t command;  // the command word the item runs; 0 none
    };
    // The items in menu order; values 1 .. kControlMenuMaximum, two more than the items, are
    // known (the last runs the device-select sheet as item 11 does).
    static std::span<const ControlMenuItem> ControlMenuItems();
    static constexpr int kControlMenuMaximum = 13;
    static constexpr int kControlMenuDeviceSelectAlso = 13;
    void InitControlMenu();
    void DoControlMenu();

    // --- sheets and drawer (made by FinishWindow; EditorAUViewMenu.cpp) ---
    editor_sheets::XStoreSheet* GetStoreSheet() const { return mStoreSheet.get(); }
    editor_sheets::XRenameSheet* GetRenameSheet() const { return mRenameSheet.get(); }
    editor_sheets::XDevSelectSheet* GetDevSelectSheet() const { return mDevSelectSheet.get(); }
    editor_sheets::XSetupDrawer* GetSetupDrawer() const { return mSetupDrawer.get(); }
    editor_sheets::XUpdateSheet* GetUpdateSheet() const { return mUpdateSheet.get(); }
    editor_sheets::XErrorSheet* GetErrorSheet() const { return mErrorSheet.get(); }
    // The error sheet with a message, in the builds that have one (null otherwise).
    editor_sheets::XMessageErrorSheet* GetMessageErrorSheet() const;
    editor_sheets::XBDSheet* GetBDSheet() const { return mBDSheet.get(); }
    bool IsUpdateSheetActive() const { return mUpdateSheetActive; }

    // --- file dialogs (EditorAUViewFiles.cpp) ---
    // Each runs a window-modal dialog (a sheet on the view's window) with a callback of its own.
    OSStatus DoOpenPreset();
    OSStatus DoSaveAsPreset();
    OSStatus DoSaveBulkDump();
    OSStatus DoOpenBulkDump();
    // No command reaches it: the firmware update cannot be started from the view.
    OSStatus DoOpenFirmware();
    // The dialogs' callbacks: the user's action goes to the Open or Save function of their family.
    void NavEventCallback(platform::ui::NavEventCallbackMessage message,
                          platform::ui::FileDialog& dialog);
    void NavEventCallback_BulkDump(platform::ui::NavEventCallbackMessage message,
                                   platform::ui::FileDialog& dialog);
    void NavEventCallback_Firmware(platform::ui::NavEventCallbackMessage message,
                                   platform::ui::FileDialog& dialog);
    OSStatus OpenPresetFile(const platform::ui::NavReply& reply);
    OSStatus SavePresetFile(const platform::ui::NavReply& reply);
    OSStatus OpenBulkDumpFile(const platform::ui::NavReply& reply);
    OSStatus SaveBulkDumpFile(const platform::ui::NavReply& reply);
    OSStatus OpenFirmwareFile(const platform::ui::NavReply& reply);
    // The dialog this view runs now, if any.
    const platform::ui::FileDialog* GetFileDialog() const { return mFileDialog.get(); }
    // The file chosen in the last Open dialog.
    const platform::cf::FileRef& GetFileRef() const { return mFileRef; }

    // The name the Save dialog proposes for a preset: the tone name without surrounding blanks,
    // made a plain file name (it never names a folder, never hides the file), then "." and the
    // extension; "untitled" when nothing is left.
    static std::string ProposedPresetFileName(const std::string& toneName,
                                              const std::string& extension);
    static constexpr const char* kBulkDumpFileExtension = "syx";
    static constexpr const char* kBulkDumpFileName = "untitled.syx";
    // File type and creator codes of the files and dialogs.
    static constexpr std::uint32_t kPresetFileType = platform::fourCharCode("rPrs");
    static constexpr std::uint32_t kFileCreator = platform::fourCharCode("QEdt");

    // --- state, for whoever drives or checks the view ---
    XDeviceLibVanta* GetDevLib() const { return mDevLib; }
    // The strip that says the unit is not reached (shown while it is not).
    const UnitAwayBanner* GetUnitAwayBanner() const { return mUnitAwayBanner; }
    bool IsWindowFinished() const { return mWindowFinished; }
    bool AreLabelsPending() const { return mLabelsPending; }
    bool IsPresetMenuFilled() const { return mPresetMenuFilled; }
    int LastEng1Type() const { return mLastEng1Type; }
    int LastEng2Type() const { return mLastEng2Type; }
    int LastEng2Routing() const { return mLastEng2Routing; }
    int LastListRouting() const { return mLastListRouting; }
    int LastBackground() const { return mLastBackground; }
    int LastNote(int engine) const { return engine == 0 ? mLastNote0 : mLastNote1; }
    int LastTempo(int engine) const { return engine == 0 ? mLastTempo0 : mLastTempo1; }
    // The interval the tempo light timer of an engine runs at (zero when none runs).
    platform::runloop::Duration TempoInterval(int engine) const;

protected:
    // Makes the sheets and the drawer (FinishWindow).
    void CreateSheets();
    // The build's setup drawer.
    virtual std::unique_ptr<editor_sheets::XSetupDrawer> MakeSetupDrawer(
        const editor_sheets::NibSource& source);

    // The strip over the view's foot, made once the window is (FinishWindow).
    void CreateUnitAwayBanner();
    // Shows the strip while the unit is not reached, hides it once it is (an Idle step).
    void UpdateUnitAwayBanner();
    // The two Idle steps that drive the bulk-dump and the firmware-update sheets.
    void UpdateBulkDumpSheet(XDeviceLibVanta& lib);
    void UpdateFirmwareSheet(XDeviceLibVanta& lib);

private:
    using NavCallback = void (EditorAUViewVanta::*)(platform::ui::NavEventCallbackMessage,
                                                    platform::ui::FileDialog&);
    OSStatus RunFileDialog(platform::ui::FileDialogOptions options, NavCallback callback);
    // What a dialog's callback does: the user's action to the Open or Save function of its family
    // (none: nothing), the end of the dialog lets it go.
    using FileFunction = OSStatus (EditorAUViewVanta::*)(const platform::ui::NavReply&);
    void HandleNavEvent(platform::ui::NavEventCallbackMessage message,
                        platform::ui::FileDialog& dialog, FileFunction open, FileFunction save);
    // The file of a save reply: the name the user typed, inside the folder chosen; nothing (and
    // a trace line) when the name would leave it or would replace a file the user did not agree
    // to replace.
    std::optional<platform::cf::FileRef> SaveTarget(const platform::ui::NavReply& reply,
                                                    OSStatus* status) const;
    // The file of an open reply.
    std::optional<platform::cf::FileRef> OpenedFile(const platform::ui::NavReply& reply);

    const EditorViewSettings& ViewBuild() const { return CurrentEditorBuild().view; }
    // The engines as the view lays them out: as in the Vanta unit's mode (PelkoEditor's as in
    // Dual Stereo mode).
    VantaMode EngineLayout() const { return ViewBuild().vantaMode.value_or(VantaMode::dualStereo); }
    // PelkoEditor's view (at the Pelko unit's places).
    bool IsPelkoView() const { return !ViewBuild().vantaMode; }
    // Whether engine 2 runs a tempo (its lights blink, its timer follows the unit's tempo).
    bool Engine2HasTempo(XDeviceLibVanta& lib) const;
    // The places of the build's engine layouts.
    const editor_layout::EngineLayoutSet& Layout() const;
    // Counts the device check down and runs it on its tick.
    void CheckForUnit();

protected:
    // Counts the device check down; true on the one tick it is due.
    bool DeviceCheckDue();
    // The Audio Unit parameter that holds an engine's tempo (its range bounds the light timer).
    virtual int TempoSlot(int engine) const;
    // The Audio Unit parameter `index` as a whole number: rounded once; nothing when it cannot be
    // read or is not a number.
    std::optional<int> ReadIndexParameter(int index) const;
    std::optional<float> ReadParameter(int index) const;
    // Finds the window's parameter texts (InitLabels), for RefreshParameterTexts.
    void CollectParameterTexts();
    // The library, while the Audio Unit that owns it is open.
    XDeviceLibVanta* DevLib();
    // Asks the Audio Unit for its library until it has it; the parameter texts are set up the
    // first time it is there.
    void FetchDevLib(platform::au::ComponentInstance unit);
    // The idle tick's steps both views take: the command word the host left for the view (the
    // Audio Unit clears it as it is read), and the preset file chosen for opening.
    void DoHostCommand(platform::au::ComponentInstance unit);
    void OpenPendingPresetFile(XDeviceLibVanta& lib);
    // Whether the preset popup takes the names again: the library has new ones (its flag is
    // cleared as it is read), or the popup was never filled and the names are in.
    bool PresetMenuTakesNames(XDeviceLibVanta& lib);
    // The names in place of the popup's items (and of as many again past its maximum, as the
    // popup always deleted); its maximum follows them.
    void ReplacePresetMenuItems(const platform::ui::MenuRef& menu, View& popup,
                                const std::vector<std::string>& names);
    // One blink step of an engine's five lights.
    void BlinkTempoLights(int engine, bool on);
    // (Re)arms an engine's light timer for a tempo in ms; answers whether it runs.
    bool ArmTempoTimer(int engine, int tempo);
    void PlaceTriple(int i, const editor_layout::KnobTable& table, int engine, double x, bool show);

    platform::ui::EventLoopTimer mTempoTimer0;
    platform::ui::EventLoopTimer mTempoTimer1;
    platform::runloop::Duration mTempoInterval0{};
    platform::runloop::Duration mTempoInterval1{};
    bool mFunMode = false;
    std::int32_t mFunStep[2] = {0, 0};
    bool mIsCompositing = false;
    std::int32_t mLastTempo0 = 0;
    std::int32_t mLastTempo1 = 0;
    XParamInfoVanta* mParamInfo = nullptr;
    XDeviceLibVanta* mDevLib = nullptr;  // the Audio Unit's
    // A preset file waiting to be opened: a reference of its own, so a file chosen meanwhile for
    // another purpose (a restore) is never opened as a preset.
    std::optional<platform::cf::FileRef> mPendingPresetFile;
    bool mWindowFinished = false;
    UnitAwayBanner* mUnitAwayBanner = nullptr;  // a subview of the pane
    bool mPresetMenuFilled = false;
    bool mLabelsPending = true;
    std::int32_t mLastNote0 = -1;
    std::int32_t mLastNote1 = -1;
    std::int32_t mLastListRouting = -1;
    std::int32_t mLastEng1Type = -1;
    std::int32_t mLastEng2Type = -1;
    std::int32_t mLastEng2Routing = -1;
    std::int32_t mLastBackground = -1;
    std::int32_t mDeviceCheckCountdown = kDeviceCheckTicks;
    std::string mErrorSheetText;
    // Every parameter text of the window, whatever its control class.
    std::vector<std::pair<View*, ParameterTextControl*>> mParameterTexts;
    std::weak_ptr<void> mParameterTextsAlive;

    std::unique_ptr<editor_sheets::XStoreSheet> mStoreSheet;
    std::unique_ptr<editor_sheets::XRenameSheet> mRenameSheet;
    std::unique_ptr<editor_sheets::XDevSelectSheet> mDevSelectSheet;
    std::unique_ptr<editor_sheets::XSetupDrawer> mSetupDrawer;
    std::unique_ptr<editor_sheets::XUpdateSheet> mUpdateSheet;
    std::unique_ptr<editor_sheets::XErrorSheet> mErrorSheet;
    std::unique_ptr<editor_sheets::XBDSheet> mBDSheet;
    bool mUpdateSheetActive = false;
    // A backup this view started: its outcome is shown when it ends.
    bool mBackupWatched = false;
    // A restore this view started is going out: its outcome is shown when it ends.
    bool mRestoreWatched = false;
    platform::cf::FileRef mFileRef;
    // The file dialog running now; its callback belongs to it and to this view alone.
    std::shared_ptr<platform::ui::FileDialog> mFileDialog;
    // Dialog callbacks that arrive after the view went do nothing.
    std::shared_ptr<int> mAliveToken = std::make_shared<int>(0);
};
