#include "tools/artgen/sets/two_engines.h"

#include <algorithm>

namespace artgen::two_engines {

using namespace artgen::kit;

namespace {

// Engine 1's bypass as the layouts place it, and its LED's centre on the panel.
constexpr Box kBypass1{327, 72, 40, 26};
constexpr double kLedX = kBypass1.x + kBypassLedCentre;
constexpr double kLedY = kBypass1.y + kBypass1.h / 2;
constexpr double kLedRadius = 4.5;
// The heading's baseline: between the plate's top edge and the popups below it (y = 72), clear
// of them.
constexpr double kHeadingBaseline = 69;

TextStyle heading(const Rgba& color) {
    TextStyle t = engravedCaption(color, Align::left);
    t.size = 6.5;
    t.engraved = false;
    return t;
}

}  // namespace

KnobStyle clearOfNeighbours(KnobStyle style) {
    // The lit ring's glow is the widest part: ring width + 3 around the ring's centre line.
    style.ringInset = kKnobMargin + (style.ringWidth + 3) / 2;
    style.capRadius = std::min(style.capRadius, 24 - style.ringInset - style.ringWidth - 1);
    return style;
}

void engineHalves(cairo_t* cr, const Plate& p) {
    const struct {
        const char* label;
        double left, right;
        Rgba color;
    } halves[] = {{"ENGINE 1", p.box.x + 10, kSeam - 6, p.engine1},
                  {"ENGINE 2", kSeam + 6, p.box.right() - 10, p.engine2}};
    for (const auto& h : halves) {
        const double w = text(cr, h.label, h.left, kHeadingBaseline, heading(h.color));
        setColor(cr, h.color.withAlpha(0.55));
        cairo_rectangle(cr, h.left + w + 6, kHeadingBaseline - 3, h.right - h.left - w - 6, 1.5);
        cairo_fill(cr);
    }
    // The seam runs under the knobs' row and their texts only: above it, the headings' rules part
    // the halves, and the row of popups and lights keeps its own room (a plain window puts engine
    // 2's popup next to engine 1's bypass there).
    groove(cr, kSeam, p.knobRowBottom, kSeam, p.box.bottom() - 8, 0.7);
}

void bypassCaption(cairo_t* cr, const Plate& p, bool wholeUnit) {
    TextStyle t;
    t.size = 7;
    t.bold = true;
    t.condensed = true;
    t.color = p.captionColor;
    t.align = wholeUnit ? Align::left : Align::right;
    const double gap = 4;
    // The Vanta compositing window's whole-unit bypass stands two points further right.
    const double x = wholeUnit ? kLedX + 2 + kLedRadius + gap : kLedX - kLedRadius - gap;
    text(cr, "BYPASS", x, kLedY + 2.5, t);
}

void engine2TypeDisplay(Output& out, const DisplayStyle& style) {
    out.png("fxlist2.png", 106, 26, [=](cairo_t* cr, double width, double height) {
        displayWindow(
            cr, {kEngine2DisplayInset + 0.5, 0.5, width - kEngine2DisplayInset - 1, height - 1},
            style);
    });
}

}  // namespace artgen::two_engines
