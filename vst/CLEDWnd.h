// A square light with four coloured states (the tempo lights of the VST editors). A click does
// nothing; changing the state or the current state's colour marks it for the next paint.
#pragma once

#include <array>

#include "platform/vst/gui/view.h"

class CLEDWnd : public platform::vst::CControl {
public:
    using CColor = platform::vst::CColor;

    CLEDWnd(const platform::vst::CRect& size, platform::vst::CControlListener* listener,
            std::int32_t tag);

    void SetState(int state);
    int GetState() const { return mState; }
    void SetColor(int state, const CColor& color);
    const CColor& GetColor(int state) const { return mColors[std::size_t(state & 3)]; }
    void SetOffColor(const CColor& color) { SetColor(0, color); }
    void SetLitColor(const CColor& color) { SetColor(1, color); }

    // Fills the rectangle grown by one pixel on every side with the state's colour.
    void draw(platform::vst::CDrawContext& context) override;

private:
    std::array<CColor, 4> mColors;
    int mState = -1;
};
