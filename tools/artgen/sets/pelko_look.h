// PelkoEditor's look, shared by its images (pelko_editor.cpp, pelko_editor_sheets.cpp): the
// caption and light text colours, the one amber accent, the recessed plates and the engraved
// captions.
#pragma once

#include "tools/artgen/draw_kit.h"

namespace artgen::pelko {

inline const kit::Rgba kCaption = kit::hex(0x9aa0a8);
inline const kit::Rgba kLight = kit::hex(0xe6e8eb);
inline const kit::Rgba kAmber = kit::hex(0xf2a23a);
// Engine 2's colour in the two-engine layouts (engine 1 and the whole unit wear the amber).
inline const kit::Rgba kEngine2 = kit::hex(0x45c8b6);
inline const kit::PlateStyle kPlate{kit::hex(0x1b1d21), kit::hex(0xffffff, 0.07),
                                    kit::hex(0x000000, 0.6), 7};

// The small engraved capitals of the panel's legends.
inline kit::TextStyle caption(kit::Align align = kit::Align::center) {
    return kit::engravedCaption(kCaption, align);
}

}  // namespace artgen::pelko
