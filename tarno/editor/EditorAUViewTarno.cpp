// TarnoEditor's view: start-up, the idle poll, the commands and the one device check.
#include "tarno/editor/EditorAUViewTarno.h"

#include "boundary/EditorAUProperties.h"
#include "editor/controls/TLedPushButton.h"
#include "platform/au/audio_unit.h"
#include "platform/trace/trace.h"
#include "tarno/editor/EditorAUViewTarnoControlIDs.h"
#include "tarno/editor/TImagePopup.h"
#include "tarno/editor/TStaticTextControl.h"
#include "tarno/editor/TTransparentEditText.h"
#include "tarno/editor/XSetupDrawer.h"
#include "tarno/library/XDeviceLibTarno.h"
#include "tarno/params/tarno_param_bindings.h"

namespace au = platform::au;
namespace ui = platform::ui;

EditorAUViewTarno::EditorAUViewTarno(au::ComponentInstance instance)
    : EditorAUViewVanta(instance) {}

EditorAUViewTarno::~EditorAUViewTarno() {
    mTempoTimer0.reset();
    mTempoTimer1.reset();
}

XDeviceLibTarno* EditorAUViewTarno::GetTarnoDevLib() const {
    return static_cast<XDeviceLibTarno*>(GetDevLib());
}

int EditorAUViewTarno::TempoSlot(int engine) const {
    return tarno::kTempoSlot[static_cast<std::size_t>(engine)];
}

void EditorAUViewTarno::RegisterControlClasses() {
    // The kit's classes with the Tarno variants; the kit's editable text carries the parameter
    // texts (the XY pad came with InitWindow).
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
    RegisterControlClass<tarno::TImagePopup>();
    RegisterControlClass<tarno::TTransparentEditText>();
    RegisterControlClass<ui::TMultiPane>();
    RegisterControlClass<ui::TPushButton>();
    RegisterControlClass<TLedPushButton>();
    RegisterControlClass<tarno::TStaticTextControl>();
}

std::unique_ptr<editor_sheets::XSetupDrawer> EditorAUViewTarno::MakeSetupDrawer(
    const editor_sheets::NibSource& source) {
    return std::make_unique<tarno::XSetupDrawer>(source, GetCarbonWindow(), GetEditAudioUnit());
}

void EditorAUViewTarno::FinishWindow(const platform::cf::Bundle&) {
    // A sheet that lacks its window or a control raises the lookup's status: the view's creation
    // fails with it.
    CreateSheets();
    InitControlMenu();
    auto install = [this](int processor) {
        auto timer = ui::installEventLoopTimer(
            platform::runloop::Duration{0}, kInitialTempoInterval,
            [this, processor] { processor == 0 ? DoTemp0() : DoTemp1(); });
        if (!timer.active())
            platform::trace("XDeviceLibTarno InstallEventLoopTimer error  s=%d\n", -1);
        return timer;
    };
    mTempoTimer0 = install(0);
    mTempoInterval0 = kInitialTempoInterval;
    mTempoTimer1 = install(1);
    mTempoInterval1 = kInitialTempoInterval;
    CreateUnitAwayBanner();
    mIsCompositing = IsCompositing();
    mWindowFinished = true;
}

void EditorAUViewTarno::Idle() {
    // 1. Nothing before the window is finished.
    if (!mWindowFinished) return;
    const au::ComponentInstance unit = GetEditAudioUnit();
    if (!IsEditAudioUnitOpen()) {
        mDevLib = nullptr;
        return;
    }

    // 2. The library, once; the parameter texts the first time it is there. The tick goes on.
    FetchDevLib(unit);

    UpdateUnitAwayBanner();

    // 3. The device check, once.
    if (mDevLib) CheckForUnit();

    // 4.
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;

    // 5. The host asks the view to hide its control menu.
    if (lib->GetViewRequestFlag() == 1) HideControlByID(tarno::controlID_ConMenu);

    // 6. A command word from the host.
    DoHostCommand(unit);

    // 7. The library asks for a refresh.
    if (lib->GetRequestUpdateFlag()) Update(true);

    // 8. Presets and tempos.
    UpdatePresetControl();
    UpdateTempo();

    // 9. A preset file chosen for opening.
    OpenPendingPresetFile(*lib);

    // 10. The sheet of a running backup.
    UpdateBulkDumpSheet(*lib);

    // 11. The note pictures; a parameter that cannot be read ends the tick.
    if (!UpdateNoteDisplays()) return;

    // 12. The sheet of a firmware update.
    UpdateFirmwareSheet(*lib);

    // Parameter texts whose text changed on the unit's side are drawn again.
    RefreshParameterTexts();
}

void EditorAUViewTarno::CheckForUnit() {
    if (!DeviceCheckDue()) return;
    const int state = mDevLib->GetMIDIConnState();
    platform::trace("******************************************   connState=%d\n", state);
    const int count = mDevLib->GetDeviceCount();
    const bool unconnected =
        state == kMIDIConnState_Idle || state == kMIDIConnState_ConnectRequested;
    if (!unconnected || mDevLib->GetConnectMIDIDeviceIndex() != -1) return;
    if (count > 1)
        DoErrorSheet(mDevLib, kMultipleUnitsText);
    else if (count == 0)
        DoErrorSheet(mDevLib, kNoUnitText);
    else
        DoErrorSheet(mDevLib, kUnreachableUnitText);
}

void EditorAUViewTarno::DoErrorSheet(XDeviceLibVanta* library, const std::string& text) {
    mErrorTexts.push_back(text);
    EditorAUViewVanta::DoErrorSheet(library, text);
}

bool EditorAUViewTarno::DoCommand(ui::Event* event, std::uint32_t word) {
    if (EditorAUViewVanta::DoCommand(event, word)) return true;
    platform::trace("ERROR EditorAUViewTarno::DoCommand   command unknown \n");
    return false;
}
