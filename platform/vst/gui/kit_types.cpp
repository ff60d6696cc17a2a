/*
 * Maps the kit's font numbers to toolkit fonts, and implements the draw context's fill, frame,
 * line and text primitives on the toolkit graphics context, setting the colour and line width
 * before each one.
 */
#include "platform/vst/gui/kit_types.h"

namespace platform::vst {

// The kit's fonts are a narrow sans serif at fixed pixel sizes.
ui::Font kitFont(int font) {
    ui::Font f;
    f.family = "DejaVu Sans Condensed";
    // kSystemFont, kSymbolFont and any unknown number get the default 12 px, the same as
    // kNormalFont.
    switch (font) {
        case kNormalFontVeryBig:
            f.size = 18;
            break;
        case kNormalFontBig:
            f.size = 14;
            break;
        case kNormalFont:
            f.size = 12;
            break;
        case kNormalFontSmall:
            f.size = 10;
            break;
        case kNormalFontSmaller:
            f.size = 9;
            break;
        case kNormalFontVerySmall:
            f.size = 8;
            break;
        default:
            f.size = 12;
            break;
    }
    return f;
}

void CDrawContext::fillRect(const CRect& r, const CColor& c) {
    mG.setFillColor(c.toUi());
    mG.fillRect(r.toUi());
}

void CDrawContext::frameRect(const CRect& r, const CColor& c, double lineWidth) {
    mG.setStrokeColor(c.toUi());
    mG.setLineWidth(lineWidth);
    // A stroke is centred on its path, so insetting by half the line width keeps the whole line
    // inside r: r {0, 0, 100, 50} with width 2 strokes {1, 1, 98, 48}, covering 0 to 100.
    const double h = lineWidth / 2;
    mG.strokeRect({{r.left + h, r.top + h}, {r.width() - lineWidth, r.height() - lineWidth}});
}

void CDrawContext::drawLine(CPoint from, CPoint to, const CColor& c, double width) {
    mG.setStrokeColor(c.toUi());
    mG.setLineWidth(width);
    mG.strokeLine({double(from.h), double(from.v)}, {double(to.h), double(to.v)});
}

void CDrawContext::drawString(std::string_view text, const CRect& r, int font, const CColor& c,
                              CHoriTxtAlign align) {
    ui::TextOptions options;
    // The text is centred vertically in r.
    options.centerVertically = true;
    // Any value other than kCenterText or kRightText, kLeftText included, gives left
    // justification.
    options.justification = align == kCenterText  ? ui::TextJustification::center
                            : align == kRightText ? ui::TextJustification::right
                                                  : ui::TextJustification::left;
    mG.setFillColor(c.toUi());
    mG.drawText(text, kitFont(font), r.toUi(), options);
}

}  // namespace platform::vst
