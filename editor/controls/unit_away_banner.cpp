#include "editor/controls/unit_away_banner.h"

#include "platform/ui/graphics.h"
#include "platform/ui/standard_controls.h"

namespace ui = platform::ui;

UnitAwayBanner::UnitAwayBanner() : View(ui::kControlKindUserPane) {
    setVisible(false);
}

void UnitAwayBanner::FitTo(const ui::View& pane) {
    const ui::Rect area = pane.bounds();
    setFrame(ui::Rect::make(area.left(), area.bottom() - kHeight, area.width(), kHeight));
}

void UnitAwayBanner::draw(ui::GraphicsContext& g) {
    const ui::Rect area = bounds();
    // Amber on a dark strip that hides what lies beneath: read at a glance over any background,
    // and no alarm red.
    g.setFillColor(kStripColor);
    g.fillRect(area);
    g.setFillColor(kTextColor);
    ui::TextOptions options;
    options.justification = ui::TextJustification::center;
    options.centerVertically = true;
    g.drawText(kText, ui::Font::theme(ui::kThemeSmallEmphasizedSystemFont), area, options);
}
