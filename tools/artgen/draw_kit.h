// Drawing helpers shared by the image sets: panels and plates, engraved lines and captions,
// screws, knob filmstrip frames, LEDs, display windows (popup title images) and small buttons.
// Everything a helper needs (sizes, colours, texts) is a parameter, so every deliverable draws its
// own look with the same hands.
#pragma once

#include <cairo.h>

#include <string>

namespace artgen::kit {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    // The colour lighter (amount > 0) or darker (amount < 0), by up to 1.
    Rgba shade(double amount) const;
    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
};
// #rrggbb
Rgba hex(unsigned rgb, double alpha = 1.0);

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    Box inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

void setColor(cairo_t* cr, const Rgba& c);
void roundedRectPath(cairo_t* cr, const Box& b, double radius);

// ---- panels

struct PanelStyle {
    Rgba top = hex(0x2f3237);
    Rgba bottom = hex(0x24272b);
    double grain = 0.018;    // strength of the fine horizontal brushing, 0 for none
    unsigned grainSeed = 1;  // the same seed draws the same grain
    double radius = 0;       // corner radius
    double bevel = 1;        // width of the light top and dark bottom edge, 0 for none
};
// A metal or painted panel: a vertical gradient, brushing and a bevelled edge.
void panel(cairo_t* cr, const Box& b, const PanelStyle& style);

struct PlateStyle {
    Rgba fill = hex(0x1c1e22);
    Rgba edgeLight = hex(0xffffff, 0.07);  // the lower edge catching light
    Rgba edgeDark = hex(0x000000, 0.55);   // the upper edge in shadow
    double radius = 6;
};
// A recessed area set into the panel.
void insetPlate(cairo_t* cr, const Box& b, const PlateStyle& style);

// An engraved line: a dark cut with a light lip below (or right of) it.
void groove(cairo_t* cr, double x1, double y1, double x2, double y2, double alpha = 1.0);

// A recessed screw head with a slot at `angle` radians.
void screw(cairo_t* cr, double cx, double cy, double radius, double angle);

// ---- text

enum class Align { left, center, right };

struct TextStyle {
    std::string family = "DejaVu Sans";
    double size = 9;
    bool bold = false;
    bool condensed = false;  // the family's condensed cut
    Rgba color = hex(0xd8dade);
    double tracking = 0;  // extra space between letters, in points
    Align align = Align::left;
    bool engraved = false;  // a dark shadow above and a light lip below, as cut into metal
};
// Draws `text` with its baseline at y; x is the left edge, the centre or the right edge by
// alignment. Answers the text's width.
double text(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);

// The small bold engraved caption of a panel's controls and sections.
TextStyle engravedCaption(const Rgba& color, Align align = Align::center);

// A section legend: `label` in `style` centred between two engraved rules that run from `left` to
// `right` along `baseline`.
void legend(cairo_t* cr, const std::string& label, double left, double right, double baseline,
            const TextStyle& style);

// The maker's name, small and spaced, over the model's name, large and engraved, with its left
// edge at x (baselines 20 and 44, both `rise` higher). Answers the model name's width, for the
// accent each panel draws under it.
double brandMark(cairo_t* cr, double x, const std::string& model, double modelTracking,
                 const Rgba& makerColor, const Rgba& modelColor, double rise = 0);

// ---- controls

struct KnobStyle {
    double travel = 270;  // degrees of travel, centred on the top
    double ringWidth = 3;
    double ringInset = 3;  // from the frame's edge to the ring's centre line
    Rgba ringTrack = hex(0x111316);
    Rgba ringLit = hex(0xf2a23a);
    double glow = 0.35;  // strength of the lit ring's glow
    double capRadius = 14;
    Rgba capTop = hex(0x5a5f67);
    Rgba capBottom = hex(0x1f2226);
    Rgba capRim = hex(0x0b0c0e);
    Rgba pointer = hex(0xf4f4f4);
    int knurls = 24;  // grip lines around the cap, 0 for a smooth cap
};
// One frame of a knob filmstrip: the knob turned to `fraction` (0..1) of its travel, drawn into
// a size x size area at the origin.
void knobFrame(cairo_t* cr, double size, double fraction, const KnobStyle& style);

struct LedStyle {
    Rgba on = hex(0xff9a2e);
    Rgba off = hex(0x3a2a1c);
    Rgba bezel = hex(0x0c0d0f);
    double glow = 0.6;
};
enum class LedState { off, on, disabled };
// A round LED with its bezel, centred on (cx, cy).
void led(cairo_t* cr, double cx, double cy, double radius, LedState state, const LedStyle& style);

struct DisplayStyle {
    Rgba top = hex(0xf0c36a);  // the backlight
    Rgba bottom = hex(0xd8993c);
    Rgba frame = hex(0x0b0c0e);
    double radius = 3;
    double frameWidth = 1.5;
    bool glass = true;           // a faint reflection on the upper half
    bool arrow = false;          // a popup arrow at the right end
    bool arrowInCorner = false;  // ... small, in the lower right corner, clear of a long text
    Rgba arrowColor = hex(0x2a1c0a, 0.85);
    double arrowInset = 7;  // from the right edge to the arrow's centre
};
// A display window (a backlit LCD or a dark VFD, by its colours): a popup's title image.
void displayWindow(cairo_t* cr, const Box& b, const DisplayStyle& style);

struct ButtonStyle {
    Rgba top = hex(0x3b3f45);
    Rgba bottom = hex(0x23262a);
    Rgba rim = hex(0x0b0c0e);
    double radius = 4;
    bool pressed = false;
};
// A small hardware push button's cap.
void buttonCap(cairo_t* cr, const Box& b, const ButtonStyle& style);

}  // namespace artgen::kit
