/*
 * Draws the tempo and bypass LED images that a PanelLights describes. drawPanelLights fills one
 * Light record per image, and light() renders that record as a PNG of the configured height. The
 * tempo light gets five images, indexed 0 to 4, and the bypass light gets two.
 */
#include "tools/artgen/sets/panel_lights.h"

#include <algorithm>
#include <string>

namespace artgen::lights {

using namespace artgen::kit;

namespace {

// Everything needed to draw one image, with the per-image choices already resolved from
// PanelLights.
struct Light {
    std::string name;
    int width;
    double cx;
    double captionRight;
    std::string caption;
    double captionSize;
    double captionTracking;
    LedState state;
    bool pressed;
    LedStyle style;
    bool captioned;
};

void light(Output& out, const Light& l, const PanelLights& lights) {
    // The lambda captures the Light and the PanelLights by value.
    out.png(l.name, l.width, lights.height, [=](cairo_t* cr, double, double) {
        // A captioned LED sits high (8.5) to leave room for the caption baseline at 23; an
        // uncaptioned one is centred, e.g. 13 in a 26-pixel image.
        const double cy = l.captioned ? 8.5 : lights.height / 2.0;
        led(cr, l.cx, cy, l.pressed ? 4.2 : 4.5, l.state, l.style);
        if (!l.captioned) return;
        TextStyle t;
        t.size = l.captionSize;
        t.bold = true;
        t.condensed = true;
        t.tracking = l.captionTracking;
        t.align = Align::left;
        t.color = l.state == LedState::disabled ? lights.captionColor.shade(-0.4)
                                                : lights.captionColor.shade(l.pressed ? 0.3 : 0);
        // Centred under the LED, kept whole inside the part of the image that shows.
        const double w = textWidth(cr, l.caption, t);
        const double right = l.captionRight > 0 ? l.captionRight : l.width;
        // The max keeps the clamp's upper bound at least 0.5. With width 40, cx 20 and a 30-wide
        // caption, left is 5; a 45-wide caption gives an upper bound of 0.5, so left is 0.5.
        const double left = std::clamp(l.cx - w / 2, 0.5, std::max(0.5, right - w - 0.5));
        text(cr, l.caption, left, 23, t);
    });
}

}  // namespace

void drawPanelLights(Output& out, const PanelLights& lights) {
    auto tempo = [&](int index, LedState state, bool pressed) {
        light(
            out,
            {lights.tempoName + std::to_string(index) + ".png", lights.tempoWidth,
             lights.tempoCentre, lights.tempoCaptionRight, lights.tempoCaption, lights.captionSize,
             lights.captionTracking, state, pressed, lights.tempo, lights.captioned},
            lights);
    };
    tempo(0, LedState::off, false);
    tempo(1, LedState::off, true);
    tempo(2, LedState::on, false);
    tempo(3, LedState::on, true);
    tempo(4, LedState::disabled, false);
    // Value 0 is lit and bypass images are never pressed. A zero bypassCaptionSize falls back to
    // both the shared size and the shared tracking.
    for (const int value : {0, 1})
        light(out,
              {lights.bypassName + std::to_string(value) + ".png", lights.bypassWidth,
               lights.bypassCentre, lights.bypassCaptionRight, lights.bypassCaption,
               lights.bypassCaptionSize > 0 ? lights.bypassCaptionSize : lights.captionSize,
               lights.bypassCaptionSize > 0 ? lights.bypassCaptionTracking : lights.captionTracking,
               value == 0 ? LedState::on : LedState::off, false, lights.bypass,
               lights.captioned && !lights.bypassCaptionOnPanel},
              lights);
}

}  // namespace artgen::lights
