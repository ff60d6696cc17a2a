// The standard control kinds: push button, check box, bevel and LED-style button, popup button,
// static text, edit text, slider, knob, picture, progress bar, user pane and the multi-pane (tab)
// container. Each draws itself, hit-tests and tracks the mouse; the nib names them by kind.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/menu.h"
#include "platform/ui/text_editing.h"
#include "platform/ui/view.h"

namespace platform::ui {

inline constexpr ControlKind kControlKindUserPane{kStandardControlSignature, "upan"_4cc};
inline constexpr ControlKind kControlKindPushButton{kStandardControlSignature, "push"_4cc};
inline constexpr ControlKind kControlKindCheckBox{kStandardControlSignature, "cbox"_4cc};
inline constexpr ControlKind kControlKindBevelButton{kStandardControlSignature, "bevl"_4cc};
inline constexpr ControlKind kControlKindPopupButton{kStandardControlSignature, "popb"_4cc};
inline constexpr ControlKind kControlKindStaticText{kStandardControlSignature, "stxt"_4cc};
inline constexpr ControlKind kControlKindEditText{kStandardControlSignature, "etxt"_4cc};
inline constexpr ControlKind kControlKindSlider{kStandardControlSignature, "sldr"_4cc};
inline constexpr ControlKind kControlKindKnob{kStandardControlSignature, "knob"_4cc};
inline constexpr ControlKind kControlKindPicture{kStandardControlSignature, "pict"_4cc};
inline constexpr ControlKind kControlKindProgressBar{kStandardControlSignature, "prgb"_4cc};
inline constexpr ControlKind kControlKindMultiPane{kStandardControlSignature, "tabs"_4cc};

// The font a view's 'font' style asks for, else `fallback`.
Font effectiveFont(const View& view, ThemeFontID fallback);
// The text colour of the 'font' style when it sets one, else `fallback`.
Color effectiveTextColor(const View& view, const Color& fallback);
// The justification of the 'font' style when it sets one, else `fallback`.
TextJustification effectiveJustification(const View& view, TextJustification fallback);

// A plain container; draws its background colour when it has one.
class UserPane : public View {
public:
    UserPane() : View(kControlKindUserPane) {}
    void setBackgroundColor(const Color& c) {
        mBackground = c;
        mHasBackground = true;
        invalidate();
    }
    void draw(GraphicsContext& g) override;

private:
    Color mBackground;
    bool mHasBackground = false;
};

class PushButton : public View {
public:
    PushButton() : View(kControlKindPushButton) {}
    std::uint32_t behaviors() const override { return 0; }
    ControlPartCode hitTest(Point local) const override;
    void draw(GraphicsContext& g) override;
};

// Toggles its value (0/1) when clicked.
class CheckBox : public View {
public:
    CheckBox();
    std::uint32_t behaviors() const override { return 0; }
    ControlPartCode hitTest(Point local) const override;
    void controlHit(ControlPartCode part, Modifiers modifiers) override;
    void draw(GraphicsContext& g) override;
};

// A bevel button: momentary, toggling (each click flips 0/1) or sticky (a click sets 1). In the
// LED style it draws a round lamp that is lit while the value is 1.
class BevelButton : public View {
public:
    enum class Behavior { momentary, toggles, sticky };
    enum class Style { bevel, led };
    BevelButton();
    void setBehavior(Behavior b) { mBehavior = b; }
    Behavior behavior() const { return mBehavior; }
    void setStyle(Style s) {
        mStyle = s;
        invalidate();
    }
    Style style() const { return mStyle; }
    // An image drawn in the button (resource name), empty for none.
    void setImageName(std::string name) {
        mImageName = std::move(name);
        invalidate();
    }
    std::uint32_t behaviors() const override { return 0; }
    ControlPartCode hitTest(Point local) const override;
    void controlHit(ControlPartCode part, Modifiers modifiers) override;
    void draw(GraphicsContext& g) override;

private:
    Behavior mBehavior = Behavior::momentary;
    Style mStyle = Style::bevel;
    std::string mImageName;
};

// A popup button with its menu ('mhan' data). The value is the chosen item; clicking pops the menu
// up, and a choice sets the value (clamped to the range) and reports a hit in kControlMenuPart.
class PopupButton : public View {
public:
    PopupButton();
    MenuRef menu() const { return mMenu; }
    void setMenu(MenuRef menu);
    std::uint32_t behaviors() const override { return 0; }
    ControlPartCode hitTest(Point local) const override;
    bool trackMouseDown(MouseTracking& t, ControlPartCode& part) override;
    void draw(GraphicsContext& g) override;

protected:
    Status setControlData(ControlDataTag tag, const ControlData& data) override;
    Status getControlData(ControlDataTag tag, ControlData& out) const override;

private:
    MenuRef mMenu;
};

// Text shown as it is ('cfst' as std::string, 'text' as Bytes), wrapped in its bounds.
class StaticText : public View {
public:
    StaticText() : View(kControlKindStaticText) {}
    const std::string& text() const { return mText; }
    void setText(std::string text);
    std::uint32_t behaviors() const override { return 0; }
    void draw(GraphicsContext& g) override;

protected:
    Status setControlData(ControlDataTag tag, const ControlData& data) override;
    Status getControlData(ControlDataTag tag, ControlData& out) const override;

private:
    std::string mText;
};

// One line of editable text, edited as a person edits text on Linux while it has the keyboard: a
// caret moved by Left, Right (a word at a time with Control), Home and End; a selection made with
// Shift and those keys, by clicking, dragging or double-clicking a word, or with Control+A; typing
// replaces the selection; Backspace deletes backwards, Delete forwards; Control+C, X and V copy,
// cut and paste through the clipboard (clipboard.h). Text wider than the field scrolls to keep the
// caret in view. `maxLength` caps the bytes and `maxCharacters` the characters (0: no cap): what
// does not fit is not taken.
class EditText : public View {
public:
    EditText() : View(kControlKindEditText) {}
    const std::string& text() const { return mEdit.text(); }
    void setText(std::string text);
    void setMaxLength(std::size_t bytes);
    void setMaxCharacters(std::size_t characters);
    const TextEditState& editState() const { return mEdit; }
    void selectAll();
    // Selects from `anchor` to `caret` (byte offsets; a caret alone when they are equal).
    void select(std::size_t anchor, std::size_t caret);
    // The caret position nearest to a point of the view.
    std::size_t positionAt(Point local) const;

    std::uint32_t behaviors() const override { return kControlSupportsFocus; }
    bool acceptsFocus() const override { return isActiveAndEnabled() && isVisibleInWindow(); }
    ControlPartCode hitTest(Point local) const override;
    bool trackMouseDown(MouseTracking& t, ControlPartCode& part) override;
    void trackMouseDragged(MouseTracking& t) override;
    ControlPartCode trackMouseUp(MouseTracking& t) override;
    bool handleKey(const KeyInput& key) override;
    void focusEnteredByKeyboard() override { selectAll(); }
    void draw(GraphicsContext& g) override;

protected:
    Status setControlData(ControlDataTag tag, const ControlData& data) override;
    Status getControlData(ControlDataTag tag, ControlData& out) const override;

private:
    // What a drag extends: characters, words (from a double click) or nothing (a triple click
    // selected all).
    enum class DragUnit { character, word, all };
    // The area the text is drawn in, and where the text starts in it (scrolled, justified).
    Rect textArea() const;
    double textLeft() const;
    double widthOf(std::size_t bytes) const;
    // Scrolls so the caret is in view, and draws again.
    void changed();
    void extendDragTo(Point local);
    bool handleControlKey(const std::string& key);
    void paste();

    TextEditState mEdit;
    double mScroll = 0;
    DragUnit mDragUnit = DragUnit::character;
    std::pair<std::size_t, std::size_t> mDragWord{0, 0};
};

// A linear slider: the value follows the mouse along its long side.
class Slider : public View {
public:
    Slider() : View(kControlKindSlider) {}
    std::uint32_t behaviors() const override { return 0; }
    bool isVertical() const { return frame().size.height > frame().size.width; }
    ControlPartCode hitTest(Point local) const override;
    bool trackMouseDown(MouseTracking& t, ControlPartCode& part) override;
    void trackMouseDragged(MouseTracking& t) override;
    ControlPartCode trackMouseUp(MouseTracking& t) override;
    bool handleWheel(int delta, Modifiers modifiers) override;
    void draw(GraphicsContext& g) override;
    // The value at a point (nearest step).
    std::int32_t valueAt(Point local) const;

private:
    void follow(Point local);
};

// A rotary knob: dragging right or up raises the value; the full range takes
// kKnobDragPoints points of movement (ten times as many with the option key). A wheel notch moves
// it by a hundredth of its range (one step with the option key).
class Knob : public View {
public:
    static constexpr double kKnobDragPoints = 128;
    Knob() : View(kControlKindKnob) {}
    std::uint32_t behaviors() const override { return 0; }
    ControlPartCode hitTest(Point local) const override;
    bool trackMouseDown(MouseTracking& t, ControlPartCode& part) override;
    void trackMouseDragged(MouseTracking& t) override;
    ControlPartCode trackMouseUp(MouseTracking& t) override;
    bool handleWheel(int delta, Modifiers modifiers) override;
    void draw(GraphicsContext& g) override;

private:
    std::int32_t mStartValue = 0;
};

// A PNG picture from the bundle, scaled into the bounds. With per-value images it draws
// "<name><value>.png" instead of "<name>.png" (a value picture). Clickable only with a command.
class Picture : public View {
public:
    Picture() : View(kControlKindPicture) {}
    const std::string& imageName() const { return mImageName; }
    void setImageName(std::string name) {
        mImageName = std::move(name);
        invalidate();
    }
    void setImagePerValue(bool on) {
        mPerValue = on;
        invalidate();
    }
    bool imagePerValue() const { return mPerValue; }
    // The resource name drawn now.
    std::string currentImageName() const;
    ControlPartCode hitTest(Point local) const override;
    void draw(GraphicsContext& g) override;

private:
    std::string mImageName;
    bool mPerValue = false;
};

class ProgressBar : public View {
public:
    ProgressBar() : View(kControlKindProgressBar) {}
    std::uint32_t behaviors() const override { return 0; }
    void draw(GraphicsContext& g) override;
};

// A container of panes (its subviews); the value (1-based) chooses the one pane shown. With tabs
// it draws a tab row from the panes' titles and a click on a tab chooses that pane.
class MultiPane : public View {
public:
    static constexpr double kTabHeight = 22;
    MultiPane();
    void setShowsTabs(bool on);
    bool showsTabs() const { return mTabs; }
    ControlPartCode hitTest(Point local) const override;
    bool trackMouseDown(MouseTracking& t, ControlPartCode& part) override;
    void draw(GraphicsContext& g) override;
    // The pane area (below the tabs), in this view's coordinates.
    Rect paneArea() const;

protected:
    void valueChanged() override { showSelectedPane(); }
    void subviewAdded(View& pane) override;

private:
    void showSelectedPane();
    int tabAt(Point local) const;
    bool mTabs = true;
};

}  // namespace platform::ui
