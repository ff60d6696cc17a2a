/*
 * Draws the look that every Vanta editor shares, from a few file-level colours and the plate style
 * that all the drawing code reads. panelBase, leftColumn and plateWithLegend paint onto a
 * background the caller is drawing, while commonImages, engine2Images, lights and filler each
 * write whole pictures through Output. Each knob style passes through
 * two_engines::clearOfNeighbours, so every knob filmstrip keeps the same margin from its frame.
 * The light pictures come from one PanelLights setup that twoEngineLights adjusts, and lights()
 * then changes it again for engine 1.
 */
#include "tools/artgen/sets/vanta_look.h"

#include "tools/artgen/sets/panel_lights.h"
#include "tools/artgen/sets/sheet_art.h"
#include "tools/artgen/sets/two_engines.h"

namespace artgen::vanta {

using namespace artgen::kit;
namespace two_engines = artgen::two_engines;

namespace {

// These live at namespace scope for the whole run, so the accessors below can hand out references
// to them.
const Rgba kCaption = hex(0x93a3b4);
const Rgba kLogo = hex(0xe8eef4);
const Rgba kAccent = hex(0x52c4ec);
const Rgba kEngine2 = hex(0xf0a848);
// Plates, the header band (a modified copy), the filler's fill and the sheets all use this style,
// so they match.
const PlateStyle kPlate{hex(0x161b21), hex(0xffffff, 0.06), hex(0x000000, 0.62), 7};
// The error sheet's width (the nibs' "sheetError").
constexpr int kWarningSheetWidth = 420;

// The ring defaults to the accent, and engine2Images passes engine 2's colour. clearOfNeighbours
// then sets ringInset to 3 + (ringWidth + 3) / 2 and limits capRadius so the cap stays inside the
// ring.
KnobStyle knobStyle(const Rgba& ring = kAccent) {
    KnobStyle k;
    k.ringLit = ring;
    k.ringTrack = hex(0x0e1216);
    k.capTop = hex(0x4e5761);
    k.capBottom = hex(0x1a1f25);
    k.knurls = 30;
    k.glow = 0.4;
    return two_engines::clearOfNeighbours(k);
}

LedStyle tempoLed() {
    LedStyle s;
    s.on = hex(0x5fd4ff);
    s.off = hex(0x17303c);
    return s;
}

// Engine 2's tempo light, used only by engine2Images.
LedStyle tempoLed2() {
    LedStyle s;
    s.on = hex(0xffb04a);
    s.off = hex(0x3c2a14);
    return s;
}

LedStyle bypassLed() {
    LedStyle s;
    s.on = hex(0xff4436);
    s.off = hex(0x3a1a18);
    return s;
}

DisplayStyle lcd() {
    DisplayStyle d;
    d.top = hex(0xa9e6f2);
    d.bottom = hex(0x6cc3d8);
    d.arrowColor = hex(0x0b2630, 0.85);
    d.arrow = true;
    return d;
}

// The dark display of the preset popup (its text is drawn light).
DisplayStyle vfd() {
    DisplayStyle d;
    d.top = hex(0x0c1419);
    d.bottom = hex(0x070c10);
    d.frame = hex(0x05080a);
    d.arrow = true;
    d.arrowColor = hex(0x52c4ec, 0.8);
    return d;
}

// Insets the window by half a point on every side. A 110 x 24 picture gets a box from (0.5, 0.5)
// that is 109 x 23, so its edges stay inside the picture.
void display(Output& out, const std::string& name, int w, int h, const DisplayStyle& s) {
    out.png(name, w, h, [=](cairo_t* cr, double width, double height) {
        displayWindow(cr, {0.5, 0.5, width - 1, height - 1}, s);
    });
}

// The lights of the two-engine layouts, where a plain window puts a type popup over part of their
// images: engine 2's over the right 12 points of engine 1's bypass (light and caption keep to the
// left 28), engine 1's over the left 8 of engine 1's tempo light (light and caption sit right of
// them). Engine 2's lights look the same.
void twoEngineLights(artgen::lights::PanelLights& lights) {
    // Engine 2 keeps these values as they are. lights() moves engine 1's bypass LED from 14 to
    // kBypassLedCentre afterwards.
    lights.tempoCentre = 25;
    lights.bypassCentre = 14;
    lights.bypassCaptionRight = 28;
    lights.bypassCaptionSize = 7;
    lights.bypassCaptionTracking = -0.5;
}

// The logo's baselines sit this much higher than the kit's, leaving room for the mode under it.
constexpr double kBrandRise = 6;

}  // namespace

const Rgba& captionColor() {
    return kCaption;
}
const Rgba& accentColor() {
    return kAccent;
}
const Rgba& engine2Color() {
    return kEngine2;
}
const PlateStyle& plateStyle() {
    return kPlate;
}
// Computed on each call, so it is returned by value rather than by reference like the colours
// above.
Rgba lightCaptionColor() {
    return kAccent.shade(0.55);
}

TextStyle caption(Align align) {
    return engravedCaption(kCaption, align);
}

void panelBase(cairo_t* cr, double width, double height, const std::string& mode) {
    PanelStyle metal;
    metal.top = hex(0x2c333b);
    metal.bottom = hex(0x1e2329);
    metal.grainSeed = 23;
    panel(cr, {0, 0, width, height}, metal);
    // The band copies the plate style and changes only its fill and radius. It runs from y = 4
    // down to kBandBottom (4 + 53 = 57).
    PlateStyle band = kPlate;
    band.fill = hex(0x12161b);
    band.radius = 5;
    insetPlate(cr, {4, 4, width - 8, kBandBottom - 4}, band);

    // brandMark returns the logo's width, which sizes the rule below it. The rule runs from x = 19
    // to 19 + w - 2, just under the name.
    const double w = brandMark(cr, 18, "VANTA", 4, kCaption, kLogo, kBrandRise);
    // The accent: a blue rule under the name, and the mode in blue under it.
    setColor(cr, kAccent);
    cairo_rectangle(cr, 19, 43, w - 2, 1.5);
    cairo_fill(cr);
    TextStyle modeStyle;
    modeStyle.size = 8;
    modeStyle.bold = true;
    modeStyle.tracking = 1.6;
    modeStyle.color = kAccent;
    text(cr, mode, 19, 53, modeStyle);

    // Only the two bottom corners get screws. Each screw's turn depends on its x, so they differ:
    // 0.517 at x = 9, and 8.083 at x = 591 on a 600-wide panel.
    for (const auto& [x, y] : {std::pair{width - 9.0, height - 9.0}, {9.0, height - 9.0}})
        screw(cr, x, y, 3.2, 0.4 + x * 0.013);
}

void plateWithLegend(cairo_t* cr, const Box& plate, const std::string& label) {
    insetPlate(cr, plate, kPlate);
    // The dual-stereo plate passes an empty label and gets the plate alone.
    if (label.empty()) return;
    legend(cr, label, plate.x + 12, plate.right() - 12, plate.bottom() - 7, kCaption);
}

void legend(cairo_t* cr, const std::string& label, double left, double right, double baseline,
            const Rgba& color) {
    kit::legend(cr, label, left, right, baseline, engravedCaption(color));
}

void leftColumn(cairo_t* cr, const Box& column, const std::string& mixCaption) {
    insetPlate(cr, column, kPlate);
    text(cr, "ROUTING", column.cx(), column.y + 9, caption());
    groove(cr, column.x + 10, column.y + 60, column.right() - 10, column.y + 60, 0.8);
    text(cr, mixCaption, column.cx(), column.y + 77, caption());
}

void commonImages(Output& out, const std::string& editorName) {
    out.filmstrip(
        "knob.png", 48, 48, 100, [](cairo_t* cr, double w, double, int frame, int frames) {
            // The frames > 1 test avoids dividing by zero. With 100 frames, frame 99 gives 1.0 and
            // frame 50 gives about 0.505.
            knobFrame(cr, w, frames > 1 ? double(frame) / (frames - 1) : 0.0, knobStyle());
        });
    DisplayStyle popup = lcd();
    display(out, "routing.png", 110, 24, popup);
    // routing.png has already been drawn at this point, so only fxlist.png gets the arrow in the
    // corner.
    popup.arrowInCorner = true;
    display(out, "fxlist.png", 106, 26, popup);
    display(out, "qvpreset.png", 262, 30, vfd());

    out.png("about.png", 320, 140, [editorName](cairo_t* cr, double w, double h) {
        PanelStyle metal;
        metal.top = hex(0x2c333b);
        metal.bottom = hex(0x1e2329);
        metal.radius = 8;
        metal.grainSeed = 31;
        panel(cr, {0, 0, w, h}, metal);
        TextStyle model;
        model.size = 21;
        model.bold = true;
        model.tracking = 4;
        model.color = kLogo;
        model.engraved = true;
        text(cr, "VANTA", 24, 44, model);
        TextStyle title;
        title.size = 13;
        title.bold = true;
        title.color = kAccent;
        text(cr, editorName, 24, 84, title);
        TextStyle body;
        body.size = 9;
        body.color = kCaption.shade(0.3);
        text(cr, "The editor and librarian of the Norvane Vanta unit", 24, 104, body);
        text(cr, "QV-Edit for Linux", 24, 120, body);
    });

    // The sheets, the setup drawer and the error sheet's background in the panel's colours.
    artgen::sheets::SheetLook sheets;
    sheets.caption = kCaption;
    sheets.light = kLogo;
    sheets.accent = kAccent;
    sheets.plate = kPlate;
    sheets.sheetMetal.top = hex(0x2c333b);
    sheets.sheetMetal.bottom = hex(0x1e2329);
    sheets.sheetMetal.grainSeed = 41;
    // The drawer starts as a copy of the sheet's metal and changes only the grain seed, so the two
    // grains differ.
    sheets.drawerMetal = sheets.sheetMetal;
    sheets.drawerMetal.grainSeed = 43;
    sheets.errorPictures = false;
    sheets.warningWidth = kWarningSheetWidth;
    artgen::sheets::drawSheets(out, sheets);
}

void engine2Images(Output& out, int stripWidth, int stripHeight) {
    out.filmstrip(
        "knob2.png", 48, 48, 100, [](cairo_t* cr, double w, double, int frame, int frames) {
            knobFrame(cr, w, frames > 1 ? double(frame) / (frames - 1) : 0.0, knobStyle(kEngine2));
        });
    // Starts from the same display as fxlist.png and replaces its colours and arrow for engine 2.
    // engine2TypeDisplay then keeps its left edge clear.
    DisplayStyle popup = lcd();
    popup.top = hex(0xf6d49a);
    popup.bottom = hex(0xe0a552);
    popup.arrowColor = hex(0x2e1c06, 0.85);
    popup.arrowInCorner = true;
    two_engines::engine2TypeDisplay(out, popup);
    artgen::lights::PanelLights lights;
    lights.tempo = tempoLed2();
    lights.bypass = bypassLed();
    lights.tempoName = "tempo2led";
    lights.bypassName = "bypass2";
    lights.tempoCaption = "TAP 2";
    lights.captionColor = kEngine2.shade(0.45);
    twoEngineLights(lights);
    artgen::lights::drawPanelLights(out, lights);
    display(out, "qvpresetstrip.png", stripWidth, stripHeight, vfd());
}

void lights(Output& out, bool twoEngines, const std::string& tempoCaption) {
    artgen::lights::PanelLights lights;
    lights.tempo = tempoLed();
    lights.bypass = bypassLed();
    lights.tempoCaption = tempoCaption;
    lights.captionColor = lightCaptionColor();
    // Only the two-engine pictures carry captions inside them. The single-engine layouts caption
    // their lights on the panel.
    lights.captioned = twoEngines;
    if (twoEngines) {
        twoEngineLights(lights);
        // This has to come after twoEngineLights, which would otherwise leave the LED at 14.
        // two_engines::bypassCaption places its text from this same centre.
        lights.bypassCentre = two_engines::kBypassLedCentre;
        lights.bypassCaptionOnPanel = true;
    } else {
        // With one engine, both lights sit at the same point, 13 into their pictures.
        lights.tempoCentre = lights.bypassCentre = 13;
    }
    artgen::lights::drawPanelLights(out, lights);
}

void filler(Output& out, int width, int height) {
    out.png("lowerpanel.png", width, height, [](cairo_t* cr, double w, double h) {
        // The filler is a bare rectangle in the plate's fill with no edge, so it blends into the
        // plate it covers.
        setColor(cr, kPlate.fill);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    });
}

}  // namespace artgen::vanta
