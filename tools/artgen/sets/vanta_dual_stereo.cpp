// The VantaDualStereoA and VantaDualStereoB images: the Vanta unit's panel in Dual Stereo mode,
// laid out as the window's nib (resources/VantaDualStereo/Resources/window.nib): the header band
// with the logo and the mode, the left column with the routing and the two mixes, and the engines'
// plate (two engines, or the whole unit running one effect).
//
// The two engines read as two units by colour: engine 1 (and the whole unit) wears the panel's
// blue, engine 2 amber, on its knobs, its type popup, its lights and its heading, wherever the
// layout puts them (a compositing window puts engine 2's popup and lights in the header band).
#include "tools/artgen/sets/two_engines.h"
#include "tools/artgen/sets/vanta_look.h"

namespace {

using namespace artgen::kit;
namespace vanta = artgen::vanta;
namespace two_engines = artgen::two_engines;

constexpr int kWidth = 600;
constexpr int kHeight = 262;
constexpr Box kLeftColumn{6, 62, 118, 194};
constexpr Box kEnginePlate{130, 62, 464, 194};
// The filler covers exactly this part of the engines' plate (the nib's 'lwbl'/0).
constexpr Box kFiller{139, 170, 407, 55};
// The divider between the engines runs below their row of knobs and texts.
constexpr double kKnobRowBottom = 170;
// The compositing window's preset display in the header band (the nib's 'Pres'/0 there).
constexpr int kPresetStripWidth = 464;
constexpr int kPresetStripHeight = 17;

void background(artgen::Output& out, const std::string& name, const std::string& mode, bool whole) {
    out.png(name, kWidth, kHeight, [=](cairo_t* cr, double w, double h) {
        vanta::panelBase(cr, w, h, mode);
        vanta::leftColumn(cr, kLeftColumn, "MIX");
        vanta::plateWithLegend(cr, kEnginePlate, "");
        const two_engines::Plate plates{kEnginePlate, kKnobRowBottom, vanta::accentColor(),
                                        vanta::engine2Color(), vanta::lightCaptionColor()};
        two_engines::bypassCaption(cr, plates, whole);
        if (whole) {
            // One effect over the whole unit: a rule between the two rows of knobs (the filler
            // hides it under a single row) and the legend across the plate.
            groove(cr, kFiller.x + 30, 172, kFiller.right() - 30, 172, 0.9);
            // Right of engine 1's header row, which is all the whole unit shows: the second row's
            // texts come down to the plate's bottom legend place.
            TextStyle whole = vanta::caption(Align::right);
            whole.color = vanta::accentColor();
            text(cr, "WHOLE UNIT  \xC2\xB7  ONE EFFECT", kEnginePlate.right() - 14, 89, whole);
            return;
        }
        two_engines::engineHalves(cr, plates);
    });
}

void draw(artgen::Output& out, const std::string& mode, const std::string& editorName) {
    background(out, "AUBackground.png", mode, false);
    background(out, "AUBackground1.png", mode, true);
    vanta::filler(out, int(kFiller.w), int(kFiller.h));
    vanta::commonImages(out, editorName);
    // The layouts move the lights about: their captions travel with them.
    vanta::lights(out, true, "TAP 1");
    vanta::engine2Images(out, kPresetStripWidth, kPresetStripHeight);
}

void drawEngineA(artgen::Output& out) {
    draw(out, "DUAL STEREO A", "VantaDualStereoA");
}
void drawEngineB(artgen::Output& out) {
    draw(out, "DUAL STEREO B", "VantaDualStereoB");
}

QV_ARTGEN_SET("VantaDualStereoA", drawEngineA);
QV_ARTGEN_SET("VantaDualStereoB", drawEngineB);

}  // namespace
