// The VantaStereo images: the Vanta unit's panel in Stereo mode, laid out as the window's nib
// (resources/VantaStereo/Resources/window.nib): the header band, the left column with the routing
// and the two mixes, engine 1's plate and engine 2's plate beside it; the panel that covers
// engine 2 while the routing runs one effect, the engine-load badge and the filler under a single
// row of knobs. The lights' captions are texts of the nib.
#include <string>

#include "tools/artgen/sets/vanta_look.h"

namespace {

using namespace artgen::kit;
namespace vanta = artgen::vanta;

constexpr int kWidth = 790;
constexpr int kHeight = 262;
constexpr Box kLeftColumn{6, 62, 124, 194};
constexpr Box kEngine1{136, 62, 326, 194};
constexpr Box kEngine2{468, 62, 316, 194};
// The filler under engine 1's first row and the panel over engine 2 (the nib's 'lwbl'/0, 'ebka'/0).
constexpr Box kFiller{140, 166, 318, 74};

void background(cairo_t* cr, double w, double h) {
    vanta::panelBase(cr, w, h, "STEREO");
    vanta::leftColumn(cr, kLeftColumn, "MIX");
    vanta::plateWithLegend(cr, kEngine1, "ENGINE 1");
    vanta::plateWithLegend(cr, kEngine2, "ENGINE 2");
}

// Engine 2's plate while both processors run one effect.
void engineOff(cairo_t* cr, double w, double h) {
    insetPlate(cr, {0, 0, w, h}, vanta::plateStyle());
    TextStyle big = vanta::caption();
    big.size = 9;
    big.tracking = 2.5;
    text(cr, "ONE EFFECT", w / 2, h / 2 - 4, big);
    TextStyle small = vanta::caption();
    small.size = 6.5;
    text(cr, "ENGINE 2 RUNS WITH ENGINE 1", w / 2, h / 2 + 12, small);
    groove(cr, 40, h / 2 + 22, w - 40, h / 2 + 22, 0.7);
}

// The engine-load badge: how much of the unit the effect takes, as four segments, as many lit as
// the picture's value (1, 2 or 4), under the word that says so.
void loadBadge(cairo_t* cr, double side, int value) {
    insetPlate(cr, {1, 1, side - 2, side - 2}, vanta::plateStyle());
    TextStyle word = vanta::caption();
    word.size = side * 0.26;
    word.tracking = 0;
    word.engraved = false;
    word.color = vanta::captionColor().shade(0.35);
    text(cr, "LOAD", side / 2, side * 0.38, word);
    const double gap = side * 0.05;
    const double left = side * 0.2;
    const double segment = (side - 2 * left - 3 * gap) / 4;
    const double bottom = side * 0.84;
    for (int i = 0; i < 4; ++i) {
        const double height = side * (0.12 + 0.08 * i);
        const Box bar{left + i * (segment + gap), bottom - height, segment, height};
        setColor(cr, i < value ? vanta::accentColor() : hex(0x24313a));
        roundedRectPath(cr, bar, segment * 0.2);
        cairo_fill(cr);
    }
}

void draw(artgen::Output& out) {
    out.png("AUBackground.png", kWidth, kHeight, background);
    out.png("AUBackground1.png", kWidth, kHeight, background);
    out.png("engine2off.png", int(kEngine2.w), int(kEngine2.h), engineOff);
    // The badge's pictures by value (0 to 4) as one strip of square frames.
    constexpr int kBadge = 52;
    out.filmstrip(
        "engineload.png", kBadge, kBadge, 5,
        [](cairo_t* cr, double side, double, int frame, int) { loadBadge(cr, side, frame); });
    vanta::filler(out, int(kFiller.w), int(kFiller.h));
    vanta::commonImages(out, "VantaStereo");
    // The lights stay where the nib puts them; their captions are on the panel.
    vanta::lights(out, false);
}

QV_ARTGEN_SET("VantaStereo", draw);

}  // namespace
