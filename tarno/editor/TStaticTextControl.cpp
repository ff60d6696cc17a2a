/*
 * Draws the static text white, centred and wrapped across the bounds in the small system font;
 * empty text draws nothing.
 */
#include "tarno/editor/TStaticTextControl.h"

namespace ui = platform::ui;

namespace tarno {

void TStaticTextControl::CompatibleDraw(ui::GraphicsContext& g) {
    if (Text().empty()) return;
    g.setFillColor({1, 1, 1, 1});
    ui::TextOptions o;
    o.justification = ui::TextJustification::center;
    o.wrap = true;
    g.drawText(Text(), ui::Font::theme(ui::kThemeSmallSystemFont), Bounds(), o);
}

}  // namespace tarno
