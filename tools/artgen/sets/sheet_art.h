// The editors' sheets and setup drawer: the sheet backgrounds, their buttons, the drawer's
// background, mode buttons and fader thumb, and (PelkoEditor) the two error pictures. Each editor
// draws them in its own colours and its drawer's size (SheetLook); the places follow the sheet and
// drawer windows of the editor's nib.
#pragma once

#include <string>

#include "tools/artgen/artgen.h"
#include "tools/artgen/draw_kit.h"

namespace artgen::sheets {

// The drawer's groups and the places of its controls, as its nib window has them.
struct DrawerLayout {
    int width = 560;
    int height = 100;
    kit::Box modeGroup{10, 10, 280, 80};
    kit::Box insertGroup{298, 10, 252, 80};
    // The faders' centres (the nib's sliders).
    double faderCentres[3] = {400, 456, 512};
    int modeButtonWidth = 84;
    int insertButtonWidth = 56;
};

struct SheetLook {
    kit::Rgba caption = kit::hex(0x9aa0a8);
    kit::Rgba light = kit::hex(0xe6e8eb);
    kit::Rgba accent = kit::hex(0xf2a23a);
    // The warning sign's fill.
    kit::Rgba warning = kit::hex(0xf2a23a);
    kit::PlateStyle plate{kit::hex(0x1b1d21), kit::hex(0xffffff, 0.07), kit::hex(0x000000, 0.6), 7};
    kit::PanelStyle sheetMetal;
    kit::PanelStyle drawerMetal;
    std::string drawerBackground = "rack-background.png";
    DrawerLayout drawer;
    // error1.png and error2.png (the sheet whose picture tells the error), or warning.png of this
    // width (the sheet that shows a message beside its sign).
    bool errorPictures = true;
    int warningWidth = 0;
};

void drawSheets(Output& out, const SheetLook& look);

}  // namespace artgen::sheets
