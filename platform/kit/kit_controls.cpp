// The kit's pictures, buttons, texts and panes.
#include <algorithm>
#include <cmath>

#include "platform/kit/image_cache.h"
#include "platform/kit/kit_controls.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

const Color kFace{0.20, 0.21, 0.23, 1};
const Color kFacePressed{0.12, 0.12, 0.14, 1};
const Color kEdge{0.45, 0.46, 0.50, 1};
const Color kLightText{0.92, 0.92, 0.92, 1};

bool inside(const View& v, Point p) {
    return v.bounds().contains(p);
}

}  // namespace

// Maps the control's value fraction to a frame by rounding. Fraction 0.5 with 5 frames gives
// lround(2.0) = 2, and the clamp keeps fractions outside 0..1 within 0..frames-1.
int filmstripFrame(const View& view, int frames) {
    if (frames <= 1) return 0;
    return std::clamp(static_cast<int>(std::lround(valueFraction(view) * (frames - 1))), 0,
                      frames - 1);
}

void drawFilmstripFrame(GraphicsContext& g, const Image& strip, int frame, const Rect& dest) {
    const int side = strip.width();
    if (side <= 0) return;
    // Frames are square tiles stacked vertically, each as tall as the strip is wide, so a 40x200
    // strip holds 5 frames.
    const int frames = std::max(1, strip.height() / side);
    frame = std::clamp(frame, 0, frames - 1);
    // Scale the strip so one frame fills `dest`, then show only that frame.
    GraphicsContext::Saved saved(g);
    g.clipToRect(dest);
    const double sx = dest.width() / side, sy = dest.height() / side;
    // The whole strip is drawn shifted up by the scaled frame offset. Frame 2 of a 40-wide strip
    // into a 40-high dest starts 80 above dest's top, so only strip rows 80..120 fall inside the
    // clip.
    g.drawImage(strip, Rect::make(dest.left(), dest.top() - frame * side * sy, side * sx,
                                  strip.height() * sy));
}

// ---- pictures

void TValuePictControl::CompatibleDraw(GraphicsContext& g) {
    if (auto strip = kitImage(*this, title())) {
        // The inner max(1, ...) keeps a zero-width image from dividing by zero.
        const int frames = std::max(1, strip->height() / std::max(1, strip->width()));
        drawFilmstripFrame(g, *strip, filmstripFrame(*this, frames), Bounds());
    }
}

void TPngPictControl::CompatibleDraw(GraphicsContext& g) {
    if (auto image = kitImage(*this, title())) g.drawImage(*image, Bounds());
}

void TBackgroundPane::SetImage(std::shared_ptr<const Image> image) {
    mImage = std::move(image);
    // The pane draws a static background that must be flushed for the new image to show.
    FlushStaticBackground();
}

void TBackgroundPane::DrawStaticBackground(GraphicsContext& g) {
    if (mImage) g.drawImage(*mImage, Bounds());
}

// ---- picture buttons

Status TValuePictButtonControl::Initialize() {
    // Chooses the image for the starting value so the first draw already has one.
    ValueChanged();
    return noErr;
}

ControlPartCode TValuePictButtonControl::HitTest(Point local) const {
    return inside(*this, local) ? kControlButtonPart : kControlNoPart;
}

// Images are cached per index; a missing file is not cached, so it is looked up again on every
// request.
std::shared_ptr<const Image> TValuePictButtonControl::ImageForIndex(long index) {
    if (auto it = mImages.find(index); it != mImages.end()) return it->second;
    if (title().empty() || !GetImages()) return nullptr;
    // The file name is the title followed by the index: title "led" and index 1 give "led1.png".
    auto image = TImageCache::GetImage(GetImages(), title() + std::to_string(index) + ".png");
    if (image) mImages.emplace(index, image);
    return image;
}

void TValuePictButtonControl::ValueChanged() {
    // The index is the value minus the minimum, never below 0; with minimum 0 and value 1 it loads
    // "<title>1.png".
    mImage = ImageForIndex(std::max<long>(0, long(GetValue()) - GetMinimum()));
    Invalidate();
}

void TValuePictButtonControl::TitleChanged() {
    // A new title makes every cached image stale.
    mImages.clear();
    ValueChanged();
}

void TValuePictButtonControl::ControlHit(ControlPartCode part, Modifiers) {
    if (part == kControlNoPart) return;
    // Each hit toggles between the two ends: at the maximum it goes to the minimum, and from any
    // other value to the maximum.
    SetValue(GetValue() == GetMaximum() ? GetMinimum() : GetMaximum());
}

void TValuePictButtonControl::CompatibleDraw(GraphicsContext& g) {
    if (mImage) g.drawImage(*mImage, Bounds());
}

ControlPartCode TImageButton::HitTest(Point local) const {
    return inside(*this, local) ? kControlButtonPart : kControlNoPart;
}

void TImageButton::CompatibleDraw(GraphicsContext& g) {
    const bool pressed = GetHilite() == kControlButtonPart;
    // The image name ends in "1" while the button is highlighted as pressed and in "0" otherwise.
    if (auto image = kitImage(*this, title() + (pressed ? "1" : "0")))
        g.drawImage(*image, Bounds());
}

ControlPartCode TPushButton::HitTest(Point local) const {
    return inside(*this, local) ? kControlButtonPart : kControlNoPart;
}

void TPushButton::CompatibleDraw(GraphicsContext& g) {
    // The half-pixel inset places the 1-pixel stroke on pixel boundaries.
    const Rect b = Bounds().inset(0.5, 0.5);
    g.setFillColor(GetHilite() == kControlButtonPart ? kFacePressed : kFace);
    g.fillRoundedRect(b, 4);
    g.setStrokeColor(kEdge);
    g.strokeRoundedRect(b, 4);
    // A disabled button draws its title in the edge color instead of the light text color.
    g.setFillColor(effectiveTextColor(*this, IsEnabled() ? kLightText : kEdge));
    TextOptions o;
    o.justification = TextJustification::center;
    o.centerVertically = true;
    g.drawText(title(), effectiveFont(*this, kThemeSmallSystemFont), b.inset(3, 0), o);
}

// ---- texts

void TValueTextControl::CompatibleDraw(GraphicsContext& g) {
    g.setFillColor(effectiveTextColor(*this, kLightText));
    TextOptions o;
    o.justification = effectiveJustification(*this, TextJustification::center);
    o.centerVertically = true;
    g.drawText(std::to_string(GetValue()), effectiveFont(*this, kThemeMiniSystemFont), Bounds(), o);
}

ControlPartCode TTransparentEditText::HitTest(Point local) const {
    return inside(*this, local) ? kControlEditTextPart : kControlNoPart;
}

bool TTransparentEditText::Track(MouseTracking&, ControlPartCode& part) {
    part = kControlEditTextPart;  // the click only gives the focus
    return true;
}

bool TTransparentEditText::handleKey(const KeyInput& key) {
    if (key.code == kKeyBackspace || key.code == kKeyDelete) {
        // Whole UTF-8 characters are removed: continuation bytes (10xxxxxx) are popped until the
        // lead byte goes, so a two-byte "é" disappears in one key press.
        while (!mText.empty()) {
            const auto c = static_cast<unsigned char>(mText.back());
            mText.pop_back();
            if ((c & 0xC0) != 0x80) break;
        }
        Invalidate();
        return true;
    }
    // Keys with no text, or whose text starts with a control character, are left to other
    // handlers.
    if (key.text.empty() || static_cast<unsigned char>(key.text[0]) < 0x20) return false;
    mText += sanitizeUtf8(key.text);
    Invalidate();
    return true;
}

void TTransparentEditText::CompatibleDraw(GraphicsContext& g) {
    g.setFillColor(effectiveTextColor(*this, kLightText));
    TextOptions o;
    o.justification = effectiveJustification(*this, TextJustification::left);
    o.centerVertically = true;
    g.drawText(mText, effectiveFont(*this, kThemeSmallSystemFont), Bounds().inset(4, 0), o);
    const Window* w = window();
    // The focus frame is drawn only while this field holds the window's keyboard focus.
    if (w && w->keyboardFocus() == this) {
        g.setStrokeColor(kEdge);
        g.strokeRect(Bounds().inset(0.5, 0.5));
    }
}

Status TTransparentEditText::SetData(ControlDataTag tag, const ControlData& data) {
    if (tag != kControlEditTextCFStringTag) return TViewNoCompositingCompatible::SetData(tag, data);
    const auto* text = data.get<std::string>();
    // Any payload that is not a string is refused.
    if (!text) return errDataSizeMismatch;
    // Text set from outside is passed through sanitizeUtf8, the same as typed text.
    mText = sanitizeUtf8(*text);
    Invalidate();
    return noErr;
}

Status TTransparentEditText::GetData(ControlDataTag tag, ControlData& out) const {
    if (tag != kControlEditTextCFStringTag) return TViewNoCompositingCompatible::GetData(tag, out);
    out = mText;
    return noErr;
}

// ---- panes

void TMultiPane::subviewAdded(View& pane) {
    // Each added subview widens the range to 1..count, and the new pane is visible only when its
    // 1-based position equals the current value.
    setRange(1, static_cast<std::int32_t>(subviewCount()));
    pane.setVisible(static_cast<std::int32_t>(subviewCount()) == GetValue());
}

void TMultiPane::ShowSelectedPane() {
    // Only the pane whose 1-based index equals the value is shown, so a value outside 1..count
    // hides them all.
    for (std::size_t i = 0; i < subviewCount(); ++i)
        subviewAt(i)->setVisible(static_cast<std::int32_t>(i + 1) == GetValue());
}

}  // namespace platform::ui
