// Views and controls of the editor kit.
//
// A view has a rectangle in its frame's coordinates and draws itself; a control adds a tag, a
// value between its minimum and maximum (0 and 1 unless set), and a listener that hears every
// change the user makes. Changing a value marks the control dirty; the frame's idle paints dirty
// controls, and `invalid()` asks for a paint at once. Mouse input arrives in frame coordinates.
//
// Underneath, each view is shown by a view of our user-interface layer (its peer), so drawing,
// hit testing, mouse tracking, the wheel and the display backend are the toolkit's. A view belongs
// to the frame it was added to, attached (shown) or not.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/vst/gui/kit_types.h"

namespace platform::ui {
class View;
}

namespace platform::vst {

class CBitmap;
class CControl;
class CFrame;

class CView {
public:
    explicit CView(const CRect& size);
    virtual ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    const CRect& getViewSize() const { return mSize; }
    void setViewSize(const CRect& size);

    // Draws the view, in frame coordinates.
    virtual void draw(CDrawContext& context);

    bool isDirty() const { return mDirty; }
    void setDirty(bool dirty = true) { mDirty = dirty; }
    // Paints the view at the next opportunity (now, not at the frame's idle).
    void invalid();

    // The background picture (not owned; the editor keeps its bitmaps).
    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return mBackground; }

    void setMouseEnabled(bool enabled) { mMouseEnabled = enabled; }
    bool getMouseEnabled() const { return mMouseEnabled; }

    CFrame* getFrame() const { return mFrame; }
    bool isAttached() const { return mAttached; }

    // Mouse input, in frame coordinates; `fine` when a modifier asks for small steps.
    virtual bool onMouseDown(CPoint /*where*/, bool /*fine*/) { return false; }
    virtual void onMouseMoved(CPoint /*where*/, bool /*fine*/) {}
    virtual void onMouseUp(CPoint /*where*/) {}
    // Wheel notches over the view (positive: up); true when used.
    virtual bool onWheel(float /*distance*/, bool /*fine*/) { return false; }

    // The toolkit view that shows this one.
    ui::View& peer() { return *mPeer; }

private:
    friend class CFrame;
    CRect mSize;
    bool mDirty = true;
    bool mMouseEnabled = true;
    CBitmap* mBackground = nullptr;
    CFrame* mFrame = nullptr;
    bool mAttached = false;
    ui::View* mPeer;
    std::unique_ptr<ui::View> mDetachedPeer;  // held here while the view is not attached
};

class CControlListener {
public:
    virtual ~CControlListener() = default;
    // A control's value was changed by the user.
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
};

// The signature of the toolkit views that show the kit's controls.
inline constexpr std::uint32_t kControlSignature = 0x76737463;  // 'vstc'

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, std::int32_t tag = 0,
             CBitmap* background = nullptr);

    // The value, clamped to the range; marks the control dirty when it changes.
    virtual void setValue(float value);
    float getValue() const { return mValue; }
    void setMin(float v) { mMin = v; }
    void setMax(float v) { mMax = v; }
    float getMin() const { return mMin; }
    float getMax() const { return mMax; }
    void setDefaultValue(float v) { mDefault = v; }
    float getDefaultValue() const { return mDefault; }
    void setWheelInc(float v) { mWheelInc = v; }
    float getWheelInc() const { return mWheelInc; }

    std::int32_t getTag() const { return mTag; }
    // The tag also names the control's toolkit view: ControlID {kControlSignature, tag}.
    void setTag(std::int32_t tag);
    CControlListener* getListener() const { return mListener; }
    void setListener(CControlListener* listener) { mListener = listener; }

    // Tells the listener about the current value (what the user's change ends with).
    void notifyListener();

    bool onWheel(float distance, bool fine) override;

protected:
    float clamp(float v) const;

private:
    CControlListener* mListener;
    std::int32_t mTag;
    float mValue = 0;
    float mMin = 0;
    float mMax = 1;
    float mDefault = 0.5f;
    float mWheelInc = 0.1f;
};

}  // namespace platform::vst
