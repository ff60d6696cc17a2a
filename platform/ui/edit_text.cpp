// The edit text kind: one line of text with a caret, a selection and the clipboard.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/ui/clipboard.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/text_data.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

// Frame colour when unfocused; kAccent replaces it, drawn 2 wide, while the field has keyboard
// focus.
const Color kEdge{0.30, 0.30, 0.33, 1};
const Color kText{0.08, 0.08, 0.08, 1};
const Color kAccent{0.25, 0.50, 0.90, 1};
// Fill behind the selected range, drawn only while focused.
const Color kSelection{0.66, 0.78, 0.97, 1};

// The margin between the field's edge and its text.
constexpr double kInsetX = 4;
constexpr double kInsetY = 1;

}  // namespace

// Each setter goes through changed(), which re-clamps the scroll to the new text and caret and
// then redraws.
void EditText::setText(std::string text) {
    mEdit.setText(std::move(text));
    changed();
}

void EditText::setMaxLength(std::size_t bytes) {
    mEdit.setMaxBytes(bytes);
    changed();
}

void EditText::setMaxCharacters(std::size_t characters) {
    mEdit.setMaxCharacters(characters);
    changed();
}

void EditText::selectAll() {
    mEdit.selectAll();
    changed();
}

void EditText::select(std::size_t anchor, std::size_t caret) {
    mEdit.select(anchor, caret);
    changed();
}

Rect EditText::textArea() const {
    return bounds().inset(kInsetX, kInsetY);
}

// Width of the text's first bytes in the field's effective font. A count past the end is clamped
// to the whole text.
double EditText::widthOf(std::size_t bytes) const {
    const std::string& t = mEdit.text();
    return measureText(std::string_view(t).substr(0, std::min(bytes, t.size())),
                       effectiveFont(*this, kThemeSmallSystemFont))
        .width;
}

double EditText::textLeft() const {
    const Rect area = textArea();
    const double width = widthOf(mEdit.text().size());
    // Text wider than the area ignores justification: it starts at the left, shifted by the scroll
    // offset.
    if (width > area.width()) return area.left() - mScroll;
    switch (effectiveJustification(*this, TextJustification::left)) {
        case TextJustification::center:
            // Example: area width 100 and text 60 wide, centred, start 20 in.
            return area.left() + (area.width() - width) / 2;
        case TextJustification::right:
            return area.right() - width;
        case TextJustification::left:
            break;
    }
    return area.left();
}

void EditText::changed() {
    // The caret stays in view (one pixel for itself); text that fits is not scrolled.
    const double visible = textArea().width() - 1;
    const double width = widthOf(mEdit.text().size());
    // Example: area width 101 gives visible 100. Text 150 wide with the caret at 130 and scroll 0
    // moves the scroll to 30, inside the clamp 0 to 50. Text 101 wide counts as fitting and resets
    // the scroll to 0.
    if (width <= visible + 1) {
        mScroll = 0;
    } else {
        const double caret = widthOf(mEdit.caret());
        if (caret - mScroll > visible) mScroll = caret - visible;
        if (caret < mScroll) mScroll = caret;
        // The upper bound keeps the text's end from scrolling further left than the visible width
        // allows.
        mScroll = std::clamp(mScroll, 0.0, width - visible);
    }
    invalidate();
}

// Returns a byte offset on a character boundary, measuring each prefix in turn.
std::size_t EditText::positionAt(Point local) const {
    const double x = local.x - textLeft();
    const std::string& t = mEdit.text();
    // The boundary nearest to x: past the middle of a character is after it.
    std::size_t at = 0;
    double before = 0;
    while (at < t.size()) {
        const std::size_t next = mEdit.nextCharacter(at);
        const double after = widthOf(next);
        // Example: two characters 8 wide each. x = 3 lies before the first midpoint 4, giving 0; x
        // = 5 gives 1, since 5 is below the next midpoint 12. x left of the text gives 0, and x
        // past its end gives the text size.
        if (x < (before + after) / 2) break;
        at = next;
        before = after;
    }
    return at;
}

ControlPartCode EditText::hitTest(Point local) const {
    return bounds().contains(local) ? kControlEditTextPart : kControlNoPart;
}

bool EditText::trackMouseDown(MouseTracking& t, ControlPartCode& part) {
    part = kControlEditTextPart;
    const std::size_t at = positionAt(t.where);
    // Three or more clicks select all, two select a word, and one moves the caret (extending with
    // Shift). The chosen unit governs the drag that follows.
    if (t.clickCount >= 3) {
        mDragUnit = DragUnit::all;
        mEdit.selectAll();
    } else if (t.clickCount == 2) {
        mDragUnit = DragUnit::word;
        mDragWord = mEdit.wordAt(at);
        mEdit.select(mDragWord.first, mDragWord.second);
    } else {
        mDragUnit = DragUnit::character;
        mEdit.moveCaret(at, (t.modifiers & shiftKey) != 0);
    }
    changed();
    return true;
}

void EditText::extendDragTo(Point local) {
    const std::size_t at = positionAt(local);
    switch (mDragUnit) {
        case DragUnit::all:
            // Select-all drags change nothing and skip the redraw.
            return;
        case DragUnit::word: {
            // Whole words from the one double-clicked, either way.
            const auto [from, to] = mEdit.wordAt(at);
            // Example: after a double-click on word 10..15, dragging onto word 2..6 selects with
            // anchor 15 and caret 2. Onto 20..24 it selects anchor 10 and caret 24, and within the
            // word it keeps 10..15.
            if (from < mDragWord.first)
                mEdit.select(mDragWord.second, from);
            else
                mEdit.select(mDragWord.first, std::max(to, mDragWord.second));
            break;
        }
        case DragUnit::character:
            mEdit.moveCaret(at, true);
            break;
    }
    changed();
}

void EditText::trackMouseDragged(MouseTracking& t) {
    extendDragTo(t.where);
}

ControlPartCode EditText::trackMouseUp(MouseTracking& t) {
    // The release point counts as a last drag step.
    extendDragTo(t.where);
    return kControlEditTextPart;
}

bool EditText::handleControlKey(const std::string& key) {
    if (key == "a") {
        mEdit.selectAll();
    } else if (key == "c" || key == "x") {
        // Copy or cut with nothing selected is still consumed but changes nothing.
        if (!mEdit.hasSelection()) return true;
        clipboard::setText(mEdit.selectedText());
        if (key == "x") mEdit.deleteBackward();
    } else if (key == "v") {
        // Returns without changed(): the clipboard answers later, and the paste callback redraws
        // by itself.
        paste();
        return true;
    } else {
        return false;  // a menu's, perhaps
    }
    changed();
    return true;
}

void EditText::paste() {
    // The clipboard may answer after the field is gone; an expired token turns the callback into a
    // no-op.
    std::weak_ptr<void> alive = lifetimeToken();
    clipboard::requestText([this, alive](const std::string& text) {
        if (alive.expired() || text.empty()) return;
        // When insert() reports false, the redraw is skipped.
        if (mEdit.insert(text)) changed();
    });
}

bool EditText::handleKey(const KeyInput& key) {
    const bool shift = (key.modifiers & shiftKey) != 0;
    const bool control = (key.modifiers & controlKey) != 0;
    const std::size_t caret = mEdit.caret();
    switch (key.code) {
        case kKeyLeft:
        case kKeyRight: {
            const bool right = key.code == kKeyRight;
            std::size_t to = 0;
            if (control)
                to = right ? mEdit.nextWordEnd(caret) : mEdit.previousWordStart(caret);
            else if (mEdit.hasSelection() && !shift)
                to = right ? mEdit.selection().second : mEdit.selection().first;
            else
                to = right ? mEdit.nextCharacter(caret) : mEdit.previousCharacter(caret);
            mEdit.moveCaret(to, shift);
            changed();
            return true;
        }
        case kKeyHome:
        case kKeyEnd:
            mEdit.moveCaret(key.code == kKeyHome ? 0 : mEdit.text().size(), shift);
            changed();
            return true;
        case kKeyBackspace:
        case kKeyDelete:
            // The key is consumed even when the delete reports no change.
            if (key.code == kKeyBackspace ? mEdit.deleteBackward() : mEdit.deleteForward())
                changed();
            return true;
        default:
            break;
    }
    // Control shortcuts apply only without Option or Command. Shift with Control is refused and
    // passed on.
    if (control && !(key.modifiers & (optionKey | cmdKey))) {
        std::string symbol = key.symbol.empty() ? key.text : key.symbol;
        if (shift) return false;
        // Lowercased, so a symbol given as "A" reaches the "a" shortcut.
        std::transform(symbol.begin(), symbol.end(), symbol.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return handleControlKey(symbol);
    }
    if (key.modifiers & cmdKey) return false;
    // Command keys and text starting below space, such as Tab or Return, are left for others to
    // handle.
    if (key.text.empty() || static_cast<unsigned char>(key.text[0]) < 0x20) return false;
    // A key that does not fit is still the field's: it is not passed on.
    if (mEdit.insert(key.text)) changed();
    return true;
}

void EditText::draw(GraphicsContext& g) {
    const Rect b = bounds();
    g.setFillColor({1, 1, 1, 1});
    g.fillRect(b);
    const Window* w = window();
    const bool focused = w && w->keyboardFocus() == this;
    g.setStrokeColor(focused ? kAccent : kEdge);
    g.setLineWidth(focused ? 2 : 1);
    g.strokeRect(b);

    const Rect area = textArea();
    const double left = textLeft();
    GraphicsContext::Saved saved(g);
    g.clipToRect(area);
    if (focused && mEdit.hasSelection()) {
        const auto [from, to] = mEdit.selection();
        const double x0 = left + widthOf(from), x1 = left + widthOf(to);
        g.setFillColor(kSelection);
        g.fillRect(Rect::make(x0, area.top() + 1, x1 - x0, area.height() - 2));
    }
    g.setFillColor(effectiveTextColor(*this, kText));
    TextOptions o;
    o.centerVertically = true;
    const Font font = effectiveFont(*this, kThemeSmallSystemFont);
    const double width = widthOf(mEdit.text().size());
    g.drawText(mEdit.text(), font, Rect::make(left, area.top(), width + 1, area.height()), o);
    // The caret shows only when the field is focused and nothing is selected.
    if (focused && !mEdit.hasSelection()) {
        // Rounded and then offset half a pixel, so the 1-wide line covers exactly one pixel
        // column.
        const double x = std::round(left + widthOf(mEdit.caret())) + 0.5;
        g.setStrokeColor(kText);
        g.setLineWidth(1);
        g.strokeLine({x, b.top() + 3}, {x, b.bottom() - 3});
    }
}

Status EditText::setControlData(ControlDataTag tag, const ControlData& data) {
    // Non-text tags go to View. Text data that cannot be decoded gives errDataSizeMismatch and
    // leaves the text unchanged.
    if (!text_data::isTextTag(tag)) return View::setControlData(tag, data);
    auto text = text_data::fromData(tag, data);
    if (!text) return errDataSizeMismatch;
    setText(std::move(*text));
    return noErr;
}

Status EditText::getControlData(ControlDataTag tag, ControlData& out) const {
    if (!text_data::isTextTag(tag)) return View::getControlData(tag, out);
    out = text_data::asData(tag, mEdit.text());
    return noErr;
}

}  // namespace platform::ui
