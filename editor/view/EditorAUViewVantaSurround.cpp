// The VantaSurround view: the nib's fixed layout of the surround reverb; only the rear mix follows
// the routing.
#include "editor/view/EditorAUViewVanta.h"

namespace {

// The routing popup's first item: the surround reverb fed in stereo, which has no rear mix.
constexpr int kStereoInItem = 1;

}  // namespace

void EditorAUViewVanta::InitLayout_SS() {
    // The routing popup is drawn again with the value it holds; its parameter is left alone (a
    // value set on the popup would go to the unit as a routing change).
    if (View* popup = FindControl(controlID_EngRouting)) popup->redraw();
}

void EditorAUViewVanta::DoEngLayout_SS() {
    const int v = GetControl32BitValueByID(controlID_EngRouting);
    if (v == mLastListRouting) return;
    mLastListRouting = v;
    const bool rear = v != kStereoInItem;
    SetControlVisibleStateByID(controlID_LabLev2, rear);
    SetControlVisibleStateByID(controlID_ValueLev2, rear);
    SetControlVisibleStateByID(controlID_KnobLev2, rear);
}
