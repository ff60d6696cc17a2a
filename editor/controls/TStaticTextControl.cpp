/*
 * Shows a text that comes from the title, from 'cfst' data or from the value, and turns mouse
 * drags into value changes. Initialize takes the title first; a later SetData or value change
 * replaces it. While tracking, the last point stays put until the movement adds up to a new value.
 */
#include "editor/controls/TStaticTextControl.h"

#include <algorithm>
#include <cmath>

#include "platform/trace/trace.h"

namespace ui = platform::ui;

std::uint32_t TStaticTextControl::GetBehaviors() const {
    return TViewNoCompositingCompatible::GetBehaviors() | ui::kControlSupportsEmbedding |
           ui::kControlHasSpecialBackground;
}

ui::Status TStaticTextControl::Initialize() {
    TitleChanged();
    return ui::noErr;
}

void TStaticTextControl::ValueChanged() {
    // The control knows one mode: the text becomes the value.
    mText = std::to_string(GetValue());
    platform::trace("TStaticTextControl::ValueChanged() value = %f \n", double(GetValue()));
    Invalidate();
}

ui::Status TStaticTextControl::SetData(ui::ControlDataTag tag, const ui::ControlData& data) {
    if (tag != ui::kControlStaticTextCFStringTag) {
        const ui::Status status = TViewNoCompositingCompatible::SetData(tag, data);
        return status == ui::errDataNotSupported ? ui::noErr : status;  // other tags are ignored
    }
    const auto* text = data.get<std::string>();
    // Data that is not a string leaves the text as it was.
    if (!text) return ui::errDataSizeMismatch;
    mText = *text;  // a copy: the caller keeps its string
    Invalidate();
    return ui::noErr;
}

void TStaticTextControl::CompatibleDraw(ui::GraphicsContext& g) {
    // An empty text draws nothing at all.
    if (mText.empty()) return;
    g.setFillColor({1, 1, 1, 1});
    ui::TextOptions o;
    o.justification = ui::TextJustification::center;
    o.wrap = true;
    g.drawText(mText, ui::Font::theme(ui::kThemeMiniSystemFont), Bounds(), o);
}

double TStaticTextControl::DraggedValue(double value, double min, double max, ui::Point lastPoint,
                                        ui::Point point, ui::Modifiers modifiers) {
    const double dx = point.x - lastPoint.x;
    const double dy = point.y - lastPoint.y;
    // Control wins over option when both keys are held.
    const double divisor = (modifiers & ui::controlKey)  ? kControlDragDivisor
                           : (modifiers & ui::optionKey) ? kOptionDragDivisor
                                                         : kDragDivisor;
    // Example: with a range of 0 to 100 and no modifier, moving 10 points right or 10 points up
    // (dy = -10) gives 0 + 10 × 100 / 50 = 20. rint rounds to the nearest whole value.
    return std::rint(value + (dx - dy) * (max - min) / divisor);
}

ui::Status TStaticTextControl::StartTracking(ui::MouseTracking& t) {
    // The last point stays where the press began, so each movement is measured from that point.
    t.autoAdvanceLastPoint = false;
    return ui::noErr;
}

ui::Status TStaticTextControl::StillTracking(ui::MouseTracking& t) {
    t.autoAdvanceLastPoint = false;  // small movements add up until they change the value
    const double min = GetMinimum(), max = GetMaximum();
    const double v =
        std::clamp(DraggedValue(GetValue(), min, max, t.lastPoint, t.where, t.modifiers), min, max);
    const auto next = static_cast<std::int32_t>(v);
    // Past either end the clamped value stops changing, so the last point stays behind. Dragging
    // back must first cover the overshoot before the value moves again.
    if (next != GetValue()) {
        SetValue(next);
        t.lastPoint = t.where;
    }
    return ui::noErr;
}
