// PelkoEditor's sheets and setup drawer: their backgrounds, buttons, the drawer's mode buttons and
// fader thumb, the error pictures. Part of the PelkoEditor set (pelko_editor.cpp).
#pragma once

#include "tools/artgen/artgen.h"

namespace artgen::pelko {

void drawSheets(Output& out);

}  // namespace artgen::pelko
