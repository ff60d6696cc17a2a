// Tempo lights, note displays and the preset popup.
//
// Each engine's five tempo lights blink together from a timer of their own whose period is half
// the engine's tempo (on for half a beat, off for half a beat); a light whose engine has no tempo
// shows as disabled. The preset popup lists the unit's presets and shows the current one.
#include <algorithm>
#include <cmath>
#include <span>

#include "device/params/XParamVanta.h"
#include "editor/controls/TImagePopup.h"
#include "editor/controls/TLedPushButton.h"
#include "editor/view/EditorAUViewVanta.h"
#include "platform/trace/trace.h"

namespace ui = platform::ui;
using namespace editor_layout;

namespace {

// Each engine's lights, the one whose state is read first.
constexpr std::array<int, 5> kEngineLights[2] = {{2, 0, 4, 6, 8}, {3, 1, 5, 7, 9}};
constexpr std::array<int, 5> kEngineNotes[2] = {{0, 2, 4, 6, 8}, {1, 3, 5, 7, 9}};
// The engine-1 displays hidden again when engine 1's note changes.
constexpr std::array<int, 4> kEng2NotesHiddenByEng1 = {3, 5, 7, 9};
// The parameter each engine's note display follows: its second control.
constexpr int kNoteParameter[2] = {XDeviceLibVanta::kSlotControl1_1 + 1,
                                   XDeviceLibVanta::kSlotControl1_2 + 1};

bool IsHalfTempoType(int t) {
    return t >= kFirstTempoType_Half && t <= kLastTempoType_Half;
}

}  // namespace

platform::runloop::Duration EditorAUViewVanta::TempoInterval(int engine) const {
    const ui::EventLoopTimer& timer = engine == 0 ? mTempoTimer0 : mTempoTimer1;
    if (!timer.active()) return platform::runloop::Duration{0};
    return engine == 0 ? mTempoInterval0 : mTempoInterval1;
}

int EditorAUViewVanta::TempoSlot(int engine) const {
    return kTempoSlot[static_cast<std::size_t>(engine)];
}

bool EditorAUViewVanta::ArmTempoTimer(int engine, int tempo) {
    XDeviceLibVanta* lib = DevLib();
    ui::EventLoopTimer& timer = engine == 0 ? mTempoTimer0 : mTempoTimer1;
    platform::runloop::Duration& interval = engine == 0 ? mTempoInterval0 : mTempoInterval1;
    timer.reset();
    interval = platform::runloop::Duration{0};
    // The tempo comes from a parameter the unit or a host sets: kept inside the tempo
    // parameter's range, and the lights never blink faster than kMinTempoInterval.
    if (lib)
        if (XParamVanta* p = lib->GetParamObj(TempoSlot(engine))) {
            float min = 0.0f, max = 0.0f;
            p->GetCurrentMinMax(&min, &max);
            if (std::isfinite(min) && std::isfinite(max) && max >= min && max > 0)
                tempo = std::clamp(tempo, static_cast<int>(std::ceil(min)),
                                   static_cast<int>(std::floor(max)));
        }
    const auto half = std::chrono::duration_cast<platform::runloop::Duration>(
        std::chrono::microseconds(std::int64_t{tempo} * 1000 / 2));
    const auto period = std::max(half, kMinTempoInterval);
    timer = ui::installEventLoopTimer(platform::runloop::Duration{0}, period, [this, engine] {
        engine == 0 ? TimerProc_Tempo0(this) : TimerProc_Tempo1(this);
    });
    if (!timer.active()) {
        platform::trace("EditorAUViewVanta InstallEventLoopTimer error  s=%d\n", -1);
        timer.reset();
        return false;
    }
    interval = period;
    return true;
}

void EditorAUViewVanta::UpdateTempo() {
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;
    if (lib->GetTempoFlag(0)) {
        const int t = lib->GetTempo(0);
        if (t > 0 && t != mLastTempo0) {
            mLastTempo0 = t;
            ArmTempoTimer(0, t);
        }
    }
    if (Engine2HasTempo(*lib)) {
        const int t = lib->GetTempo(1);
        if (t > 0 && t != mLastTempo1) {
            mLastTempo1 = t;
            ArmTempoTimer(1, t);
        }
    }
}

bool EditorAUViewVanta::Engine2HasTempo(XDeviceLibVanta& lib) const {
    switch (EngineLayout()) {
        case VantaMode::dualStereo: {
            // Engine 2 keys on its effect type.
            const auto type2 = ReadIndexParameter(XDeviceLibVanta::kSlotType2);
            return type2 && IsHalfTempoType(*type2);
        }
        case VantaMode::stereo:
        case VantaMode::surround:
            // On the library's tempo flag, as engine 1 does: the types are the whole-unit ones.
            return lib.GetTempoFlag(1);
    }
    return false;
}

void EditorAUViewVanta::TimerProc_Tempo0(void* view) {
    if (view) static_cast<EditorAUViewVanta*>(view)->DoTemp0();
}

void EditorAUViewVanta::TimerProc_Tempo1(void* view) {
    if (view) static_cast<EditorAUViewVanta*>(view)->DoTemp1();
}

void EditorAUViewVanta::BlinkTempoLights(int engine, bool on) {
    // The two-engine layouts have five lights per engine, all blinking together; the Stereo and
    // Surround views one. PelkoEditor reads the state back from the first routing's light, the
    // Vanta views from the engine's own light.
    const auto& lights = kEngineLights[engine];
    std::span<const int> blinking(lights);
    switch (EngineLayout()) {
        case VantaMode::dualStereo:
            break;
        case VantaMode::stereo:
        case VantaMode::surround:
            blinking = blinking.subspan(1, 1);
            break;
    }
    const int readFrom = IsPelkoView() ? lights[0] : lights[1];
    std::uint32_t shown = TLedPushButton::kLedOff;
    GetControlDataByID_UInt32(controlID_TempoLed(readFrom), TLedPushButton::kLedStateTag, &shown);
    const std::uint32_t next = !on                                ? TLedPushButton::kLedDisabled
                               : shown == TLedPushButton::kLedOff ? TLedPushButton::kLedOn
                                                                  : TLedPushButton::kLedOff;
    for (const int light : blinking)
        SetControlDataByID_UInt32(controlID_TempoLed(light), TLedPushButton::kLedStateTag, next);
}

void EditorAUViewVanta::DoTemp0() {
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;
    BlinkTempoLights(0, lib->GetTempoFlag(0));
}

void EditorAUViewVanta::DoTemp1() {
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;
    switch (EngineLayout()) {
        case VantaMode::dualStereo:
            break;
        case VantaMode::stereo:
        case VantaMode::surround: {
            // Engine 2's one light goes with engine 2: none while one effect runs over the unit.
            const auto routing = ReadIndexParameter(XDeviceLibVanta::kSlotRouting);
            if (routing && *routing == kRoutingWholeDNA) {
                HideControlByID(controlID_TempoLed(1));
                return;
            }
            ShowControlByID(controlID_TempoLed(1));
            break;
        }
    }
    BlinkTempoLights(1, Engine2HasTempo(*lib));
}

void EditorAUViewVanta::HandleTempoClick(int engine) {
    if (XDeviceLibVanta* lib = DevLib()) lib->TempoClicked(engine);
}

void EditorAUViewVanta::UpdateNoteDisplay(ControlID, int, bool) {}

void EditorAUViewVanta::UpdateNoteDisplays() {
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;
    // The two-engine layouts show an engine's note in five displays, and engine 1's note hides
    // engine 2's further ones; the Stereo and Surround views have one display per engine.
    bool onePerEngine = false;
    switch (EngineLayout()) {
        case VantaMode::dualStereo:
            break;
        case VantaMode::stereo:
        case VantaMode::surround:
            onePerEngine = true;
            break;
    }
    for (int e = 0; e < 2; ++e) {
        std::int32_t& last = e == 0 ? mLastNote0 : mLastNote1;
        const std::span<const int> displays =
            std::span<const int>(kEngineNotes[e]).first(onePerEngine ? 1 : kEngineNotes[e].size());
        if (!lib->GetTempoFlag(e)) {
            for (const int d : displays)
                HideControlByID(controlID_Note(d));
            last = -1;
            continue;
        }
        const auto v = ReadParameter(kNoteParameter[e]);
        if (!v || !std::isfinite(*v)) continue;
        const double fraction = double(*v) / kNoteParamRange;
        const int n = static_cast<int>(std::trunc(0.5 + kNoteIndexRange * fraction));
        if (n != last) {
            for (const int d : displays)
                UpdateNoteDisplay(controlID_Note(d), n, true);
            if (e == 0 && !onePerEngine)
                for (const int d : kEng2NotesHiddenByEng1)
                    HideControlByID(controlID_Note(d));
            last = n;
        }
        if (last != -1) {
            const double max = lib->GetTempoMax(e);
            const double tempo = lib->GetTempo(e);
            if (std::trunc(tempo * 2 * fraction) > max) {
                HideControlByID(controlID_Note(e));
                last = -1;
            }
        }
    }
}

void EditorAUViewVanta::UpdatePresetControl() {
    XDeviceLibVanta* lib = DevLib();
    if (!lib || lib->GetPresetNamesBusyFlag()) return;
    View* popup = FindControl(controlID_PresetPopup);
    // The popup shows the combined index + 1, within its items (values clamp as they always did).
    // With no current preset known the Vanta views select nothing (value 0); PelkoEditor's leaves
    // the popup as it is.
    const bool showsNoPreset = ViewBuild().presetPopupShowsNoPreset;
    auto showIndex = [&](int index) {
        if (!popup || (index < 0 && !showsNoPreset)) return;
        const std::int32_t target =
            std::clamp<std::int32_t>(std::max(index, -1) + 1, popup->minimum(), popup->maximum());
        if (popup->value() != target) popup->setValue(target);
    };

    if (PresetMenuTakesNames(*lib) && popup) {
        const ui::MenuRef menu = PopupMenu(controlID_PresetPopup);
        if (ViewBuild().presetPopupShowsToneName)
            popup->setData(TImagePopup::kDeviceLibraryTag, lib);
        std::vector<std::string> names;
        if (menu && lib->GetCombinedPresetNames(&names)) {
            ReplacePresetMenuItems(menu, *popup, names);
            // Filled once every name is in: the library knows, whatever its banks' sizes (the
            // Surround unit's two banks hold 50 names in all).
            if (static_cast<int>(names.size()) > kPresetMenuFilledCount ||
                lib->GetNamesLoadedFlag())
                mPresetMenuFilled = true;
        }
        showIndex(lib->GetPresetIndex_Combined());
        popup->setData(TImagePopup::kRefreshTag, std::uint32_t{0});
        // The Vanta views hand the library over after the refresh; their popup takes none.
        if (!ViewBuild().presetPopupShowsToneName)
            popup->setData(TImagePopup::kDeviceLibraryTag, lib);
    }
    if (lib->GetNewPresetLoadedFlag()) showIndex(lib->GetPresetIndex_Combined());
    showIndex(lib->GetPresetIndex_Combined());
}

bool EditorAUViewVanta::PresetMenuTakesNames(XDeviceLibVanta& lib) {
    bool refill = false;
    if (lib.GetNewNamesFlag()) {
        refill = true;
        lib.SetNewNamesFlag(false);
    }
    if (!mPresetMenuFilled && lib.GetNamesLoadedFlag()) refill = true;
    return refill;
}

void EditorAUViewVanta::ReplacePresetMenuItems(const ui::MenuRef& menu, View& popup,
                                               const std::vector<std::string>& names) {
    menu->deleteItems(1, popup.maximum());
    menu->deleteItems(1, kPresetMenuExtraDeletes);
    for (const std::string& name : names)
        menu->appendItem(name);
    popup.setMaximum(static_cast<std::int32_t>(names.size()));
}

void EditorAUViewVanta::DoPresetSelect() {
    XDeviceLibVanta* lib = DevLib();
    const std::int32_t value = GetControl32BitValueByID(controlID_PresetPopup);
    if (lib && value >= 1) lib->SetPresetIndex_Combined(value - 1);
}

void EditorAUViewVanta::SetPresetIndex(int index) {
    // The popup counts its items from 1.
    if (DevLib()) SetControl32BitValueByID(controlID_PresetPopup, index + 1);
}

void EditorAUViewVanta::DoRename(int, const std::string&) {}
