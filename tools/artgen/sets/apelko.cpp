// APelko's numbered bitmaps: the three backgrounds (both engines, stereo with two rows of engine-1
// controls, stereo with one row), the knob face, the menu and preset faces, the routing pictures
// and the tap and bypass buttons. Sizes and numbers come from the plug-in (APelkoBitmaps.h).
//
// The knob face is drawn over the panel's colour with white around it: the editor draws it with
// white as the transparent colour and without alpha, so the edge blends into the panel.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/artgen/artgen.h"
#include "vst/APelkoBitmaps.h"

namespace bmp = apelko_bitmaps;

namespace {

struct Rgb {
    double r, g, b;
};

constexpr Rgb kPanel{0.17, 0.18, 0.20};
constexpr Rgb kPanelLight{0.24, 0.25, 0.28};
constexpr Rgb kEngrave{0.62, 0.66, 0.72};
constexpr Rgb kAccent{0.93, 0.62, 0.20};

void set(cairo_t* cr, Rgb c, double a = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

std::string name(int id) {
    char text[32];
    std::snprintf(text, sizeof text, "bmp%05d.png", id);
    return text;
}

void text(cairo_t* cr, const char* s, double x, double y, double size, Rgb c, bool bold = true,
          bool centred = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    if (centred) x -= e.width / 2 + e.x_bearing;
    set(cr, c);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A group outline with its name cut into the top edge.
void group(cairo_t* cr, double x, double y, double w, double h, const char* title) {
    roundedRect(cr, x + 0.5, y + 0.5, w, h, 6);
    set(cr, {0.10, 0.10, 0.12});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    roundedRect(cr, x + 1.5, y + 1.5, w, h, 6);
    set(cr, kPanelLight);
    cairo_stroke(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 9);
    cairo_text_extents_t e;
    cairo_text_extents(cr, title, &e);
    set(cr, kPanel);
    cairo_rectangle(cr, x + 10, y - 2, e.x_advance + 8, 6);
    cairo_fill(cr);
    text(cr, title, x + 14, y + 4, 9, kEngrave);
}

void screw(cairo_t* cr, double x, double y) {
    cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
    set(cr, {0.45, 0.46, 0.48});
    cairo_fill(cr);
    set(cr, {0.20, 0.20, 0.22});
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, x - 2.6, y - 1);
    cairo_line_to(cr, x + 2.6, y + 1);
    cairo_stroke(cr);
}

// What every background has: the panel, the name plate, the screws and the left column (routing,
// mix and balance).
void panel(cairo_t* cr, double w, double h, bool balance) {
    set(cr, kPanel);
    cairo_paint(cr);
    // A lighter band behind the title and preset window.
    set(cr, {0.13, 0.13, 0.15});
    cairo_rectangle(cr, 0, 0, w, 38);
    cairo_fill(cr);
    set(cr, kAccent);
    cairo_rectangle(cr, 0, 38, w, 2);
    cairo_fill(cr);
    text(cr, "NORVANE", 14, 17, 11, kEngrave);
    text(cr, "PELKO", 14, 32, 14, kAccent);
    text(cr, "VST", w - 44, 24, 11, kEngrave);
    screw(cr, w - 60, 19);
    screw(cr, 9, h - 9);
    screw(cr, w - 9, h - 9);
    group(cr, 8, 54, 112, 104, "ROUTING");
    group(cr, 8, 166, 112, 84, balance ? "MIX     BALANCE" : "MIX");
}

void drawBackground(cairo_t* cr, double w, double h) {
    panel(cr, w, h, true);
    group(cr, 126, 54, 212, 124, "ENGINE 1");
    group(cr, 346, 54, 226, 124, "ENGINE 2");
    text(cr, "DUAL ENGINE REVERB AND EFFECTS", 346, 218, 10, kEngrave, false);
    text(cr, "Pelko", 346, 242, 20, {0.36, 0.38, 0.42});
}

void drawStereoBackground(cairo_t* cr, double w, double h, bool oneRow) {
    panel(cr, w, h, false);
    group(cr, 148, 54, 424, oneRow ? 124 : 196, "ENGINE 1  -  STEREO");
    if (oneRow) {
        text(cr, "STEREO REVERB AND EFFECTS", 346, 218, 10, kEngrave, false);
        text(cr, "Pelko", 346, 242, 20, {0.36, 0.38, 0.42});
    }
}

// The knob on the panel's colour, with white around it (the transparent colour).
void drawKnob(cairo_t* cr, double w, double h) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
    // The panel under the knob, so the round edge blends into it.
    cairo_arc(cr, cx, cy, r + 0.5, 0, 2 * M_PI);
    set(cr, kPanel);
    cairo_fill(cr);
    // Scale ticks.
    set(cr, kEngrave);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i <= 10; ++i) {
        const double a = (225.0 - 27.0 * i) * M_PI / 180.0;
        cairo_move_to(cr, cx + (r - 3) * std::cos(a), cy - (r - 3) * std::sin(a));
        cairo_line_to(cr, cx + r * std::cos(a), cy - r * std::sin(a));
        cairo_stroke(cr);
    }
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - 4, cy - 5, 2, cx, cy, r - 4);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.42, 0.43, 0.46);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.12, 0.12, 0.14);
    cairo_arc(cr, cx, cy, r - 5, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    set(cr, {0.06, 0.06, 0.07});
    cairo_stroke(cr);
}

// A dark window with a down arrow: the face of the type and routing menus.
void drawMenuFace(cairo_t* cr, double w, double h) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    set(cr, {0.05, 0.05, 0.06});
    cairo_fill_preserve(cr);
    set(cr, {0.36, 0.37, 0.40});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    set(cr, kAccent);
    cairo_move_to(cr, w - 13, h / 2 - 2);
    cairo_line_to(cr, w - 5, h / 2 - 2);
    cairo_line_to(cr, w - 9, h / 2 + 3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A lit display window (black text is drawn on it).
void drawPresetFace(cairo_t* cr, double w, double h) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
    set(cr, {0.05, 0.05, 0.06});
    cairo_fill(cr);
    cairo_pattern_t* lcd = cairo_pattern_create_linear(0, 3, 0, h - 3);
    cairo_pattern_add_color_stop_rgb(lcd, 0, 0.70, 0.83, 0.52);
    cairo_pattern_add_color_stop_rgb(lcd, 1, 0.58, 0.72, 0.42);
    roundedRect(cr, 3, 3, w - 6, h - 6, 2);
    cairo_set_source(cr, lcd);
    cairo_fill(cr);
    cairo_pattern_destroy(lcd);
}

// One routing: how the two engines sit between the inputs and outputs.
void drawRouting(cairo_t* cr, double w, double h, int routing) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    set(cr, {0.05, 0.05, 0.06});
    cairo_fill(cr);
    auto box = [&](double x, double y, const char* label) {
        cairo_rectangle(cr, x, y, 11, 8);
        set(cr, kAccent);
        cairo_fill(cr);
        text(cr, label, x + 5.5, y + 7, 7, {0.05, 0.05, 0.06}, true, true);
    };
    auto line = [&](double x1, double y1, double x2, double y2) {
        set(cr, kEngrave);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_stroke(cr);
    };
    const double top = 5.5, bottom = 17.5, mid = 12.5;
    switch (routing) {
        case 0:  // dual mono: two separate paths
            line(4, top, w - 4, top);
            line(4, bottom, w - 4, bottom);
            box(22, top - 4, "1");
            box(22, bottom - 4, "2");
            break;
        case 1:  // cascade: one after the other
            line(4, mid, w - 4, mid);
            box(12, mid - 4, "1");
            box(32, mid - 4, "2");
            break;
        case 2:  // parallel: one input to both, summed
            line(4, mid, 12, mid);
            line(12, top, 12, bottom);
            line(12, top, 43, top);
            line(12, bottom, 43, bottom);
            line(43, top, 43, bottom);
            line(43, mid, w - 4, mid);
            box(22, top - 4, "1");
            box(22, bottom - 4, "2");
            break;
        case 3:  // mono split: one input, two outputs
            line(4, mid, 14, mid);
            line(14, top, 14, bottom);
            line(14, top, w - 4, top);
            line(14, bottom, w - 4, bottom);
            box(24, top - 4, "1");
            box(24, bottom - 4, "2");
            break;
        default:  // stereo: one engine on both channels
            line(4, top, w - 4, top);
            line(4, bottom, w - 4, bottom);
            cairo_rectangle(cr, 20, top - 2, 15, bottom - top + 4);
            set(cr, kAccent);
            cairo_fill(cr);
            text(cr, "1", 27.5, mid + 3, 8, {0.05, 0.05, 0.06}, true, true);
            break;
    }
}

void drawButton(cairo_t* cr, double w, double h, const char* label, bool pressed, bool lit) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    set(cr, {0.05, 0.05, 0.06});
    cairo_fill(cr);
    cairo_pattern_t* cap = cairo_pattern_create_linear(0, 0, 0, h);
    const double top = pressed ? 0.22 : 0.40, bottom = pressed ? 0.30 : 0.22;
    cairo_pattern_add_color_stop_rgb(cap, 0, top, top, top + 0.02);
    cairo_pattern_add_color_stop_rgb(cap, 1, bottom, bottom, bottom + 0.02);
    roundedRect(cr, 2, pressed ? 3 : 2, w - 4, h - 5, 2);
    cairo_set_source(cr, cap);
    cairo_fill(cr);
    cairo_pattern_destroy(cap);
    const Rgb ink = lit ? Rgb{1.0, 0.28, 0.20} : Rgb{0.85, 0.86, 0.88};
    text(cr, label, w / 2, h / 2 + (pressed ? 5 : 4), 9, ink, true, true);
}

void drawAPelko(artgen::Output& out) {
    out.png(name(bmp::kBackground), bmp::kWidth, bmp::kHeight, drawBackground);
    out.png(name(bmp::kStereoBackground), bmp::kWidth, bmp::kHeight,
            [](cairo_t* cr, double w, double h) { drawStereoBackground(cr, w, h, false); });
    out.png(name(bmp::kStereoOneRow), bmp::kWidth, bmp::kHeight,
            [](cairo_t* cr, double w, double h) { drawStereoBackground(cr, w, h, true); });
    out.png(name(bmp::kKnobFace), bmp::kKnobSize, bmp::kKnobSize, drawKnob);
    out.png(name(bmp::kMenuFace), 100, 21, drawMenuFace);
    out.png(name(bmp::kPresetFace), 212, 31, drawPresetFace);
    out.filmstrip(
        name(bmp::kRoutingPicture), 55, 25, bmp::kRoutings,
        [](cairo_t* cr, double w, double h, int frame, int) { drawRouting(cr, w, h, frame); });
    out.filmstrip(name(bmp::kTapButton), 35, 21, 2,
                  [](cairo_t* cr, double w, double h, int frame, int) {
                      drawButton(cr, w, h, "TAP", frame == 1, false);
                  });
    // The engine's bypass: the parameter is 1 while the engine runs and 0 while it is left out,
    // and a lit bypass means bypassed on every editor: picture 0 is the lit one.
    for (const int id : {bmp::kBypass1, bmp::kBypass2})
        out.filmstrip(name(id), 35, 21, 2, [](cairo_t* cr, double w, double h, int frame, int) {
            drawButton(cr, w, h, "BYP", frame == 0, frame == 0);
        });
}

}  // namespace

QV_ARTGEN_SET("APelko", drawAPelko);
