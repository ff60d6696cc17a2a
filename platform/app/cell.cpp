/*
 * Draws and sizes the cells of table views and turns a cell's object value into text or an
 * integer. Text cells fit their text to the frame with an ellipsis and open the table's field
 * editor for editing; button cells draw a centered title or, for switches, a check box with a tick
 * and a title beside it. valueAfterClick gives the value a click would set, without changing the
 * cell.
 */
#include "platform/app/cell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/app/table_view.h"
#include "platform/cf/utf8.h"

namespace platform::app {

namespace ui = platform::ui;
namespace cf = platform::cf;

namespace {

const ui::Color kText{0.08, 0.08, 0.10, 1};
const ui::Color kDisabledText{0.55, 0.55, 0.58, 1};
const ui::Color kSelectedText{1, 1, 1, 1};
const ui::Color kBoxEdge{0.35, 0.35, 0.40, 1};

// The text cut at a character boundary, with an ellipsis, so it fits `width`.
std::string fitText(const std::string& text, const ui::Font& font, double width) {
    if (ui::measureText(text, font).width <= width) return text;
    static const std::string kEllipsis = "\xE2\x80\xA6";
    std::string cut = text;
    while (!cut.empty()) {
        // Shortens from the end one step at a time and measures again with the ellipsis appended,
        // so the first fit is the longest prefix that fits.
        cut = cf::cutUtf8(std::move(cut), cut.size() - 1);  // one character less
        if (ui::measureText(cut + kEllipsis, font).width <= width) return cut + kEllipsis;
    }
    // Reached when no prefix of at least one character fits with the ellipsis; the ellipsis alone
    // is never tried.
    return {};
}

}  // namespace

std::string describeValue(const ObjectValue& value) {
    if (!value) return {};
    switch (value->type()) {
        case cf::Value::Type::string:
            return *value->string();
        case cf::Value::Type::integer:
            return std::to_string(*value->integer());
        case cf::Value::Type::real: {
            char buffer[64];
            // %g keeps six significant digits: 0.5 reads 0.5, 1234567.0 reads 1.23457e+06.
            std::snprintf(buffer, sizeof buffer, "%g", *value->real());
            return buffer;
        }
        case cf::Value::Type::boolean:
            return *value->boolean() ? "1" : "0";
        case cf::Value::Type::data:
        case cf::Value::Type::array:
        case cf::Value::Type::dictionary:
            break;
    }
    return {};
}

Cell::~Cell() = default;

int Cell::intValue() const {
    if (!mValue) return 0;
    if (const bool* b = mValue->boolean()) return *b ? 1 : 0;
    if (auto n = mValue->number()) {
        // NaN and infinities give 0; other numbers are clamped to the int range, then the cast
        // truncates toward zero: 3.9 gives 3, -3.9 gives -3, 1e12 gives 2147483647.
        if (!std::isfinite(*n)) return 0;
        return static_cast<int>(std::clamp(*n, -2147483648.0, 2147483647.0));
    }
    return 0;
}

// The base cell has no editor, so editing or selecting it does nothing.
void Cell::editWithFrame(const ui::Rect&, TableView&) {}
void Cell::selectWithFrame(const ui::Rect&, TableView&, int, int) {}

// ---- TextFieldCell

void TextFieldCell::drawWithFrame(ui::GraphicsContext& g, const ui::Rect& cellFrame, ui::View&) {
    if (drawsBackground()) {
        g.setFillColor(backgroundColor());
        g.fillRect(cellFrame);
    }
    g.setFillColor(!isEnabled() ? kDisabledText : isHighlighted() ? kSelectedText : kText);
    ui::TextOptions o;
    o.justification = mAlignment;
    o.centerVertically = true;
    // Two points of padding on each side, matching the 4 added to the width in cellSize.
    const ui::Rect box = cellFrame.inset(2, 0);
    g.drawText(fitText(displayText(), mFont, box.width()), mFont, box, o);
}

ui::Size TextFieldCell::cellSize() const {
    const ui::Size text = ui::measureText(displayText(), mFont);
    // The height rounds up and gains 2: text 13.2 high gives 16.
    return {text.width + 4, std::ceil(text.height) + 2};
}

void TextFieldCell::editWithFrame(const ui::Rect& cellFrame, TableView& view) {
    view.openFieldEditor(cellFrame, stringValue(), false);
}

void TextFieldCell::selectWithFrame(const ui::Rect& cellFrame, TableView& view, int start,
                                    int length) {
    const int size = static_cast<int>(stringValue().size());
    // Everything is selected only when the range starts at or before 0 and covers the whole
    // string, counted in bytes: for "abc", start 0 with length 3 selects all, start 1 does not.
    view.openFieldEditor(cellFrame, stringValue(), start <= 0 && length >= size);
}

// ---- ButtonCell

void ButtonCell::drawWithFrame(ui::GraphicsContext& g, const ui::Rect& cellFrame, ui::View&) {
    if (mType != ButtonType::switchButton) {
        g.setFillColor(isEnabled() ? kText : kDisabledText);
        ui::TextOptions o;
        o.justification = ui::TextJustification::center;
        o.centerVertically = true;
        g.drawText(mTitle, ui::Font::theme(ui::kThemeSmallSystemFont), cellFrame, o);
        return;
    }
    // The box is at most 12 square, shrinks in short frames, and sits 2 in from the left, centered
    // vertically.
    const double side = std::min(12.0, cellFrame.height() - 2);
    const ui::Rect box =
        ui::Rect::make(cellFrame.left() + 2,
                       cellFrame.top() + std::floor((cellFrame.height() - side) / 2), side, side);
    g.setFillColor(isEnabled() ? ui::Color{1, 1, 1, 1} : ui::Color{0.90, 0.90, 0.90, 1});
    g.fillRoundedRect(box, 2);
    g.setStrokeColor(isEnabled() ? kBoxEdge : kDisabledText);
    g.strokeRoundedRect(box, 2);
    // The tick is two strokes, down from the middle of the left edge and up to the top right,
    // drawn only for value 1.
    if (intValue() == 1) {
        g.setLineWidth(2);
        g.setStrokeColor(isEnabled() ? kText : kDisabledText);
        g.strokeLine({box.left() + 2.5, box.top() + side / 2},
                     {box.left() + side / 2 - 0.5, box.bottom() - 2.5});
        g.strokeLine({box.left() + side / 2 - 0.5, box.bottom() - 2.5},
                     {box.right() - 2.5, box.top() + 2.5});
    }
    if (!mTitle.empty()) {
        g.setFillColor(isEnabled() ? (isHighlighted() ? kSelectedText : kText) : kDisabledText);
        ui::TextOptions o;
        o.centerVertically = true;
        g.drawText(mTitle, ui::Font::theme(ui::kThemeSmallSystemFont),
                   ui::Rect::make(box.right() + 4, cellFrame.top(),
                                  cellFrame.right() - box.right() - 4, cellFrame.height()),
                   o);
    }
}

ui::Size ButtonCell::cellSize() const {
    const ui::Size text = ui::measureText(mTitle, ui::Font::theme(ui::kThemeSmallSystemFont));
    // 16 for the box, plus the title and 4 of spacing when there is one: a title 30 wide gives 50
    // by 16.
    return {16 + (mTitle.empty() ? 0 : text.width + 4), 16};
}

ObjectValue ButtonCell::valueAfterClick() const {
    // A momentary button keeps no state, so a click yields no value; other types toggle, with 1
    // becoming 0 and any other value becoming 1.
    if (mType == ButtonType::momentaryPushIn) return std::nullopt;
    return cf::Value(static_cast<std::int64_t>(intValue() == 1 ? 0 : 1));
}

}  // namespace platform::app
