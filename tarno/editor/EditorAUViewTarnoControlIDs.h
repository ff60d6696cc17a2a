// The ControlIDs TarnoEditor's view finds its controls by (the kit binds every 'AUid' control to
// the Audio Unit parameter its number names, as in the shared view).
#pragma once

#include <array>

#include "editor/sheets/SheetControlIDs.h"
#include "editor/view/EditorAUViewControlIDs.h"
#include "tarno/params/tarno_param_bindings.h"

namespace tarno {

// Each parameter gives two controls from one slot, a label and a value, which differ only in
// kAUidLabel or kAUidValue; the two mixes take slots kMix1 and kMix2.
inline constexpr ControlID controlID_LabMix = AUidControl(slot::kMix1, kAUidLabel);
inline constexpr ControlID controlID_ValMix = AUidControl(slot::kMix1, kAUidValue);
inline constexpr ControlID controlID_LabLev = AUidControl(slot::kMix2, kAUidLabel);
inline constexpr ControlID controlID_ValLev = AUidControl(slot::kMix2, kAUidValue);
// A processor's three controls sit in consecutive slots that start at kControl1_1 (processor 1) or
// kControl1_2 (processor 2), so c2 and c3 are that slot + 1 and + 2.
inline constexpr ControlID controlID_Labe1c1 = AUidControl(slot::kControl1_1, kAUidLabel);
inline constexpr ControlID controlID_Labe1c2 = AUidControl(slot::kControl1_1 + 1, kAUidLabel);
inline constexpr ControlID controlID_Labe1c3 = AUidControl(slot::kControl1_1 + 2, kAUidLabel);
inline constexpr ControlID controlID_Vale1c1 = AUidControl(slot::kControl1_1, kAUidValue);
inline constexpr ControlID controlID_Vale1c2 = AUidControl(slot::kControl1_1 + 1, kAUidValue);
inline constexpr ControlID controlID_Vale1c3 = AUidControl(slot::kControl1_1 + 2, kAUidValue);
inline constexpr ControlID controlID_Labe2c1 = AUidControl(slot::kControl1_2, kAUidLabel);
inline constexpr ControlID controlID_Labe2c2 = AUidControl(slot::kControl1_2 + 1, kAUidLabel);
inline constexpr ControlID controlID_Labe2c3 = AUidControl(slot::kControl1_2 + 2, kAUidLabel);
inline constexpr ControlID controlID_Vale2c1 = AUidControl(slot::kControl1_2, kAUidValue);
inline constexpr ControlID controlID_Vale2c2 = AUidControl(slot::kControl1_2 + 1, kAUidValue);
inline constexpr ControlID controlID_Vale2c3 = AUidControl(slot::kControl1_2 + 2, kAUidValue);

// These re-export the shared view's and the sheets' IDs inside tarno, so the view names every
// control from one namespace; the tempo lights and note pictures take index 0 or 1, one per
// processor.
inline constexpr ControlID controlID_ConMenu = ::controlID_ConMenu;
inline constexpr ControlID controlID_TempoLed0 = controlID_TempoLed(0);
inline constexpr ControlID controlID_TempoLed1 = controlID_TempoLed(1);
inline constexpr ControlID controlID_Note0 = controlID_Note(0);
inline constexpr ControlID controlID_Note1 = controlID_Note(1);
inline constexpr ControlID controlID_PresetPopup = ::controlID_PresetPopup;
inline constexpr ControlID controlID_Emsg = editor_sheets::controlID_Emsg;
inline constexpr ControlID controlID_bdprog = editor_sheets::controlID_bdprog;

// The parameter texts in the order they are set up and shown: the mixes, then each processor's
// labels and values alternately.
struct ParameterTextID {
    // The control ID that InitLabels sets up and shows.
    ControlID id;
    // True sends the control to SetupAU_QELValue with the value style; false sends it to
    // SetupAU_QELLabel with the label style.
    bool isValue;
};
// Sixteen entries: two mixes plus six processor controls, each with a label and a value.
inline constexpr std::array<ParameterTextID, 16> kParameterTexts = {{
    {controlID_LabMix, false},
    {controlID_ValMix, true},
    {controlID_LabLev, false},
    {controlID_ValLev, true},
    {controlID_Labe1c1, false},
    {controlID_Vale1c1, true},
    {controlID_Labe1c2, false},
    {controlID_Vale1c2, true},
    {controlID_Labe1c3, false},
    {controlID_Vale1c3, true},
    {controlID_Labe2c1, false},
    {controlID_Vale2c1, true},
    {controlID_Labe2c2, false},
    {controlID_Vale2c2, true},
    {controlID_Labe2c3, false},
    {controlID_Vale2c3, true},
}};

}  // namespace tarno
