// TarnoEditor's images: the front panel behind the editor's window, the knob filmstrip, the tempo
// and bypass lights, the display windows behind the popups and the note pictures of the
// processors' delay times.
//
// The panel's regions follow the window's nib (resources/TarnoEditor/Resources/window.nib): a
// header band with the logo and the preset display, a column on the left with the processor mode
// and the two mixes, and one plate per processor with its effect list, tap light, bypass, three
// controls and note picture. The Tarno's own colours: blue-grey metal with teal accents.
#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/artgen.h"
#include "tools/artgen/draw_kit.h"
#include "tools/artgen/sets/panel_lights.h"
#include "tools/artgen/sets/sheet_art.h"

namespace {

using namespace artgen::kit;

constexpr int kWidth = 600;
constexpr int kHeight = 250;
constexpr double kBandBottom = 57;
constexpr Box kLeftColumn{6, 62, 118, 182};
constexpr Box kProcessorPlate[2] = {{130, 62, 229, 182}, {365, 62, 229, 182}};
constexpr double kModeCaptionBaseline = 71;
constexpr double kSectionGroove = 113;
constexpr double kMixCaptionBaseline = 128;
constexpr double kLegendBaseline = 236;
// A processor's note picture (the nib's 'Note'/0 and 'Note'/1, 28 x 28) and the caption beside it.
constexpr double kNoteLeftInPlate = 30;
constexpr double kNoteTop = 186;
constexpr double kNoteSize = 28;
constexpr double kNoteCaptionBaseline = 202;

const Rgba kCaption = hex(0x98a6b4);
const Rgba kLogo = hex(0xe8eef2);
const Rgba kTeal = hex(0x36c2b4);

const PlateStyle kPlate{hex(0x151a21), hex(0xffffff, 0.07), hex(0x000000, 0.6), 7};

TextStyle caption(Align align = Align::center) {
    return engravedCaption(kCaption, align);
}

void logo(cairo_t* cr, double x) {
    const double w = brandMark(cr, x, "TARNO", 3, kCaption, kLogo);
    // Two short teal rules under the model name: the Tarno's two processors.
    setColor(cr, kTeal);
    const double half = (w - 6) / 2;
    cairo_rectangle(cr, x + 1, 49, half, 1.5);
    cairo_rectangle(cr, x + 5 + half, 49, half, 1.5);
    cairo_fill(cr);
}

// A section legend: the caption between two engraved rules along the bottom of a section.
void legend(cairo_t* cr, const std::string& label, double left, double right) {
    artgen::kit::legend(cr, label, left, right, kLegendBaseline, caption());
}

// The note pictures' display (lit) and the panel's empty one under them (unlit).
DisplayStyle noteDisplay() {
    DisplayStyle lcd;
    lcd.top = hex(0x173431);
    lcd.bottom = hex(0x0e2220);
    lcd.radius = 3;
    return lcd;
}

DisplayStyle unlitNoteDisplay() {
    DisplayStyle lcd = noteDisplay();
    lcd.top = hex(0x0f1c1f);
    lcd.bottom = hex(0x0a1315);
    lcd.glass = true;
    return lcd;
}

void background(cairo_t* cr, double, double) {
    PanelStyle metal;
    metal.top = hex(0x2d3642);
    metal.bottom = hex(0x202731);
    metal.grainSeed = 23;
    panel(cr, {0, 0, kWidth, kHeight}, metal);
    PlateStyle band = kPlate;
    band.fill = hex(0x12161c);
    band.radius = 5;
    insetPlate(cr, {4, 4, kWidth - 8.0, kBandBottom - 4}, band);
    logo(cr, 18);
    text(cr, "DUAL-PROCESSOR EFFECTS", 132, 20, caption(Align::left));
    TextStyle hint = caption(Align::left);
    hint.size = 6;
    hint.tracking = 1.2;
    hint.color = kCaption.shade(-0.25);
    text(cr, "PRESET", 296, 33, hint);

    insetPlate(cr, kLeftColumn, kPlate);
    text(cr, "MODE", kLeftColumn.cx(), kModeCaptionBaseline, caption());
    groove(cr, kLeftColumn.x + 10, kSectionGroove, kLeftColumn.right() - 10, kSectionGroove, 0.8);
    text(cr, "MIX", kLeftColumn.cx(), kMixCaptionBaseline, caption());

    for (int p = 0; p < 2; ++p) {
        const Box& plate = kProcessorPlate[p];
        insetPlate(cr, plate, kPlate);
        // The note's display, dark while the processor's delay time has no note: the caption
        // names it whether or not a note shows in it.
        displayWindow(
            cr, {plate.x + kNoteLeftInPlate + 0.5, kNoteTop + 0.5, kNoteSize - 1, kNoteSize - 1},
            unlitNoteDisplay());
        text(cr, "NOTE", plate.x + 68, kNoteCaptionBaseline, caption(Align::left));
        groove(cr, plate.x + 10, 180, plate.right() - 10, 180, 0.6);
        legend(cr, p == 0 ? "PROCESSOR 1" : "PROCESSOR 2", plate.x + 12, plate.right() - 12);
    }
    // The screws keep to the bottom corners: the preset display reaches the top right one.
    for (const auto& [x, y] : {std::pair{kWidth - 9.0, kHeight - 9.0}, {9.0, kHeight - 9.0}})
        screw(cr, x, y, 3.2, 0.4 + x * 0.013);
}

KnobStyle tarnoKnob() {
    KnobStyle k;
    k.ringLit = kTeal;
    k.glow = 0.3;
    k.capTop = hex(0x64707e);
    k.capBottom = hex(0x1d232b);
    k.knurls = 18;
    return k;
}

void knob(cairo_t* cr, double w, double, int frame, int frames) {
    knobFrame(cr, w, frames > 1 ? double(frame) / (frames - 1) : 0.0, tarnoKnob());
}

// A display window whose glass fills the top of the frame, over a base strip: the popup's text
// sits a little above the middle of the control.
void display(artgen::Output& out, const std::string& name, int w, int h, double glassHeight,
             const DisplayStyle& s) {
    out.png(name, w, h, [=](cairo_t* cr, double width, double height) {
        if (glassHeight < height) {
            PlateStyle base = kPlate;
            base.radius = 3;
            insetPlate(cr, {0.5, 0.5, width - 1, height - 1}, base);
        }
        displayWindow(cr, {0.5, 0.5, width - 1, glassHeight - 1}, s);
    });
}

// ---- note pictures

constexpr double kPi = std::numbers::pi;

struct Note {
    bool hollow = false;  // a half note
    int flags = 0;        // 1 eighth, 2 sixteenth
    bool dotted = false;
    bool triplet = false;
};

// The notes of the pictures 0..9: sixteenth, eighth triplet, dotted sixteenth, eighth, quarter
// triplet, dotted eighth, quarter, half triplet, dotted quarter, half.
constexpr Note kNotes[10] = {
    {false, 2, false, false}, {false, 1, false, true}, {false, 2, true, false},
    {false, 1, false, false}, {false, 0, false, true}, {false, 1, true, false},
    {false, 0, false, false}, {true, 0, false, true},  {false, 0, true, false},
    {true, 0, false, false},
};

void notePicture(cairo_t* cr, double size, int frame, int) {
    displayWindow(cr, {0.5, 0.5, size - 1, size - 1}, noteDisplay());
    const Note& n = kNotes[frame];
    const Rgba ink = hex(0x9ff5e6);
    setColor(cr, ink);
    const double s = size / 28.0;
    // The head: a tilted ellipse, filled or hollow.
    const double hx = 11.5 * s, hy = 19.5 * s;
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, -0.45);
    cairo_scale(cr, 3.6 * s, 2.5 * s);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    if (n.hollow) {
        cairo_set_line_width(cr, 1.2 * s);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    // The stem and its flags.
    const double stemX = hx + 3.1 * s;
    const double stemTop = 6.0 * s;
    cairo_set_line_width(cr, 1.1 * s);
    cairo_move_to(cr, stemX, hy - 0.8 * s);
    cairo_line_to(cr, stemX, stemTop);
    cairo_stroke(cr);
    for (int f = 0; f < n.flags; ++f) {
        const double y = stemTop + f * 3.6 * s;
        cairo_move_to(cr, stemX, y);
        cairo_curve_to(cr, stemX + 4.5 * s, y + 1.5 * s, stemX + 5.5 * s, y + 4.0 * s,
                       stemX + 3.2 * s, y + 7.0 * s);
        cairo_stroke(cr);
    }
    if (n.dotted) {
        cairo_arc(cr, hx + 6.5 * s, hy - 0.5 * s, 1.3 * s, 0, 2 * kPi);
        cairo_fill(cr);
    }
    if (n.triplet) {
        TextStyle t;
        t.size = 7.5 * s;
        t.bold = true;
        t.color = ink;
        t.align = Align::center;
        text(cr, "3", 21.5 * s, 10.5 * s, t);
    }
}

// The sheets and the setup drawer in the panel's colours. The drawer hangs 60 points in from both
// sides of the window: 480 wide, its controls as the nib's "drawerSetup" places them.
void drawTarnoSheets(artgen::Output& out) {
    artgen::sheets::SheetLook sheets;
    sheets.caption = kCaption;
    sheets.light = kLogo;
    sheets.accent = kTeal;
    sheets.plate = kPlate;
    sheets.sheetMetal.top = hex(0x2d3642);
    sheets.sheetMetal.bottom = hex(0x202731);
    sheets.sheetMetal.grainSeed = 29;
    sheets.drawerMetal = sheets.sheetMetal;
    sheets.drawerMetal.grainSeed = 31;
    sheets.drawerBackground = "metalbg6.png";
    sheets.errorPictures = false;
    sheets.warningWidth = 420;
    artgen::sheets::DrawerLayout& d = sheets.drawer;
    d.width = 480;
    d.modeGroup = {10, 10, 232, 80};
    d.insertGroup = {250, 10, 220, 80};
    d.faderCentres[0] = 342;
    d.faderCentres[1] = 390;
    d.faderCentres[2] = 438;
    d.modeButtonWidth = 68;
    d.insertButtonWidth = 50;
    artgen::sheets::drawSheets(out, sheets);
}

void drawTarnoEditor(artgen::Output& out) {
    out.png("AUBackground.png", kWidth, kHeight, background);
    out.filmstrip("knob.png", 48, 48, 100, knob);

    artgen::lights::PanelLights lights;
    lights.tempo.on = hex(0x4ff0d8);
    lights.tempo.off = hex(0x16302e);
    lights.bypass.on = hex(0xff3b2f);
    lights.bypass.off = hex(0x3a1a18);
    lights.bypassWidth = 44;
    lights.bypassCentre = 22;
    artgen::lights::drawPanelLights(out, lights);

    // The lists draw white text: dark teal glass. The preset display shows its name in dark grey:
    // a pale backlight.
    DisplayStyle list;
    list.top = hex(0x1d4a46);
    list.bottom = hex(0x10302d);
    list.arrow = true;
    list.arrowInCorner = true;
    list.arrowColor = hex(0x9ff5e6, 0.8);
    display(out, "fxlist.png", 120, 26, 20, list);
    display(out, "modelist.png", 106, 26, 20, list);
    DisplayStyle preset;
    preset.top = hex(0xd8efec);
    preset.bottom = hex(0xa8d6d0);
    display(out, "pppreset.png", 262, 30, 30, preset);

    out.filmstrip("note.png", 28, 28, 10,
                  [](cairo_t* cr, double w, double, int f, int n) { notePicture(cr, w, f, n); });
    drawTarnoSheets(out);
}

QV_ARTGEN_SET("TarnoEditor", drawTarnoEditor);

}  // namespace
