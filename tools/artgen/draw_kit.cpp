/*
 * Implements the shared Cairo drawing helpers: colour arithmetic, rounded outlines, panel
 * surfaces, text and controls. Most helpers wrap their work in cairo_save and cairo_restore, so
 * the caller's source, line width and clip come back unchanged. roundedRectPath, setColor and the
 * file-local helpers instead leave their path or source on the context for the caller to use.
 * text() measures with textWidth() to align, then draws through showText(), which places letters
 * one by one when tracking is set; legend() and brandMark() are built on text().
 */
#include "tools/artgen/draw_kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen::kit {

namespace {

constexpr double kPi = std::numbers::pi;

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

void addStops(cairo_pattern_t* p, const Rgba& a, const Rgba& b) {
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
}

// Fills with a gradient running from y0 to y1 and keeps the path, so the caller can clip to the
// same outline afterwards or must discard it with cairo_new_path.
void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStops(p, top, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// A small, repeatable pseudo-random sequence for the brushing.
double noise(unsigned& state) {
    // Advances the state by a fixed multiply-and-add step with unsigned wrap-around, then maps 16
    // of its middle bits to 0..1; the same starting state always yields the same sequence.
    state = state * 1664525u + 1013904223u;
    return ((state >> 8) & 0xFFFF) / 65535.0;
}

void selectFont(cairo_t* cr, const TextStyle& s) {
    const std::string family = s.condensed ? s.family + " Condensed" : s.family;
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           s.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, s.size);
}

// Draws the glyphs one by one when the letters are spaced out, else the whole run.
void showText(cairo_t* cr, const std::string& text, double x, double y, double tracking) {
    // With no tracking the whole string goes out in one call.
    if (tracking == 0) {
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, text.c_str());
        return;
    }
    // Walks the UTF-8 string by lead bytes: 0xF0 and up starts a 4-byte sequence, 0xE0 a 3-byte
    // one, 0xC0 a 2-byte one, anything else a single byte. So "é" (C3 A9) is drawn as one glyph,
    // and each glyph moves x on by its own advance plus the tracking.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        const std::string ch = text.substr(i, len);
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, ch.c_str());
        x += e.x_advance + tracking;
        i += len;
    }
}

}  // namespace

Rgba Rgba::shade(double amount) const {
    // Lightening mixes each channel towards white: amount 0.5 turns 0.2 into 0.2 + 0.8 * 0.5 =
    // 0.6. Darkening scales towards black: -0.25 turns 0.8 into 0.6. Alpha is kept either way.
    if (amount >= 0) return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
    const double k = 1 + amount;
    return {r * k, g * k, b * k, a};
}

Rgba hex(unsigned rgb, double alpha) {
    // Splits 0xRRGGBB into channels of 0..1: 0x336699 gives 0.2, 0.4 and 0.6.
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

void setColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRectPath(cairo_t* cr, const Box& b, double radius) {
    // The radius is limited to half the shorter side, so a 20 x 8 box asked for radius 6 gets 4. A
    // radius of 0 or less, or an empty box, falls back to a plain rectangle.
    const double r = std::min({radius, b.w / 2, b.h / 2});
    if (r <= 0) {
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        return;
    }
    // A new sub-path keeps the outline from joining any path already open; the four quarter arcs
    // then run clockwise from the top right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.right() - r, b.y + r, r, -kPi / 2, 0);
    cairo_arc(cr, b.right() - r, b.bottom() - r, r, 0, kPi / 2);
    cairo_arc(cr, b.x + r, b.bottom() - r, r, kPi / 2, kPi);
    cairo_arc(cr, b.x + r, b.y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// ---- panels

void panel(cairo_t* cr, const Box& b, const PanelStyle& s) {
    cairo_save(cr);
    // Fills the rounded outline, then clips to the same kept path so the brushing stays inside the
    // corners; the restore drops that clip before the bevel is stroked.
    roundedRectPath(cr, b, s.radius);
    fillVertical(cr, b.y, b.bottom(), s.top, s.bottom);
    cairo_clip(cr);
    if (s.grain > 0) {
        // The +1 keeps a seed of 0 from starting the sequence at 0.
        unsigned state = s.grainSeed * 2654435761u + 1;
        cairo_set_line_width(cr, 1);
        // One 1-point line per pixel row, on half-pixel centres so each covers a single row. A row
        // is whitened or blackened by its noise's distance from 0.5, with alpha reaching at most
        // grain.
        for (double y = b.y + 0.5; y < b.bottom(); y += 1) {
            const double n = noise(state) - 0.5;
            const double a = std::abs(n) * 2 * s.grain;
            cairo_set_source_rgba(cr, n > 0 ? 1 : 0, n > 0 ? 1 : 0, n > 0 ? 1 : 0, a);
            cairo_move_to(cr, b.x, y);
            cairo_line_to(cr, b.right(), y);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    if (s.bevel > 0) {
        cairo_save(cr);
        cairo_set_line_width(cr, s.bevel);
        // The stroke follows a box inset by half its width, so it lies wholly inside b. Its
        // gradient runs from faint white at the top, through nearly clear, to dark at the bottom.
        roundedRectPath(cr, b.inset(s.bevel / 2), s.radius);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.bottom());
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.16);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.03);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
        cairo_set_source(cr, p);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
}

void insetPlate(cairo_t* cr, const Box& b, const PlateStyle& s) {
    cairo_save(cr);
    roundedRectPath(cr, b, s.radius);
    setColor(cr, s.fill);
    cairo_fill(cr);
    // Shadow along the upper inner edge, light along the lower outer edge.
    cairo_set_line_width(cr, 1);
    // The half-point inset puts the 1-point stroke on whole pixels. Its colour fades from edgeDark
    // at the top to clear at 60% of the height, then towards edgeLight at the bottom.
    roundedRectPath(cr, {b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1}, s.radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.bottom());
    cairo_pattern_add_color_stop_rgba(p, 0, s.edgeDark.r, s.edgeDark.g, s.edgeDark.b, s.edgeDark.a);
    cairo_pattern_add_color_stop_rgba(p, 0.6, s.edgeDark.r, s.edgeDark.g, s.edgeDark.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, s.edgeLight.r, s.edgeLight.g, s.edgeLight.b,
                                      s.edgeLight.a);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void groove(cairo_t* cr, double x1, double y1, double x2, double y2, double alpha) {
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    // A line wider than it is tall counts as horizontal and gets its lip one point below;
    // otherwise the lip goes one point right. A diagonal with equal extents counts as vertical.
    const bool horizontal = std::abs(y2 - y1) < std::abs(x2 - x1);
    const double dx = horizontal ? 0 : 1, dy = horizontal ? 1 : 0;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55 * alpha);
    cairo_move_to(cr, x1 + 0.5 * dx, y1 + 0.5 * dy);
    cairo_line_to(cr, x2 + 0.5 * dx, y2 + 0.5 * dy);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07 * alpha);
    cairo_move_to(cr, x1 + 1.5 * dx, y1 + 1.5 * dy);
    cairo_line_to(cr, x2 + 1.5 * dx, y2 + 1.5 * dy);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void legend(cairo_t* cr, const std::string& label, double left, double right, double baseline,
            const TextStyle& style) {
    const double centre = (left + right) / 2;
    // Each rule stops half the label's width plus 8 points from the midpoint: a 40-point label
    // between 0 and 200 leaves rules from 0 to 72 and from 128 to 200, 4 points above the
    // baseline.
    const double half = textWidth(cr, label, style) / 2 + 8;
    text(cr, label, centre, baseline, style);
    groove(cr, left, baseline - 4, centre - half, baseline - 4, 0.8);
    groove(cr, centre + half, baseline - 4, right, baseline - 4, 0.8);
}

void screw(cairo_t* cr, double cx, double cy, double radius, double angle) {
    cairo_save(cr);
    // Layers from the outside in: a faint light ring shifted 0.6 down, a dark recess, the head
    // shaded from a highlight up and left of centre, then the slot reaching 70% of the radius
    // either side along angle.
    cairo_arc(cr, cx, cy + 0.6, radius + 0.8, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius + 0.6, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_fill(cr);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - radius * 0.4, cy - radius * 0.4, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.63, 0.66);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.30, 0.31, 0.33);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, radius * 0.32);
    cairo_set_source_rgba(cr, 0.08, 0.08, 0.09, 0.9);
    cairo_move_to(cr, cx - std::cos(angle) * radius * 0.7, cy - std::sin(angle) * radius * 0.7);
    cairo_line_to(cr, cx + std::cos(angle) * radius * 0.7, cy + std::sin(angle) * radius * 0.7);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- text

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    // Measures inside save and restore, so the caller's font is left as it was.
    cairo_save(cr);
    selectFont(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    // Counts as letters the bytes that are not UTF-8 continuation bytes (10xxxxxx). Tracking is
    // added only between letters, so "AB" at tracking 2 is its advance plus 2.
    double letters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++letters;
    return e.x_advance + (letters > 1 ? (letters - 1) * style.tracking : 0);
}

TextStyle engravedCaption(const Rgba& color, Align align) {
    TextStyle t;
    t.size = 7;
    t.bold = true;
    t.tracking = 1.6;
    t.color = color;
    t.align = align;
    t.engraved = true;
    return t;
}

double brandMark(cairo_t* cr, double x, const std::string& model, double modelTracking,
                 const Rgba& makerColor, const Rgba& modelColor, double rise) {
    TextStyle maker;
    maker.size = 7.5;
    maker.bold = true;
    maker.tracking = 3.2;
    maker.color = makerColor;
    // The maker's name starts one point right of x, and the model's baseline is 24 points lower;
    // only the model's width is returned.
    text(cr, "NORVANE", x + 1, 20 - rise, maker);
    TextStyle name;
    name.size = 21;
    name.bold = true;
    name.tracking = modelTracking;
    name.color = modelColor;
    name.engraved = true;
    return text(cr, model, x, 44 - rise, name);
}

double text(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
    const double w = textWidth(cr, text, style);
    // Alignment moves x back by the whole or half width, then x is rounded to a whole unit so the
    // glyphs start on a pixel edge.
    if (style.align == Align::center) x -= w / 2;
    if (style.align == Align::right) x -= w;
    x = std::round(x);
    cairo_save(cr);
    selectFont(cr, style);
    // The engraving is drawn before the face: dark text one point above and faint white text one
    // point below. Both are scaled by the colour's alpha, so a translucent caption keeps the same
    // balance.
    if (style.engraved) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.7 * style.color.a);
        showText(cr, text, x, y - 1, style.tracking);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06 * style.color.a);
        showText(cr, text, x, y + 1, style.tracking);
    }
    setColor(cr, style.color);
    showText(cr, text, x, y, style.tracking);
    cairo_restore(cr);
    return w;
}

// ---- controls

void knobFrame(cairo_t* cr, double size, double fraction, const KnobStyle& s) {
    const double c = size / 2;
    // Angles follow Cairo's y-down sense, where 270° points straight up. The default 270° of
    // travel starts at 135° (lower left) and sweeps clockwise to 405° (lower right), and fraction
    // 0.5 points up. The fraction is clamped to 0..1.
    const double start = (270 - s.travel / 2) * kPi / 180;
    const double sweep = s.travel * kPi / 180;
    const double angle = start + sweep * clamp01(fraction);
    const double ringR = c - s.ringInset;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The ring: its track, then the lit part with a soft glow.
    cairo_set_line_width(cr, s.ringWidth + 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_arc(cr, c, c, ringR, start, start + sweep);
    cairo_stroke(cr);
    cairo_set_line_width(cr, s.ringWidth);
    setColor(cr, s.ringTrack);
    cairo_arc(cr, c, c, ringR, start, start + sweep);
    cairo_stroke(cr);
    // Below 0.001 no lit arc is drawn, so a knob at rest shows only the track; the glow is a
    // wider, faint stroke laid under the lit arc.
    if (fraction > 0.001) {
        if (s.glow > 0) {
            cairo_set_line_width(cr, s.ringWidth + 3);
            setColor(cr, s.ringLit.withAlpha(s.glow * 0.35));
            cairo_arc(cr, c, c, ringR, start, angle);
            cairo_stroke(cr);
        }
        cairo_set_line_width(cr, s.ringWidth - 0.5);
        setColor(cr, s.ringLit);
        cairo_arc(cr, c, c, ringR, start, angle);
        cairo_stroke(cr);
    }
    // The cap: a drop shadow, the knurled rim, the face and the pointer.
    const double r = s.capRadius;
    cairo_arc(cr, c, c + 1.5, r + 0.5, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    setColor(cr, s.capRim);
    cairo_fill(cr);
    if (s.knurls > 0) {
        cairo_set_line_width(cr, 1);
        for (int i = 0; i < s.knurls; ++i) {
            // The grip lines start at the pointer's angle, so they turn with the knob from frame
            // to frame. Their brightness follows sin(a - π/4), peaking at 135°.
            const double a = angle + i * 2 * kPi / s.knurls;
            const double light = 0.5 + 0.5 * std::sin(a - kPi / 4);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.05 + 0.12 * light);
            cairo_move_to(cr, c + std::cos(a) * (r - 2.2), c + std::sin(a) * (r - 2.2));
            cairo_line_to(cr, c + std::cos(a) * (r - 0.6), c + std::sin(a) * (r - 0.6));
            cairo_stroke(cr);
        }
    }
    // The face is 2.6 points inside the rim, which leaves the band from 2.2 to 0.6 points in where
    // the knurls show.
    const double face = r - 2.6;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, c - face, 0, c + face);
    addStops(p, s.capTop, s.capBottom);
    cairo_arc(cr, c, c, face, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A soft highlight where the light falls.
    cairo_pattern_t* h =
        cairo_pattern_create_radial(c - face * 0.35, c - face * 0.45, 0, c, c, face);
    cairo_pattern_add_color_stop_rgba(h, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(h, 1, 1, 1, 1, 0);
    cairo_arc(cr, c, c, face, 0, 2 * kPi);
    cairo_set_source(cr, h);
    cairo_fill(cr);
    cairo_pattern_destroy(h);
    cairo_set_line_width(cr, 2);
    setColor(cr, s.pointer);
    // The pointer runs from 28% of the face radius out to 1.2 points short of the face's edge.
    cairo_move_to(cr, c + std::cos(angle) * face * 0.28, c + std::sin(angle) * face * 0.28);
    cairo_line_to(cr, c + std::cos(angle) * (face - 1.2), c + std::sin(angle) * (face - 1.2));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void led(cairo_t* cr, double cx, double cy, double radius, LedState state, const LedStyle& s) {
    cairo_save(cr);
    // Only a lit LED with a positive glow gets the halo. It fades from 0.55 * glow at half the
    // radius to clear at 2.6 radii.
    if (state == LedState::on && s.glow > 0) {
        cairo_pattern_t* g =
            cairo_pattern_create_radial(cx, cy, radius * 0.5, cx, cy, radius * 2.6);
        cairo_pattern_add_color_stop_rgba(g, 0, s.on.r, s.on.g, s.on.b, 0.55 * s.glow);
        cairo_pattern_add_color_stop_rgba(g, 1, s.on.r, s.on.g, s.on.b, 0);
        cairo_arc(cr, cx, cy, radius * 2.6, 0, 2 * kPi);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    cairo_arc(cr, cx, cy, radius + 1.2, 0, 2 * kPi);
    setColor(cr, s.bezel);
    cairo_fill(cr);
    // A disabled LED uses a fixed dark grey instead of either style colour. The lens centre is
    // lightened by 0.55 when on and by 0.12 otherwise.
    const Rgba base = state == LedState::on ? s.on : state == LedState::off ? s.off : hex(0x2a2b2e);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.35, 0, cx, cy, radius);
    const Rgba centre = state == LedState::on ? base.shade(0.55) : base.shade(0.12);
    cairo_pattern_add_color_stop_rgba(p, 0, centre.r, centre.g, centre.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, base.r, base.g, base.b, 1);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The lens's reflection.
    cairo_arc(cr, cx - radius * 0.3, cy - radius * 0.35, radius * 0.35, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, state == LedState::on ? 0.55 : 0.18);
    cairo_fill(cr);
    cairo_restore(cr);
}

void displayWindow(cairo_t* cr, const Box& b, const DisplayStyle& s) {
    cairo_save(cr);
    roundedRectPath(cr, b, s.radius + s.frameWidth);
    setColor(cr, s.frame);
    cairo_fill(cr);
    const Box glass = b.inset(s.frameWidth);
    roundedRectPath(cr, glass, s.radius);
    fillVertical(cr, glass.y, glass.bottom(), s.top, s.bottom);
    // fillVertical keeps its path, so it is cleared here; otherwise the next roundedRectPath would
    // add to it.
    cairo_new_path(cr);
    // The backlight is brighter in the middle and darkens towards the ends.
    cairo_pattern_t* v = cairo_pattern_create_linear(glass.x, 0, glass.right(), 0);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0.18);
    cairo_pattern_add_color_stop_rgba(v, 0.15, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 0.85, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.18);
    roundedRectPath(cr, glass, s.radius);
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
    // The inner shadow under the frame.
    cairo_set_line_width(cr, 1);
    roundedRectPath(cr, {glass.x + 0.5, glass.y + 0.5, glass.w - 1, glass.h - 1}, s.radius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
    if (s.glass) {
        cairo_rectangle(cr, glass.x + 1, glass.y + 1, glass.w - 2, glass.h * 0.42);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
        cairo_fill(cr);
    }
    // The corner arrow takes precedence when both flags are set. The other arrow is a 6-point-wide
    // triangle, centred vertically, with its centre arrowInset points in from the glass's right
    // edge.
    if (s.arrow && s.arrowInCorner) {
        // A corner triangle pointing down and right.
        setColor(cr, s.arrowColor);
        cairo_move_to(cr, glass.right() - 1.5, glass.bottom() - 6.5);
        cairo_line_to(cr, glass.right() - 1.5, glass.bottom() - 1.5);
        cairo_line_to(cr, glass.right() - 6.5, glass.bottom() - 1.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (s.arrow) {
        const double ax = glass.right() - s.arrowInset, ay = glass.cy();
        setColor(cr, s.arrowColor);
        cairo_move_to(cr, ax - 3, ay - 1.5);
        cairo_line_to(cr, ax + 3, ay - 1.5);
        cairo_line_to(cr, ax, ay + 2.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void buttonCap(cairo_t* cr, const Box& b, const ButtonStyle& s) {
    cairo_save(cr);
    // Only a raised button gets a drop shadow, 1.2 points lower. Pressing also swaps the face
    // gradient and dims the top highlight.
    if (!s.pressed) {
        roundedRectPath(cr, {b.x, b.y + 1.2, b.w, b.h}, s.radius);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_fill(cr);
    }
    roundedRectPath(cr, b, s.radius);
    setColor(cr, s.rim);
    cairo_fill(cr);
    const Box face = b.inset(1);
    roundedRectPath(cr, face, s.radius - 1);
    fillVertical(cr, face.y, face.bottom(), s.pressed ? s.bottom : s.top,
                 s.pressed ? s.top : s.bottom);
    // Discards the path kept by fillVertical before the highlight outline is built.
    cairo_new_path(cr);
    cairo_set_line_width(cr, 1);
    roundedRectPath(cr, {face.x + 0.5, face.y + 0.5, face.w - 1, face.h - 1}, s.radius - 1);
    cairo_set_source_rgba(cr, 1, 1, 1, s.pressed ? 0.03 : 0.10);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace artgen::kit
