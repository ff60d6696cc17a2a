/*
 * Shows a control's value as text; it has no listener or tag and is not mouse-enabled. The text is
 * made on each draw by the installed callback, or otherwise with two decimals, and drawn over a
 * bitmap or a filled background with an optional grey frame.
 */
#include "platform/vst/gui/param_display.h"

#include <cstdio>
#include <cstring>

#include "platform/vst/gui/bitmap.h"

namespace platform::vst {

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, std::int32_t style)
    : CControl(size, nullptr, 0, background), mStyle(style) {
    // The peer's hit test then reports no part, and wheel notches are ignored.
    setMouseEnabled(false);
}

void CParamDisplay::setStringConvert(StringConvertProc convert, void* userData) {
    mConvert = convert;
    mUserData = userData;
    setDirty();
}

std::string CParamDisplay::text() {
    char buffer[kParamDisplayTextSize] = {};
    if (mConvert)
        mConvert(getValue(), buffer, mUserData);
    else
        std::snprintf(buffer, sizeof buffer, "%2.2f", double(getValue()));
    buffer[sizeof buffer - 1] = 0;  // a callback that forgot the terminator
    return buffer;
}

void CParamDisplay::draw(CDrawContext& context) {
    const CRect& r = getViewSize();
    if (CBitmap* b = getBackground())
        b->draw(context, r);
    else if (!mTransparent)
        context.fillRect(r, mBackColor);
    // A transparent display gets no frame either.
    if (!(mStyle & kNoFrame) && !mTransparent) context.frameRect(r, kGreyCColor);
    context.drawString(text(), r, mFont, mFontColor, mAlign);
}

}  // namespace platform::vst
