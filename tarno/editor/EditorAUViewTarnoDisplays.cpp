// TarnoEditor's view: the parameter texts, the preset popup, one tempo light and one note picture
// per processor.
#include <algorithm>
#include <cmath>

#include "editor/controls/TImagePopup.h"
#include "editor/controls/TLedPushButton.h"
#include "tarno/editor/EditorAUViewTarno.h"
#include "tarno/editor/EditorAUViewTarnoControlIDs.h"
#include "tarno/library/XDeviceLibTarno.h"
#include "tarno/params/tarno_param_bindings.h"

namespace ui = platform::ui;

namespace {

// A processor's note picture follows control 1, the delay time as a fraction of the tempo
// (0..kNoteParamRange on the host's scale, 0..kNoteIndexRange on the unit's).
constexpr std::array<int, 2> kNoteParameter = {tarno::slot::kControl1_1, tarno::slot::kControl1_2};
// Indexed by processor (0 or 1), like kNoteParameter, to pick that processor's note picture.
constexpr std::array<ControlID, 2> kNoteControl = {tarno::controlID_Note0, tarno::controlID_Note1};
constexpr std::array<ControlID, 2> kTempoLight = {tarno::controlID_TempoLed0,
                                                  tarno::controlID_TempoLed1};

// The notes with a picture (sixteenth, eighth triplet, dotted sixteenth, eighth, quarter triplet,
// dotted eighth, quarter, half triplet, dotted quarter, half) and their pictures' indexes.
struct NotePictureRow {
    // A step on the unit's note-index scale, as UpdateNoteDisplays computes it.
    int note;
    int picture;
};
// Only exact matches have a picture: a note between rows, such as 5, finds no row and its control
// is hidden.
constexpr std::array<NotePictureRow, 10> kNotePictures = {{
    {0, 0},
    {4, 1},
    {6, 2},
    {12, 3},
    {20, 4},
    {24, 5},
    {36, 6},
    {48, 7},
    {54, 8},
    {72, 9},
}};

}  // namespace

// --- parameter texts ---

void EditorAUViewTarno::InitLabels() {
    const ControlFontStyleRec valueStyle = ValueTextStyle();
    const ControlFontStyleRec labelStyle = LabelTextStyle();
    // Every text is set up with its style before any of them is shown.
    for (const auto& [id, isValue] : tarno::kParameterTexts) {
        if (isValue)
            SetupAU_QELValue(nullptr, id.id, &valueStyle);
        else
            SetupAU_QELLabel(nullptr, id.id, &labelStyle);
    }
    // Showing happens in a second pass, once all sixteen are set up.
    for (const auto& text : tarno::kParameterTexts)
        ShowControlByID(text.id);
    // Runs last, after every text control exists and is shown.
    CollectParameterTexts();
}

// --- preset popup ---

void EditorAUViewTarno::UpdatePresetControl() {
    XDeviceLibVanta* lib = DevLib();
    // Leaves the popup as it is while the preset names are still being fetched.
    if (!lib || lib->GetPresetNamesBusyFlag()) return;
    View* popup = FindControl(tarno::controlID_PresetPopup);
    if (!popup) return;
    // The popup shows the combined index + 1, within its items; 0 shows none.
    auto synchronise = [&] {
        // Combined index 4 gives 5 and index -1 gives 0 (nothing shown). The max(0, …) keeps the
        // upper bound at or above the lower one when the popup has no items.
        const std::int32_t target = std::clamp<std::int32_t>(lib->GetPresetIndex_Combined() + 1, 0,
                                                             std::max(0, popup->maximum()));
        if (popup->value() != target) popup->setValue(target);
    };
    // The menu is refilled only when PresetMenuTakesNames agrees, and only if the names are
    // fetched. Otherwise only the selection below is synchronised.
    if (PresetMenuTakesNames(*lib)) {
        const ui::MenuRef menu = PopupMenu(tarno::controlID_PresetPopup);
        std::vector<std::string> names;
        if (menu && lib->GetCombinedPresetNames(&names)) {
            popup->setMinimum(0);
            ReplacePresetMenuItems(menu, *popup, names);
            // The menu counts as filled only after more than kPresetMenuFilledCount names have
            // arrived.
            if (static_cast<int>(names.size()) > kPresetMenuFilledCount) mPresetMenuFilled = true;
        }
        // The popup gets the library before it is synchronised; its refresh tag is set to 0 both
        // before and after.
        popup->setData(TImagePopup::kDeviceLibraryTag, lib);
        popup->setData(TImagePopup::kRefreshTag, std::uint32_t{0});
        synchronise();
        popup->setData(TImagePopup::kRefreshTag, std::uint32_t{0});
    }
    // Runs on every path, so the selection follows the preset even when the menu was not refilled.
    synchronise();
}

// --- tempo lights ---

void EditorAUViewTarno::UpdateTempo() {
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;
    for (int p = 0; p < 2; ++p) {
        // A processor whose tempo flag is off is skipped and keeps its last tempo.
        if (!lib->GetTempoFlag(p)) continue;
        std::int32_t& last = p == 0 ? mLastTempo0 : mLastTempo1;
        const int t = lib->GetTempo(p);
        // The timer is re-armed only for a positive tempo that differs from the last one; 0,
        // negative or unchanged tempos leave it as it is.
        if (t > 0 && t != last) {
            last = t;
            ArmTempoTimer(p, t);
        }
    }
}

// The light is disabled when the processor's tempo flag is off; otherwise it toggles, off becoming
// on and any other state becoming off.
void EditorAUViewTarno::BlinkTempoLight(int processor) {
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;
    const ControlID id = kTempoLight[static_cast<std::size_t>(processor)];
    std::uint32_t shown = TLedPushButton::kLedOff;
    // If the read fails, shown stays kLedOff, so the light turns on.
    GetControlDataByID_UInt32(id, TLedPushButton::kLedStateTag, &shown);
    const std::uint32_t next = !lib->GetTempoFlag(processor)      ? TLedPushButton::kLedDisabled
                               : shown == TLedPushButton::kLedOff ? TLedPushButton::kLedOn
                                                                  : TLedPushButton::kLedOff;
    SetControlDataByID_UInt32(id, TLedPushButton::kLedStateTag, next);
}

// Timer entry for processor 0's light.
void EditorAUViewTarno::DoTemp0() {
    BlinkTempoLight(0);
}

// Timer entry for processor 1's light.
void EditorAUViewTarno::DoTemp1() {
    BlinkTempoLight(1);
}

// --- note pictures ---

std::optional<int> EditorAUViewTarno::NotePicture(int note) {
    // Linear search that returns the first row whose note matches.
    for (const NotePictureRow& row : kNotePictures)
        if (row.note == note) return row.picture;
    return std::nullopt;
}

void EditorAUViewTarno::UpdateNoteDisplay(ControlID id, int note, bool show) {
    if (!DevLib()) return;
    // When show is false, the picture is forced empty, so the control is hidden.
    const std::optional<int> picture = show ? NotePicture(note) : std::nullopt;
    if (!picture) {
        HideControlByID(id);
        return;
    }
    SetControl32BitValueByID(id, *picture);
    ShowControlByID(id);
}

// Answers false only when processor 0's value is missing or not finite; processor 1 failing just
// skips it, and a missing library answers true.
bool EditorAUViewTarno::UpdateNoteDisplays() {
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return true;
    for (int p = 0; p < 2; ++p) {
        const bool show = lib->GetTempoFlag(p);
        const std::optional<float> v = ReadParameter(kNoteParameter[static_cast<std::size_t>(p)]);
        if (!v || !std::isfinite(*v)) {
            if (p == 0) return false;
            continue;
        }
        // The value is clamped into 0..kNoteParamRange and scaled to 0..1. A value of
        // kNoteParamRange/4 gives fraction 0.25, and n = trunc(0.5 + kNoteIndexRange·0.25), which
        // rounds kNoteIndexRange/4 to the nearest whole number.
        const double fraction = std::clamp(double(*v), 0.0, kNoteParamRange) / kNoteParamRange;
        // -1 stands for hidden, so turning the flag back on always differs from last and redraws
        // the picture.
        const int n = show ? static_cast<int>(std::trunc(0.5 + kNoteIndexRange * fraction)) : -1;
        std::int32_t& last = p == 0 ? mLastNote0 : mLastNote1;
        const ControlID id = kNoteControl[static_cast<std::size_t>(p)];
        // The control is touched only when the note changes.
        if (n != last) {
            UpdateNoteDisplay(id, n, show);
            last = n;
        }
        // A delay longer than the tempo's maximum has no note.
        if (show && last != -1 &&
            std::trunc(double(lib->GetTempo(p)) * 2 * fraction) > lib->GetTempoMax(p)) {
            HideControlByID(id);
            last = -1;
        }
    }
    return true;
}
