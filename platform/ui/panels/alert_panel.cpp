/*
 * Builds a standard alert window from an AlertRequest and records which of its buttons gets
 * pressed. The constructor sizes the window from the wrapped heights of the title and explanation,
 * then places the sign, the texts and the push buttons. It installs two handlers: one for button
 * commands and one for the Return and Escape keys. Both store a 1-based button number in mPressed,
 * which answered() and pressed() report. Each button's command ID is kButtonCommandBase plus its
 * number, so the command handler gets the number back by subtraction.
 */
#include "platform/ui/panels/alert_panel.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/standard_controls.h"

namespace platform::ui {

namespace {

constexpr double kMargin = 20;
constexpr double kSignSize = 48;
// The text column starts to the right of the sign: 20 + 48 + 16 = 84.
constexpr double kTextLeft = kMargin + kSignSize + 16;
constexpr CommandID kButtonCommandBase = "alt0"_4cc;

// The alert's sign: a red octagon (stop), a blue disc (note), a yellow triangle (caution).
class AlertSign : public View {
public:
    explicit AlertSign(AlertType type) : mType(type) {}
    void draw(GraphicsContext& g) override {
        const Rect b = bounds();
        const Point c = b.center();
        // For a 48-pixel sign r is 23, which keeps the shape one pixel inside the bounds.
        const double r = b.width() / 2 - 1;
        Font mark = Font::theme(kThemeSystemFont);
        mark.size = 26;
        mark.style = kStyleBold;
        TextOptions o;
        o.justification = TextJustification::center;
        o.centerVertically = true;
        switch (mType) {
            case AlertType::stop: {
                std::vector<Point> octagon;
                for (int i = 0; i < 8; ++i) {
                    // The vertices sit at 22.5°, 67.5° and so on, so the octagon has flat edges at
                    // the top, bottom and sides rather than points.
                    const double a = (i + 0.5) * 3.14159265358979 / 4;
                    octagon.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
                }
                g.setFillColor({0.80, 0.12, 0.10, 1});
                g.fillPolygon(octagon);
                g.setFillColor({1, 1, 1, 1});
                g.drawText("!", mark, b, o);
                break;
            }
            case AlertType::caution:
                g.setFillColor({0.95, 0.75, 0.10, 1});
                g.fillPolygon({{c.x, b.top() + 2},
                               {b.right() - 1, b.bottom() - 3},
                               {b.left() + 1, b.bottom() - 3}});
                g.setFillColor({0.1, 0.1, 0.1, 1});
                // The mark is drawn 5 lower, in the wider part of the triangle.
                g.drawText("!", mark, b.offset(0, 5), o);
                break;
            case AlertType::note:
            // A plain alert shows the same sign as a note.
            case AlertType::plain:
                g.setFillColor({0.20, 0.45, 0.85, 1});
                g.fillEllipse(b.inset(1, 1));
                g.setFillColor({1, 1, 1, 1});
                g.drawText("i", mark, b, o);
                break;
        }
    }

private:
    AlertType mType;
};

// Height of text wrapped at `width`.
double wrappedHeight(const std::string& text, const Font& font, double width) {
    // Empty text takes no height, which lets the constructor drop the explanation together with
    // its gap.
    if (text.empty()) return 0;
    // The one-pixel image exists only to give a context for wrapping and measuring.
    auto scratch = Image::create(1, 1);
    GraphicsContext g(*scratch);
    const auto lines = g.wrapText(text, font, width);
    return std::ceil(static_cast<double>(lines.size()) * g.measureText("Ag", font).height) + 2;
}

}  // namespace

AlertPanel::AlertPanel(AlertRequest request) : mRequest(std::move(request)) {
    // With no buttons an OK button is added, so there is always a button 1 for Return to press.
    if (mRequest.buttons.empty()) mRequest.buttons.push_back("OK");
    Font titleFont = Font::theme(kThemeSystemFont);
    titleFont.style = kStyleBold;
    const Font textFont = Font::theme(kThemeSmallSystemFont);
    const double textWidth = kWidth - kTextLeft - kMargin;
    // The title keeps at least one 18-pixel line, even when it is empty.
    const double titleHeight = std::max(18.0, wrappedHeight(mRequest.error, titleFont, textWidth));
    const double textHeight = wrappedHeight(mRequest.explanation, textFont, textWidth);
    // A title of 18 with no explanation gives 38; with a 30-pixel explanation it gives 20 + 18 + 8
    // + 30 = 76.
    const double textBottom = kMargin + titleHeight + (textHeight > 0 ? 8 + textHeight : 0);
    // The buttons go 20 below whichever ends lower, the text or the sign (68). For a textBottom of
    // 38 that is 88, so the window is 88 + 24 + 20 = 132 high.
    const double buttonsTop = std::max(textBottom, kMargin + kSignSize) + 20;
    const double height = buttonsTop + kButtonHeight + kMargin;

    mWindow = std::make_unique<Window>(WindowClass::floating, kWindowNoAttributes,
                                       Rect::make(0, 0, kWidth, height));
    mWindow->setName("alert");
    mWindow->setTitle(mRequest.error);
    View& root = mWindow->rootView();
    root.emplaceSubview<AlertSign>(mRequest.type)
        .setFrame(Rect::make(kMargin, kMargin, kSignSize, kSignSize));
    auto& title = root.emplaceSubview<StaticText>();
    title.setFrame(Rect::make(kTextLeft, kMargin, textWidth, titleHeight));
    title.setText(mRequest.error);
    ControlFontStyleRec bold;
    bold.flags = kControlUseFontMask | kControlUseFaceMask;
    bold.font = kControlFontBigSystemFont;
    bold.style = kStyleBold;
    title.setData(kControlFontStyleTag, bold);
    if (textHeight > 0) {
        auto& text = root.emplaceSubview<StaticText>();
        text.setFrame(Rect::make(kTextLeft, kMargin + titleHeight + 8, textWidth, textHeight));
        text.setText(mRequest.explanation);
    }
    // Button 1 at the right, the others to its left.
    double right = kWidth - kMargin;
    for (std::size_t i = 0; i < mRequest.buttons.size(); ++i) {
        const std::string& label = mRequest.buttons[i];
        const double w =
            std::max(84.0, std::ceil(measureText(label, Font::theme(kThemeSystemFont)).width) + 28);
        auto& b = root.emplaceSubview<PushButton>();
        b.setFrame(Rect::make(right - w, buttonsTop, w, kButtonHeight));
        b.setTitle(label);
        // Numbers start at 1, so kButtonCommandBase itself is never a button's command.
        b.setCommandID(kButtonCommandBase + static_cast<CommandID>(i + 1));
        b.setControlID({"albt"_4cc, static_cast<std::int32_t>(i + 1)});
        mButtons.push_back(&b);
        // The next button ends 12 to the left of this one: an 84-wide button 1 spans 336 to 420,
        // and button 2 ends at 324.
        right -= w + 12;
    }
    mCommands =
        mWindow->installEventHandler({kEventClassCommand, kEventCommandProcess}, [this](Event& e) {
            const auto c = e.command();
            // Only IDs from base + 1 to base + count belong to this panel's buttons; any other
            // command is returned as not handled.
            if (!c || c->commandID <= kButtonCommandBase ||
                c->commandID > kButtonCommandBase + mButtons.size())
                return eventNotHandledErr;
            mPressed = static_cast<int>(c->commandID - kButtonCommandBase);
            return noErr;
        });
    mKeys = mWindow->installEventHandler({kEventClassKeyboard, kEventRawKeyDown}, [this](Event& e) {
        const auto* code = e.parameter<std::uint32_t>(kEventParamKeyCode);
        if (!code) return eventNotHandledErr;
        // Return always presses button 1, the rightmost.
        if (*code == kKeyReturn) {
            mPressed = 1;
            return noErr;
        }
        // Escape is left unhandled when cancelButton() is 0, that is, when there are several
        // buttons and none is named Cancel.
        if (*code == kKeyEscape && cancelButton() != 0) {
            mPressed = cancelButton();
            return noErr;
        }
        return eventNotHandledErr;
    });
}

int AlertPanel::cancelButton() const {
    for (std::size_t i = 0; i < mRequest.buttons.size(); ++i)
        if (mRequest.buttons[i] == "Cancel") return static_cast<int>(i + 1);
    // With no "Cancel" label, a single button also serves as cancel; otherwise no button does. For
    // example, {"Replace", "Cancel"} gives 2.
    return mRequest.buttons.size() == 1 ? 1 : 0;
}

View* AlertPanel::button(int number) const {
    // Maps 1-based numbers onto mButtons in creation order, so 1 is the rightmost button.
    return number >= 1 && number <= static_cast<int>(mButtons.size())
               ? mButtons[static_cast<std::size_t>(number - 1)]
               : nullptr;
}

}  // namespace platform::ui
