// The look the four Vanta editors share: a graphite panel with an ice-blue accent, the VANTA logo
// with the mode beside it, knobs with a blue ring, blue tempo lights and red bypass lights, cool
// display windows behind the popups, the about picture and the error sheet's background. Each
// editor's own file lays its panel out around its nib.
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
const kit::PlateStyle& plateStyle();

// An engraved caption (small bold capitals).
kit::TextStyle caption(kit::Align align = kit::Align::center);

// The metal, the header band with the logo and the mode, and the corner screws; `mode` is written
// beside the logo ("DUAL STEREO", "STEREO", "SURROUND"), `detail` under it ("ENGINE A", ...).
void panelBase(cairo_t* cr, double width, double height, const std::string& mode,
               const std::string& detail);
// A recessed plate with a legend along its bottom edge (none when `legend` is empty).
void plateWithLegend(cairo_t* cr, const Box& plate, const std::string& legend);
// The left column: routing popup caption and the mix caption over the mix knobs.
void leftColumn(cairo_t* cr, const Box& column, const std::string& mixCaption);

// What every Vanta editor loads: knob.png, routing.png, fxlist.png, qvpreset.png, about.png and
// warning.png. `editorName` goes into the about picture.
void commonImages(Output& out, const std::string& editorName);
// The tempo lights tempoled0..4.png and bypass0/1.png, 40 x 26: with their caption inside (lights
// the layouts move) or the light alone at the left (captions beside them on the panel).
void lights(Output& out, bool captioned);
// The filler that hides an empty second row of knobs.
void filler(Output& out, int width, int height);

}  // namespace artgen::vanta
