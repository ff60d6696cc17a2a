#include "tools/artgen/sets/vanta_look.h"

#include "tools/artgen/sets/panel_lights.h"
#include "tools/artgen/sets/sheet_art.h"

namespace artgen::vanta {

using namespace artgen::kit;

namespace {

const Rgba kCaption = hex(0x93a3b4);
const Rgba kLogo = hex(0xe8eef4);
const Rgba kAccent = hex(0x52c4ec);
const PlateStyle kPlate{hex(0x161b21), hex(0xffffff, 0.06), hex(0x000000, 0.62), 7};
// The error sheet's width (the nibs' "sheetError").
constexpr int kWarningSheetWidth = 420;

KnobStyle knobStyle() {
    KnobStyle k;
    k.ringLit = kAccent;
    k.ringTrack = hex(0x0e1216);
    k.capTop = hex(0x4e5761);
    k.capBottom = hex(0x1a1f25);
    k.knurls = 30;
    k.glow = 0.4;
    return k;
}

LedStyle tempoLed() {
    LedStyle s;
    s.on = hex(0x5fd4ff);
    s.off = hex(0x17303c);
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

}  // namespace

const Rgba& captionColor() {
    return kCaption;
}
const Rgba& accentColor() {
    return kAccent;
}
const PlateStyle& plateStyle() {
    return kPlate;
}

TextStyle caption(Align align) {
    return engravedCaption(kCaption, align);
}

void panelBase(cairo_t* cr, double width, double height, const std::string& mode,
               const std::string& detail) {
    PanelStyle metal;
    metal.top = hex(0x2c333b);
    metal.bottom = hex(0x1e2329);
    metal.grainSeed = 23;
    panel(cr, {0, 0, width, height}, metal);
    PlateStyle band = kPlate;
    band.fill = hex(0x12161b);
    band.radius = 5;
    insetPlate(cr, {4, 4, width - 8, kBandBottom - 4}, band);

    const double w = brandMark(cr, 18, "VANTA", 4, kCaption, kLogo);
    // The accent: a blue rule under the name and a short bar beside the mode.
    setColor(cr, kAccent);
    cairo_rectangle(cr, 19, 49, w - 2, 1.5);
    cairo_fill(cr);
    cairo_rectangle(cr, 18 + w + 12, 27, 2, 19);
    cairo_fill(cr);
    TextStyle modeStyle;
    modeStyle.size = 10;
    modeStyle.bold = true;
    modeStyle.tracking = 2.4;
    modeStyle.color = kAccent;
    text(cr, mode, 18 + w + 20, 36, modeStyle);
    TextStyle detailStyle = caption(Align::left);
    detailStyle.engraved = false;
    text(cr, detail, 18 + w + 20, 47, detailStyle);

    for (const auto& [x, y] : {std::pair{width - 9.0, height - 9.0}, {9.0, height - 9.0}})
        screw(cr, x, y, 3.2, 0.4 + x * 0.013);
}

void plateWithLegend(cairo_t* cr, const Box& plate, const std::string& legend) {
    insetPlate(cr, plate, kPlate);
    if (legend.empty()) return;
    const double baseline = plate.bottom() - 7;
    const double half = textWidth(cr, legend, caption()) / 2 + 8;
    text(cr, legend, plate.cx(), baseline, caption());
    groove(cr, plate.x + 12, baseline - 4, plate.cx() - half, baseline - 4, 0.8);
    groove(cr, plate.cx() + half, baseline - 4, plate.right() - 12, baseline - 4, 0.8);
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
            knobFrame(cr, w, frames > 1 ? double(frame) / (frames - 1) : 0.0, knobStyle());
        });
    auto display = [&out](const std::string& name, int w, int h, const DisplayStyle& s) {
        out.png(name, w, h, [=](cairo_t* cr, double width, double height) {
            displayWindow(cr, {0.5, 0.5, width - 1, height - 1}, s);
        });
    };
    DisplayStyle popup = lcd();
    display("routing.png", 110, 24, popup);
    popup.arrowInCorner = true;
    display("fxlist.png", 106, 26, popup);
    DisplayStyle vfd;
    vfd.top = hex(0x0c1419);
    vfd.bottom = hex(0x070c10);
    vfd.frame = hex(0x05080a);
    vfd.arrow = true;
    vfd.arrowColor = hex(0x52c4ec, 0.8);
    display("qvpreset.png", 262, 30, vfd);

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
    sheets.drawerMetal = sheets.sheetMetal;
    sheets.drawerMetal.grainSeed = 43;
    sheets.errorPictures = false;
    sheets.warningWidth = kWarningSheetWidth;
    artgen::sheets::drawSheets(out, sheets);
}

void lights(Output& out, bool captioned) {
    artgen::lights::PanelLights lights;
    lights.tempo = tempoLed();
    lights.bypass = bypassLed();
    lights.captionColor = kCaption;
    lights.captioned = captioned;
    if (!captioned) lights.tempoCentre = lights.bypassCentre = 13;
    artgen::lights::drawPanelLights(out, lights);
}

void filler(Output& out, int width, int height) {
    out.png("lowerpanel.png", width, height, [](cairo_t* cr, double w, double h) {
        setColor(cr, kPlate.fill);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    });
}

}  // namespace artgen::vanta
