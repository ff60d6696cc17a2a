// The sheets follow their nib windows: the popup-and-name sheets are 380 x 150, the progress and
// error sheets 380 x 130, the drawer as its look says (560 x 100 unless an editor's is narrower).
// A sheet's title and labels are the nib's texts; the drawer's captions are drawn here, over the
// places its controls take.
#include "tools/artgen/sets/sheet_art.h"

#include <cmath>
#include <numbers>
#include <string>

namespace artgen::sheets {
namespace {

using namespace artgen::kit;

constexpr int kSheetWidth = 380;
constexpr int kNameSheetHeight = 150;
constexpr int kShortSheetHeight = 130;
// Under the title line of every sheet.
constexpr double kTitleRule = 38;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

constexpr double kDrawerCaptionBaseline = 27;
constexpr double kFaderCaptionBaseline = 45;
// Buttons narrower than this take a smaller label.
constexpr int kNarrowButton = 70;

// The engraved capitals of the drawer's captions.
TextStyle caption(const SheetLook& look, Align align) {
    TextStyle t;
    t.size = 7;
    t.bold = true;
    t.tracking = 1.6;
    t.color = look.caption;
    t.align = align;
    t.engraved = true;
    return t;
}

// The metal of a sheet, with a rule under its title and screws in its corners.
void sheetPanel(cairo_t* cr, double w, double h, const SheetLook& look) {
    panel(cr, {0, 0, w, h}, look.sheetMetal);
    groove(cr, 16, kTitleRule, w - 16, kTitleRule, 0.9);
    for (const auto& [x, y] : {std::pair{8.0, 8.0}, {w - 8, 8.0}, {8.0, h - 8}, {w - 8, h - 8}})
        screw(cr, x, y, 2.6, 0.5 + x * 0.02);
}

// A push button with its label; the primary one (OK and its kin) has an amber label.
void labelledButton(Output& out, const SheetLook& look, const std::string& name,
                    const std::string& label, bool primary) {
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
                    t.color = primary ? look.accent : look.light;
                    text(cr, label, w / 2, h / 2 + 3 + (s.pressed ? 1 : 0), t);
                });
}

// A button with a light on its left that shows whether it is on (value 1) or off (value 0).
void lightButton(Output& out, const SheetLook& look, const std::string& name,
                 const std::string& label, int width) {
    for (int value = 0; value < 2; ++value)
        out.png(name + std::to_string(value) + ".png", width, kButtonHeight,
                [=](cairo_t* cr, double w, double h) {
                    ButtonStyle s;
                    buttonCap(cr, {1, 1, w - 2, h - 3}, s);
                    led(cr, 11, h / 2 - 0.5, 3.2, value == 1 ? LedState::on : LedState::off,
                        LedStyle{});
                    TextStyle t;
                    const bool narrow = width < kNarrowButton;
                    t.size = narrow ? 7 : 7.5;
                    t.bold = true;
                    t.tracking = narrow ? 0.2 : 0.8;
                    t.align = Align::center;
                    t.color = value == 1 ? look.light : look.caption;
                    // Centred between the light and the cap's right edge.
                    text(cr, label, (w + (narrow ? 13 : 18)) / 2, h / 2 + 2.5, t);
                });
}

void faderThumb(cairo_t* cr, double w, double h, const SheetLook& look) {
    ButtonStyle s;
    s.radius = 2;
    buttonCap(cr, {1, 0.5, w - 2, h - 2.5}, s);
    setColor(cr, look.accent);
    cairo_rectangle(cr, 2.5, h / 2 - 1.5, w - 5, 1.5);
    cairo_fill(cr);
}

void drawerBackground(cairo_t* cr, double w, double h, const SheetLook& look) {
    panel(cr, {0, 0, w, h}, look.drawerMetal);
    const DrawerLayout& d = look.drawer;
    for (const Box& group : {d.modeGroup, d.insertGroup})
        insetPlate(cr, group, look.plate);
    text(cr, "DSP MODE", d.modeGroup.x + 12, kDrawerCaptionBaseline, caption(look, Align::left));
    text(cr, "HARDWARE INSERT", d.insertGroup.x + 12, kDrawerCaptionBaseline,
         caption(look, Align::left));
    const char* faders[] = {"SEND", "RETURN", "LATENCY"};
    for (int i = 0; i < 3; ++i) {
        TextStyle t = caption(look, Align::center);
        t.size = 6;
        t.tracking = 0.6;
        text(cr, faders[i], d.faderCentres[i], kFaderCaptionBaseline, t);
    }
    groove(cr, d.insertGroup.x + 12, 32, d.insertGroup.right() - 12, 32, 0.7);
    groove(cr, d.modeGroup.x + 12, 32, d.modeGroup.right() - 12, 32, 0.7);
}

// An error picture: the sheet's metal with a sign on its left.
void errorPicture(cairo_t* cr, double w, double h, bool warning, const SheetLook& look) {
    sheetPanel(cr, w, h, look);
    const double cx = 44, cy = 72, r = 22;
    cairo_save(cr);
    if (warning) {
        // An amber triangle.
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 1.1, cy + r * 0.85);
        cairo_line_to(cr, cx - r * 1.1, cy + r * 0.85);
        cairo_close_path(cr);
        setColor(cr, look.warning);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, look.warning.shade(-0.45));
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
    mark.color = warning ? hex(0x2a1c0a) : look.light;
    text(cr, "!", cx, cy + (warning ? 12 : 9), mark);
    TextStyle title;
    title.size = 10;
    title.bold = true;
    title.tracking = 1.5;
    title.color = look.light;
    text(cr, warning ? "WARNING" : "ERROR", 16, 27, title);
}

}  // namespace

void drawSheets(Output& out, const SheetLook& look) {
    auto panelOf = [&look](cairo_t* cr, double w, double h) { sheetPanel(cr, w, h, look); };
    out.png("sheet.png", kSheetWidth, kNameSheetHeight, panelOf);
    out.png("sheetshort.png", kSheetWidth, kShortSheetHeight, panelOf);
    if (look.errorPictures) {
        out.png("error1.png", kSheetWidth, kShortSheetHeight,
                [&look](cairo_t* cr, double w, double h) { errorPicture(cr, w, h, true, look); });
        out.png("error2.png", kSheetWidth, kShortSheetHeight,
                [&look](cairo_t* cr, double w, double h) { errorPicture(cr, w, h, false, look); });
    }
    if (look.warningWidth > 0)
        out.png("warning.png", look.warningWidth, kShortSheetHeight,
                [&look](cairo_t* cr, double w, double h) { errorPicture(cr, w, h, true, look); });

    labelledButton(out, look, "btnok", "OK", true);
    labelledButton(out, look, "btncancel", "Cancel", false);
    labelledButton(out, look, "btnstore", "Store", true);
    labelledButton(out, look, "btnrename", "Rename", true);
    labelledButton(out, look, "btnselect", "Select", true);

    const DrawerLayout& d = look.drawer;
    out.png(look.drawerBackground, d.width, d.height,
            [&look](cairo_t* cr, double w, double h) { drawerBackground(cr, w, h, look); });
    lightButton(out, look, "dspoff", "DSP OFF", d.modeButtonWidth);
    lightButton(out, look, "dspsw", "SOFTWARE", d.modeButtonWidth);
    lightButton(out, look, "dsphw", "HARDWARE", d.modeButtonWidth);
    lightButton(out, look, "hwinsert", "ON", d.insertButtonWidth);
    out.png("fader.png", 12, 20,
            [&look](cairo_t* cr, double w, double h) { faderThumb(cr, w, h, look); });
}

}  // namespace artgen::sheets
