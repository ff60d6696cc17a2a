// The kit's value controls: knobs, slider, meters and the XY pad.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/kit/kit_controls.h"

namespace platform::ui {

namespace {

// kTrack fills the slider track, the arc knob's groove and the XY pad. kLit marks the value, and
// kEdge outlines the pad.
const Color kTrack{0.16, 0.17, 0.19, 1};
const Color kLit{0.96, 0.62, 0.20, 1};
const Color kEdge{0.45, 0.46, 0.50, 1};

// Frames are square and stacked, so the count is height over width: 32 wide and 320 tall gives 10.
// A zero-width or short image counts as one frame.
int framesOf(const Image& strip) {
    return std::max(1, strip.height() / std::max(1, strip.width()));
}

}  // namespace

// ---- knobs

void TKnobControl::CompatibleDraw(GraphicsContext& g) {
    // Draws nothing when the title is empty or names no image.
    if (auto strip = kitImage(*this, title()))
        drawFilmstripFrame(g, *strip, filmstripFrame(*this, framesOf(*strip)), Bounds());
}

Status TKnobControl::StartTracking(MouseTracking& t) {
    // The drag is measured from the value at the press, not from where the click lands, so a click
    // without movement leaves the value as it was.
    mStartValue = GetValue();
    setHilite(kControlIndicatorPart);
    (void)t;
    return noErr;
}

std::int32_t TKnobControl::DraggedValue(const MouseTracking& t) const {
    return knobDragValue(*this, mStartValue, t, kDragPoints);
}

Status TKnobControl::StillTracking(MouseTracking& t) {
    // Each movement recomputes from the press value, so small steps do not add up rounding errors.
    SetValue(DraggedValue(t));
    return noErr;
}

void TKnobArcControl::CompatibleDraw(GraphicsContext& g) {
    const Rect b = Bounds();
    // Takes the shorter side less 4 so the 3-point stroke fits, giving 26 for 40 by 30 bounds. A
    // side of 4 or less draws nothing.
    const double d = std::min(b.width(), b.height()) - 4;
    if (d <= 0) return;
    const Point c = b.center();
    cairo_t* cr = g.native();
    const double pi = std::numbers::pi;
    // Cairo angles run clockwise with y down. The arc starts at lower left (135°) and sweeps 270°
    // to lower right, leaving the gap at the bottom. A fraction of 0.5 ends straight up.
    const double start = pi * 0.75, sweep = pi * 1.5;
    // The line width and colour set here would otherwise leak into later drawing on the same
    // context.
    cairo_save(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, kTrack.red, kTrack.green, kTrack.blue, 1);
    cairo_arc(cr, c.x, c.y, d / 2, start, start + sweep);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, kLit.red, kLit.green, kLit.blue, IsEnabled() ? 1.0 : 0.4);
    cairo_arc(cr, c.x, c.y, d / 2, start, start + sweep * valueFraction(*this));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- slider

std::int32_t TSliderControl::ValueAt(Point local) const {
    const Rect b = Bounds();
    // Uses the same 4-point inset at each end as the drawn track, and the vertical axis is
    // inverted so the top is the maximum. At width 108, x = 54 gives (54 - 4) / 100 = 0.5. Bounds
    // of 8 or less give 0.
    const double f = IsVertical() ? (b.height() > 8 ? 1.0 - (local.y - 4) / (b.height() - 8) : 0)
                                  : (b.width() > 8 ? (local.x - 4) / (b.width() - 8) : 0);
    return valueAtFraction(*this, f);
}

Status TSliderControl::StartTracking(MouseTracking& t) {
    setHilite(kControlIndicatorPart);
    // Unlike the knob, the slider jumps to the press point at once.
    SetValue(ValueAt(t.where));
    return noErr;
}

Status TSliderControl::StillTracking(MouseTracking& t) {
    SetValue(ValueAt(t.where));
    return noErr;
}

void TSliderControl::CompatibleDraw(GraphicsContext& g) {
    const Rect b = Bounds();
    const double f = valueFraction(*this);
    g.setFillColor(kTrack);
    Point at;
    if (IsVertical()) {
        g.fillRoundedRect(Rect::make(b.width() / 2 - 2, 4, 4, b.height() - 8), 2);
        at = {b.width() / 2, 4 + (1 - f) * (b.height() - 8)};
    } else {
        g.fillRoundedRect(Rect::make(4, b.height() / 2 - 2, b.width() - 8, 4), 2);
        at = {4 + f * (b.width() - 8), b.height() / 2};
    }
    // The thumb image is centred on the value point at its own size. Without it, an 8-point dot is
    // drawn.
    if (auto thumb = kitImage(*this, title())) {
        g.drawImage(*thumb, Rect::make(at.x - thumb->width() / 2.0, at.y - thumb->height() / 2.0,
                                       thumb->width(), thumb->height()));
    } else {
        g.setFillColor(kLit);
        g.fillEllipse(Rect::make(at.x - 4, at.y - 4, 8, 8));
    }
}

// ---- meters

void TMeterControl::CompatibleDraw(GraphicsContext& g) {
    if (auto strip = kitImage(*this, title()))
        drawFilmstripFrame(g, *strip, filmstripFrame(*this, framesOf(*strip)), Bounds());
}

void TMeterPartialControl::CompatibleDraw(GraphicsContext& g) {
    const Rect b = Bounds();
    // The "0" image covers the bounds. The "1" image is then clipped to the value: from the bottom
    // when taller than wide (height 100, fraction 0.3 keeps y 70 to 100), from the left otherwise.
    if (auto off = kitImage(*this, title() + "0")) g.drawImage(*off, b);
    auto on = kitImage(*this, title() + "1");
    if (!on) return;
    const double f = valueFraction(*this);
    GraphicsContext::Saved saved(g);
    if (b.height() > b.width())
        g.clipToRect(Rect::make(0, b.height() * (1 - f), b.width(), b.height() * f));
    else
        g.clipToRect(Rect::make(0, 0, b.width() * f, b.height()));
    g.drawImage(*on, b);
}

// ---- XY pad

void TXYControl::Follow(Point local) {
    const Rect b = Bounds();
    // Empty bounds would divide by zero.
    if (b.width() <= 0 || b.height() <= 0) return;
    // y is inverted so the top is the maximum, and both axes share the control's range. mY is not
    // the toolkit's value, so the view invalidates itself, and only when mY changes.
    const std::int32_t y = valueAtFraction(*this, 1.0 - local.y / b.height());
    if (y != mY) {
        mY = y;
        Invalidate();
    }
    SetValue(valueAtFraction(*this, local.x / b.width()));
}

Status TXYControl::StartTracking(MouseTracking& t) {
    setHilite(kControlIndicatorPart);
    Follow(t.where);
    return noErr;
}

Status TXYControl::StillTracking(MouseTracking& t) {
    Follow(t.where);
    return noErr;
}

Status TXYControl::SetData(ControlDataTag tag, const ControlData& data) {
    if (tag != kYValueTag) return TViewNoCompositingCompatible::SetData(tag, data);
    const auto* y = data.get<std::int32_t>();
    if (!y) return errDataSizeMismatch;
    // Pulled into the control's range, so with 0..127 a value of 200 becomes 127.
    mY = std::clamp(*y, GetMinimum(), GetMaximum());
    Invalidate();
    return noErr;
}

Status TXYControl::GetData(ControlDataTag tag, ControlData& out) const {
    if (tag != kYValueTag) return TViewNoCompositingCompatible::GetData(tag, out);
    out = mY;
    return noErr;
}

void TXYControl::CompatibleDraw(GraphicsContext& g) {
    const Rect b = Bounds();
    g.setFillColor(kTrack);
    g.fillRect(b);
    g.setStrokeColor(kEdge);
    g.strokeRect(b.inset(0.5, 0.5));
    const double range = double(GetMaximum()) - double(GetMinimum());
    // valueFraction covers only x, so y's fraction is worked out from mY. An empty range puts the
    // dot at the bottom.
    const double fy = range > 0 ? (double(mY) - GetMinimum()) / range : 0.0;
    const Point at{valueFraction(*this) * b.width(), (1 - fy) * b.height()};
    g.setFillColor(kLit);
    g.fillEllipse(Rect::make(at.x - 4, at.y - 4, 8, 8));
}

}  // namespace platform::ui
