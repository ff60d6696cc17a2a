// ATarno's numbered bitmaps: the panel (with the knob faces painted where the editor places its
// knobs: the knobs draw the panel under them and only add their pointer), the menu and preset
// faces, the four routing pictures and the tap and bypass buttons. Numbers, sizes and places come
// from the plug-in (ATarnoBitmaps.h). The Tarno's own look: blue-grey metal with teal accents.
#include <cairo.h>

#include <cstdio>
#include <string>

#include "tools/artgen/artgen.h"
#include "tools/artgen/draw_kit.h"
#include "vst/ATarnoBitmaps.h"

namespace {

using namespace artgen::kit;
namespace bmp = atarno_bitmaps;

constexpr double kBandBottom = 40;
constexpr double kPlateTop = 46;
constexpr double kPlateBottom = bmp::kHeight - 5;
constexpr double kCaptionBaseline = 64;
constexpr Box kLeftColumn{6, kPlateTop, 172, kPlateBottom - kPlateTop};
constexpr Box kEnginePlate[2] = {{182, kPlateTop, 210, kPlateBottom - kPlateTop},
                                 {398, kPlateTop, 206, kPlateBottom - kPlateTop}};

const Rgba kCaption = hex(0x98a6b4);
const Rgba kLogo = hex(0xe8eef2);
const Rgba kTeal = hex(0x36c2b4);
const Rgba kInk = hex(0x0c1014);
const PlateStyle kPlate{hex(0x151a21), hex(0xffffff, 0.07), hex(0x000000, 0.6), 7};

std::string name(int id) {
    char text[32];
    std::snprintf(text, sizeof text, "bmp%05d.png", id);
    return text;
}

TextStyle caption(Align align = Align::left) {
    TextStyle t;
    t.size = 7;
    t.bold = true;
    t.tracking = 1.4;
    t.color = kCaption;
    t.align = align;
    t.engraved = true;
    return t;
}

void logo(cairo_t* cr) {
    TextStyle maker = caption();
    maker.size = 6.5;
    maker.tracking = 3;
    maker.engraved = false;
    text(cr, "NORVANE", 17, 16, maker);
    TextStyle model;
    model.size = 16;
    model.bold = true;
    model.tracking = 2.6;
    model.color = kLogo;
    model.engraved = true;
    const double w = text(cr, "TARNO", 16, 33, model);
    // Two short teal rules: the Tarno's two processors.
    setColor(cr, kTeal);
    const double half = (w - 6) / 2;
    cairo_rectangle(cr, 17, 36, half, 1.2);
    cairo_rectangle(cr, 21 + half, 36, half, 1.2);
    cairo_fill(cr);
}

// A knob's face where the editor puts the knob: the scale ring and the cap; the kit draws the
// pointer over it.
void knobFace(cairo_t* cr, bmp::Point at, double width) {
    KnobStyle k;
    k.ringInset = 3;
    k.ringWidth = 2.5;
    k.capRadius = width / 2 - 7;
    k.capTop = hex(0x64707e);
    k.capBottom = hex(0x1d232b);
    k.knurls = 16;
    k.pointer = hex(0x000000, 0);  // the kit's own
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y + (bmp::kKnobSize - width) / 2);
    knobFrame(cr, width, 0, k);
    cairo_restore(cr);
    // The ends of the scale: a teal dot at the minimum, a grey one at the maximum.
    const double cx = at.x + width / 2, cy = at.y + bmp::kKnobSize / 2.0, r = width / 2 - 1;
    for (const auto& [dx, color] : {std::pair{-0.68, kTeal}, std::pair{0.68, kCaption}}) {
        cairo_arc(cr, cx + dx * r, cy + 0.74 * r, 1.1, 0, 6.3);
        setColor(cr, color);
        cairo_fill(cr);
    }
}

// A bezel for a tempo light (the editor fills the 4 x 4 square and one pixel around it).
void lightBezel(cairo_t* cr, bmp::Point at) {
    const double cx = at.x + bmp::kLightSize / 2.0, cy = at.y + bmp::kLightSize / 2.0;
    cairo_arc(cr, cx, cy, 5, 0, 6.3);
    setColor(cr, hex(0x07090b));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 5.5, 0, 6.3);
    setColor(cr, hex(0xffffff, 0.10));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void background(cairo_t* cr, double w, double h) {
    PanelStyle metal;
    metal.top = hex(0x2d3642);
    metal.bottom = hex(0x202731);
    metal.grainSeed = 29;
    panel(cr, {0, 0, w, h}, metal);
    PlateStyle band = kPlate;
    band.fill = hex(0x12161c);
    band.radius = 5;
    insetPlate(cr, {4, 3, w - 8, kBandBottom - 3}, band);
    logo(cr);
    text(cr, "DUAL-PROCESSOR EFFECTS", 422, 17, caption());
    TextStyle hint = caption();
    hint.size = 6;
    hint.color = kCaption.shade(-0.2);
    text(cr, "VST PLUG-IN", 422, 30, hint);
    hint.align = Align::right;
    text(cr, "PRESET", bmp::kPresetMenuAt.x - 8, 22, hint);
    screw(cr, w - 14, kBandBottom / 2 + 1, 3.2, 0.7);

    insetPlate(cr, kLeftColumn, kPlate);
    text(cr, "MODE", bmp::kRoutingMenuAt.x + 2, kCaptionBaseline, caption());
    groove(cr, kLeftColumn.x + 10, 115, kLeftColumn.right() - 10, 115, 0.5);
    for (const int tag : {1, 2})
        knobFace(cr, bmp::kKnobAt[tag], tag == 2 ? bmp::kBalanceKnobWidth : bmp::kKnobSize);

    for (int p = 0; p < 2; ++p) {
        const Box& plate = kEnginePlate[p];
        insetPlate(cr, plate, kPlate);
        text(cr, p == 0 ? "PROCESSOR 1" : "PROCESSOR 2", bmp::kTypeMenuAt[p].x + 2,
             kCaptionBaseline, caption());
        lightBezel(cr, bmp::kLightAt[p]);
        groove(cr, plate.x + 10, 115, plate.right() - 10, 115, 0.5);
        const int first = p == 0 ? 4 : 10;
        for (int tag = first; tag < first + 3; ++tag)
            knobFace(cr, bmp::kKnobAt[tag], bmp::kKnobSize);
    }
}

// A dark teal window with a down arrow: the face of the type and routing menus (white text).
void menuFace(cairo_t* cr, double w, double h) {
    DisplayStyle list;
    list.top = hex(0x1d4a46);
    list.bottom = hex(0x10302d);
    list.arrow = true;
    list.arrowInCorner = true;
    list.arrowColor = hex(0x9ff5e6, 0.8);
    displayWindow(cr, {0.5, 0.5, w - 1, h - 1}, list);
}

// A pale backlit window: the preset menu draws its name in black on it.
void presetFace(cairo_t* cr, double w, double h) {
    DisplayStyle preset;
    preset.top = hex(0xd8efec);
    preset.bottom = hex(0xa8d6d0);
    preset.arrow = true;
    preset.arrowInCorner = true;
    displayWindow(cr, {0.5, 0.5, w - 1, h - 1}, preset);
}

// One processor mode: how the two processors sit between the inputs and the outputs.
void routing(cairo_t* cr, double w, double h, int mode) {
    DisplayStyle glass;
    glass.top = hex(0x173431);
    glass.bottom = hex(0x0e2220);
    glass.radius = 2;
    glass.glass = false;
    displayWindow(cr, {0.5, 0.5, w - 1, h - 1}, glass);
    const Rgba ink = hex(0x9ff5e6);
    auto line = [&](double x1, double y1, double x2, double y2) {
        setColor(cr, ink.withAlpha(0.8));
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_stroke(cr);
    };
    auto box = [&](double x, double y, const char* label) {
        cairo_rectangle(cr, x, y - 3, 10, 6);
        setColor(cr, kTeal);
        cairo_fill(cr);
        TextStyle t;
        t.size = 5.5;
        t.bold = true;
        t.color = kInk;
        t.align = Align::center;
        text(cr, label, x + 5, y + 2, t);
    };
    const double top = 4.5, bottom = h - 4.5, mid = h / 2;
    switch (mode) {
        case 0:  // mono: one input through both processors side by side, summed
            line(3, mid, 10, mid);
            line(10, top, 10, bottom);
            line(10, top, 36, top);
            line(10, bottom, 36, bottom);
            line(36, top, 36, bottom);
            line(36, mid, w - 3, mid);
            box(18, top, "1");
            box(18, bottom, "2");
            break;
        case 1:  // cascade: one after the other
            line(3, mid, w - 3, mid);
            box(9, mid, "1");
            box(27, mid, "2");
            break;
        case 2:  // dual stereo: two separate stereo paths
            line(3, top, w - 3, top);
            line(3, bottom, w - 3, bottom);
            box(18, top, "1");
            box(18, bottom, "2");
            break;
        default:  // mono split: one input, each processor to its own output
            line(3, mid, 10, mid);
            line(10, top, 10, bottom);
            line(10, top, w - 3, top);
            line(10, bottom, w - 3, bottom);
            box(20, top, "1");
            box(20, bottom, "2");
            break;
    }
}

void button(cairo_t* cr, double w, double h, const char* label, bool pressed, bool lit,
            const Rgba& light = hex(0x4ff0d8)) {
    ButtonStyle style;
    style.pressed = pressed;
    buttonCap(cr, {0.5, 0.5, w - 1, h - 1}, style);
    if (lit) {
        cairo_arc(cr, 7, h / 2, 2.2, 0, 6.3);
        setColor(cr, light);
        cairo_fill(cr);
    }
    TextStyle t;
    t.size = 7;
    t.bold = true;
    t.tracking = 0.6;
    t.align = Align::center;
    t.color = lit ? hex(0xe8fffb) : hex(0xc8d0d8);
    text(cr, label, lit ? w / 2 + 3 : w / 2, h / 2 + (pressed ? 3.5 : 2.5), t);
}

void drawATarno(artgen::Output& out) {
    out.png(name(bmp::kBackground), bmp::kWidth, bmp::kHeight, background);
    out.png(name(bmp::kMenuFace), bmp::kMenuWidth, bmp::kMenuHeight, menuFace);
    out.png(name(bmp::kPresetFace), bmp::kPresetWidth, bmp::kPresetHeight, presetFace);
    out.filmstrip(
        name(bmp::kRoutingPicture), bmp::kRoutingWidth, bmp::kRoutingHeight, bmp::kRoutings,
        [](cairo_t* cr, double w, double h, int frame, int) { routing(cr, w, h, frame); });
    out.filmstrip(name(bmp::kTapButton), bmp::kButtonWidth, bmp::kButtonHeight, 2,
                  [](cairo_t* cr, double w, double h, int frame, int) {
                      button(cr, w, h, "TAP", frame == 1, false);
                  });
    // The processor's bypass: the parameter is 1 while the processor runs and 0 while it is left
    // out, and a lit bypass means bypassed on every editor: picture 0 is the lit one.
    for (const int id : {bmp::kBypass1, bmp::kBypass2})
        out.filmstrip(name(id), bmp::kButtonWidth, bmp::kButtonHeight, 2,
                      [](cairo_t* cr, double w, double h, int frame, int) {
                          button(cr, w, h, "BYP", frame == 0, frame == 0, hex(0xff3b2f));
                      });
}

}  // namespace

QV_ARTGEN_SET("ATarno", drawATarno);
