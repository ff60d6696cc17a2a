// The editors' tempo and bypass lights: <tempoName>0..4.png (off, off while pressed, on, on while
// pressed, disabled) and <bypassName>0/1.png (the processor's enable parameter: 0 leaves the effect
// out, so <bypassName>0 is lit: a lit bypass light always means bypassed). Each image holds the LED
// and, when captioned, its caption under it; each editor gives its own colours, sizes, places and
// names (an engine's own set of lights carries that engine's colour and number).
#pragma once

#include <string>

#include "tools/artgen/artgen.h"
#include "tools/artgen/draw_kit.h"

namespace artgen::lights {

struct PanelLights {
    kit::LedStyle tempo;
    kit::LedStyle bypass;
    std::string tempoName = "tempoled";
    std::string bypassName = "bypass";
    std::string tempoCaption = "TAP";
    std::string bypassCaption = "BYPASS";
    // The caption under the LED: small bold capitals in a light colour that reads on the dark
    // panel at full size, brighter while pressed, dim while disabled. Uncaptioned lights (their
    // captions are on the panel) sit in the middle of the image's height.
    bool captioned = true;
    // The bypass light's caption is on the panel beside it: its LED alone, at mid height.
    bool bypassCaptionOnPanel = false;
    kit::Rgba captionColor = kit::hex(0xd6dbe1);
    double captionSize = 8;
    double bypassCaptionSize = 0;  // 0: captionSize
    double bypassCaptionTracking = 0;
    double captionTracking = 0.3;
    int height = 26;
    int tempoWidth = 40;
    int bypassWidth = 40;
    // The LEDs' centres across their images; a caption centres under its LED as far as it fits
    // inside `tempoCaptionRight` or `bypassCaptionRight` (the part of the image no neighbour
    // covers).
    double tempoCentre = 20;
    double bypassCentre = 20;
    double tempoCaptionRight = 0;   // 0: the image's width
    double bypassCaptionRight = 0;  // 0: the image's width
};

void drawPanelLights(Output& out, const PanelLights& lights);

}  // namespace artgen::lights
