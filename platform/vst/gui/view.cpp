/*
 * Each kit view creates a Peer, a toolkit view that hands it drawing, hit testing, mouse tracking
 * and the wheel, translating local points to frame coordinates. The view owns its peer through
 * mDetachedPeer until a frame attaches it, while mPeer always points at it. Controls add a value
 * clamped to their range, a tag mirrored into the peer's control ID, and a listener told of the
 * user's changes.
 */
#include "platform/vst/gui/view.h"

#include <cmath>

#include "platform/ui/view.h"
#include "platform/vst/gui/bitmap.h"

namespace platform::vst {
namespace {

// The toolkit view that shows a kit view: drawing, hit testing and tracking are handed to it.
class Peer final : public ui::View {
public:
    explicit Peer(CView& owner) : mOwner(owner) {}

    std::uint32_t behaviors() const override { return 0; }

    void draw(ui::GraphicsContext& g) override {
        ui::GraphicsContext::Saved saved(g);
        const CRect& r = mOwner.getViewSize();
        // The peer's origin is the view's top-left corner, so shifting by minus left and top lets
        // the view draw in frame coordinates: for a view at {100, 40, ...}, frame point (100, 40)
        // lands on the peer's (0, 0).
        g.translate(-r.left, -r.top);
        CDrawContext context(g);
        mOwner.draw(context);
        // Drawing clears the dirty flag, so the frame's idle stops invalidating this peer.
        mOwner.setDirty(false);
    }

    ui::ControlPartCode hitTest(ui::Point local) const override {
        // A view with the mouse disabled takes no clicks.
        return mOwner.getMouseEnabled() && bounds().contains(local) ? ui::kControlIndicatorPart
                                                                    : ui::kControlNoPart;
    }

    bool trackMouseDown(ui::MouseTracking& t, ui::ControlPartCode& part) override {
        part = ui::kControlIndicatorPart;
        return mOwner.onMouseDown(toFrame(t.where), fine(t.modifiers));
    }
    void trackMouseDragged(ui::MouseTracking& t) override {
        mOwner.onMouseMoved(toFrame(t.where), fine(t.modifiers));
    }
    ui::ControlPartCode trackMouseUp(ui::MouseTracking& t) override {
        mOwner.onMouseUp(toFrame(t.where));
        return ui::kControlIndicatorPart;
    }
    bool handleWheel(int delta, ui::Modifiers modifiers) override {
        return mOwner.getMouseEnabled() && mOwner.onWheel(float(delta), fine(modifiers));
    }

private:
    // Shift or option asks for fine steps.
    static bool fine(ui::Modifiers m) { return (m & (ui::shiftKey | ui::optionKey)) != 0; }
    CPoint toFrame(ui::Point local) const {
        const CRect& r = mOwner.getViewSize();
        // For a view at left 100, top 40, local (3.6, 2.2) rounds to frame point (104, 42).
        return {r.left + int(std::lround(local.x)), r.top + int(std::lround(local.y))};
    }

    CView& mOwner;
};

}  // namespace

CView::CView(const CRect& size) : mSize(size) {
    auto peer = std::make_unique<Peer>(*this);
    peer->setFrame(size.toUi());
    mPeer = peer.get();
    // mDetachedPeer owns the peer until a frame attaches it.
    mDetachedPeer = std::move(peer);
}

CView::~CView() {
    // While attached, the frame's root holds the peer, so it is taken out of the root.
    if (mAttached) mPeer->removeFromParent();
}

void CView::setViewSize(const CRect& size) {
    if (size == mSize) return;
    mSize = size;
    mPeer->setFrame(size.toUi());
    // The view is only marked dirty; the peer repaints at the next idle.
    mDirty = true;
}

void CView::draw(CDrawContext& context) {
    if (mBackground) mBackground->draw(context, mSize);
}

void CView::invalid() {
    mDirty = true;
    mPeer->invalidate();
}

void CView::setBackground(CBitmap* bitmap) {
    mBackground = bitmap;
    mDirty = true;
}

CControl::CControl(const CRect& size, CControlListener* listener, std::int32_t tag,
                   CBitmap* background)
    : CView(size), mListener(listener), mTag(tag) {
    setBackground(background);
    // Called again because the initializer sets only mTag; this also gives the peer its control
    // ID.
    setTag(tag);
}

void CControl::setTag(std::int32_t tag) {
    mTag = tag;
    peer().setControlID({kControlSignature, tag});
}

float CControl::clamp(float v) const {
    // Non-finite input keeps the current value, so setValue of NaN changes nothing.
    if (!std::isfinite(v)) return mValue;
    return v < mMin ? mMin : v > mMax ? mMax : v;
}

void CControl::setValue(float value) {
    const float v = clamp(value);
    if (v == mValue) return;
    mValue = v;
    setDirty();
}

void CControl::notifyListener() {
    // The listener always receives a null draw context.
    if (mListener) mListener->valueChanged(nullptr, this);
}

bool CControl::onWheel(float distance, bool fine) {
    // With an increment of 0.1, range 0 to 1 and distance 2, the value moves by 0.2, or by 0.02
    // when fine; setValue clamps the result.
    const float step = mWheelInc * (fine ? 0.1f : 1.0f);
    setValue(getValue() + distance * step * (mMax - mMin));
    // The view repaints and the listener is told even when the value was already at a limit.
    invalid();
    notifyListener();
    return true;
}

}  // namespace platform::vst
