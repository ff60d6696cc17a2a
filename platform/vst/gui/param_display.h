// The kit's parameter display: a text box showing its value, formatted by a string-convert
// callback when one is installed (the callback writes the text; its user data is handed back).
#pragma once

#include <string>

#include "platform/vst/gui/view.h"

namespace platform::vst {

// The callback's form: the value, a text buffer of kParamDisplayTextSize bytes (zeroed before the
// call), the user data given with it.
using StringConvertProc = void (*)(float value, char* text, void* userData);
inline constexpr std::size_t kParamDisplayTextSize = 256;

class CParamDisplay : public CControl {
public:
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, std::int32_t style = 0);

    void setStringConvert(StringConvertProc convert, void* userData = nullptr);
    // The text the display shows now (asks the callback).
    std::string text();

    void setFont(int font) { mFont = font; }
    int getFont() const { return mFont; }
    void setFontColor(const CColor& c) { mFontColor = c; }
    const CColor& getFontColor() const { return mFontColor; }
    void setBackColor(const CColor& c) { mBackColor = c; }
    void setTransparency(bool transparent) { mTransparent = transparent; }
    bool getTransparency() const { return mTransparent; }
    void setHoriAlign(CHoriTxtAlign align) { mAlign = align; }
    CHoriTxtAlign getHoriAlign() const { return mAlign; }
    std::int32_t getStyle() const { return mStyle; }

    void draw(CDrawContext& context) override;

private:
    StringConvertProc mConvert = nullptr;
    void* mUserData = nullptr;
    std::int32_t mStyle;
    int mFont = kNormalFontSmall;
    CColor mFontColor = kWhiteCColor;
    CColor mBackColor = kBlackCColor;
    bool mTransparent = false;
    CHoriTxtAlign mAlign = kLeftText;
};

}  // namespace platform::vst
