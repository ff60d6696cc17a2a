// The look the four Vanta editors share: a graphite panel with an ice-blue accent, the VANTA logo
// with the mode under it, knobs with a blue ring (a two-engine editor's engine 2 in amber), blue
// tempo lights and red bypass lights, cool display windows behind the popups, the about picture
// and the error sheet's background. Each editor's own file lays its panel out around its nib.
#pragma once

#include <string>

#include "tools/artgen/artgen.h"
#include "tools/artgen/draw_kit.h"

namespace artgen::vanta {

using kit::Box;
using kit::Rgba;

inline constexpr double kBandBottom = 57;

const Rgba& captionColor();
const Rgba& accentColor();
// The colour of a two-engine editor's engine 2 (engine 1 and the whole unit wear the accent).
const Rgba& engine2Color();
const kit::PlateStyle& plateStyle();
// The captions of engine 1's lights.
kit::Rgba lightCaptionColor();

// An engraved caption (small bold capitals).
kit::TextStyle caption(kit::Align align = kit::Align::center);

// The metal, the header band and the corner screws. The logo, with the mode under it ("DUAL
// STEREO A", "STEREO", "SURROUND"), keeps to the band's left end (x < 122): the rest of the band
// is free for the controls a compositing window puts there.
void panelBase(cairo_t* cr, double width, double height, const std::string& mode);
// A recessed plate with a legend along its bottom edge (none when `legend` is empty).
void plateWithLegend(cairo_t* cr, const Box& plate, const std::string& legend);
// A legend between two engraved rules along `baseline`, from `left` to `right`.
void legend(cairo_t* cr, const std::string& label, double left, double right, double baseline,
            const Rgba& color);
// The left column: routing popup caption and the mix caption over the mix knobs.
void leftColumn(cairo_t* cr, const Box& column, const std::string& mixCaption);

// What every Vanta editor loads: knob.png, routing.png, fxlist.png, qvpreset.png, about.png and
// warning.png. `editorName` goes into the about picture. Knobs are drawn clear of their frames'
// edges: the Stereo layout puts them 48 points apart, the two-engine layouts engine 1's last
// against engine 2's first.
void commonImages(Output& out, const std::string& editorName);
// What a two-engine editor adds for engine 2, in engine 2's colour: knob2.png, fxlist2.png and its
// lights (tempo2led0..4.png, bypass2<value>.png); and the preset display of the compositing
// window's header, qvpresetstrip.png (`stripWidth` x `stripHeight`).
void engine2Images(Output& out, int stripWidth, int stripHeight);
// The tempo lights tempoled0..4.png and bypass0/1.png, 40 x 26: in the two-engine layouts the
// tempo light with its caption inside (the layouts move it; `tempoCaption` names the engine) and
// the bypass light alone, clear of engine 2's popup (its caption on the panel); otherwise both
// lights alone at the left (captions beside them on the panel).
void lights(Output& out, bool twoEngines, const std::string& tempoCaption = "TAP");
// The filler that hides an empty second row of knobs.
void filler(Output& out, int width, int height);

}  // namespace artgen::vanta
