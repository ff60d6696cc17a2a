// The editor kit's value types: points, rectangles, colours, the kit's standard fonts and the draw
// context the controls draw into (our user-interface layer's Cairo context underneath).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/ui/graphics.h"

namespace platform::vst {

struct CPoint {
    int h = 0;  // x
    int v = 0;  // y
};

// A rectangle by its edges; right and bottom are outside it.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr CRect& offset(int dx, int dy) {
        left += dx, right += dx, top += dy, bottom += dy;
        return *this;
    }
    constexpr CRect& inset(int dx, int dy) {
        left += dx, right -= dx, top += dy, bottom -= dy;
        return *this;
    }
    constexpr bool pointInside(CPoint p) const {
        return p.h >= left && p.h < right && p.v >= top && p.v < bottom;
    }
    constexpr friend bool operator==(const CRect&, const CRect&) = default;
    ui::Rect toUi() const {
        return {{double(left), double(top)}, {double(width()), double(height())}};
    }
};

// Red, green, blue, alpha bytes.
struct CColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    constexpr friend bool operator==(const CColor&, const CColor&) = default;
    ui::Color toUi() const { return {red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0}; }
};

inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kTransparentCColor{0, 0, 0, 0};

// The kit's standard fonts, by number.
enum CFont : int {
    kSystemFont = 0,
    kNormalFontVeryBig = 1,
    kNormalFontBig = 2,
    kNormalFont = 3,         // 12 px
    kNormalFontSmall = 4,    // 10 px
    kNormalFontSmaller = 5,  // 9 px
    kNormalFontVerySmall = 6,
    kSymbolFont = 7,
};
ui::Font kitFont(int font);

enum CHoriTxtAlign { kLeftText = 0, kCenterText = 1, kRightText = 2 };

// Style bits of the menus and displays.
inline constexpr std::int32_t kNoFrame = 1 << 0;          // no border drawn around the control
inline constexpr std::int32_t kCheckStyle = 1 << 7;       // the current menu entry carries a check
inline constexpr std::int32_t kPopupAtControl = 1 << 10;  // the menu opens over its control

// Where a control draws: the frame's Cairo context, in frame coordinates.
class CDrawContext {
public:
    explicit CDrawContext(ui::GraphicsContext& g) : mG(g) {}
    ui::GraphicsContext& graphics() { return mG; }

    void fillRect(const CRect& r, const CColor& c);
    void frameRect(const CRect& r, const CColor& c, double lineWidth = 1);
    void drawLine(CPoint from, CPoint to, const CColor& c, double width);
    void drawString(std::string_view text, const CRect& r, int font, const CColor& c,
                    CHoriTxtAlign align);

private:
    ui::GraphicsContext& mG;
};

}  // namespace platform::vst
