// The VantaSurround images: the Vanta unit's panel in Surround mode, laid out as the window's nib
// (resources/VantaSurround/Resources/window.nib): the header band, the left column with the
// routing and the front and rear mixes, the surround reverb's plate with its twelve controls and
// a plan of the four speakers.
#include <cmath>

#include "tools/artgen/sets/vanta_look.h"

namespace {

using namespace artgen::kit;
namespace vanta = artgen::vanta;

constexpr int kWidth = 600;
constexpr int kHeight = 262;
constexpr Box kLeftColumn{6, 62, 118, 194};
constexpr Box kEnginePlate{130, 62, 464, 194};
constexpr Box kSpeakers{470, 96, 112, 132};

void speaker(cairo_t* cr, double cx, double cy, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    setColor(cr, hex(0x2a343d));
    roundedRectPath(cr, {-8, -6, 16, 12}, 2);
    cairo_fill(cr);
    setColor(cr, vanta::accentColor().withAlpha(0.85));
    cairo_arc(cr, 0, 0, 3.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void background(cairo_t* cr, double w, double h) {
    vanta::panelBase(cr, w, h, "SURROUND");
    vanta::leftColumn(cr, kLeftColumn, "MIX");
    vanta::plateWithLegend(cr, kEnginePlate, "SURROUND REVERB");
    // The room: the listener in the middle, two speakers in front and two behind.
    groove(cr, kSpeakers.x - 6, kSpeakers.y - 8, kSpeakers.x - 6, kSpeakers.bottom(), 0.7);
    const double cx = kSpeakers.cx(), cy = kSpeakers.cy() + 4;
    setColor(cr, hex(0x0f1317));
    roundedRectPath(cr, kSpeakers.inset(6), 10);
    cairo_fill(cr);
    setColor(cr, vanta::captionColor().withAlpha(0.25));
    cairo_set_line_width(cr, 1);
    for (double r : {14.0, 26.0, 38.0}) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    setColor(cr, vanta::captionColor());
    cairo_arc(cr, cx, cy, 3, 0, 2 * M_PI);
    cairo_fill(cr);
    speaker(cr, cx - 34, cy - 40, 0.5);
    speaker(cr, cx + 34, cy - 40, -0.5);
    speaker(cr, cx - 34, cy + 40, -0.5);
    speaker(cr, cx + 34, cy + 40, 0.5);
    TextStyle s = vanta::caption();
    s.size = 6;
    text(cr, "FRONT", cx, kSpeakers.y + 4, s);
    text(cr, "REAR", cx, kSpeakers.bottom() + 6, s);
}

void draw(artgen::Output& out) {
    out.png("AUBackground.png", kWidth, kHeight, background);
    out.png("AUBackground1.png", kWidth, kHeight, background);
    vanta::commonImages(out, "VantaSurround");
    vanta::lights(out, false);
}

QV_ARTGEN_SET("VantaSurround", draw);

}  // namespace
