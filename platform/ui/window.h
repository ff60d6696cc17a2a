// Windows: document windows, sheets, drawers and frameless overlays, each with a root view.
//
// A window is owned by whoever created it (usually from a nib, nib.h). It is shown, hidden and
// brought to the front; a sheet is shown over a parent window and hidden again; a drawer has a
// parent, a preferred edge and a state that passes through opening and closing (on the main loop,
// so a test with the manual clock advances time to finish the animation). Windows and their
// sheets and drawers may be destroyed in any order: the links between them are undone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runloop/runloop.h"
#include "platform/ui/events.h"
#include "platform/ui/resources.h"
#include "platform/ui/types.h"
#include "platform/ui/view.h"

namespace platform::ui {

enum class WindowClass { document, floating, sheet, drawer, overlay };

using WindowAttributes = std::uint32_t;
inline constexpr WindowAttributes kWindowNoAttributes = 0;
inline constexpr WindowAttributes kWindowCloseBoxAttribute = 1u << 0;
inline constexpr WindowAttributes kWindowFullZoomAttribute = 3u << 1;
inline constexpr WindowAttributes kWindowCollapseBoxAttribute = 1u << 3;
inline constexpr WindowAttributes kWindowResizableAttribute = 1u << 4;
inline constexpr WindowAttributes kWindowNoActivatesAttribute = 1u << 17;
inline constexpr WindowAttributes kWindowCompositingAttribute = 1u << 19;
inline constexpr WindowAttributes kWindowNoShadowAttribute = 1u << 21;
inline constexpr WindowAttributes kWindowStandardHandlerAttribute = 1u << 25;

class Window;
using WindowRef = Window*;

// Window edges, with the platform's bit values.
enum class WindowEdge : std::uint32_t {
    defaultEdge = 0,
    top = 1u << 0,
    left = 1u << 1,
    bottom = 1u << 2,
    right = 1u << 3,
};

// Drawer states, with the platform's numbers.
enum class DrawerState : int {
    opening = 1,
    open = 2,
    closing = 3,
    closed = 4,
};

class Window : public EventTarget {
public:
    // How long a drawer takes to open or close asynchronously.
    static constexpr runloop::Duration kDrawerAnimationTime = std::chrono::milliseconds(200);

    Window(WindowClass windowClass, WindowAttributes attributes, const Rect& bounds);
    ~Window() override;

    WindowClass windowClass() const { return mClass; }
    const std::string& name() const { return mName; }  // the nib's window name
    void setName(std::string name) { mName = std::move(name); }

    WindowAttributes attributes() const { return mAttributes; }
    bool hasAttribute(WindowAttributes a) const { return (mAttributes & a) == a; }
    void changeAttributes(WindowAttributes set, WindowAttributes clear);
    bool isCompositing() const { return hasAttribute(kWindowCompositingAttribute); }
    // Overlays have no frame; every other class has one.
    bool hasFrame() const { return mClass != WindowClass::overlay; }

    const std::string& title() const { return mTitle; }
    void setTitle(std::string title);

    // Content rectangle in global coordinates.
    Rect bounds() const { return mBounds; }
    void setBounds(const Rect& r);
    void moveTo(Point globalTopLeft);
    void setSize(Size size);

    Color backgroundColor() const { return mBackground; }
    void setBackgroundColor(const Color& c);

    View& rootView() { return *mRoot; }
    const View& rootView() const { return *mRoot; }
    // The first view with that id in the window (depth first), or nullptr.
    View* findByID(ControlID id);
    // All views with that id in tree order.
    const std::vector<View*>& findAllByID(ControlID id);

    ImageCache* imageCache() const { return mImageCache.get(); }
    void setImageCache(ImageCacheRef cache) { mImageCache = std::move(cache); }

    // ---- visibility and order
    bool isVisible() const { return mVisible; }
    void show();
    void hide();
    // Shows, brings to the front and activates.
    void select();
    void bringToFront();
    bool isActive() const { return mActive; }
    void activate();
    // Closes the sheet shown on the window (below), sends kEventWindowClosed and hides the
    // window; its owner destroys it.
    void close();
    // The person's close request (the close box): kEventWindowClose to the window's handlers and
    // on to the application's; unless one of them answers noErr, close().
    void requestClose();

    // ---- sheets
    // Shows this window as a sheet of `parent`; noErr when already shown there. A parent shows
    // one sheet at a time (errWindowHasSheet). A sheet goes with its parent: when the parent is
    // closed or destroyed, the sheet gets kEventWindowClosed (its owner cancels it; a file
    // dialog does so itself) and is hidden. The sheet takes the keyboard as it opens.
    Status showSheet(Window& parent);
    Status hideSheet();
    // Closes the sheet shown on this window as described above; nothing without one.
    void closeAttachedSheet();
    bool isSheetShown() const { return mSheetParent != nullptr; }
    Window* sheetParent() const { return mSheetParent; }
    Window* attachedSheet() const { return mSheet; }

    // ---- drawers
    Status setDrawerParent(Window* parent);
    Window* drawerParent() const { return mDrawerParent; }
    void setDrawerPreferredEdge(WindowEdge edge) { mPreferredEdge = edge; }
    WindowEdge drawerPreferredEdge() const { return mPreferredEdge; }
    void setDrawerOffsets(double leading, double trailing) {
        mLeadingOffset = leading;
        mTrailingOffset = trailing;
    }
    double drawerLeadingOffset() const { return mLeadingOffset; }
    double drawerTrailingOffset() const { return mTrailingOffset; }
    // The edge the drawer opened on (the preferred one unless given).
    WindowEdge drawerCurrentEdge() const { return mCurrentEdge; }
    Status openDrawer(WindowEdge edge = WindowEdge::defaultEdge, bool async = true);
    Status closeDrawer(bool async = true);
    Status toggleDrawer(bool async = true);
    DrawerState drawerState() const { return mDrawerState; }
    // The drawers whose parent this window is.
    const std::vector<Window*>& attachedDrawers() const { return mDrawers; }

    // ---- keyboard focus
    View* keyboardFocus() const { return mFocus; }
    // A view of this window that accepts focus, or nullptr to clear. paramErr otherwise.
    Status setKeyboardFocus(View* view);
    // Moves the focus to the next (or previous) view that accepts it (a text field selects its
    // text).
    void advanceKeyboardFocus(bool backwards = false);
    // What a window does as it opens (a sheet shown): its first view that accepts the keyboard
    // takes it, or the one that had it before keeps it, and a text field selects its text, so a
    // person can type at once (a name over the one proposed).
    void takeKeyboardOnOpening();

    // The first control with that command that a person can press now (shown in the window,
    // active and enabled), or nullptr: the OK and Cancel buttons of a dialog.
    View* findButton(CommandID command);

    // ---- display
    void invalidate();
    bool needsDisplay() const;
    // Called by whoever drew the window.
    void clearNeedsDisplay();

    EventTarget* nextEventTarget() const override { return &applicationEventTarget(); }

private:
    friend class View;
    void viewTreeChanged() { mIndexValid = false; }
    // A view leaves the tree (structural) or is hidden: drop focus and tracking inside it.
    void viewLeaving(View& view, bool structural);
    void viewInvalidated();
    // Moves the drawer towards `target` (open or closed): at once, or through the passing state
    // and its event when `async`.
    void startDrawerAnimation(DrawerState target, bool async);
    void finishDrawerAnimation(DrawerState target);
    void sendWindowEvent(EventKind kind);
    void detachDrawer();

    WindowClass mClass;
    std::string mName;
    WindowAttributes mAttributes;
    std::string mTitle;
    Rect mBounds;
    Color mBackground{0.93, 0.93, 0.93, 1};
    std::unique_ptr<View> mRoot;
    ImageCacheRef mImageCache;
    bool mVisible = false;
    bool mActive = false;
    bool mNeedsDisplay = true;

    Window* mSheetParent = nullptr;  // this is a sheet shown on it
    Window* mSheet = nullptr;        // the sheet shown on this window

    Window* mDrawerParent = nullptr;
    std::vector<Window*> mDrawers;  // drawers whose parent this is
    WindowEdge mPreferredEdge = WindowEdge::defaultEdge;
    WindowEdge mCurrentEdge = WindowEdge::defaultEdge;
    double mLeadingOffset = 0;
    double mTrailingOffset = 0;
    DrawerState mDrawerState = DrawerState::closed;
    runloop::Timer mDrawerTimer;

    View* mFocus = nullptr;

    bool mIndexValid = false;
    std::unordered_map<ControlID, std::vector<View*>, ControlIDHash> mIndex;
};

// Every window, front first.
std::vector<Window*> windowList();
// The frontmost visible window, or nullptr.
Window* frontWindow();

}  // namespace platform::ui
