/*
 * Builds the view tree. Each view owns its subviews through unique_ptr and keeps a raw parent
 * pointer, while only the root holds the window, so window(), imageCache() and isVisibleInWindow
 * climb to the root. Most setters return early when nothing changed, then run their class hook and
 * invalidate(), which marks the view dirty, counts the invalidation and tells the window. Tree
 * edits also notify the window through viewTreeChanged or viewLeaving. Every value change goes
 * through valueDidChange, which sends kEventControlValueFieldChanged to the view itself.
 */
#include "platform/ui/view.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/input.h"
#include "platform/ui/thread_check.h"
#include "platform/ui/window.h"

namespace platform::ui {

View::View(ControlKind kind) : mKind(kind) {}

View::~View() {
    // Subviews go first (they may still look at this view while going).
    while (!mSubviews.empty())
        mSubviews.pop_back();
}

void View::setControlID(ControlID id) {
    // Returns early so that an unchanged id does not notify the window.
    if (id == mControlID) return;
    mControlID = id;
    treeChanged();
}

Window* View::window() const {
    const View* v = this;
    while (v->mParent)
        v = v->mParent;
    return v->mWindow;
}

void View::treeChanged() {
    if (Window* w = window()) w->viewTreeChanged();
}

View& View::addSubview(std::unique_ptr<View> view) {
    if (!view) throw std::invalid_argument("addSubview: no view");
    View& ref = *view;
    // The parent is set before subviewAdded, so the hook already sees a fully embedded subview.
    // `ref` is taken first because the unique_ptr is moved away.
    view->mParent = this;
    mSubviews.push_back(std::move(view));
    subviewAdded(ref);
    treeChanged();
    invalidate();
    return ref;
}

std::unique_ptr<View> View::removeFromParent() {
    if (!mParent) return nullptr;
    // The window is told before detaching, while window() can still be reached through the parent
    // chain.
    if (Window* w = window()) w->viewLeaving(*this, true);
    View* parent = mParent;
    auto& siblings = parent->mSubviews;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<View>& p) { return p.get() == this; });
    std::unique_ptr<View> self = std::move(*it);
    siblings.erase(it);
    mParent = nullptr;
    // The parent repaints the area the removed view covered, since the detached view no longer
    // reaches the window.
    parent->invalidate();
    return self;
}

bool View::isDescendantOf(const View& ancestor) const {
    for (const View* v = this; v; v = v->mParent)
        if (v == &ancestor) return true;
    return false;
}

bool View::forEach(const std::function<bool(View&)>& visit) {
    // Visits the view before its children. A false from any visit stops the whole walk and is
    // passed up.
    if (!visit(*this)) return false;
    for (std::size_t i = 0; i < mSubviews.size(); ++i)
        if (!mSubviews[i]->forEach(visit)) return false;
    return true;
}

View* View::findByID(ControlID id) {
    // In a window, the window's id lookup is used and filtered to this subtree. Outside one,
    // forEach stops at the first match.
    if (Window* w = window()) {
        for (View* v : w->findAllByID(id))
            if (v->isDescendantOf(*this)) return v;
        return nullptr;
    }
    View* found = nullptr;
    forEach([&](View& v) {
        if (v.mControlID == id) found = &v;
        return found == nullptr;
    });
    return found;
}

View* View::hitView(Point local, ControlPartCode* part) {
    // An invisible view hides its whole subtree. Subviews lying outside their parent's bounds
    // cannot be hit.
    if (!mVisible || !bounds().contains(local)) return nullptr;
    // Topmost (last) subview first.
    for (auto it = mSubviews.rbegin(); it != mSubviews.rend(); ++it) {
        View& child = **it;
        const Point inChild = local - child.mFrame.origin;
        if (View* hit = child.hitView(inChild, part)) return hit;
    }
    // A view whose own hitTest answers kControlNoPart answers nullptr, so its parent goes on to
    // earlier siblings.
    const ControlPartCode p = hitTest(local);
    if (p == kControlNoPart) return nullptr;
    if (part) *part = p;
    return this;
}

void View::setFrame(const Rect& r) {
    if (r == mFrame) return;
    // The parent is invalidated to repaint the area of the old frame.
    if (mParent) mParent->invalidate();
    const Rect old = mFrame;
    mFrame = r;
    boundsChanged(old);
    invalidate();
}

Point View::convertToWindow(Point local) const {
    // The loop stops at the root without adding the root's origin, so window coordinates are the
    // root view's coordinates.
    for (const View* v = this; v && v->mParent; v = v->mParent)
        local = local + v->mFrame.origin;
    return local;
}

Point View::convertFromWindow(Point windowPoint) const {
    // For a view at (10, 20) in the root, window point (15, 25) becomes (5, 5).
    return windowPoint - convertToWindow(Point{0, 0});
}

Rect View::frameInWindow() const {
    return {convertToWindow({0, 0}), mFrame.size};
}

bool View::isVisibleInWindow() const {
    const View* v = this;
    for (; v; v = v->mParent) {
        if (!v->mVisible) return false;
        if (!v->mParent) break;
    }
    // The loop breaks at the root, so this checks that the root has a window.
    return v && v->mWindow != nullptr;
}

void View::setVisible(bool visible) {
    if (visible == mVisible) return;
    if (!visible)
        if (Window* w = window()) w->viewLeaving(*this, false);
    mVisible = visible;
    visibilityChanged();
    invalidate();
    // The parent repaints the area the view covered or now covers.
    if (mParent) mParent->invalidate();
}

bool View::isActiveAndEnabled() const {
    for (const View* v = this; v; v = v->mParent)
        if (!v->mEnabled) return false;
    return true;
}

void View::setEnabled(bool enabled) {
    if (enabled == mEnabled) return;
    mEnabled = enabled;
    enabledChanged();
    invalidate();
}

void View::setHilite(ControlPartCode part) {
    if (part == mHilite) return;
    mHilite = part;
    hiliteChanged();
    invalidate();
}

bool View::setValue(std::int32_t v) {
    // Clamping happens first, so a request that clamps to the current value answers false and
    // sends nothing.
    v = std::clamp(v, mMinimum, mMaximum);
    if (v == mValue) return false;
    mValue = v;
    valueDidChange();
    return true;
}

void View::clampValue() {
    const std::int32_t clamped = std::clamp(mValue, mMinimum, mMaximum);
    if (clamped == mValue) return;
    mValue = clamped;
    valueDidChange();
}

void View::valueDidChange() {
    valueChanged();
    invalidate();
    Event e = makeControlEvent(kEventControlValueFieldChanged, *this);
    sendEventToEventTarget(e, *this);
}

void View::setMinimum(std::int32_t v) {
    mMinimum = v;
    // Raising the minimum above the maximum drags the maximum along: range 0..10 with
    // setMinimum(15) becomes 15..15, and the value becomes 15.
    if (mMaximum < mMinimum) mMaximum = mMinimum;
    clampValue();
    invalidate();
}

void View::setMaximum(std::int32_t v) {
    mMaximum = v;
    if (mMinimum > mMaximum) mMinimum = mMaximum;
    clampValue();
    invalidate();
}

void View::setRange(std::int32_t minimum, std::int32_t maximum) {
    // Reversed limits are swapped, so (10, 0) becomes 0..10.
    if (maximum < minimum) std::swap(minimum, maximum);
    mMinimum = minimum;
    mMaximum = maximum;
    clampValue();
    invalidate();
}

void View::setTitle(std::string title) {
    mTitle = std::move(title);
    titleChanged();
    invalidate();
}

Status View::setControlData(ControlDataTag tag, const ControlData& data) {
    if (tag == kControlFontStyleTag) {
        // Data that does not hold a ControlFontStyleRec answers errDataSizeMismatch and leaves the
        // style unchanged.
        const auto* style = data.get<ControlFontStyleRec>();
        if (!style) return errDataSizeMismatch;
        mFontStyle = *style;
        fontStyleChanged();
        invalidate();
        return noErr;
    }
    return errDataNotSupported;
}

Status View::getControlData(ControlDataTag tag, ControlData& out) const {
    if (tag == kControlFontStyleTag) {
        out = mFontStyle;
        return noErr;
    }
    return errDataNotSupported;
}

void View::setProperty(FourCharCode creator, FourCharCode tag, std::any value) {
    // Replaces any value already stored under the same (creator, tag).
    mProperties[{creator, tag}] = std::move(value);
}

const std::any* View::property(FourCharCode creator, FourCharCode tag) const {
    auto it = mProperties.find({creator, tag});
    return it == mProperties.end() ? nullptr : &it->second;
}

bool View::removeProperty(FourCharCode creator, FourCharCode tag) {
    return mProperties.erase({creator, tag}) > 0;
}

void View::invalidate() {
    // Drawing state may only change on the main thread; checkMainThread runs before any state is
    // touched.
    checkMainThread("View::invalidate");
    mNeedsDisplay = true;
    ++mInvalidations;
    if (Window* w = window()) w->viewInvalidated();
}

void View::redraw() {
    invalidate();
    // With no window or no display backend, redraw does only what invalidate does.
    if (Window* w = window())
        if (DisplayBackend* b = displayBackend()) b->windowNeedsDisplay(*w);
}

ImageCache* View::imageCache() const {
    for (const View* v = this; v; v = v->mParent) {
        if (v->mImageCache) return v->mImageCache.get();
        // The view's own cache comes first, then each ancestor's, then the root's window's.
        if (!v->mParent && v->mWindow) return v->mWindow->imageCache();
    }
    return nullptr;
}

ControlPartCode View::hitTest(Point) const {
    return kControlNoPart;
}

bool View::trackMouseDown(MouseTracking& t, ControlPartCode&) {
    // The default tracking hilites whichever part is under the mouse and answers the part at
    // release.
    setHilite(hitTest(t.where));
    return true;
}

void View::trackMouseDragged(MouseTracking& t) {
    setHilite(hitTest(t.where));
}

ControlPartCode View::trackMouseUp(MouseTracking& t) {
    const ControlPartCode part = hitTest(t.where);
    setHilite(kControlNoPart);
    return part;
}

EventTarget* View::nextEventTarget() const {
    // Events pass from the view to each parent, then from the root to its window.
    if (mParent) return mParent;
    if (mWindow) return mWindow;
    return nullptr;
}

}  // namespace platform::ui
