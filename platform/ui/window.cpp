/*
 * Keeps every window in a process-wide front-to-back registry, added on construction and removed
 * on destruction, and turns each visibility, bounds, activation and drawer change into flag
 * updates, a notice to the display backend when one is set, and a window event sent to the window
 * itself. Sheets and drawers are tied to their parent by raw pointers held on both sides, and the
 * destructor undoes each of these links, so parent and child may go in either order. Drawers pass
 * through an opening or closing state that a run-loop timer ends. Each window also keeps its
 * keyboard focus and a lazily rebuilt index of views by control ID, which View marks stale through
 * viewTreeChanged and viewLeaving.
 */
#include "platform/ui/window.h"

#include <algorithm>

#include "platform/trace/trace.h"
#include "platform/ui/input.h"
#include "platform/ui/thread_check.h"

namespace platform::ui {

namespace {

// Every window, front first.
std::vector<Window*>& allWindows() {
    // Holds pointers it does not own; the constructor appends at the back and bringToFront moves a
    // window to index 0, which keeps the front-first order.
    static std::vector<Window*> windows;
    return windows;
}

}  // namespace

// Returns a copy by value, so later registrations, raises or removals don't change a list a caller
// is walking.
std::vector<Window*> windowList() {
    return allWindows();
}

Window* frontWindow() {
    // Hidden windows ahead in the order are skipped, so the result is the first visible one;
    // nullptr when none is shown.
    for (Window* w : allWindows())
        if (w->isVisible()) return w;
    return nullptr;
}

Window::Window(WindowClass windowClass, WindowAttributes attributes, const Rect& bounds)
    : mClass(windowClass),
      mAttributes(attributes),
      mBounds(bounds),
      mRoot(std::make_unique<View>()) {
    checkMainThread("Window");
    mRoot->mWindow = this;
    // The root view works in window-local coordinates: bounds {{100,50},{400,300}} give it the
    // frame {{0,0},{400,300}}.
    mRoot->setFrame({{0, 0}, bounds.size});
    // A new window starts at the back of the order, not the front.
    allWindows().push_back(this);
}

Window::~Window() {
    // A sheet goes with its window: its owner hears it closed (a file dialog cancels and frees
    // itself), before anything of this window is undone.
    mVisible = false;
    // The flags are set directly rather than through hide(), so no hidden or deactivated event is
    // sent from a window being destroyed.
    mActive = false;
    closeAttachedSheet();
    // Fetched once; the same backend pointer is reused for the drawers hidden below.
    DisplayBackend* backend = displayBackend();
    if (backend) backend->windowDestroyed(*this);
    detail::forgetWindowInput(*this);
    // The drawer timer's callback captures this, so the timer is reset before any of the window
    // goes.
    mDrawerTimer.reset();
    // Undo every link to other windows.
    if (mSheetParent) mSheetParent->mSheet = nullptr;
    if (mSheet) {
        mSheet->mSheetParent = nullptr;
        mSheet->hide();
    }
    // If this window is itself a drawer, it leaves its parent's list.
    detachDrawer();
    // Each of this window's drawers becomes parentless and closed; a visible one is hidden with a
    // backend notice but no window event.
    for (Window* d : mDrawers) {
        d->mDrawerParent = nullptr;
        d->mDrawerTimer.reset();
        d->mDrawerState = DrawerState::closed;
        if (d->mVisible) {
            d->mVisible = false;
            if (backend) backend->windowHidden(*d);
        }
    }
    mFocus = nullptr;
    auto& all = allWindows();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // The root view and its tree go last, after every link to other windows is undone.
    mRoot.reset();
}

void Window::changeAttributes(WindowAttributes set, WindowAttributes clear) {
    // Clear wins over set: with set = clear = kWindowCloseBoxAttribute the close-box bit ends up
    // off.
    mAttributes = (mAttributes | set) & ~clear;
}

void Window::setTitle(std::string title) {
    mTitle = std::move(title);
    invalidate();
}

void Window::setBounds(const Rect& r) {
    // The root frame is reset only when the size changes; a pure move leaves it alone.
    const bool resized = r.size != mBounds.size;
    mBounds = r;
    if (resized) mRoot->setFrame({{0, 0}, r.size});
    // The backend hears of the move before handlers get kEventWindowBoundsChanged.
    if (DisplayBackend* b = displayBackend()) b->windowMoved(*this);
    sendWindowEvent(kEventWindowBoundsChanged);
}

void Window::moveTo(Point globalTopLeft) {
    setBounds({globalTopLeft, mBounds.size});
}

void Window::setSize(Size size) {
    setBounds({mBounds.origin, size});
}

void Window::setBackgroundColor(const Color& c) {
    mBackground = c;
    invalidate();
}

View* Window::findByID(ControlID id) {
    const auto& all = findAllByID(id);
    return all.empty() ? nullptr : all.front();
}

const std::vector<View*>& Window::findAllByID(ControlID id) {
    // An empty list that lives forever, so a reference can be returned for an unknown id.
    static const std::vector<View*> kNone;
    // The index is rebuilt only after viewTreeChanged or a structural viewLeaving cleared
    // mIndexValid; a returned reference stays valid until the next rebuild.
    if (!mIndexValid) {
        mIndex.clear();
        // The callback returns true to visit every view, the root included, appending each under
        // its control ID in tree order.
        mRoot->forEach([this](View& v) {
            mIndex[v.controlID()].push_back(&v);
            return true;
        });
        mIndexValid = true;
    }
    auto it = mIndex.find(id);
    return it == mIndex.end() ? kNone : it->second;
}

void Window::show() {
    // Showing twice sends one kEventWindowShown.
    if (mVisible) return;
    mVisible = true;
    invalidate();
    if (DisplayBackend* b = displayBackend()) b->windowShown(*this);
    sendWindowEvent(kEventWindowShown);
}

void Window::hide() {
    if (!mVisible) return;
    mVisible = false;
    // A hidden window cannot stay active: kEventWindowDeactivated is sent before
    // kEventWindowHidden.
    if (mActive) {
        mActive = false;
        sendWindowEvent(kEventWindowDeactivated);
    }
    detail::forgetWindowInput(*this);
    if (DisplayBackend* b = displayBackend()) b->windowHidden(*this);
    sendWindowEvent(kEventWindowHidden);
}

void Window::bringToFront() {
    auto& all = allWindows();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Only the registry order changes; the backend is not told here.
    all.insert(all.begin(), this);
}

void Window::activate() {
    if (mActive) return;
    // At most one window is active: every other active window is deactivated, with its event,
    // before this one is marked active.
    for (Window* w : allWindows())
        if (w != this && w->mActive) {
            w->mActive = false;
            w->sendWindowEvent(kEventWindowDeactivated);
        }
    mActive = true;
    sendWindowEvent(kEventWindowActivated);
}

void Window::select() {
    show();
    bringToFront();
    // A window with kWindowNoActivatesAttribute is shown and raised but keeps the current active
    // window.
    if (!hasAttribute(kWindowNoActivatesAttribute)) activate();
}

void Window::close() {
    // The token expires when the window is destroyed, which any handler called below may do.
    auto alive = lifetimeToken();
    // Its sheet first: a dialog on it is cancelled while the window is still there.
    closeAttachedSheet();
    // Closing the sheet may have destroyed this window; nothing more is touched then.
    if (alive.expired()) return;
    sendWindowEvent(kEventWindowClosed);
    if (!alive.expired()) hide();
}

void Window::requestClose() {
    auto alive = lifetimeToken();
    Event e = makeWindowEvent(kEventWindowClose, *this);
    // A handler answering noErr keeps the window open; so does a handler that destroyed it.
    if (sendEventToEventTarget(e, *this) == noErr || alive.expired()) return;
    close();
}

void Window::closeAttachedSheet() {
    Window* sheet = mSheet;
    if (!sheet) return;
    // The sheet's closed handler may destroy the sheet, so its own token is taken first.
    auto sheetAlive = sheet->lifetimeToken();
    sheet->sendWindowEvent(kEventWindowClosed);
    // hideSheet runs only if the sheet survived and is still attached here; a handler may already
    // have hidden it or moved it to another parent.
    if (!sheetAlive.expired() && sheet->mSheetParent == this) sheet->hideSheet();
}

Status Window::showSheet(Window& parent) {
    if (&parent == this) return paramErr;
    // Already visible on this parent: nothing to do. A linked but hidden sheet falls through and
    // is shown again.
    if (mSheetParent == &parent && mVisible) return noErr;
    if (parent.mSheet && parent.mSheet != this) {
        platform::trace("ERROR ui window \"%s\" already shows a sheet\n", parent.mName.c_str());
        return errWindowHasSheet;
    }
    // A sheet moved from another parent clears that parent's link first.
    if (mSheetParent && mSheetParent != &parent) mSheetParent->mSheet = nullptr;
    mSheetParent = &parent;
    parent.mSheet = this;
    // A sheet hangs from the top of its parent, centred.
    moveTo({parent.mBounds.left() + (parent.mBounds.width() - mBounds.width()) / 2,
            parent.mBounds.top()});
    show();
    bringToFront();
    // Activating the sheet deactivates its parent, which hideSheet reactivates.
    activate();
    takeKeyboardOnOpening();
    return noErr;
}

void Window::takeKeyboardOnOpening() {
    // The view that had it keeps it (a sheet shown again); else the first that takes it.
    if (mFocus && mFocus->acceptsFocus() && mFocus->isVisibleInWindow() &&
        mFocus->isActiveAndEnabled()) {
        mFocus->focusEnteredByKeyboard();
        return;
    }
    // With no focus, advanceKeyboardFocus finds no current candidate and goes forward to the
    // first.
    setKeyboardFocus(nullptr);
    advanceKeyboardFocus();
}

Status Window::hideSheet() {
    if (!mSheetParent) {
        // Not a sheet: it is only hidden.
        hide();
        return noErr;
    }
    Window* parent = mSheetParent;
    parent->mSheet = nullptr;
    mSheetParent = nullptr;
    hide();
    // The parent is reactivated only if still visible.
    if (parent->mVisible) parent->activate();
    return noErr;
}

Status Window::setDrawerParent(Window* parent) {
    if (parent == this) return paramErr;
    // Same parent: no-op. A nullptr parent just detaches.
    if (parent == mDrawerParent) return noErr;
    detachDrawer();
    mDrawerParent = parent;
    // Detaching first and the early return above keep each drawer in its parent's list at most
    // once.
    if (parent) parent->mDrawers.push_back(this);
    return noErr;
}

void Window::detachDrawer() {
    if (!mDrawerParent) return;
    auto& d = mDrawerParent->mDrawers;
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
    mDrawerParent = nullptr;
}

Status Window::openDrawer(WindowEdge edge, bool async) {
    if (!mDrawerParent) {
        platform::trace("ERROR ui drawer \"%s\" has no parent window\n", mName.c_str());
        return errInvalidWindowRef;
    }
    // Opening while closing reverses the move; open or opening is left as it is.
    if (mDrawerState == DrawerState::open || mDrawerState == DrawerState::opening) return noErr;
    // The edge is the one given, else the preferred one, else bottom.
    mCurrentEdge = edge == WindowEdge::defaultEdge ? mPreferredEdge : edge;
    if (mCurrentEdge == WindowEdge::defaultEdge) mCurrentEdge = WindowEdge::bottom;
    // Place it against the chosen edge of the parent.
    const Rect p = mDrawerParent->bounds();
    Rect r = mBounds;
    switch (mCurrentEdge) {
        case WindowEdge::top:
            r.origin = {p.left() + mLeadingOffset, p.top() - r.height()};
            break;
        case WindowEdge::left:
            r.origin = {p.left() - r.width(), p.top() + mLeadingOffset};
            break;
        case WindowEdge::right:
            r.origin = {p.right(), p.top() + mLeadingOffset};
            break;
        case WindowEdge::bottom:
        case WindowEdge::defaultEdge:  // made bottom above
            r.origin = {p.left() + mLeadingOffset, p.bottom()};
            break;
    }
    // Bounds and visibility are set directly: no windowMoved, kEventWindowBoundsChanged or
    // kEventWindowShown; the backend only hears windowShown.
    mBounds = r;
    mVisible = true;
    invalidate();
    if (DisplayBackend* b = displayBackend()) b->windowShown(*this);
    startDrawerAnimation(DrawerState::open, async);
    return noErr;
}

Status Window::closeDrawer(bool async) {
    // Closed or closing is a no-op; unlike opening, closing needs no parent.
    if (mDrawerState == DrawerState::closed || mDrawerState == DrawerState::closing) return noErr;
    startDrawerAnimation(DrawerState::closed, async);
    return noErr;
}

void Window::startDrawerAnimation(DrawerState target, bool async) {
    mDrawerTimer.reset();  // a move the other way ends here
    // Synchronous: the final state at once, with no passing state or its event.
    if (!async) {
        finishDrawerAnimation(target);
        return;
    }
    const bool opening = target == DrawerState::open;
    mDrawerState = opening ? DrawerState::opening : DrawerState::closing;
    // The callback fires after kDrawerAnimationTime (200 ms) and captures this; the timer is a
    // member, reset by the destructor.
    mDrawerTimer = runloop::Timer(kDrawerAnimationTime, runloop::Duration::zero(),
                                  [this, target] { finishDrawerAnimation(target); });
    // Last: a handler may reverse the move or destroy the drawer.
    sendWindowEvent(opening ? kEventWindowDrawerOpening : kEventWindowDrawerClosing);
}

Status Window::toggleDrawer(bool async) {
    // Opening counts as open, so toggling mid-opening closes; closing counts as closed, so
    // toggling reopens on the preferred edge.
    if (mDrawerState == DrawerState::open || mDrawerState == DrawerState::opening)
        return closeDrawer(async);
    return openDrawer(WindowEdge::defaultEdge, async);
}

void Window::finishDrawerAnimation(DrawerState target) {
    mDrawerState = target;
    if (target == DrawerState::open) {
        sendWindowEvent(kEventWindowDrawerOpened);
    } else {
        // A closed drawer is hidden directly: the backend is told, but handlers get
        // kEventWindowDrawerClosed, not kEventWindowHidden.
        mVisible = false;
        if (DisplayBackend* b = displayBackend()) b->windowHidden(*this);
        sendWindowEvent(kEventWindowDrawerClosed);
    }
}

Status Window::setKeyboardFocus(View* view) {
    // nullptr is always accepted; a view of another window, or one not accepting focus, gets
    // paramErr with the focus unchanged.
    if (view && (view->window() != this || !view->acceptsFocus())) return paramErr;
    if (view == mFocus) return noErr;
    // Both the old and the new view are invalidated so each redraws.
    if (mFocus) mFocus->invalidate();
    mFocus = view;
    if (mFocus) mFocus->invalidate();
    return noErr;
}

void Window::advanceKeyboardFocus(bool backwards) {
    std::vector<View*> candidates;
    // Candidates are collected in tree order; focus order is tree order.
    mRoot->forEach([&](View& v) {
        if (v.acceptsFocus() && v.isVisibleInWindow() && v.isActiveAndEnabled())
            candidates.push_back(&v);
        return true;
    });
    if (candidates.empty()) {
        setKeyboardFocus(nullptr);
        return;
    }
    // With 3 candidates and the focus at 0, backwards gives (0+3-1)%3 = 2, and forwards from 2
    // gives 0; focus outside the list goes to the first, or the last going backwards.
    auto it = std::find(candidates.begin(), candidates.end(), mFocus);
    std::size_t index = 0;
    if (it != candidates.end()) {
        const auto at = static_cast<std::size_t>(it - candidates.begin());
        index = backwards ? (at + candidates.size() - 1) % candidates.size()
                          : (at + 1) % candidates.size();
    } else if (backwards) {
        index = candidates.size() - 1;
    }
    setKeyboardFocus(candidates[index]);
    // Runs even when the only candidate already had the focus.
    candidates[index]->focusEnteredByKeyboard();
}

View* Window::findButton(CommandID command) {
    View* found = nullptr;
    mRoot->forEach([&](View& v) {
        if (v.commandID() == command && v.isVisibleInWindow() && v.isActiveAndEnabled()) found = &v;
        // Returning false once a match is found asks forEach to stop, so the first match in tree
        // order wins.
        return found == nullptr;
    });
    return found;
}

void Window::viewLeaving(View& view, bool structural) {
    // A structural departure staleness-marks the id index; merely hiding a view keeps it.
    if (structural) mIndexValid = false;
    // The focus is dropped without invalidating: the view is on its way out.
    if (mFocus && mFocus->isDescendantOf(view)) mFocus = nullptr;
    if (View* tracked = input::trackedView(*this); tracked && tracked->isDescendantOf(view))
        detail::forgetWindowInput(*this);
}

void Window::viewInvalidated() {
    // Coalesces: the backend hears once until clearNeedsDisplay resets the flag.
    if (mNeedsDisplay) return;
    mNeedsDisplay = true;
    if (DisplayBackend* b = displayBackend()) b->windowNeedsDisplay(*this);
}

void Window::invalidate() {
    viewInvalidated();
}

bool Window::needsDisplay() const {
    return mNeedsDisplay;
}

void Window::clearNeedsDisplay() {
    mNeedsDisplay = false;
    // Every view's own flag is cleared along with the window's.
    mRoot->forEach([](View& v) {
        v.clearNeedsDisplay();
        return true;
    });
}

void Window::sendWindowEvent(EventKind kind) {
    Event e = makeWindowEvent(kind, *this);
    sendEventToEventTarget(e, *this);
}

}  // namespace platform::ui
