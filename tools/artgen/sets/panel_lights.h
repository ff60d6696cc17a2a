// The editors' tempo and bypass lights: tempoled0..4.png (off, off while pressed, on, on while
// pressed, disabled) and bypass0/1.png (the processor's enable parameter: 0 leaves the effect out,
// so bypass0 is lit). Each image holds the LED and, when captioned, its caption under it; each
// editor gives its own colours, sizes and places (PanelLights).
#pragma once

#include "tools/artgen/artgen.h"
#include "tools/artgen/draw_kit.h"

namespace artgen::lights {

struct PanelLights {
    kit::LedStyle tempo;
    kit::LedStyle bypass;
    // The caption under the LED: small plain capitals, brighter while pressed, dim while disabled.
    // Uncaptioned lights (their captions are on the panel) sit in the middle of the image's height.
    bool captioned = true;
    kit::Rgba captionColor = kit::hex(0x9aa0a8);
    double captionTracking = 0.2;
    int height = 26;
    int tempoWidth = 40;
    int bypassWidth = 40;
    // The LEDs' centres across their images.
    double tempoCentre = 20;
    double bypassCentre = 20;
};

void drawPanelLights(Output& out, const PanelLights& lights);

}  // namespace artgen::lights
