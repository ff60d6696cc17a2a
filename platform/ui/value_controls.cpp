// Text, value and container kinds: static text, slider, knob, picture, progress bar and
// the multi-pane container.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/ui/standard_controls.h"
#include "platform/ui/text_data.h"
#include "platform/ui/value_range.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

// Shared colours for the kinds below; the pressed slider thumb, the knob face and the tab strip
// add literal colours of their own.
const Color kTrack{0.55, 0.56, 0.60, 1};
const Color kThumb{0.92, 0.92, 0.94, 1};
const Color kEdge{0.30, 0.30, 0.33, 1};
const Color kText{0.08, 0.08, 0.08, 1};
const Color kAccent{0.25, 0.50, 0.90, 1};

// Turns a computed double into a value inside the view's range. A NaN or infinite input keeps the
// current value. Otherwise the number is held to minimum..maximum before std::lround rounds it
// (halves away from zero), so the int32 cast cannot overflow. With range 0..10, x = 10.6 gives 10
// and x = 3.5 gives 4.
std::int32_t clampToRange(const View& v, double x) {
    if (!std::isfinite(x)) return v.value();
    x = std::clamp(x, double(v.minimum()), double(v.maximum()));
    return static_cast<std::int32_t>(std::lround(x));
}

// One wheel notch: a hundredth of the range, at least one step; one step with the option key.
bool stepByWheel(View& v, int delta, Modifiers modifiers) {
    const double range = double(v.maximum()) - double(v.minimum());
    // An empty range (minimum == maximum) has nothing to step, so the wheel is reported unused.
    if (range <= 0) return false;
    // With a range of 0..1000 a notch is 10. With 0..50, round(0.5) is 1, and max keeps it at 1.
    const double step = (modifiers & optionKey) ? 1.0 : std::max(1.0, std::round(range / 100));
    // The delta may be negative and span several notches, and clampToRange stops at either limit.
    // With range 0..1000, value 995 and delta 2, 1015 is held to 1000. True is answered even when
    // the value was already at the limit.
    v.setValue(clampToRange(v, v.value() + delta * step));
    return true;
}

}  // namespace

// ---- the value rules

double valueFraction(const View& view) {
    // Computed in double so that maximum minus minimum cannot overflow int32. With range -10..10
    // and value 5, the fraction is 15 / 20 = 0.75.
    const double range = double(view.maximum()) - double(view.minimum());
    return range > 0 ? (double(view.value()) - view.minimum()) / range : 0.0;
}

std::int32_t valueAtFraction(const View& view, double fraction) {
    if (!std::isfinite(fraction)) return view.value();
    // Out-of-range fractions pin to a limit rather than being rejected. With range 0..100 and
    // fraction 0.333, the result is 33.3, which rounds to 33.
    fraction = std::clamp(fraction, 0.0, 1.0);
    return clampToRange(
        view, view.minimum() + fraction * (double(view.maximum()) - double(view.minimum())));
}

std::int32_t knobDragValue(const View& view, std::int32_t startValue, const MouseTracking& t,
                           double dragPoints) {
    // Rightward x and upward movement both count, upward being a falling y, so a diagonal up-right
    // drag adds the two.
    const double moved = (t.where.x - t.start.x) - (t.where.y - t.start.y);
    const double points = (t.modifiers & optionKey) ? dragPoints * 10 : dragPoints;
    const double range = double(view.maximum()) - double(view.minimum());
    // With range 0..100 and dragPoints 200, a 50-point move right from startValue 40 gives 40 + 25
    // = 65. With the option key the divisor is 2000, so the same move adds only 2.5, which rounds.
    return clampToRange(view, startValue + moved * range / points);
}

// ---- StaticText

void StaticText::setText(std::string text) {
    mText = std::move(text);
    invalidate();
}

void StaticText::draw(GraphicsContext& g) {
    g.setFillColor(effectiveTextColor(*this, kText));
    TextOptions o;
    o.justification = effectiveJustification(*this, TextJustification::left);
    o.wrap = true;
    g.drawText(mText, effectiveFont(*this, kThemeSmallSystemFont), bounds(), o);
}

Status StaticText::setControlData(ControlDataTag tag, const ControlData& data) {
    // Text tags are converted through text_data; every other tag (such as the font style) goes to
    // View. A failed conversion answers errDataSizeMismatch and leaves the text unchanged.
    if (!text_data::isTextTag(tag)) return View::setControlData(tag, data);
    auto text = text_data::fromData(tag, data);
    if (!text) return errDataSizeMismatch;
    setText(std::move(*text));
    return noErr;
}

Status StaticText::getControlData(ControlDataTag tag, ControlData& out) const {
    if (!text_data::isTextTag(tag)) return View::getControlData(tag, out);
    out = text_data::asData(tag, mText);
    return noErr;
}

// ---- Slider

ControlPartCode Slider::hitTest(Point local) const {
    // The whole bounds count as the indicator, so a press anywhere on the track jumps the thumb
    // there via follow.
    return bounds().contains(local) ? kControlIndicatorPart : kControlNoPart;
}

std::int32_t Slider::valueAt(Point local) const {
    const Rect b = bounds();
    double f;
    // The 6-point insets match the track drawn in draw. At width 112: x = 6 gives 0, x = 62 gives
    // 0.5, x = 118 gives 1. Vertically the fraction is inverted. A side of 12 points or less gives
    // fraction 0, which is the minimum.
    if (isVertical())
        f = b.height() > 12 ? 1.0 - (local.y - 6) / (b.height() - 12) : 0.0;  // top is maximum
    else
        f = b.width() > 12 ? (local.x - 6) / (b.width() - 12) : 0.0;
    return valueAtFraction(*this, f);
}

void Slider::follow(Point local) {
    setValue(valueAt(local));
}

bool Slider::trackMouseDown(MouseTracking& t, ControlPartCode&) {
    // The hilite makes draw use the pressed thumb colour for the rest of the track.
    setHilite(kControlIndicatorPart);
    follow(t.where);
    return true;
}

void Slider::trackMouseDragged(MouseTracking& t) {
    follow(t.where);
}

ControlPartCode Slider::trackMouseUp(MouseTracking& t) {
    // Always answers the indicator part, even when released outside, because valueAt clamps any
    // point into the range.
    follow(t.where);
    setHilite(kControlNoPart);
    return kControlIndicatorPart;
}

bool Slider::handleWheel(int delta, Modifiers modifiers) {
    return stepByWheel(*this, delta, modifiers);
}

void Slider::draw(GraphicsContext& g) {
    const Rect b = bounds();
    const double f = valueFraction(*this);
    g.setFillColor(kTrack);
    Rect thumb;
    if (isVertical()) {
        g.fillRoundedRect(Rect::make(b.width() / 2 - 2, 6, 4, b.height() - 12), 2);
        // Uses the same mapping as valueAt, so after a drag the 10-point thumb is centred under
        // the mouse.
        const double y = 6 + (1 - f) * (b.height() - 12);
        thumb = Rect::make(1, y - 5, b.width() - 2, 10);
    } else {
        g.fillRoundedRect(Rect::make(6, b.height() / 2 - 2, b.width() - 12, 4), 2);
        const double x = 6 + f * (b.width() - 12);
        thumb = Rect::make(x - 5, 1, 10, b.height() - 2);
    }
    g.setFillColor(hilite() ? Color{0.8, 0.8, 0.85, 1} : kThumb);
    g.fillRoundedRect(thumb, 3);
    g.setStrokeColor(kEdge);
    g.strokeRoundedRect(thumb, 3);
}

// ---- Knob

ControlPartCode Knob::hitTest(Point local) const {
    return bounds().contains(local) ? kControlIndicatorPart : kControlNoPart;
}

bool Knob::trackMouseDown(MouseTracking&, ControlPartCode&) {
    // A knob is dragged relative to the press, so pressing alone never changes the value, unlike
    // the slider.
    mStartValue = value();
    setHilite(kControlIndicatorPart);
    return true;
}

void Knob::trackMouseDragged(MouseTracking& t) {
    setValue(knobDragValue(*this, mStartValue, t, kKnobDragPoints));
}

ControlPartCode Knob::trackMouseUp(MouseTracking& t) {
    // Applies the release point once more, so the final value matches where the button came up.
    trackMouseDragged(t);
    setHilite(kControlNoPart);
    return kControlIndicatorPart;
}

bool Knob::handleWheel(int delta, Modifiers modifiers) {
    return stepByWheel(*this, delta, modifiers);
}

void Knob::draw(GraphicsContext& g) {
    const Rect b = bounds();
    // Uses the largest circle that fits centred with a 1-point margin; bounds too small for it
    // draw nothing.
    const double d = std::min(b.width(), b.height()) - 2;
    if (d <= 0) return;
    const Rect face = Rect::make((b.width() - d) / 2, (b.height() - d) / 2, d, d);
    g.setFillColor({0.22, 0.22, 0.25, 1});
    g.fillEllipse(face);
    g.setStrokeColor({0.6, 0.6, 0.65, 1});
    g.strokeEllipse(face);
    // 270 degrees of travel, from lower left to lower right.
    const double pi = std::numbers::pi;
    // In radians: fraction 0 gives 0.75π and fraction 1 gives 2.25π. Fraction 0.5 gives 1.5π, the
    // top.
    const double angle = pi * 0.75 + valueFraction(*this) * pi * 1.5;
    const Point c = face.center();
    const double r = d / 2 - 3;
    g.setStrokeColor(isActiveAndEnabled() ? Color{1, 1, 1, 1} : Color{0.5, 0.5, 0.5, 1});
    g.setLineWidth(2);
    // Draws the pointer from 30% of the radius out to r, which sits 3 points inside the face's
    // edge.
    g.strokeLine({c.x + std::cos(angle) * r * 0.3, c.y + std::sin(angle) * r * 0.3},
                 {c.x + std::cos(angle) * r, c.y + std::sin(angle) * r});
}

// ---- Picture

std::string Picture::currentImageName() const {
    // Without a name, nothing is drawn.
    if (mImageName.empty()) return {};
    if (!mPerValue) return mImageName;
    std::string base = mImageName;
    // In per-value mode the value goes before the extension: "dial.png" with value 3 gives
    // "dial3.png". A name without ".png" just gets the value and ".png" appended.
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0)
        base.resize(base.size() - 4);
    return base + std::to_string(value()) + ".png";
}

ControlPartCode Picture::hitTest(Point local) const {
    // A picture with command ID 0 answers no part, so hitView passes clicks on to views beneath
    // it.
    return commandID() != 0 && bounds().contains(local) ? kControlLabelPart : kControlNoPart;
}

void Picture::draw(GraphicsContext& g) {
    const std::string name = currentImageName();
    if (name.empty()) return;
    ImageCache* cache = imageCache();
    // A missing cache or image draws nothing rather than failing.
    if (!cache) return;
    if (auto img = cache->image(name)) g.drawImage(*img, bounds());
}

// ---- ProgressBar

void ProgressBar::draw(GraphicsContext& g) {
    const Rect b = bounds();
    g.setFillColor({0.85, 0.85, 0.87, 1});
    g.fillRoundedRect(b, 3);
    g.setFillColor(kAccent);
    // The fill's width is the value fraction; an empty range leaves only the background and edge.
    g.fillRoundedRect(Rect::make(0, 0, b.width() * valueFraction(*this), b.height()), 3);
    g.setStrokeColor(kEdge);
    g.strokeRoundedRect(b, 3);
}

// ---- MultiPane

MultiPane::MultiPane() : View(kControlKindMultiPane) {
    // The value is the 1-based index of the shown pane. The range starts as 1..1 and grows as
    // panes are added.
    setRange(1, 1);
}

void MultiPane::setShowsTabs(bool on) {
    mTabs = on;
    invalidate();
}

Rect MultiPane::paneArea() const {
    const Rect b = bounds();
    return mTabs ? Rect::make(0, kTabHeight, b.width(), b.height() - kTabHeight) : b;
}

void MultiPane::subviewAdded(View& pane) {
    // The maximum follows the pane count. A new pane, whose index is the new count, is shown only
    // if the value already selects it; with value 1, the first pane shows and later ones start
    // hidden.
    setMaximum(static_cast<std::int32_t>(subviewCount()));
    pane.setVisible(static_cast<std::int32_t>(subviewCount()) == value());
}

void MultiPane::showSelectedPane() {
    for (std::size_t i = 0; i < subviewCount(); ++i)
        subviewAt(i)->setVisible(static_cast<std::int32_t>(i + 1) == value());
}

int MultiPane::tabAt(Point local) const {
    // Tabs split the width equally and answer 1-based numbers; 0 means no tab. With width 300 and
    // 3 panes, w is 100 and x = 150 gives tab 2. Points in the strip but beyond the last tab also
    // give 0.
    if (!mTabs || subviewCount() == 0 || local.y < 0 || local.y >= kTabHeight) return 0;
    const double w = bounds().width() / static_cast<double>(subviewCount());
    if (w <= 0 || local.x < 0) return 0;
    const int tab = static_cast<int>(local.x / w) + 1;
    return tab <= static_cast<int>(subviewCount()) ? tab : 0;
}

ControlPartCode MultiPane::hitTest(Point local) const {
    // The part code is the tab number itself, so parts 1..n name the tabs.
    return tabAt(local) > 0 ? static_cast<ControlPartCode>(tabAt(local)) : kControlNoPart;
}

bool MultiPane::trackMouseDown(MouseTracking& t, ControlPartCode& part) {
    const int tab = tabAt(t.where);
    part = static_cast<ControlPartCode>(tab);
    // Answering false ends tracking at the press, with the tab in `part`. setValue only takes
    // effect when a tab was hit.
    if (tab > 0) setValue(tab);
    return false;
}

void MultiPane::draw(GraphicsContext& g) {
    if (!mTabs) return;
    const Rect b = bounds();
    g.setStrokeColor(kEdge);
    // Draws a frame around the pane area below the strip.
    g.strokeRect(paneArea());
    const std::size_t n = subviewCount();
    if (n == 0) return;
    const double w = b.width() / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Each tab is inset 1 point from its share of the width, so neighbouring tabs do not
        // touch.
        const Rect tab = Rect::make(i * w + 1, 1, w - 2, kTabHeight - 1);
        const bool selected = static_cast<std::int32_t>(i + 1) == value();
        g.setFillColor(selected ? Color{1, 1, 1, 1} : Color{0.80, 0.80, 0.83, 1});
        g.fillRoundedRect(tab, 4);
        g.strokeRoundedRect(tab, 4);
        g.setFillColor(kText);
        TextOptions o;
        o.justification = TextJustification::center;
        o.centerVertically = true;
        g.drawText(subviewAt(i)->title(), Font::theme(kThemeSmallSystemFont), tab, o);
    }
}

}  // namespace platform::ui
