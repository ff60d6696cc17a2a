#include "platform/vst/gui/controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/vst/gui/bitmap.h"

namespace platform::vst {
namespace {

// The knob turns 270 degrees, from 225 degrees (7:30) clockwise to -45 degrees (4:30).
constexpr double kStartAngle = 225.0;
// Angles follow the mathematical convention, counter-clockwise from 3 o'clock: t = 0 gives 225, t
// = 0.5 gives 90 (12 o'clock), t = 1 gives -45.
constexpr double kSweep = 270.0;

}  // namespace

CKnob::CKnob(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background,
             CBitmap* handle, CPoint offset)
    : CControl(size, listener, tag, background), mHandle(handle), mOffset(offset) {}

CPoint CKnob::handlePoint(float value) const {
    const CRect& r = getViewSize();
    const double range = getMax() - getMin();
    // An empty or inverted range draws the value at the minimum.
    const double t = range > 0 ? (value - getMin()) / range : 0;
    const double angle = (kStartAngle - kSweep * t) * std::numbers::pi / 180.0;
    // The handle ends mInset pixels inside the smaller of the two half-sides.
    const double radius = std::min(r.width(), r.height()) / 2.0 - mInset;
    const double cx = r.left + r.width() / 2.0;
    const double cy = r.top + r.height() / 2.0;
    // Screen y grows downward, so the sine is subtracted.
    return {int(std::lround(cx + radius * std::cos(angle))),
            int(std::lround(cy - radius * std::sin(angle)))};
}

void CKnob::draw(CDrawContext& context) {
    const CRect& r = getViewSize();
    if (CBitmap* face = getBackground()) face->draw(context, r, mOffset);
    const CPoint centre{r.left + r.width() / 2, r.top + r.height() / 2};
    const CPoint end = handlePoint(getValue());
    if (mHandle) {
        const int w = mHandle->getWidth(), h = mHandle->getHeight();
        mHandle->draw(context,
                      {end.h - w / 2, end.v - h / 2, end.h - w / 2 + w, end.v - h / 2 + h});
        return;
    }
    // The handle: a shadow line under the lit one, from a third of the way out to the edge.
    auto inner = [&](CPoint p) {
        // The point a third of the way from the centre to p, with integer division.
        return CPoint{centre.h + (p.h - centre.h) / 3, centre.v + (p.v - centre.v) / 3};
    };
    // The shadow is one pixel down and right of the lit line and one pixel wider.
    context.drawLine({inner(end).h + 1, inner(end).v + 1}, {end.h + 1, end.v + 1}, mShadowColor, 3);
    context.drawLine(inner(end), end, mHandleColor, 2);
}

bool CKnob::onMouseDown(CPoint where, bool) {
    mDragStart = where;
    mStartValue = getValue();
    return true;
}

void CKnob::onMouseMoved(CPoint where, bool fine) {
    // With a range of 1, each pixel moves the value by 0.005, or by 0.0005 in fine mode.
    const float perPixel = (getMax() - getMin()) / kDragRange * (fine ? 0.1f : 1.0f);
    // Moving up makes mDragStart.v - where.v positive and raises the value: 40 pixels up adds 0.2
    // to a range of 1.
    const float v = mStartValue + float(mDragStart.v - where.v) * perPixel;
    if (fine) {
        // Fine steps count from here on.
        mDragStart = where;
        mStartValue = clamp(v);
    }
    const float before = getValue();
    setValue(v);
    // Redraws and tells the listener only when the stored value actually changed.
    if (getValue() != before) {
        invalid();
        notifyListener();
    }
}

void CKnob::onMouseUp(CPoint) {}

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, std::int32_t tag,
                     int subPixmaps, int heightOfOneImage, CBitmap* background, CPoint offset)
    : CKnob(size, listener, tag, background, nullptr, offset),
      mSubPixmaps(std::max(1, subPixmaps)),
      mImageHeight(heightOfOneImage) {}

int CAnimKnob::currentPicture() const {
    const double range = getMax() - getMin();
    const double t = range > 0 ? (getValue() - getMin()) / range : 0;
    // With 31 sub-pictures, a value halfway through the range gives round(0.5 * 30) = 15.
    return std::clamp(int(std::lround(t * (mSubPixmaps - 1))), 0, mSubPixmaps - 1);
}

void CAnimKnob::draw(CDrawContext& context) {
    if (CBitmap* strip = getBackground())
        strip->draw(context, getViewSize(), {0, currentPicture() * mImageHeight});
}

CKickButton::CKickButton(const CRect& size, CControlListener* listener, std::int32_t tag,
                         int heightOfOneImage, CBitmap* background, CPoint offset)
    : CControl(size, listener, tag, background), mImageHeight(heightOfOneImage), mOffset(offset) {}

void CKickButton::draw(CDrawContext& context) {
    if (CBitmap* strip = getBackground())
        strip->draw(context, getViewSize(),
                    {mOffset.h, mOffset.v + (getValue() >= 0.5f ? mImageHeight : 0)});
}

bool CKickButton::onMouseDown(CPoint, bool) {
    setValue(getMax());
    invalid();
    notifyListener();
    return true;
}

void CKickButton::onMouseMoved(CPoint where, bool) {
    // Pressed only while the mouse is over the button.
    const float v = getViewSize().pointInside(where) ? getMax() : getMin();
    if (v == getValue()) return;
    setValue(v);
    invalid();
    notifyListener();
}

void CKickButton::onMouseUp(CPoint) {
    // Mouse-up after the pointer has left the button sends no second release.
    if (getValue() == getMin()) return;
    setValue(getMin());
    invalid();
    notifyListener();
}

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, std::int32_t tag,
                           CBitmap* background)
    : CControl(size, listener, tag, background) {}

void COnOffButton::draw(CDrawContext& context) {
    if (CBitmap* strip = getBackground())
        strip->draw(context, getViewSize(), {0, getValue() >= 0.5f ? getViewSize().height() : 0});
}

bool COnOffButton::onMouseDown(CPoint, bool) {
    // Each mouse-down toggles once, at the press.
    setValue(getValue() >= 0.5f ? getMin() : getMax());
    invalid();
    notifyListener();
    return false;  // nothing to track
}

}  // namespace platform::vst
