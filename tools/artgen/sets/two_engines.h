// What the two-engine panels (PelkoEditor's and the Vanta Dual Stereo editors') share, around the
// places their layouts give the controls: the knobs drawn clear of their neighbours, the seam
// between the engines, each engine's heading along the top of its half, engine 1's bypass caption
// on the panel beside its light, and engine 2's type display kept right of the seam.
//
// The places (the windows' nibs and the views' layouts): engine 1's fourth knob ends and engine
// 2's first begins at x = 359; engine 1's bypass sits at (327, 72), 40 x 26 (the Vanta editors'
// compositing window moves it to (329, 71) while the whole unit runs one effect); a plain window
// puts engine 2's type popup at (355, 72), over the right 12 points of that bypass, and its tempo
// light at (253, 72) in the two-engine layouts, at (279, 72) or (280, 72) for the whole unit.
#pragma once

#include <string>

#include "tools/artgen/artgen.h"
#include "tools/artgen/draw_kit.h"

namespace artgen::two_engines {

// Between the engines.
inline constexpr double kSeam = 358;
// The knobs' rings end this far inside their 48-point frames, so that two knobs whose frames meet
// (engine 1's fourth and engine 2's first) stand apart.
inline constexpr double kKnobMargin = 3;
// A knob style drawn within the margin.
kit::KnobStyle clearOfNeighbours(kit::KnobStyle style);

// Engine 1's bypass light: its LED alone, this far into its picture (the part engine 2's popup
// never comes near); the caption is on the panel.
inline constexpr double kBypassLedCentre = 12;

struct Plate {
    kit::Box box;          // the engines' plate
    double knobRowBottom;  // the seam's groove runs from here (below the knobs' texts) down
    kit::Rgba engine1;     // each engine's colour
    kit::Rgba engine2;
    kit::Rgba captionColor;  // engine 1's light captions
};

// The two engines' halves: each one's heading ("ENGINE 1", "ENGINE 2") in its colour along the top
// of its half, over its type popup, and the seam between them.
void engineHalves(cairo_t* cr, const Plate& plate);
// "BYPASS" beside engine 1's bypass LED: left of it with two engines (engine 2's popup is right of
// it), right of it for the whole unit (its tempo light is left of it).
void bypassCaption(cairo_t* cr, const Plate& plate, bool wholeUnit);
// Engine 2's type popup's picture, 106 x 26: the display keeps `kEngine2DisplayInset` points clear
// of its left edge, which a plain window puts left of the seam. Its nib title's left inset keeps
// the text as far inside the display as engine 1's.
inline constexpr double kEngine2DisplayInset = 4;
void engine2TypeDisplay(Output& out, const kit::DisplayStyle& style);

}  // namespace artgen::two_engines
