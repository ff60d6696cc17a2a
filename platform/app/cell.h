// Cells: how a table or outline column draws (and edits) one value. A column keeps one data cell
// and the view sets it up for each row before drawing it: its object value, its highlight (the
// row is selected) and whatever the view's delegate changes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/cf/value.h"
#include "platform/ui/graphics.h"
#include "platform/ui/view.h"

namespace platform::app {

class TableView;

// A cell's value; nothing is an empty cell.
using ObjectValue = std::optional<platform::cf::Value>;

// The text of a value: strings as they are, numbers in decimal, booleans as 1 and 0.
std::string describeValue(const ObjectValue& value);

class Cell {
public:
    virtual ~Cell();
    virtual std::unique_ptr<Cell> copy() const = 0;

    const ObjectValue& objectValue() const { return mValue; }
    virtual void setObjectValue(ObjectValue value) { mValue = std::move(value); }
    std::string stringValue() const { return describeValue(mValue); }
    int intValue() const;

    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool on) { mEnabled = on; }
    bool isEditable() const { return mEditable; }
    void setEditable(bool on) { mEditable = on; }
    // The row is selected: drawn in the selection's colours.
    bool isHighlighted() const { return mHighlighted; }
    void setHighlighted(bool on) { mHighlighted = on; }
    bool drawsBackground() const { return mDrawsBackground; }
    void setDrawsBackground(bool on) { mDrawsBackground = on; }
    const platform::ui::Color& backgroundColor() const { return mBackground; }
    void setBackgroundColor(const platform::ui::Color& c) { mBackground = c; }

    virtual void drawWithFrame(platform::ui::GraphicsContext& g,
                               const platform::ui::Rect& cellFrame,
                               platform::ui::View& controlView) = 0;
    virtual platform::ui::Size cellSize() const = 0;

    // Editing (text cells): the field editor is opened over the part of `cellFrame` the cell
    // gives it, with all its text, or the `length` characters from `start`, selected.
    virtual void editWithFrame(const platform::ui::Rect& cellFrame, TableView& view);
    virtual void selectWithFrame(const platform::ui::Rect& cellFrame, TableView& view, int start,
                                 int length);

    // A click in an enabled, editable cell that changes its value itself (a check box): the new
    // value, else nothing.
    virtual ObjectValue valueAfterClick() const { return std::nullopt; }

protected:
    Cell() = default;
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;

private:
    ObjectValue mValue;
    bool mEnabled = true;
    bool mEditable = false;
    bool mHighlighted = false;
    bool mDrawsBackground = false;
    platform::ui::Color mBackground{1, 1, 1, 1};
};

// One line of text.
class TextFieldCell : public Cell {
public:
    TextFieldCell() = default;
    std::unique_ptr<Cell> copy() const override { return std::make_unique<TextFieldCell>(*this); }
    void drawWithFrame(platform::ui::GraphicsContext& g, const platform::ui::Rect& cellFrame,
                       platform::ui::View& controlView) override;
    platform::ui::Size cellSize() const override;
    void editWithFrame(const platform::ui::Rect& cellFrame, TableView& view) override;
    void selectWithFrame(const platform::ui::Rect& cellFrame, TableView& view, int start,
                         int length) override;

    // The text as drawn (a subclass may change case or content).
    virtual std::string displayText() const { return stringValue(); }
    const platform::ui::Font& font() const { return mFont; }
    void setFont(platform::ui::Font font) { mFont = std::move(font); }
    platform::ui::TextJustification alignment() const { return mAlignment; }
    void setAlignment(platform::ui::TextJustification a) { mAlignment = a; }

private:
    platform::ui::Font mFont = platform::ui::Font::theme(platform::ui::kThemeSmallSystemFont);
    platform::ui::TextJustification mAlignment = platform::ui::TextJustification::left;
};

enum class ButtonType { momentaryPushIn, toggle, switchButton };

// A button cell; the switch type is a check box whose value is 0 or 1.
class ButtonCell : public Cell {
public:
    ButtonCell() = default;
    std::unique_ptr<Cell> copy() const override { return std::make_unique<ButtonCell>(*this); }
    const std::string& title() const { return mTitle; }
    void setTitle(std::string title) { mTitle = std::move(title); }
    ButtonType buttonType() const { return mType; }
    void setButtonType(ButtonType type) { mType = type; }

    void drawWithFrame(platform::ui::GraphicsContext& g, const platform::ui::Rect& cellFrame,
                       platform::ui::View& controlView) override;
    platform::ui::Size cellSize() const override;
    ObjectValue valueAfterClick() const override;

private:
    std::string mTitle;
    ButtonType mType = ButtonType::momentaryPushIn;
};

}  // namespace platform::app
