/*
 * Holds the kit text control's data through chains of SetData and GetData tags and leaves the
 * parameter binding to mSource. SetData offers every tag to mSource first and handles it locally
 * only when mSource does not take it. RefreshText asks mSource for new text and redraws only on a
 * change. Each drawing copies the text mSource hands over into mText, so GetData of 'cfst'
 * afterwards answers the last drawn text. Initialize must set the default size before
 * TitleChanged.
 */
#include "editor/controls/TTransparentEditText_Vanta.h"

#include <algorithm>

#include "platform/kit/image_cache.h"

namespace ui = platform::ui;

namespace {

// The trailing notes give the data type each tag is checked for in SetData.
constexpr ui::ControlDataTag kStyleTag = platform::fourCharCode("ATSU");            // ui::Font
constexpr ui::ControlDataTag kBackgroundImageTag = platform::fourCharCode("BKIM");  // image
constexpr ui::ControlDataTag kFrameTag = platform::fourCharCode("FRAM");            // word
constexpr ui::ControlDataTag kFocusImageTag = platform::fourCharCode("Fimg");       // image
constexpr ui::ControlDataTag kFocusImageURLTag = platform::fourCharCode("Furl");    // path text
constexpr ui::ControlDataTag kSelectionTag = platform::fourCharCode("sele");        // word
constexpr ui::ControlDataTag kLockTag = platform::fourCharCode("lock");             // bool
constexpr ui::ControlDataTag kKeyFilterTag = platform::fourCharCode("fltr");        // proc
constexpr ui::ControlDataTag kNextFocusTag = platform::fourCharCode("NFCR");        // View*
constexpr ui::ControlDataTag kNextFocusIDTag = platform::fourCharCode("NFID");      // ControlID
constexpr ui::ControlDataTag kNextFocusPartTag = platform::fourCharCode("NFPC");    // part

using ImageRef = std::shared_ptr<const ui::Image>;

// Used when a font style record carries no usable size.
constexpr double kTextSize = 10.0;

}  // namespace

TTransparentEditText_Vanta::TTransparentEditText_Vanta()
    : TViewNoCompositingCompatible(kTransparentEditText_Vanta) {
    mText.reserve(kReservedCharacters);
}

std::uint32_t TTransparentEditText_Vanta::GetBehaviors() const {
    return TViewNoCompositingCompatible::GetBehaviors() | ui::kControlSupportsEmbedding |
           ui::kControlHasSpecialBackground;
}

ui::Status TTransparentEditText_Vanta::Initialize() {
    mStyle.size = kTextSize;
    TitleChanged();
    return ui::noErr;
}

void TTransparentEditText_Vanta::TitleChanged() {
    mText = title();
    Invalidate();
}

ui::Status TTransparentEditText_Vanta::SetData(ui::ControlDataTag tag,
                                               const ui::ControlData& data) {
    // Each tag checks that its value has the type (the size) it needs.
    if (const auto taken = mSource.TakeData(tag, data)) {
        // A new selector shows the text fetched last.
        if (tag == kSelectorTag && *taken == ui::noErr) mText = mSource.Text();
        return *taken;
    }
    if (tag == ui::kControlEditTextCFStringTag) {
        const auto* text = data.get<std::string>();
        if (!text) return ui::errDataSizeMismatch;
        mText = *text;  // a copy: the caller keeps its string
        Invalidate();
        return ui::noErr;
    }
    if (tag == ui::kControlFontStyleTag) {
        const auto* style = data.get<ui::ControlFontStyleRec>();
        if (!style) return ui::errDataSizeMismatch;
        mStyle.size =
            (style->flags & ui::kControlUseSizeMask) && style->size > 0 ? style->size : kTextSize;
        mStyle.style = style->style;
        mFillColor = style->foreColor.toColor();
        // The base's status is ignored; GetData of this tag is answered by the base from this
        // record.
        TViewNoCompositingCompatible::SetData(tag, data);  // the toolkit keeps the record too
        Invalidate();
        return ui::noErr;
    }
    if (tag == kStyleTag) {
        const auto* font = data.get<ui::Font>();
        if (!font) return ui::errDataSizeMismatch;
        // Replaces the whole font, including a size set through the font style tag; no redraw
        // follows.
        mStyle = *font;
        return ui::noErr;
    }
    if (tag == kBackgroundImageTag || tag == kFocusImageTag) {
        const auto* image = data.get<ImageRef>();
        if (!image) return ui::errDataSizeMismatch;
        (tag == kBackgroundImageTag ? mBackgroundImage : mFocusImage) = *image;
        return ui::noErr;
    }
    if (tag == kFocusImageURLTag) {
        const auto* path = data.get<std::string>();
        if (!path) return ui::errDataSizeMismatch;
        // The focus image becomes whatever the image cache returns for that path.
        mFocusImage = ui::TImageCache::GetImage(std::filesystem::path(*path));
        return ui::noErr;
    }
    if (tag == kFrameTag) {
        const auto on = ui::wordData(data);
        if (!on) return ui::errDataSizeMismatch;
        // Any nonzero word turns the frame on.
        mDrawFrame = *on != 0;
        return ui::noErr;
    }
    if (tag == kSelectionTag) {
        const auto word = ui::wordData(data);
        if (!word) return ui::errDataSizeMismatch;
        // Example: with the text "abc" (length 3) and word 0x00010005, the start becomes 1 and the
        // end becomes min(5, 3) = 3. The length itself is capped at 0xFFFF.
        const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(mText.size(), 0xFFFF));
        mSelectionStart = std::min<std::uint16_t>(static_cast<std::uint16_t>(*word >> 16), length);
        mSelectionEnd = std::min<std::uint16_t>(static_cast<std::uint16_t>(*word & 0xFFFF), length);
        return ui::noErr;
    }
    if (tag == kLockTag) {
        const auto* locked = data.get<bool>();
        if (!locked) return ui::errDataSizeMismatch;
        mLocked = *locked;
        return ui::noErr;
    }
    if (tag == kKeyFilterTag) {
        const auto filter = data.get<KeyFilterProc>();
        if (!filter) return ui::errDataSizeMismatch;
        mKeyFilter = *filter;
        return ui::noErr;
    }
    if (tag == kNextFocusTag) {
        const auto next = ui::pointerData<ui::View>(data);
        if (!next) return ui::errDataSizeMismatch;
        mNextFocus = *next;
        return ui::noErr;
    }
    if (tag == kNextFocusIDTag) {
        const auto* id = data.get<ui::ControlID>();
        if (!id) return ui::errDataSizeMismatch;
        mNextFocusID = *id;
        return ui::noErr;
    }
    if (tag == kNextFocusPartTag) {
        const auto* part = data.get<ui::ControlPartCode>();
        if (!part) return ui::errDataSizeMismatch;
        mNextFocusPart = *part;
        return ui::noErr;
    }
    // Unlike the other controls here, an unknown tag's status from the base is passed back
    // unchanged.
    return TViewNoCompositingCompatible::SetData(tag, data);
}

ui::Status TTransparentEditText_Vanta::GetData(ui::ControlDataTag tag, ui::ControlData& out) const {
    if (tag == ui::kControlEditTextCFStringTag)
        out = mText;
    else if (tag == kSelectorTag)
        out = mSource.TextSelector();
    else if (tag == kAudioUnitTag)
        out = mSource.AudioUnit();
    else if (tag == kStyleTag)
        out = mStyle;
    else if (tag == kBackgroundImageTag)
        out = mBackgroundImage;
    else if (tag == kFocusImageTag)
        out = mFocusImage;
    else if (tag == kFrameTag)
        out = std::uint32_t{mDrawFrame ? 1u : 0u};
    else if (tag == kSelectionTag)
        out = std::uint32_t{(std::uint32_t{mSelectionStart} << 16) | mSelectionEnd};
    else if (tag == kLockTag)
        out = mLocked;
    else if (tag == kKeyFilterTag)
        out = mKeyFilter;
    else if (tag == kNextFocusTag)
        out = mNextFocus;
    else if (tag == kNextFocusIDTag)
        out = mNextFocusID;
    else if (tag == kNextFocusPartTag)
        out = mNextFocusPart;
    else
        return TViewNoCompositingCompatible::GetData(tag, out);
    return ui::noErr;
}

bool TTransparentEditText_Vanta::RefreshText() {
    // When nothing changed, mText is left alone and nothing is redrawn.
    if (!mSource.Refresh(*this)) return false;
    mText = mSource.Text();
    Invalidate();
    return true;
}

void TTransparentEditText_Vanta::DrawStaticBackground(ui::GraphicsContext& g) {
    // Without a background image nothing is drawn behind the text.
    if (mBackgroundImage) g.drawImage(*mBackgroundImage, Bounds());
}

void TTransparentEditText_Vanta::CompatibleDraw(ui::GraphicsContext& g) {
    // The saved state is restored at the end of the scope, so the fill and stroke colours set
    // below do not carry over.
    ui::GraphicsContext::Saved saved(g);
    // The text the last refresh fetched (ParameterTextSource says why); nothing while unbound.
    const std::string* shown = mSource.TextToDraw(*this);
    if (!shown) return;
    mText = *shown;
    g.setFillColor(mFillColor);
    ui::TextOptions o;
    o.justification = ui::TextJustification::center;
    o.wrap = true;
    // The text is drawn in the theme's mini system font and the fill colour from the font style
    // record; mStyle is kept for GetData.
    g.drawText(mText, ui::Font::theme(ui::kThemeMiniSystemFont), Bounds(), o);
    if (mDrawFrame) {
        g.setStrokeColor(mFillColor);
        // The half-point inset keeps the one-point stroke inside the bounds.
        g.strokeRect(Bounds().inset(0.5, 0.5));
    }
}
