// The VantaStereo view's layouts: engine 1 always from the whole-unit tables, engine 2 the same
// way 332 points to its right and gone while the routing popup stands on its fifth item (one
// effect over the whole unit); the effect lists keep the nib's items.
#include "editor/view/EditorAUViewVanta.h"
#include "editor/view/vanta_layouts.h"
#include "platform/trace/trace.h"

using namespace editor_layout;
using vanta_layout::kStereoEng2Offset;
using vanta_layout::kStereoTables;

namespace {

// The routing popup's item that runs one effect over the whole unit.
constexpr int kOneEffectItem = kRoutingWholeDNA + 1;
// The effect-type popups offer the whole-unit types; the list's last position has none.
constexpr int kStereoTypeItems = kNumEffectTypes - 1;
// Fewer visible triples than this leave engine 1's second row empty: the filler covers it.
constexpr int kFillerBelowTriples = 4;

}  // namespace

void EditorAUViewVanta::UpdateEffectsLists_Stereo() {
    const int v = GetControl32BitValueByID(controlID_EngRouting);
    if (v == mLastListRouting) return;
    mLastListRouting = v;
    if (View* list1 = FindControl(controlID_EffList1)) list1->setMaximum(kStereoTypeItems);
    mLastEng1Type = -1;
    if (v == kOneEffectItem) {
        HideControlByID(controlID_EffList2);
        return;
    }
    if (View* list2 = FindControl(controlID_EffList2)) list2->setMaximum(kStereoTypeItems);
    mLastEng2Type = -1;
}

void EditorAUViewVanta::DoEng1Layout_Stereo() {
    const auto type = ReadIndexParameter(XDeviceLibVanta::kSlotType1);
    if (!type || *type < 0 || *type >= kNumEffectTypes) {
        platform::trace("ERROR DoEng1Layout   index = %d \n", type.value_or(-1));
        return;
    }
    const int t = *type;
    if (t == mLastEng1Type) return;
    mLastEng1Type = t;
    const KnobTable& table = *kStereoTables[static_cast<std::size_t>(t)];
    // Engine 2 follows on this Idle; until then its triples wait, hidden, at engine 1's places.
    for (int i = 0; i < kNumEngineControls; ++i)
        PlaceTriple(i, table, 1, kStereoEng2Offset, false);
    // Engine 1's triples up to the first control the type does not use.
    bool visible = true;
    int shown = 0;
    for (int i = 0; i < kNumEngineControls; ++i) {
        if (table[static_cast<std::size_t>(i)].x == 0) visible = false;
        PlaceTriple(i, table, 0, 0, visible);
        if (visible) ++shown;
    }
    SetControlVisibleStateByID(controlID_lowerpanel, shown < kFillerBelowTriples);
    ShowControlByID(id_ptka_stereo);
    SetControl32BitValueByID(id_ptka_stereo,
                             vanta_layout::mEngBackgroundValue_Stereo[static_cast<std::size_t>(t)]);
    mLastEng2Type = -1;
}

void EditorAUViewVanta::DoEng2Layout_Stereo() {
    const auto type = ReadIndexParameter(XDeviceLibVanta::kSlotType2);
    if (!type || *type < 0 || *type >= kNumEffectTypes) {
        platform::trace("ERROR DoEng1Layout   index = %d \n", type.value_or(-1));
        return;
    }
    const int t = *type;
    if (t == mLastEng2Type) return;
    mLastEng2Type = t;
    const KnobTable& table = *kStereoTables[static_cast<std::size_t>(t)];
    const bool hidden = GetControl32BitValueByID(controlID_EngRouting) == kOneEffectItem;
    for (int i = 0; i < kNumEngineControls; ++i)
        PlaceTriple(i, table, 1, kStereoEng2Offset,
                    !hidden && table[static_cast<std::size_t>(i)].x != 0);
    for (const ControlID id :
         {controlID_Note(1), controlID_EffList2, controlID_TempoLed(1), controlID_Eng2Bypass,
          controlID_LabLev2, controlID_ValueLev2, controlID_KnobLev2})
        SetControlVisibleStateByID(id, !hidden);
    // In engine 2's place while it is gone: the panel that says so.
    SetControlVisibleStateByID(id_ebka_stereo, hidden);
    SetControlVisibleStateByID(controlID_Eng2BypassLabel, !hidden);
    SetControlVisibleStateByID(controlID_TempoLed2Label, !hidden);
    SetControlVisibleStateByID(controlID_EffList2, !hidden);
}

void EditorAUViewVanta::InitEng2Layout_Stereo() {
    for (int i = 0; i < kNumEngineControls; ++i)
        PlaceTriple(i, vanta_layout::kStereo_3Knobs, 1, kStereoEng2Offset, true);
}
