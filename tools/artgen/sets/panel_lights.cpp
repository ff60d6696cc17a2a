#include "tools/artgen/sets/panel_lights.h"

#include <string>

namespace artgen::lights {

using namespace artgen::kit;

namespace {

void light(Output& out, const std::string& name, int width, double cx, const char* label,
           LedState state, bool pressed, const LedStyle& style, const PanelLights& lights) {
    out.png(name, width, lights.height, [=](cairo_t* cr, double, double) {
        const double cy = lights.captioned ? 9 : lights.height / 2.0;
        led(cr, cx, cy, pressed ? 4.2 : 4.5, state, style);
        if (!lights.captioned) return;
        TextStyle t = engravedCaption(lights.captionColor);
        t.size = 6;
        t.tracking = lights.captionTracking;
        t.engraved = false;
        t.color = state == LedState::disabled ? lights.captionColor.shade(-0.45)
                                              : lights.captionColor.shade(pressed ? 0.35 : 0);
        text(cr, label, cx, 23, t);
    });
}

}  // namespace

void drawPanelLights(Output& out, const PanelLights& lights) {
    auto tempo = [&](int index, LedState state, bool pressed) {
        light(out, "tempoled" + std::to_string(index) + ".png", lights.tempoWidth,
              lights.tempoCentre, "TAP", state, pressed, lights.tempo, lights);
    };
    tempo(0, LedState::off, false);
    tempo(1, LedState::off, true);
    tempo(2, LedState::on, false);
    tempo(3, LedState::on, true);
    tempo(4, LedState::disabled, false);
    light(out, "bypass0.png", lights.bypassWidth, lights.bypassCentre, "BYPASS", LedState::on,
          false, lights.bypass, lights);
    light(out, "bypass1.png", lights.bypassWidth, lights.bypassCentre, "BYPASS", LedState::off,
          false, lights.bypass, lights);
}

}  // namespace artgen::lights
