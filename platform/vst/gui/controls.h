// The kit's knobs and buttons.
//
// - CKnob: a face picture and a handle line turned from 7:30 (minimum) to 4:30 (maximum) through
//   12 o'clock; dragged up and down (200 pixels for the whole range, a tenth as fast with a
//   modifier) or turned with the wheel.
// - CAnimKnob: a picture of several sub-pictures one above the other; the value picks one.
// - CKickButton: holds 1 while pressed and 0 otherwise (two sub-pictures: up, pressed).
// - COnOffButton: each click toggles between 0 and 1 (two sub-pictures: off, on).
#pragma once

#include "platform/vst/gui/view.h"

namespace platform::vst {

class CKnob : public CControl {
public:
    // `handle` may be null: the handle is then a line in the handle colour.
    CKnob(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background,
          CBitmap* handle, CPoint offset = {});

    void setInsetValue(int inset) { mInset = inset; }
    int getInsetValue() const { return mInset; }
    void setColorHandle(const CColor& c) { mHandleColor = c; }
    void setColorShadowHandle(const CColor& c) { mShadowColor = c; }

    // The handle's end point for a value, in frame coordinates.
    CPoint handlePoint(float value) const;

    void draw(CDrawContext& context) override;
    bool onMouseDown(CPoint where, bool fine) override;
    void onMouseMoved(CPoint where, bool fine) override;
    void onMouseUp(CPoint where) override;

    static constexpr int kDragRange = 200;

private:
    CBitmap* mHandle;
    CPoint mOffset;
    int mInset = 3;
    CColor mHandleColor = kWhiteCColor;
    CColor mShadowColor{40, 40, 40, 255};
    CPoint mDragStart;
    float mStartValue = 0;
};

class CAnimKnob : public CKnob {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, std::int32_t tag, int subPixmaps,
              int heightOfOneImage, CBitmap* background, CPoint offset = {});

    int subPixmaps() const { return mSubPixmaps; }
    // The sub-picture the value shows.
    int currentPicture() const;
    void draw(CDrawContext& context) override;

private:
    int mSubPixmaps;
    int mImageHeight;
};

class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, CControlListener* listener, std::int32_t tag,
                int heightOfOneImage, CBitmap* background, CPoint offset = {});
    void draw(CDrawContext& context) override;
    bool onMouseDown(CPoint where, bool fine) override;
    void onMouseMoved(CPoint where, bool fine) override;
    void onMouseUp(CPoint where) override;

private:
    int mImageHeight;
    CPoint mOffset;
};

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, std::int32_t tag,
                 CBitmap* background);
    void draw(CDrawContext& context) override;
    bool onMouseDown(CPoint where, bool fine) override;
};

}  // namespace platform::vst
