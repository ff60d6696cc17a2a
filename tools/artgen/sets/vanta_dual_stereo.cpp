// The VantaDualStereoA and VantaDualStereoB images: the Vanta unit's panel in Dual Stereo mode,
// laid out as the window's nib (resources/VantaDualStereo/Resources/window.nib): the header band
// with the logo, the mode and the engine the editor edits, the left column with the routing and
// the two mixes, and the engines' plate (two engines, or the whole unit running one effect).
#include "tools/artgen/sets/vanta_look.h"

namespace {

using namespace artgen::kit;
namespace vanta = artgen::vanta;

constexpr int kWidth = 600;
constexpr int kHeight = 262;
constexpr Box kLeftColumn{6, 62, 118, 194};
constexpr Box kEnginePlate{130, 62, 464, 194};
// The filler covers exactly this part of the engines' plate (the nib's 'lwbl'/0).
constexpr Box kFiller{139, 170, 407, 55};
// Where engine 2's knobs begin in the two-engine layouts.
constexpr double kEngine2Left = 354;

void background(artgen::Output& out, const std::string& name, const std::string& engine,
                bool whole) {
    out.png(name, kWidth, kHeight, [=](cairo_t* cr, double w, double h) {
        vanta::panelBase(cr, w, h, "DUAL STEREO", engine);
        vanta::leftColumn(cr, kLeftColumn, "MIX");
        vanta::plateWithLegend(cr, kEnginePlate, "");
        const double baseline = kEnginePlate.bottom() - 7;
        if (whole) {
            // One effect over the whole unit: a rule between the two rows of knobs (the filler
            // hides it under a single row) and the legend across the plate.
            groove(cr, kFiller.x + 30, 172, kFiller.right() - 30, 172, 0.9);
            text(cr, "WHOLE UNIT", kEnginePlate.cx(), baseline, vanta::caption());
        } else {
            text(cr, "ENGINE 1", (kEnginePlate.x + kEngine2Left) / 2, baseline, vanta::caption());
            text(cr, "ENGINE 2", (kEngine2Left + kEnginePlate.right()) / 2, baseline,
                 vanta::caption());
            groove(cr, kEngine2Left - 2, kEnginePlate.y + 40, kEngine2Left - 2,
                   kEnginePlate.bottom() - 16, 0.7);
        }
    });
}

void draw(artgen::Output& out, const std::string& engine, const std::string& editorName) {
    background(out, "AUBackground.png", engine, false);
    background(out, "AUBackground1.png", engine, true);
    vanta::filler(out, int(kFiller.w), int(kFiller.h));
    vanta::commonImages(out, editorName);
    // The layouts move the lights about: their captions travel with them.
    vanta::lights(out, true);
}

void drawEngineA(artgen::Output& out) {
    draw(out, "ENGINE A", "VantaDualStereoA");
}
void drawEngineB(artgen::Output& out) {
    draw(out, "ENGINE B", "VantaDualStereoB");
}

QV_ARTGEN_SET("VantaDualStereoA", drawEngineA);
QV_ARTGEN_SET("VantaDualStereoB", drawEngineB);

}  // namespace
