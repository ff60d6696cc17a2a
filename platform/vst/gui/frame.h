// The editor kit's frame: the window of a plug-in editor, inside the host's parent window.
//
// The frame owns every view added to it, whether attached (shown, drawn in the order added) or
// detached again; destroying the frame destroys them all. Its background picture fills it. On a
// display the frame's window lives inside the host's window (an X window id); without a display,
// or without a parent, it is drawn offscreen (tests, screenshots).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runloop/runloop.h"
#include "platform/vst/gui/view.h"

namespace platform::ui {
class Window;
}

namespace platform::vst {

class AEffGUIEditor;

class CFrame {
public:
    // `systemWindow`: the host's parent window (an X window id), or null for an offscreen frame.
    CFrame(const CRect& size, void* systemWindow, AEffGUIEditor* editor);
    ~CFrame();
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    const CRect& getViewSize() const { return mSize; }
    AEffGUIEditor* getEditor() const { return mEditor; }
    // True when the frame's window is inside the host's window on a display.
    bool isEmbedded() const { return mEmbedded; }

    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return mBackground; }

    // Attaches a view (taking it over if the frame does not own it yet); false when it is null.
    bool addView(CView* view);
    // Detaches a view; with `withForget` it is destroyed too. False when it is not the frame's.
    bool removeView(CView* view, bool withForget = false);
    bool isChild(const CView* view) const;
    // Attached views, in drawing order.
    std::size_t getNbViews() const;
    CView* getView(std::size_t index) const;
    // Every view the frame owns, attached or not.
    std::size_t ownedViewCount() const { return mOwned.size(); }

    // Paints the views marked dirty (at the host's idle calls and every kIdleInterval).
    void idle();
    static constexpr auto kIdleInterval = std::chrono::milliseconds(30);
    // Paints everything.
    void redraw();

    // A control runs a nested loop (an open popup menu) between these; a frame released meanwhile
    // stays until it ends. `endModal` answers whether the frame was released meanwhile.
    void beginModal() { ++mModalDepth; }
    bool endModal();
    bool isReleased() const { return mReleased; }
    // Destroys the frame, or, while a control of it runs a nested loop, hides it and destroys it
    // once that loop is over (the control and the toolkit still use it then).
    static void release(CFrame* frame);

    // Wheel notches at the frame's last mouse position (a host forwards the wheel this way).
    bool onWheel(float distance);

    ui::Window& window() { return *mWindow; }

private:
    bool owns(const CView* view) const;

    CRect mSize;
    AEffGUIEditor* mEditor;
    CBitmap* mBackground = nullptr;
    bool mEmbedded = false;
    std::unique_ptr<ui::Window> mWindow;
    std::vector<std::unique_ptr<CView>> mOwned;
    int mModalDepth = 0;
    bool mReleased = false;
    // Paints dirty controls on its own too: a host need not send idle calls.
    runloop::Timer mIdleTimer;
};

}  // namespace platform::vst
