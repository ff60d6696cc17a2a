// PelkoEditor's images: the front panel behind the editor's window (two engines, and the whole
// unit running one effect), the knob filmstrip, the tempo and bypass lights, the display windows
// behind the popups, the filler under a single row of knobs and the about picture.
//
// The panel's regions follow the window's nib (resources/PelkoEditor/Resources/window.nib): a
// header band with the logo and the preset display, a column on the left with the routing and the
// two mixes, and the engines' plate on the right.
#include <string>

#include "tools/artgen/artgen.h"
#include "tools/artgen/draw_kit.h"
#include "tools/artgen/sets/panel_lights.h"
#include "tools/artgen/sets/pelko_look.h"
#include "tools/artgen/sets/sheet_art.h"
#include "tools/artgen/sets/two_engines.h"

namespace {

using namespace artgen::kit;
namespace two_engines = artgen::two_engines;

constexpr int kWidth = 600;
constexpr int kHeight = 262;
constexpr double kBandBottom = 57;
constexpr Box kLeftColumn{6, 62, 118, 194};
constexpr Box kEnginePlate{130, 62, 464, 194};
// The filler covers exactly this part of the engines' plate.
constexpr Box kFiller{150, 170, 385, 70};
// The routing popup and the mix knobs in the left column (the nib's places).
constexpr double kRoutingCaptionBaseline = 71;
constexpr double kSectionGroove = 122;
constexpr double kMixCaptionBaseline = 139;
// The divider between the engines runs below their row of knobs and texts.
constexpr double kKnobRowBottom = 172;
constexpr double kWholeCaptionBaseline = 89;
// The compositing window's preset display along the top of the header band (its 'Pres'/0).
constexpr int kPresetStripWidth = 464;
constexpr int kPresetStripHeight = 17;
// The logo's baselines sit this much higher than the kit's, leaving room for a line under it.
constexpr double kBrandRise = 6;

using artgen::pelko::caption;
using artgen::pelko::kAmber;
using artgen::pelko::kCaption;
using artgen::pelko::kEngine2;
using artgen::pelko::kPlate;
const Rgba kLogo = artgen::pelko::kLight;

void logo(cairo_t* cr, double x, double rise = 0) {
    const double w = brandMark(cr, x, "PELKO", 2.5, kCaption, kLogo, rise);
    // A small amber rule under the model name, the panel's one accent.
    setColor(cr, kAmber);
    cairo_rectangle(cr, x + 1, 49 - rise, w - 2, 1.5);
    cairo_fill(cr);
}

// What both panels share: the metal, the screws, the header band, the logo, the left column.
void panelBase(cairo_t* cr) {
    PanelStyle metal;
    metal.grainSeed = 7;
    panel(cr, {0, 0, kWidth, kHeight}, metal);
    PlateStyle band = kPlate;
    band.fill = hex(0x17191c);
    band.radius = 5;
    insetPlate(cr, {4, 4, kWidth - 8.0, kBandBottom - 4}, band);
    // The logo and its line keep to the band's left end: a compositing window puts the preset
    // display and a row of engine controls into the rest of the band.
    logo(cr, 18, kBrandRise);
    text(cr, "REVERB \xC2\xB7 EFFECTS", 19, 53, caption(Align::left));
    insetPlate(cr, kLeftColumn, kPlate);
    text(cr, "ROUTING", kLeftColumn.cx(), kRoutingCaptionBaseline, caption());
    text(cr, "MIX", kLeftColumn.cx(), kMixCaptionBaseline, caption());
    groove(cr, kLeftColumn.x + 10, kSectionGroove, kLeftColumn.right() - 10, kSectionGroove, 0.8);
    insetPlate(cr, kEnginePlate, kPlate);
    for (const auto& [x, y] : {std::pair{kWidth - 9.0, kHeight - 9.0}, {9.0, kHeight - 9.0}})
        screw(cr, x, y, 3.2, 0.6 + x * 0.01);
}

// Engine 1's light captions.
const Rgba kEngine1Caption = kAmber.shade(0.5);

const two_engines::Plate kPlates{kEnginePlate, kKnobRowBottom, kAmber, kEngine2, kEngine1Caption};

// The two engines read as two units by colour: engine 1 wears the panel's amber, engine 2 teal, on
// their knobs, type popups, lights and headings, wherever the layout puts them.
void twoEngineBackground(cairo_t* cr, double, double) {
    panelBase(cr);
    two_engines::engineHalves(cr, kPlates);
    two_engines::bypassCaption(cr, kPlates, false);
}

void wholeUnitBackground(cairo_t* cr, double, double) {
    panelBase(cr);
    two_engines::bypassCaption(cr, kPlates, true);
    // Between the two rows of knobs; the filler hides it under a single row.
    groove(cr, kFiller.x + 30, 172, kFiller.right() - 30, 172, 0.9);
    // Right of engine 1's header row, which is all the whole unit shows.
    text(cr, "WHOLE UNIT  \xC2\xB7  ONE EFFECT", kEnginePlate.right() - 14, kWholeCaptionBaseline,
         caption(Align::right));
}

void filler(cairo_t* cr, double w, double h) {
    setColor(cr, kPlate.fill);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
}

void knob(cairo_t* cr, double w, double, int frame, int frames) {
    knobFrame(cr, w, frames > 1 ? double(frame) / (frames - 1) : 0.0,
              two_engines::clearOfNeighbours(KnobStyle{}));
}

void knob2(cairo_t* cr, double w, double, int frame, int frames) {
    KnobStyle style;
    style.ringLit = kEngine2;
    knobFrame(cr, w, frames > 1 ? double(frame) / (frames - 1) : 0.0,
              two_engines::clearOfNeighbours(style));
}

void display(artgen::Output& out, const std::string& name, int w, int h, const DisplayStyle& s) {
    out.png(name, w, h, [=](cairo_t* cr, double width, double height) {
        displayWindow(cr, {0.5, 0.5, width - 1, height - 1}, s);
    });
}

void about(cairo_t* cr, double w, double h) {
    PanelStyle metal;
    metal.grainSeed = 11;
    metal.radius = 8;
    panel(cr, {0, 0, w, h}, metal);
    logo(cr, 24);
    TextStyle title;
    title.size = 13;
    title.bold = true;
    title.color = kLogo;
    text(cr, "PelkoEditor", 24, 84, title);
    TextStyle body;
    body.size = 9;
    body.color = kCaption.shade(0.3);
    text(cr, "The editor and librarian of the Norvane Pelko unit", 24, 104, body);
    text(cr, "QV-Edit for Linux", 24, 120, body);
}

void drawPelkoEditor(artgen::Output& out) {
    out.png("AUBackground.png", kWidth, kHeight, twoEngineBackground);
    out.png("AUBackground1.png", kWidth, kHeight, wholeUnitBackground);
    out.png("lowerpanel.png", int(kFiller.w), int(kFiller.h), filler);
    out.filmstrip("knob.png", 48, 48, 100, knob);

    out.filmstrip("knob2.png", 48, 48, 100, knob2);

    // Engine 1's lights and engine 2's, each in its engine's colour and named by its number.
    artgen::lights::PanelLights lights;
    lights.bypass.on = hex(0xff3b2f);
    lights.bypass.off = hex(0x3a1a18);
    lights.captionColor = kEngine1Caption;
    lights.captionTracking = 0;
    lights.tempoCaption = "TAP 1";
    // The tempo light shows in the right part of its frame, clear of a popup beside it; engine 1's
    // bypass is its LED alone, clear of engine 2's popup in a plain window, its caption on the
    // panel.
    lights.tempoCentre = 25;
    lights.bypassCentre = two_engines::kBypassLedCentre;
    lights.bypassCaptionOnPanel = true;
    artgen::lights::drawPanelLights(out, lights);
    lights.bypassCaptionOnPanel = false;
    lights.bypassCentre = 14;
    lights.bypassCaptionRight = 28;
    lights.bypassCaptionSize = 7;
    lights.bypassCaptionTracking = -0.5;
    lights.tempo.on = hex(0x4fe0cf);
    lights.tempo.off = hex(0x163430);
    lights.captionColor = kEngine2.shade(0.45);
    lights.tempoName = "tempo2led";
    lights.bypassName = "bypass2";
    lights.tempoCaption = "TAP 2";
    artgen::lights::drawPanelLights(out, lights);

    DisplayStyle lcd;
    lcd.arrow = true;
    display(out, "routing.png", 110, 24, lcd);
    // The effect names need the whole width of their popup: the arrow goes into the corner.
    lcd.arrowInCorner = true;
    display(out, "fxlist.png", 106, 26, lcd);
    DisplayStyle lcd2 = lcd;
    lcd2.top = hex(0x9fe8dc);
    lcd2.bottom = hex(0x55bfae);
    lcd2.arrowColor = hex(0x0a2622, 0.85);
    two_engines::engine2TypeDisplay(out, lcd2);
    DisplayStyle vfd;
    vfd.top = hex(0x10181c);
    vfd.bottom = hex(0x0a0f12);
    vfd.glass = true;
    display(out, "qvpreset.png", 262, 30, vfd);
    display(out, "qvpresetstrip.png", kPresetStripWidth, kPresetStripHeight, vfd);

    out.png("about.png", 320, 140, about);
    artgen::sheets::SheetLook sheets;
    sheets.caption = artgen::pelko::kCaption;
    sheets.light = artgen::pelko::kLight;
    sheets.accent = artgen::pelko::kAmber;
    sheets.plate = artgen::pelko::kPlate;
    sheets.sheetMetal.grainSeed = 5;
    sheets.drawerMetal.grainSeed = 9;
    sheets.drawerMetal.top = hex(0x2a2d32);
    sheets.drawerMetal.bottom = hex(0x1f2226);
    artgen::sheets::drawSheets(out, sheets);
}

QV_ARTGEN_SET("PelkoEditor", drawPelkoEditor);

}  // namespace
