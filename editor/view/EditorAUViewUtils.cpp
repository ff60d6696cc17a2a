// The control utilities every part of the view uses: each finds the control by its ControlID in
// the view and silently skips a control the nib lacks.
#include <algorithm>

#include "editor/view/EditorAUViewVanta.h"
#include "platform/kit/kit_view.h"

namespace ui = platform::ui;

// Every lookup starts from the root pane; with no root pane, or no control with that ID under it,
// the result is null, and each utility below then does nothing or returns a default.
ui::View* EditorAUViewVanta::FindControl(ControlID id) const {
    ui::View* root = GetRootPane();
    return root ? root->findByID(id) : nullptr;
}

// A null pane falls back to the root-pane search, so the pane overloads below take nullptr to mean
// the whole view.
ui::View* EditorAUViewVanta::FindControl(View* pane, ControlID id) const {
    return pane ? pane->findByID(id) : FindControl(id);
}

void EditorAUViewVanta::HideControlByID(ControlID id) {
    if (View* c = FindControl(id)) {
        // Hiding a hidden control changes nothing on screen (the idle tick hides the same
        // displays again and again).
        const bool wasVisible = c->isVisible();
        c->hide();
        if (ViewBuild().redrawsShownAndHidden && wasVisible) c->redraw();
    }
}

void EditorAUViewVanta::ShowControlByID(ControlID id) {
    if (View* c = FindControl(id)) {
        const bool wasVisible = c->isVisible();
        c->show();
        // As in HideControlByID, a redraw follows only a real change (hidden to shown), and only
        // in builds with redrawsShownAndHidden.
        if (ViewBuild().redrawsShownAndHidden && !wasVisible) c->redraw();
    }
}

void EditorAUViewVanta::SetControlVisibleStateByID(ControlID id, bool visible) {
    // Builds that redraw go through Show/HideControlByID to get their redraw on change; the others
    // only set visibility, with no redraw.
    if (ViewBuild().redrawsShownAndHidden) {
        visible ? ShowControlByID(id) : HideControlByID(id);
        return;
    }
    if (View* c = FindControl(id)) c->setVisible(visible);
}

std::int32_t EditorAUViewVanta::GetControl32BitValueByID(ControlID id) const {
    const View* c = FindControl(id);
    // A missing control reads as 0, which DoControlMenu, for one, rejects as out of range.
    return c ? c->value() : 0;
}

void EditorAUViewVanta::SetControl32BitValueByID(ControlID id, std::int32_t value) {
    if (View* c = FindControl(id)) {
        c->setValue(value);
        // The redraw follows every set, even when the value did not change.
        c->redraw();
    }
}

ui::Status EditorAUViewVanta::GetControlDataByID_UInt32(ControlID id, ui::ControlDataTag tag,
                                                        std::uint32_t* out) const {
    const View* c = FindControl(id);
    // A missing control or a zero tag returns -1 rather than a ui status; on any failure out is
    // left untouched, so callers preset it (BlinkTempoLights starts from kLedOff).
    if (!c || tag == 0) return -1;
    ui::ControlData data;
    const ui::Status s = c->getData(tag, data);
    if (s != ui::noErr) return s;
    const auto word = ui::wordData(data);
    // Data that is not one word fails with errDataSizeMismatch; out may be null just to test that
    // the tag holds a word.
    if (!word) return ui::errDataSizeMismatch;
    if (out) *out = *word;
    return ui::noErr;
}

void EditorAUViewVanta::SetControlDataByID_UInt32(ControlID id, ui::ControlDataTag tag,
                                                  std::uint32_t value) {
    SetControlDataByID_UInt32(nullptr, id, tag, value);
}

void EditorAUViewVanta::SetControlDataByID_UInt32(View* pane, ControlID id, ui::ControlDataTag tag,
                                                  std::uint32_t value) {
    // A zero tag is ignored, as in the getter.
    if (tag == 0) return;
    if (View* c = FindControl(pane, id)) c->setData(tag, value);
}

void EditorAUViewVanta::SetControlFontStyle(ControlID id, const ControlFontStyleRec* style) {
    SetControlFontStyle(nullptr, id, style);
}

void EditorAUViewVanta::SetControlFontStyle(View* pane, ControlID id,
                                            const ControlFontStyleRec* style) {
    if (!style) return;
    if (View* c = FindControl(pane, id)) c->setData(ui::kControlFontStyleTag, *style);
}

void EditorAUViewVanta::SetControlBoundsByID(ControlID id, const Rect* bounds) {
    if (!bounds) return;
    if (View* c = FindControl(id)) c->setFrame(*bounds);
}

void EditorAUViewVanta::SetControl32MinMaxByID(ControlID id, std::int32_t min, std::int32_t max) {
    if (View* c = FindControl(id)) {
        c->setRange(min, max);
        c->redraw();
    }
}

void EditorAUViewVanta::SetControlPlacement(ControlID id, Point origin, Size size, float dx,
                                            float dy, bool show) {
    View* c = FindControl(id);
    if (!c) return;
    c->hide();
    // The frame is origin plus the offset: a _DSA knob at {139, 110} with dx = kEng2Offset (220)
    // lands at {359, 110}. The control is hidden first and shown and redrawn only when show is
    // set.
    c->setFrame(Rect{{origin.x + dx, origin.y + dy}, size});
    if (show) {
        c->show();
        c->redraw();
    }
    // A control backed by a kit view also has its cached background flushed and is reactivated,
    // whether or not it was shown.
    if (const auto kitView = c->data<ui::TViewNoCompositingCompatible*>(ui::kKitViewObjectTag);
        kitView && *kitView) {
        (*kitView)->FlushStaticBackground();
        (*kitView)->ActivateView();
    }
}

ui::Status EditorAUViewVanta::GetEditTextText(View* control, std::string* text) {
    if (!control || !text) return ui::paramErr;
    ui::ControlData data;
    const ui::Status s = control->getData(ui::kControlEditTextTextTag, data);
    if (s != ui::noErr) return s;
    const auto* bytes = data.get<ui::Bytes>();
    if (!bytes) return ui::errDataSizeMismatch;
    // At most kMaxEditTextBytes bytes are copied; longer text is cut there.
    text->assign(bytes->begin(), bytes->begin() + std::min(bytes->size(), kMaxEditTextBytes));
    return ui::noErr;
}

ui::Status EditorAUViewVanta::CopyEditTextCFString(View* control, std::string* text) {
    if (!control || !text) return ui::paramErr;
    const auto value = control->data<std::string>(ui::kControlEditTextCFStringTag);
    // A control with no string under that tag gives errDataNotSupported and leaves text unchanged.
    if (!value) return ui::errDataNotSupported;
    *text = *value;
    return ui::noErr;
}

ui::Status EditorAUViewVanta::SetEditTextCFString(View* control, const std::string* text,
                                                  bool redraw) {
    if (!control || !text) return ui::paramErr;
    const ui::Status s = control->setData(ui::kControlEditTextCFStringTag, *text);
    // The redraw needs both a successful set and the request; the status is returned either way.
    if (s == ui::noErr && redraw) control->redraw();
    return s;
}

ui::Status EditorAUViewVanta::SetStaticTextCFString(View* control, const std::string* text,
                                                    bool redraw) {
    if (!control || !text) return ui::paramErr;
    const ui::Status s = control->setData(ui::kControlStaticTextCFStringTag, *text);
    if (s == ui::noErr && redraw) control->redraw();
    return s;
}

ui::Status EditorAUViewVanta::SetStaticTextCFStringByID(ControlID id, const std::string* text,
                                                        bool redraw) {
    // A missing control reaches SetStaticTextCFString as null and gives paramErr.
    return SetStaticTextCFString(FindControl(id), text, redraw);
}

ui::Status EditorAUViewVanta::GetPopupButtonMenuRef(View* control, ui::MenuRef* menu) {
    if (!control || !menu) return ui::paramErr;
    const auto value = control->data<ui::MenuRef>(ui::kControlPopupButtonMenuRefTag);
    if (!value) return ui::errDataNotSupported;
    *menu = *value;
    return ui::noErr;
}

ui::MenuRef EditorAUViewVanta::PopupMenu(ControlID id) {
    View* c = FindControl(id);
    if (!c) return nullptr;
    // A popup that already holds a non-null menu gets it back as it is.
    if (auto menu = c->data<ui::MenuRef>(ui::kControlPopupButtonMenuRefTag); menu && *menu)
        return *menu;
    // Otherwise a new menu is made and attached; if attaching fails the caller gets null, which
    // InitControlMenu and UpdatePresetControl check for.
    ui::MenuRef menu = ui::Menu::create(1);
    if (c->setData(ui::kControlPopupButtonMenuRefTag, menu) != ui::noErr) return nullptr;
    return menu;
}
