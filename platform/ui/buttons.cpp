// Buttons, the popup button and the user pane, and the text-style helpers every kind uses.
#include <algorithm>
#include <string_view>

#include "platform/ui/standard_controls.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

// A fixed palette shared by every kind in this file; the pressed face is darker than the plain
// one, so a hilited part reads as held down.
const Color kFace{0.86, 0.86, 0.88, 1};
const Color kFacePressed{0.62, 0.64, 0.70, 1};
const Color kEdge{0.35, 0.35, 0.38, 1};
const Color kText{0.08, 0.08, 0.08, 1};
const Color kDisabledText{0.55, 0.55, 0.55, 1};

// The grey only applies when no foreground colour is set in the view's font style:
// effectiveTextColor returns the style's colour whenever its flag is set, so an inactive view can
// still draw in that colour.
Color textColorFor(const View& v) {
    return effectiveTextColor(v, v.isActiveAndEnabled() ? kText : kDisabledText);
}

// A button's label: one line in the view's text colour and font, centred vertically in `box`.
void drawLabel(GraphicsContext& g, const View& v, std::string_view text, ThemeFontID font,
               const Rect& box, TextJustification justification) {
    g.setFillColor(textColorFor(v));
    TextOptions o;
    o.justification = justification;
    o.centerVertically = true;
    g.drawText(text, effectiveFont(v, font), box, o);
}

}  // namespace

// Starts from the theme font; the font flag swaps family, size and style together, then the size
// and face flags override just their own field. For example, flags font|size with size 0 keep the
// chosen font's own size.
Font effectiveFont(const View& view, ThemeFontID fallback) {
    const ControlFontStyleRec& s = view.fontStyle();
    Font f = Font::theme(fallback);
    if (s.flags & kControlUseFontMask) {
        const Font chosen = Font::forControlFont(s.font);
        f.family = chosen.family;
        f.size = chosen.size;
        f.style = chosen.style;
    }
    // A size of zero or less is ignored even with the flag set.
    if ((s.flags & kControlUseSizeMask) && s.size > 0) f.size = s.size;
    if (s.flags & kControlUseFaceMask) f.style = s.style;
    return f;
}

Color effectiveTextColor(const View& view, const Color& fallback) {
    const ControlFontStyleRec& s = view.fontStyle();
    return (s.flags & kControlUseForeColorMask) ? s.foreColor.toColor() : fallback;
}

TextJustification effectiveJustification(const View& view, TextJustification fallback) {
    const ControlFontStyleRec& s = view.fontStyle();
    // The record's platform justification is translated only when its flag is set; otherwise the
    // caller's default stands.
    return (s.flags & kControlUseJustMask) ? justificationFromPlatform(s.just) : fallback;
}

// ---- UserPane

void UserPane::draw(GraphicsContext& g) {
    // A pane without a background leaves its area undrawn.
    if (!mHasBackground) return;
    g.setFillColor(mBackground);
    g.fillRect(bounds());
}

// ---- PushButton

ControlPartCode PushButton::hitTest(Point local) const {
    // The whole bounds is one part, so any point inside counts as the button.
    return bounds().contains(local) ? kControlButtonPart : kControlNoPart;
}

void PushButton::draw(GraphicsContext& g) {
    // Inset by one so the rounded outline is drawn within the bounds.
    const Rect b = bounds().inset(1, 1);
    g.setFillColor(hilite() == kControlButtonPart ? kFacePressed : kFace);
    g.fillRoundedRect(b, 5);
    g.setStrokeColor(kEdge);
    g.strokeRoundedRect(b, 5);
    // The label gets four points of margin on each side and is centred unless the font style names
    // a justification.
    drawLabel(g, *this, title(), kThemeSystemFont, b.inset(4, 0),
              effectiveJustification(*this, TextJustification::center));
}

// ---- CheckBox

CheckBox::CheckBox() : View(kControlKindCheckBox) {
    // The range allows a third value: 1 draws a check mark, 2 a dash (mixed), 0 nothing.
    setRange(0, 2);
}

ControlPartCode CheckBox::hitTest(Point local) const {
    return bounds().contains(local) ? kControlCheckBoxPart : kControlNoPart;
}

void CheckBox::controlHit(ControlPartCode, Modifiers) {
    // Clicking toggles: 1 goes to 0, and anything else (0 or the mixed 2) goes to 1.
    setValue(value() == 1 ? 0 : 1);
}

void CheckBox::draw(GraphicsContext& g) {
    // The box is 14 high at most and shrinks with a shorter view; it is centred vertically, so a
    // 20-high view gets a 14 box at top 3.
    const double side = std::min(14.0, bounds().height());
    const Rect box = Rect::make(1, (bounds().height() - side) / 2, side, side);
    // Any nonzero hilite counts as pressed here, not only the check box part.
    g.setFillColor(hilite() ? kFacePressed : Color{1, 1, 1, 1});
    g.fillRoundedRect(box, 3);
    g.setStrokeColor(kEdge);
    g.strokeRoundedRect(box, 3);
    g.setStrokeColor(kText);
    g.setLineWidth(2);
    if (value() == 1) {
        // The check mark is two strokes: down from the left middle to just left of the bottom
        // centre, then up to the top right.
        g.strokeLine({box.left() + 3, box.top() + side / 2},
                     {box.left() + side / 2 - 1, box.bottom() - 3});
        g.strokeLine({box.left() + side / 2 - 1, box.bottom() - 3},
                     {box.right() - 3, box.top() + 3});
    } else if (value() == 2) {
        g.strokeLine({box.left() + 3, box.center().y}, {box.right() - 3, box.center().y});
    }
    // The label starts six points right of the box and takes the rest of the width.
    drawLabel(g, *this, title(), kThemeSystemFont,
              Rect::make(side + 6, 0, bounds().width() - side - 6, bounds().height()),
              TextJustification::left);
}

// ---- BevelButton

BevelButton::BevelButton() : View(kControlKindBevelButton) {
    setRange(0, 1);
}

ControlPartCode BevelButton::hitTest(Point local) const {
    return bounds().contains(local) ? kControlButtonPart : kControlNoPart;
}

void BevelButton::controlHit(ControlPartCode, Modifiers) {
    // Toggling flips the value; sticky sets it to 1 and leaves it there; any other behaviour
    // leaves the value unchanged.
    if (mBehavior == Behavior::toggles)
        setValue(value() ? 0 : 1);
    else if (mBehavior == Behavior::sticky)
        setValue(1);
}

void BevelButton::draw(GraphicsContext& g) {
    const Rect b = bounds();
    // A bevel-style button also looks pressed while its value is 1, so a toggled-on button stays
    // down.
    const bool pressed = hilite() == kControlButtonPart || (mStyle == Style::bevel && value() == 1);
    if (mStyle == Style::led) {
        // The lamp's diameter is the smallest of width, height and 16: a 40 by 12 view gets a 12
        // lamp.
        const double d = std::min({b.width(), b.height(), 16.0});
        const Rect lamp = Rect::make(2, (b.height() - d) / 2, d, d);
        const bool lit = value() == 1;
        g.setFillColor(lit ? Color{1.0, 0.25, 0.15, 1} : Color{0.35, 0.10, 0.08, 1});
        // A disabled lamp is grey whether lit or not.
        if (!isActiveAndEnabled()) g.setFillColor({0.4, 0.4, 0.4, 1});
        g.fillEllipse(lamp);
        g.setStrokeColor(kEdge);
        g.strokeEllipse(lamp);
        drawLabel(g, *this, title(), kThemeSmallSystemFont,
                  Rect::make(d + 6, 0, b.width() - d - 6, b.height()), TextJustification::left);
        return;
    }
    g.setFillColor(pressed ? kFacePressed : kFace);
    g.fillRect(b);
    g.setStrokeColor(kEdge);
    g.strokeRect(b);
    // The image shows only when a name is set, a cache is attached and the cache finds a png of
    // that name; the label is drawn over it.
    if (!mImageName.empty())
        if (ImageCache* cache = imageCache())
            if (auto img = cache->image(mImageName, "png")) g.drawImage(*img, b.inset(2, 2));
    drawLabel(g, *this, title(), kThemeSmallSystemFont, b.inset(3, 0),
              effectiveJustification(*this, TextJustification::center));
}

// ---- PopupButton

PopupButton::PopupButton() : View(kControlKindPopupButton) {}

void PopupButton::setMenu(MenuRef menu) {
    // Invalidated so the next draw shows the new menu's item text.
    mMenu = std::move(menu);
    invalidate();
}

ControlPartCode PopupButton::hitTest(Point local) const {
    return bounds().contains(local) ? kControlMenuPart : kControlNoPart;
}

bool PopupButton::trackMouseDown(MouseTracking&, ControlPartCode& part) {
    // Set first so every early return reports no part hit.
    part = kControlNoPart;
    if (!mMenu) return false;
    setHilite(kControlMenuPart);
    // The menu pops up in global coordinates, over the button.
    Point anchor = convertToWindow({0, 0});
    // Window coordinates plus the window's origin give global ones; without a window the anchor
    // stays in window coordinates.
    if (const Window* w = window()) anchor = anchor + w->bounds().origin;
    // Taken before the menu opens and checked after it closes, before any member is touched again.
    auto alive = lifetimeToken();
    // The current value is passed as the item the menu opens at.
    const MenuItemIndex chosen = popUpMenuSelect(*mMenu, anchor, value());
    if (alive.expired()) return false;  // its window went while the menu was open
    setHilite(kControlNoPart);
    // A result of zero (nothing chosen) keeps the value and reports no part.
    if (chosen > 0) {
        setValue(chosen);
        part = kControlMenuPart;
    }
    // Returns false on every path; the outcome is reported through `part`.
    return false;
}

void PopupButton::draw(GraphicsContext& g) {
    const Rect b = bounds().inset(1, 1);
    g.setFillColor(hilite() ? kFacePressed : kFace);
    g.fillRoundedRect(b, 4);
    g.setStrokeColor(kEdge);
    g.strokeRoundedRect(b, 4);
    // The arrows.
    const double ax = b.right() - 10, cy = b.center().y;
    g.setFillColor(kText);
    g.fillPolygon({{ax - 4, cy - 2}, {ax + 4, cy - 2}, {ax, cy - 6}});
    g.fillPolygon({{ax - 4, cy + 2}, {ax + 4, cy + 2}, {ax, cy + 6}});
    // Without a menu only the frame and arrows are drawn.
    if (!mMenu) return;
    // The label is the text of the menu item at the current value; 26 is taken off the width (6 on
    // the left, 20 on the right) to keep the text clear of the arrows.
    drawLabel(g, *this, mMenu->itemText(value()), kThemeSmallSystemFont,
              Rect::make(b.left() + 6, b.top(), b.width() - 26, b.height()),
              effectiveJustification(*this, TextJustification::left));
}

Status PopupButton::setControlData(ControlDataTag tag, const ControlData& data) {
    if (tag == kControlPopupButtonMenuRefTag) {
        const auto* menu = data.get<MenuRef>();
        // A value that is not a MenuRef reports a size mismatch, as data of the wrong size would.
        if (!menu) return errDataSizeMismatch;
        setMenu(*menu);
        return noErr;
    }
    return View::setControlData(tag, data);
}

Status PopupButton::getControlData(ControlDataTag tag, ControlData& out) const {
    if (tag == kControlPopupButtonMenuRefTag) {
        // Hands back the current menu even when none is set.
        out = mMenu;
        return noErr;
    }
    return View::getControlData(tag, out);
}

}  // namespace platform::ui
