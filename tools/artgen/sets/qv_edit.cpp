// QV-Edit's images: the toolbar icon of a unit, the splash, the five frames of the poof the
// splash vanishes with, and the icons of the preset browser's banks.
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/artgen/artgen.h"

namespace {

// Local π for the arc angles in every drawing below; the helpers take radians, so a full circle is
// 0 to 2 * kPi.
constexpr double kPi = 3.14159265358979323846;

// Local helpers (the shared drawing kit is on its way).
void setRgb(cairo_t* cr, unsigned rgb, double alpha = 1.0) {
    // Splits a 0xRRGGBB value into its three bytes and scales each from 0–255 to cairo's 0–1
    // range; bits above the low 24 are ignored.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A new sub-path keeps the first arc from being joined by a line to whatever point the path
    // already ends at.
    cairo_new_sub_path(cr);
    // The corners go clockwise from the top right, each a quarter arc of radius r; r larger than
    // half of w or h makes the arcs overlap.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void text(cairo_t* cr, const std::string& s, double size, bool bold, double cx, double baseline,
          unsigned rgb, double alpha = 1.0) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Centres the ink, not the advance: subtracting half the ink width and the x bearing puts the
    // glyphs' visible middle on cx, whatever the font's side bearings.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, baseline);
    setRgb(cr, rgb, alpha);
    cairo_show_text(cr, s.c_str());
}

// A knob seen from the front: a dark cap with a light pointer at `angle` (radians, 0 = up).
void knob(cairo_t* cr, double cx, double cy, double r, double angle) {
    // The gradient's inner circle sits up and left of the centre, so the cap looks lit from the
    // top left.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r / 3, cy - r / 3, r / 6, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.42, 0.44, 0.48);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.13, 0.15);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setRgb(cr, 0x05060a, 0.8);
    // Line widths scale with the radius but never drop below one point, so the small knobs of the
    // toolbar icon still show a rim and pointer.
    cairo_set_line_width(cr, std::max(1.0, r / 8));
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_stroke(cr);
    setRgb(cr, 0xe8f4f6);
    cairo_set_line_width(cr, std::max(1.0, r / 6));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // With 0 = up and y growing downwards, the pointer runs along (sin, −cos), from a quarter of
    // the radius out to four fifths of it.
    cairo_move_to(cr, cx + std::sin(angle) * r * 0.25, cy - std::cos(angle) * r * 0.25);
    cairo_line_to(cr, cx + std::sin(angle) * r * 0.8, cy - std::cos(angle) * r * 0.8);
    cairo_stroke(cr);
}

// The front of a unit: body, display, lights and knobs, filling the rectangle.
void unitFront(cairo_t* cr, double x, double y, double w, double h, bool detailed) {
    // The corner radius follows the height: in the 32-point icon h is 17.92, so r is about 2.15.
    const double r = h * 0.12;
    cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.33, 0.35, 0.39);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.17, 0.18, 0.21);
    roundedRect(cr, x, y, w, h, r);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setRgb(cr, 0x0a0c10);
    // The stroke runs over the preserved body path, so half the rim falls outside the rectangle.
    cairo_set_line_width(cr, std::max(1.0, h / 30));
    cairo_stroke(cr);

    // The display, glowing teal.
    const double dx = x + w * 0.07, dy = y + h * 0.24, dw = w * 0.30, dh = h * 0.52;
    roundedRect(cr, dx, dy, dw, dh, dh * 0.15);
    setRgb(cr, 0x061418);
    cairo_fill_preserve(cr);
    setRgb(cr, 0x2fb5c6, 0.9);
    cairo_set_line_width(cr, std::max(0.8, h / 40));
    cairo_stroke(cr);
    if (detailed) {
        text(cr, "QV", dh * 0.62, true, dx + dw / 2, dy + dh * 0.72, 0x59e3f2);
        // Status lights above the knobs.
        for (int i = 0; i < 4; ++i) {
            setRgb(cr, i == 1 ? 0xff9a2e : 0x3ed16a, 0.95);
            // The lights share their x positions (0.46 + 0.13 i of the width) with the four
            // detailed knobs below, one above each.
            cairo_arc(cr, x + w * (0.46 + 0.13 * i), y + h * 0.2, h * 0.045, 0, 2 * kPi);
            cairo_fill(cr);
        }
    } else {
        setRgb(cr, 0x59e3f2);
        cairo_rectangle(cr, dx + dw * 0.2, dy + dh * 0.35, dw * 0.6, dh * 0.3);
        cairo_fill(cr);
    }
    const int knobs = detailed ? 4 : 2;
    // Detailed fronts put four knobs at 0.46, 0.59, 0.72 and 0.85 of the width; plain ones put two
    // larger knobs at 0.55 and 0.81, filling the width the display leaves.
    const double first = x + w * (detailed ? 0.46 : 0.55);
    const double step = w * (detailed ? 0.13 : 0.26);
    for (int i = 0; i < knobs; ++i)
        knob(cr, first + step * i, y + h * (detailed ? 0.58 : 0.5), h * (detailed ? 0.22 : 0.26),
             -2.2 + 1.3 * i);
}

void drawToolbarIcon(cairo_t* cr, double w, double h) {
    // The front keeps a one-point margin at the sides and is centred vertically, from 0.22 to 0.78
    // of the height.
    unitFront(cr, 1, h * 0.22, w - 2, h * 0.56, false);
}

void drawSplash(cairo_t* cr, double w, double h) {
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0.11, 0.14, 0.20);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0.04, 0.05, 0.08);
    roundedRect(cr, 0, 0, w, h, 18);
    cairo_set_source(cr, bg);
    cairo_fill(cr);
    cairo_pattern_destroy(bg);

    // A faint grid, like a rack's back plate.
    setRgb(cr, 0xffffff, 0.035);
    cairo_set_line_width(cr, 1);
    // The half-point offset puts each one-point line on a pixel row instead of between two; every
    // line joins one path stroked once below.
    for (double gx = 20.5; gx < w; gx += 24) {
        cairo_move_to(cr, gx, 12);
        cairo_line_to(cr, gx, h - 12);
    }
    for (double gy = 20.5; gy < h; gy += 24) {
        cairo_move_to(cr, 12, gy);
        cairo_line_to(cr, w - 12, gy);
    }
    cairo_stroke(cr);

    text(cr, "QV-Edit", 66, true, w / 2, h * 0.30, 0xf2f6fa);
    setRgb(cr, 0x2fb5c6);
    cairo_rectangle(cr, w / 2 - 120, h * 0.35, 240, 3);
    cairo_fill(cr);
    text(cr, "Editor and librarian for the Norvane QV family", 17, false, w / 2, h * 0.44,
         0xb8c2cf);

    // The unit sits between 0.53 and 0.75 of the height, under the subtitle at 0.44 and above the
    // bottom line at 0.88.
    unitFront(cr, w * 0.14, h * 0.53, w * 0.72, h * 0.22, true);

    text(cr, "TARNO  \xC2\xB7  PELKO  \xC2\xB7  VANTA", 15, true, w / 2, h * 0.88, 0x7f8b99);
    setRgb(cr, 0xffffff, 0.12);
    cairo_set_line_width(cr, 2);
    // The rim is inset by one point with a radius one less than the fill's 18, so the two-point
    // stroke stays inside the rounded background.
    roundedRect(cr, 1, 1, w - 2, h - 2, 17);
    cairo_stroke(cr);
}

// Frame k of the poof: a puff of smoke that swells and thins out.
void drawPoofFrame(cairo_t* cr, double size, int k) {
    const double c = size / 2;
    // The puffs stay inside the frame: spread + radius is at most 62 of its 64 points.
    const double spread = 8 + 8.0 * k;
    const double radius = 16 + 1.5 * k;
    // The alpha falls from 0.95 at frame 0 to 0.19 at frame 4; the caller must keep k in 0..4, or
    // later frames would take a negative alpha.
    const double alpha = 0.95 - 0.19 * k;
    const int puffs = 7;
    for (int i = 0; i < puffs; ++i) {
        // Seven puffs evenly round a circle, the ring turned 0.35 radians more each frame, and
        // squashed vertically by 0.85.
        const double a = 2 * kPi * i / puffs + 0.35 * k;
        const double px = c + std::cos(a) * spread;
        const double py = c + std::sin(a) * spread * 0.85;
        cairo_pattern_t* p = cairo_pattern_create_radial(px - radius * 0.3, py - radius * 0.3,
                                                         radius * 0.1, px, py, radius);
        cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 1.0, 1.0, alpha);
        cairo_pattern_add_color_stop_rgba(p, 0.65, 0.80, 0.83, 0.87, alpha * 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.70, 0.73, 0.78, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, px, py, radius, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The bright core shows only in the first three frames, its radius spread + 8, from 16 at k =
    // 0 to 32 at k = 2.
    if (k < 3) {
        cairo_pattern_t* core = cairo_pattern_create_radial(c, c, 2, c, c, spread + 8);
        cairo_pattern_add_color_stop_rgba(core, 0, 1, 1, 1, alpha);
        cairo_pattern_add_color_stop_rgba(core, 1, 0.9, 0.92, 0.95, 0);
        cairo_set_source(cr, core);
        cairo_arc(cr, c, c, spread + 8, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(core);
    }
}

// Bank icons of the browser, 16 points square.
void drawGroupIcon(cairo_t* cr, double, double) {
    for (int i = 0; i < 3; ++i) {
        // Three bars 4.2 points apart from y = 2.5; the last ends at 14.3, inside the 16-point
        // square. Only the top bar is darker.
        roundedRect(cr, 1.5, 2.5 + 4.2 * i, 13, 3.4, 0.8);
        setRgb(cr, i == 0 ? 0x4a5160 : 0x5d6575);
        cairo_fill_preserve(cr);
        setRgb(cr, 0x1d2129);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        setRgb(cr, 0x59e3f2);
        cairo_rectangle(cr, 3, 3.6 + 4.2 * i, 3.5, 1.2);
        cairo_fill(cr);
    }
}

void drawUserIcon(cairo_t* cr, double, double) {
    // A person, green with a dark rim, so it shows on a selected (blue) row too.
    cairo_new_path(cr);
    cairo_arc(cr, 8, 5, 3.2, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    // From π to 2π passes through the top (y decreases), so this is the upper half-disc: the
    // shoulders, from y = 9.3 down to the bottom at 15.5.
    cairo_arc(cr, 8, 15.5, 6.2, kPi, 2 * kPi);
    cairo_close_path(cr);
    setRgb(cr, 0x3fae62);
    cairo_fill_preserve(cr);
    setRgb(cr, 0x163a22);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    setRgb(cr, 0xffffff, 0.45);
    cairo_arc(cr, 7, 4, 1.1, 0, 2 * kPi);
    cairo_fill(cr);
}

void drawFactoryIcon(cairo_t* cr, double, double) {
    // A gear: the maker's own presets.
    const double c = 8;
    cairo_new_path(cr);
    const int teeth = 8;
    // Sixteen points alternate between radius 7.2 and 5.4, π/8 apart, making eight teeth as a
    // zigzag outline that reaches 0.8 to 15.2.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a = kPi * i / teeth;
        const double r = i % 2 == 0 ? 7.2 : 5.4;
        const double x = c + std::cos(a) * r;
        const double y = c + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    setRgb(cr, 0x8a6d3b);
    cairo_fill_preserve(cr);
    setRgb(cr, 0x4a3a1e);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    setRgb(cr, 0xf4ecdc);
    cairo_arc(cr, c, c, 2.3, 0, 2 * kPi);
    cairo_fill(cr);
}

void drawQvEdit(artgen::Output& out) {
    out.png("Vantaicon.png", 32, 32, drawToolbarIcon);
    out.png("X-splashMAC.png", 600, 400, drawSplash);
    // Five frames side by side: the host shows frame k by drawing the strip k frames to the left.
    constexpr int kFrame = 128;
    constexpr int kFrames = 5;
    out.png("ToolbarPoof.png", kFrame * kFrames, kFrame, [](cairo_t* cr, double, double h) {
        for (int k = 0; k < kFrames; ++k) {
            cairo_save(cr);
            // The clip and translation give each frame its own 128-point square with its origin at
            // the top left, so frame k lands k * 128 points across and puffs can't spill into a
            // neighbour.
            cairo_rectangle(cr, k * kFrame, 0, kFrame, h);
            cairo_clip(cr);
            cairo_translate(cr, k * kFrame, 0);
            drawPoofFrame(cr, kFrame, k);
            cairo_restore(cr);
        }
    });
    out.png("Image1.png", 16, 16, drawGroupIcon);
    out.png("Image2.png", 16, 16, drawUserIcon);
    out.png("Image3.png", 16, 16, drawFactoryIcon);
}

}  // namespace

// Registers drawQvEdit as the image set named "QV-Edit".
QV_ARTGEN_SET("QV-Edit", drawQvEdit);
