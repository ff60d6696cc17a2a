/*
 * Builds a plug-in editor's window: a toolkit window whose root holds a background-drawing view at
 * subview index 0, followed by the peers of attached kit views in the order they were attached.
 * Every view ever added lives in mOwned. Attaching moves a view's held peer into the root, and
 * detaching takes it back, so attached view i is always root subview i + 1. A repeating timer and
 * the host's idle calls both repaint views marked dirty. beginModal and endModal count nested menu
 * loops, so release can put off deleting the frame until the last loop ends and then post the
 * deletion to the run loop.
 */
#include "platform/vst/gui/frame.h"

#include <algorithm>

#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "platform/vst/gui/bitmap.h"

namespace platform::vst {
namespace {

// The frame's root: draws the background picture under the views.
class FrameRoot final : public ui::View {
public:
    // The reference stays valid because the frame's destructor destroys the window, and the root
    // with it, before the frame is gone.
    explicit FrameRoot(CFrame& frame) : mFrame(frame) {}
    void draw(ui::GraphicsContext& g) override {
        if (CBitmap* background = mFrame.getBackground()) {
            CDrawContext context(g);
            const CRect& r = mFrame.getViewSize();
            // The picture is drawn from the root's origin at the frame's width and height; the
            // size's left and top are ignored, e.g. a size {10, 20, 410, 320} draws into {0, 0,
            // 400, 300}.
            background->draw(context, {0, 0, r.width(), r.height()});
        }
    }

private:
    CFrame& mFrame;
};

}  // namespace

CFrame::CFrame(const CRect& size, void* systemWindow, AEffGUIEditor* editor)
    : mSize(size), mEditor(editor) {
    mWindow = std::make_unique<ui::Window>(ui::WindowClass::document, ui::kWindowNoAttributes,
                                           ui::Rect::make(0, 0, size.width(), size.height()));
    mWindow->setBackgroundColor({0, 0, 0, 1});
    // Added first, the root stays at subview index 0 below every attached peer; getNbViews,
    // getView and removeView rely on that offset.
    mWindow->rootView().emplaceSubview<FrameRoot>(*this).setFrame(
        ui::Rect::make(0, 0, size.width(), size.height()));
    // Embedding is tried only with both a parent window and a display backend; otherwise mEmbedded
    // stays false.
    if (systemWindow && ui::displayBackend()) {
        const auto parent = reinterpret_cast<std::uintptr_t>(systemWindow);
        mEmbedded = ui::embedInNativeWindow(*mWindow, parent) == ui::noErr;
        if (!mEmbedded)
            trace("ERROR CFrame   cannot show the editor in the host's window 0x%lx\n",
                  static_cast<unsigned long>(parent));
    }
    mWindow->show();
    // The timer captures this, which is why the destructor resets it before anything else.
    mIdleTimer = runloop::Timer(kIdleInterval, kIdleInterval, [this] { idle(); });
}

CFrame::~CFrame() {
    mIdleTimer.reset();
    mOwned.clear();  // the views (and their peers) before the window
    mWindow.reset();
}

bool CFrame::endModal() {
    if (mModalDepth > 0) --mModalDepth;
    // An unreleased frame answers false and the caller may go on using it.
    if (!mReleased) return false;
    // The last nested loop is over: the frame goes once the event that opened it is handled.
    if (mModalDepth == 0) runloop::post([this] { delete this; });
    // True tells the caller that the frame and its views are being destroyed, so it must return
    // without touching them.
    return true;
}

void CFrame::release(CFrame* frame) {
    if (!frame) return;
    // With no nested loop running the frame is deleted at once; otherwise it is only marked,
    // hidden and left for the last endModal to delete.
    if (frame->mModalDepth == 0) {
        delete frame;
        return;
    }
    frame->mReleased = true;
    frame->mBackground = nullptr;  // its bitmaps may go with the editor
    frame->mWindow->hide();
}

void CFrame::setBackground(CBitmap* bitmap) {
    // Setting the same pointer again causes no redraw.
    if (mBackground == bitmap) return;
    mBackground = bitmap;
    redraw();
}

bool CFrame::owns(const CView* view) const {
    return std::any_of(mOwned.begin(), mOwned.end(),
                       [&](const auto& v) { return v.get() == view; });
}

bool CFrame::addView(CView* view) {
    if (!view) return false;
    // A view already owned is not stored twice; a new view is taken over by putting its raw
    // pointer into a unique_ptr.
    if (!owns(view)) {
        if (view->mFrame && view->mFrame != this) return false;  // another frame's view
        mOwned.emplace_back(view);
        view->mFrame = this;
    }
    // Adding an attached view again only returns true.
    if (view->mAttached) return true;
    // Above the background root, in the order attached.
    mWindow->rootView().addSubview(std::move(view->mDetachedPeer));
    // The root now holds the peer; the view's mPeer still points at it.
    view->mAttached = true;
    view->invalid();
    return true;
}

bool CFrame::removeView(CView* view, bool withForget) {
    if (!view || !owns(view)) return false;
    if (view->mAttached) {
        // The peer's area is invalidated before it leaves the root, and the peer goes back into
        // mDetachedPeer for a later addView.
        view->peer().invalidate();
        view->mDetachedPeer = view->peer().removeFromParent();
        view->mAttached = false;
        // The background root is repainted so nothing stale shows where the view was.
        mWindow->rootView().subviewAt(0)->invalidate();
    }
    // owns() was checked above, so find_if always finds the entry; erasing it destroys the view,
    // which is detached by now.
    if (withForget)
        mOwned.erase(std::find_if(mOwned.begin(), mOwned.end(),
                                  [&](const auto& v) { return v.get() == view; }));
    return true;
}

bool CFrame::isChild(const CView* view) const {
    return view && owns(view) && view->mAttached;
}

std::size_t CFrame::getNbViews() const {
    // Minus the background root: a root with 4 subviews has 3 views.
    return mWindow->rootView().subviewCount() - 1;
}

CView* CFrame::getView(std::size_t index) const {
    // Index 0 maps to root subview 1; null when no owned view has that peer.
    const ui::View* peer = mWindow->rootView().subviewAt(index + 1);
    for (const auto& v : mOwned)
        if (v->mPeer == peer) return v.get();
    return nullptr;
}

void CFrame::idle() {
    for (const auto& v : mOwned)
        if (v->mAttached && v->isDirty()) v->peer().invalidate();
}

void CFrame::redraw() {
    mWindow->invalidate();
    for (const auto& v : mOwned)
        v->setDirty(false);
    if (mWindow->rootView().subviewCount() > 0) mWindow->rootView().subviewAt(0)->invalidate();
    for (std::size_t i = 1; i < mWindow->rootView().subviewCount(); ++i)
        mWindow->rootView().subviewAt(i)->invalidate();
}

bool CFrame::onWheel(float distance) {
    // The view under the last place the mouse went down.
    ui::View* tracked = ui::input::trackedView(*mWindow);
    // Without a tracked view the wheel is unused.
    if (!tracked) return false;
    for (const auto& v : mOwned)
        if (v->mPeer == tracked) return v->onWheel(distance, false);
    return false;
}

}  // namespace platform::vst
