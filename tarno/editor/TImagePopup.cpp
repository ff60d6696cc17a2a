/*
 * Draws Tarno's popup. Pictures come first when DrawPictures handles them; otherwise the popup
 * draws either the library's tone name or its item text. Its behaviours add embedding and a
 * special background to the base popup's.
 */
#include "tarno/editor/TImagePopup.h"

#include "device/library/XDeviceLibVanta.h"

namespace ui = platform::ui;

namespace tarno {

namespace {
const ui::Color kItemTextColor{1, 1, 1, 1};
const ui::Color kToneNameColor{0.2, 0.2, 0.2, 1};
// The item text sits a point right of and three points above the middle of the text box.
constexpr double kItemTextDx = 1;
constexpr double kItemTextDy = -3;
}  // namespace

std::uint32_t TImagePopup::GetBehaviors() const {
    return ::TImagePopup::GetBehaviors() | ui::kControlSupportsEmbedding |
           ui::kControlHasSpecialBackground;
}

void TImagePopup::CompatibleDraw(ui::GraphicsContext& g) {
    // When pictures were drawn, no text is drawn.
    if (DrawPictures(g)) return;
    const ui::Font font = ui::Font::theme(ui::kThemeSmallSystemFont);
    ui::TextOptions o;
    if (mToneNameFlag) {
        // mToneName keeps its previous text when there is no library or GetToneName returns null.
        if (mDevLib)
            if (const std::string* name = mDevLib->GetToneName()) mToneName = *name;
        // Stored in mFontStyle, so the flush-left justification persists for later draws.
        mFontStyle.just = ui::teFlushLeft;
        o.justification = ui::justificationFromPlatform(mFontStyle.just);
        const ui::Font titleFont = ui::Font::theme(ui::kThemeWindowTitleFont);
        g.setFillColor(kToneNameColor);
        // The box height comes from the window-title font, although the text is drawn in the small
        // system font.
        g.drawText(mToneName, font, TextBox(g.measureText(mToneName, titleFont).height), o);
        return;
    }
    o.justification = ui::justificationFromPlatform(mFontStyle.just);
    g.setFillColor(kItemTextColor);
    const ui::Rect box =
        TextBox(g.measureText(mItemText, font).height).offset(kItemTextDx, kItemTextDy);
    g.drawText(mItemText, font, box, o);
}

}  // namespace tarno
