// The sheets and the drawer follow their nib windows (resources/PelkoEditor/Resources/window.nib):
// the popup-and-name sheets are 380 x 150, the progress and error sheets 380 x 130, the drawer
// 560 x 100. A sheet's title and labels are the nib's texts; the drawer's captions are drawn here,
// over the places its controls take.
#include "tools/artgen/sets/pelko_editor_sheets.h"

#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/draw_kit.h"
#include "tools/artgen/sets/pelko_look.h"

namespace artgen::pelko {
namespace {

using namespace artgen::kit;

constexpr int kSheetWidth = 380;
constexpr int kNameSheetHeight = 150;
constexpr int kShortSheetHeight = 130;
// Under the title line of every sheet.
constexpr double kTitleRule = 38;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

constexpr int kDrawerWidth = 560;
constexpr int kDrawerHeight = 100;
// The drawer's two groups: the DSP mode buttons on the left, the hardware insert on the right.
constexpr Box kModeGroup{10, 10, 280, 80};
constexpr Box kInsertGroup{298, 10, 252, 80};
constexpr double kDrawerCaptionBaseline = 27;
constexpr double kFaderCaptionBaseline = 45;
// The faders' centres (the nib's sliders, 56 points wide from these minus 28).
constexpr double kFaderCentres[] = {400, 456, 512};
constexpr int kModeButtonWidth = 84;
constexpr int kInsertButtonWidth = 56;


// The metal of a sheet, with a rule under its title and screws in its corners.
void sheetPanel(cairo_t* cr, double w, double h) {
    PanelStyle metal;
    metal.grainSeed = 5;
    panel(cr, {0, 0, w, h}, metal);
    groove(cr, 16, kTitleRule, w - 16, kTitleRule, 0.9);
    for (const auto& [x, y] : {std::pair{8.0, 8.0}, {w - 8, 8.0}, {8.0, h - 8}, {w - 8, h - 8}})
        screw(cr, x, y, 2.6, 0.5 + x * 0.02);
}

// A push button with its label; the primary one (OK and its kin) has an amber label.
void labelledButton(Output& out, const std::string& name, const std::string& label,
                    bool primary) {
    for (int pressed = 0; pressed < 2; ++pressed)
        out.png(name + std::to_string(pressed) + ".png", kButtonWidth, kButtonHeight,
                [=](cairo_t* cr, double w, double h) {
                    ButtonStyle s;
                    s.pressed = pressed == 1;
                    buttonCap(cr, {1, 1, w - 2, h - 3}, s);
                    TextStyle t;
                    t.size = 9;
                    t.bold = true;
                    t.tracking = 0.6;
                    t.align = Align::center;
                    t.color = primary ? kAmber : kLight;
                    text(cr, label, w / 2, h / 2 + 3 + (s.pressed ? 1 : 0), t);
                });
}

// A button with a light on its left that shows whether it is on (value 1) or off (value 0).
void lightButton(Output& out, const std::string& name, const std::string& label, int width) {
    for (int value = 0; value < 2; ++value)
        out.png(name + std::to_string(value) + ".png", width, kButtonHeight,
                [=](cairo_t* cr, double w, double h) {
                    ButtonStyle s;
                    buttonCap(cr, {1, 1, w - 2, h - 3}, s);
                    led(cr, 11, h / 2 - 0.5, 3.2, value == 1 ? LedState::on : LedState::off,
                        LedStyle{});
                    TextStyle t;
                    t.size = 7.5;
                    t.bold = true;
                    t.tracking = 0.8;
                    t.align = Align::center;
                    t.color = value == 1 ? kLight : kCaption;
                    text(cr, label, (w + 18) / 2, h / 2 + 2.5, t);
                });
}

void faderThumb(cairo_t* cr, double w, double h) {
    ButtonStyle s;
    s.radius = 2;
    buttonCap(cr, {1, 0.5, w - 2, h - 2.5}, s);
    setColor(cr, kAmber);
    cairo_rectangle(cr, 2.5, h / 2 - 1.5, w - 5, 1.5);
    cairo_fill(cr);
}

void drawerBackground(cairo_t* cr, double w, double h) {
    PanelStyle metal;
    metal.grainSeed = 9;
    metal.top = hex(0x2a2d32);
    metal.bottom = hex(0x1f2226);
    panel(cr, {0, 0, w, h}, metal);
    for (const Box& group : {kModeGroup, kInsertGroup})
        insetPlate(cr, group, kPlate);
    text(cr, "DSP MODE", kModeGroup.x + 12, kDrawerCaptionBaseline, caption(Align::left));
    text(cr, "HARDWARE INSERT", kInsertGroup.x + 12, kDrawerCaptionBaseline,
         caption(Align::left));
    const char* faders[] = {"SEND", "RETURN", "LATENCY"};
    for (int i = 0; i < 3; ++i) {
        TextStyle t = caption(Align::center);
        t.size = 6;
        t.tracking = 0.6;
        text(cr, faders[i], kFaderCentres[i], kFaderCaptionBaseline, t);
    }
    groove(cr, kInsertGroup.x + 12, 32, kInsertGroup.right() - 12, 32, 0.7);
    groove(cr, kModeGroup.x + 12, 32, kModeGroup.right() - 12, 32, 0.7);
}

// An error picture: the sheet's metal with a sign on its left.
void errorPicture(cairo_t* cr, double w, double h, bool warning) {
    sheetPanel(cr, w, h);
    const double cx = 44, cy = 72, r = 22;
    cairo_save(cr);
    if (warning) {
        // An amber triangle.
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 1.1, cy + r * 0.85);
        cairo_line_to(cr, cx - r * 1.1, cy + r * 0.85);
        cairo_close_path(cr);
        setColor(cr, kAmber);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, kAmber.shade(-0.45));
        cairo_stroke(cr);
    } else {
        // A red disc.
        cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
        setColor(cr, hex(0xd8392b));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, hex(0x6e1a13));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    TextStyle mark;
    mark.size = 24;
    mark.bold = true;
    mark.align = Align::center;
    mark.color = warning ? hex(0x2a1c0a) : kLight;
    text(cr, "!", cx, cy + (warning ? 12 : 9), mark);
    TextStyle title;
    title.size = 10;
    title.bold = true;
    title.tracking = 1.5;
    title.color = kLight;
    text(cr, warning ? "WARNING" : "ERROR", 16, 27, title);
}

}  // namespace

void drawSheets(Output& out) {
    out.png("sheet.png", kSheetWidth, kNameSheetHeight, sheetPanel);
    out.png("sheetshort.png", kSheetWidth, kShortSheetHeight, sheetPanel);
    out.png("error1.png", kSheetWidth, kShortSheetHeight,
            [](cairo_t* cr, double w, double h) { errorPicture(cr, w, h, true); });
    out.png("error2.png", kSheetWidth, kShortSheetHeight,
            [](cairo_t* cr, double w, double h) { errorPicture(cr, w, h, false); });

    labelledButton(out, "btnok", "OK", true);
    labelledButton(out, "btncancel", "Cancel", false);
    labelledButton(out, "btnstore", "Store", true);
    labelledButton(out, "btnrename", "Rename", true);
    labelledButton(out, "btnselect", "Select", true);

    out.png("rack-background.png", kDrawerWidth, kDrawerHeight, drawerBackground);
    lightButton(out, "dspoff", "DSP OFF", kModeButtonWidth);
    lightButton(out, "dspsw", "SOFTWARE", kModeButtonWidth);
    lightButton(out, "dsphw", "HARDWARE", kModeButtonWidth);
    lightButton(out, "hwinsert", "ON", kInsertButtonWidth);
    out.png("fader.png", 12, 20, faderThumb);
}

}  // namespace artgen::pelko
