/*
 * Draws a popup control as pictures or text and runs its menu. The title configures it: the first
 * word names the title picture and the stem of the per-item pictures, and the next words give the
 * left and right text insets and a justification. A new menu, a menu choice or the refresh tag
 * makes ValueChanged read the chosen item's text again. A popup whose picture name starts with the
 * tone name prefix shows a tone name. In PelkoEditor's build that name is also exchanged with the
 * device library. Drawing lays down the title picture, then either the item picture or the text.
 */
#include "editor/controls/TImagePopup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "device/library/XDeviceLibVanta.h"
#include "editor/builds/EditorBuildSettings.h"
#include "platform/kit/image_cache.h"
#include "platform/ui/window.h"

namespace ui = platform::ui;

namespace {

// The title's words, split at single blanks (two blanks in a row give an empty word).
std::vector<std::string_view> words(std::string_view title) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // Looping while start is at most the size keeps a trailing empty word, so "a " gives "a" and
    // "".
    while (start <= title.size()) {
        const std::size_t blank = title.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? title.size() : blank;
        out.push_back(title.substr(start, end - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return out;
}

// A number word; 0 when it is not one (as the platform's conversions answered).
template <class T>
T number(std::string_view word) {
    T value{};
    const auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must parse, so "4px" or an empty word gives 0, as does an infinite or NaN
    // float below.
    if (ec != std::errc() || p != word.data() + word.size()) return T{};
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return T{};
    return value;
}

const ui::Color kToneNameColor{0.9, 0.9, 0.9, 1};

// PelkoEditor's popup shows the tone name and takes the library to hand a chosen name to; the
// Vanta builds' shows the chosen item's text and knows no library.
bool TakesToneName() {
    return CurrentEditorBuild().view.presetPopupShowsToneName;
}
const ui::Color kItemTextColor{0.06, 0.06, 0.06, 1};
const ui::Color kInactiveTextColor{0.45, 0.45, 0.45, 1};

}  // namespace

TImagePopup::TImagePopup() : TImagePopup(kToneNamePrefix) {}

TImagePopup::TImagePopup(std::string_view toneNamePrefix)
    : TViewNoCompositingCompatible(kImagePopupControlKind), mToneNamePrefix(toneNamePrefix) {
    mFontStyle.font = ui::kControlFontSmallSystemFont;
    mFontStyle.just = ui::teFlushDefault;
}

ui::Status TImagePopup::Initialize() {
    TitleChanged();
    return ui::noErr;
}

void TImagePopup::TitleChanged() {
    // An empty title leaves the picture, insets and justification as they are.
    if (title().empty()) return;
    const auto w = words(title());
    // The title "pop 4.5 2 1" gives picture pop.png, left inset 4.5, right inset 2 and
    // justification 1. A blank first word keeps the previous picture.
    if (!w[0].empty()) {
        mImageName = std::string(w[0]);
        mTitleImage = ui::TImageCache::GetImage(GetImages(), mImageName, "png");
    }
    // Missing inset words reset the insets to 0, while a missing fourth word keeps the
    // justification.
    mLeftInset = w.size() > 1 ? number<float>(w[1]) : 0.0f;
    mRightInset = w.size() > 2 ? number<float>(w[2]) : 0.0f;
    if (w.size() > 3) mFontStyle.just = static_cast<std::int16_t>(number<int>(w[3]));
    // The tone name flag is set here and not cleared here, so a later title without the prefix
    // leaves it on.
    if (mImageName.rfind(mToneNamePrefix, 0) == 0) mToneNameFlag = true;
    Invalidate();
}

void TImagePopup::ValueChanged() {
    ++mValueChangedCount;
    mItemText.clear();
    if (mMenu) mItemText = mMenu->itemText(GetValue());
    // The item text becomes the tone name only in builds whose popup takes tone names. It reaches
    // the library only once one was handed in through kDeviceLibraryTag.
    if (mToneNameFlag && !mItemText.empty() && TakesToneName()) {
        mToneName = mItemText;
        if (mDevLib) mDevLib->SetToneNameFromCombo(mToneName);
    }
    Invalidate();
}

ui::Status TImagePopup::SetData(ui::ControlDataTag tag, const ui::ControlData& data) {
    if (tag == ui::kControlPopupButtonMenuRefTag) {
        const auto* menu = data.get<ui::MenuRef>();
        if (!menu) return ui::errDataSizeMismatch;
        // Handing in the same menu again neither re-reads the item text nor redraws.
        if (*menu == mMenu) return ui::noErr;
        mMenu = *menu;
        ValueChanged();
        return ui::noErr;
    }
    // In builds that show the item text, this branch does not take the library, so mDevLib is not
    // set here.
    if (tag == kDeviceLibraryTag && TakesToneName()) {
        const auto lib = ui::pointerData<XDeviceLibVanta>(data);
        if (!lib) return ui::errDataSizeMismatch;
        mDevLib = *lib;
        return ui::noErr;
    }
    if (tag == kItemImagesTag) {
        const auto word = ui::wordData(data);
        if (!word) return ui::errDataSizeMismatch;
        const bool on = *word != 0;
        if (on != mItemImageFlag) {
            mItemImageFlag = on;
            Invalidate();
        }
        return ui::noErr;
    }
    // Re-reads the item text and tone name for the current value without changing the value.
    if (tag == kRefreshTag) {
        ValueChanged();
        return ui::noErr;
    }
    if (tag == ui::kControlFontStyleTag) {
        const auto* style = data.get<ui::ControlFontStyleRec>();
        if (!style) return ui::errDataSizeMismatch;
        mFontStyle = *style;
        Invalidate();
        return ui::noErr;
    }
    return ui::errDataNotSupported;
}

ui::Status TImagePopup::GetData(ui::ControlDataTag tag, ui::ControlData& out) const {
    if (tag == kItemImagesTag) {
        out = std::uint32_t{mItemImageFlag ? 1u : 0u};
        return ui::noErr;
    }
    if (tag == ui::kControlFontStyleTag) {
        out = mFontStyle;
        return ui::noErr;
    }
    if (tag == ui::kControlPopupButtonMenuRefTag) {
        out = mMenu;
        return ui::noErr;
    }
    return TViewNoCompositingCompatible::GetData(tag, out);
}

ui::ControlPartCode TImagePopup::HitTest(ui::Point local) const {
    // Every point inside the bounds is the menu part, so a click anywhere opens the menu.
    return Bounds().contains(local) ? ui::kControlMenuPart : ui::kControlNoPart;
}

ui::Point TImagePopup::MenuAnchor() const {
    // The anchor is the text box's left edge at the control's top. With a 4-point inset, the
    // control at window x 100 and the window at x 200, x is 304.
    const ui::Point inWindow = convertToWindow({double(mLeftInset), 0});
    const ui::Window* w = window();
    const ui::Point origin = w ? w->bounds().origin : ui::Point{};
    return {std::round(origin.x + inWindow.x), std::round(origin.y + inWindow.y)};
}

bool TImagePopup::Track(ui::MouseTracking&, ui::ControlPartCode& part) {
    part = ui::kControlNoPart;
    if (!mMenu) return true;
    const ui::Point anchor = MenuAnchor();
    // The menu runs a loop of its own, which may close the editor (a quit, the display going
    // away): the menu is kept alive until it is back, and the popup is not touched if it went.
    const ui::MenuRef menu = mMenu;
    const auto alive = lifetimeToken();
    // The menu shows in the small system font while it is up.
    const std::int16_t oldFont = menu->font();
    const std::uint16_t oldSize = menu->fontSize();
    const auto fontSize =
        static_cast<std::uint16_t>(ui::Font::theme(ui::kThemeSmallSystemFont).size);
    menu->setFont(ui::kControlFontSmallSystemFont, fontSize);
    const ui::MenuItemIndex chosen =
        ui::popUpMenuSelect(*menu, {anchor.x, anchor.y - fontSize}, GetValue());
    // The menu's font is put back before the lifetime check, because the local menu reference
    // keeps the menu even if the popup went.
    menu->setFont(oldFont, oldSize);
    if (alive.expired()) return true;
    // A menu closed without a choice is no hit: no command goes out (the preset popup's command
    // would reload the preset and throw away the unit's edits).
    if (chosen <= 0) return true;
    // A choice is clamped to the control's range. Picking the item already shown still counts as a
    // hit, so its command goes out again.
    const std::int32_t item = std::clamp(chosen, GetMinimum(), GetMaximum());
    if (item != GetValue()) SetValue(item);
    part = ui::kControlMenuPart;
    return true;
}

ui::Rect TImagePopup::TextBox(double textHeight) const {
    const ui::Rect b = Bounds();
    // The text box lies between the insets, centred vertically: bounds 20 high and text 14 high
    // put its top 3 below the bounds' top.
    return ui::Rect::make(b.left() + mLeftInset, b.top() + (b.height() - textHeight) / 2,
                          b.width() - mLeftInset - mRightInset, textHeight);
}

std::shared_ptr<const ui::Image> TImagePopup::GetImageForValue() {
    // Value 1 looks up "<name>0.png". A found picture is cached per index; a missing one is looked
    // up again at each drawing.
    const int index = GetValue() - 1;
    if (auto it = mItemImages.find(index); it != mItemImages.end()) return it->second;
    auto image = ui::TImageCache::GetImage(GetImages(), mImageName + std::to_string(index), "png");
    if (image) mItemImages.emplace(index, image);
    return image;
}

bool TImagePopup::DrawPictures(ui::GraphicsContext& g) {
    if (mTitleImage) g.drawImage(*mTitleImage, Bounds());
    if (mItemImageFlag) {
        if (auto image = GetImageForValue()) g.drawImage(*image, Bounds());
        return true;
    }
    // True means the drawing is done: in item picture mode, or when there is no item text to draw.
    return mItemText.empty();
}

void TImagePopup::CompatibleDraw(ui::GraphicsContext& g) {
    if (DrawPictures(g)) return;
    const bool active = GetHilite() != ui::kControlInactivePart && IsEnabled();
    const ui::Font font = ui::Font::theme(ui::kThemeSmallSystemFont);
    // Measuring "Xg" gives a height that covers capitals and descenders, whatever the shown text
    // is.
    ui::Rect box = TextBox(g.measureText("Xg", font).height);
    ui::TextOptions o;
    o.justification = ui::justificationFromPlatform(mFontStyle.just);
    // A tone name popup draws 2 points higher in its light colour whether active or not, first
    // taking the library's current tone name when the library has one.
    if (mToneNameFlag) {
        if (mDevLib)
            if (const std::string* name = mDevLib->GetToneName()) mToneName = *name;
        g.setFillColor(kToneNameColor);
        box = box.offset(0, -2);
        g.drawText(TakesToneName() ? mToneName : mItemText, font, box, o);
        return;
    }
    g.setFillColor(active ? kItemTextColor : kInactiveTextColor);
    g.drawText(mItemText, font, box, o);
}
