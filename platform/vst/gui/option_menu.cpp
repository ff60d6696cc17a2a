/*
 * A popup selector control whose value is an entry index. The maximum is kept at the entry count
 * minus one, so CControl's clamping keeps the value on an entry. A click builds a toolkit menu and
 * runs it as a nested loop bracketed by the frame's beginModal and endModal. The chosen item then
 * becomes the value, and the listener is told. The peer's title mirrors the current entry's text.
 */
#include "platform/vst/gui/option_menu.h"

#include <cmath>

#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "platform/vst/gui/bitmap.h"
#include "platform/vst/gui/frame.h"

namespace platform::vst {

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, std::int32_t tag,
                         CBitmap* background, CBitmap* pressedBackground, std::int32_t style)
    : CControl(size, listener, tag, background), mPressed(pressedBackground), mStyle(style) {
    // With no entries the range is 0 to 0.
    setMax(0);
}

// The toolkit view carries the shown text as its title (what a screen reader or a test reads).
void COptionMenu::showTitle() {
    peer().setTitle(getEntry(getCurrent()));
}

bool COptionMenu::addEntry(const std::string& text) {
    mEntries.push_back(text);
    // Three entries give a maximum of 2; mEntries is never empty here, so the subtraction cannot
    // wrap.
    setMax(float(mEntries.size() - 1));
    setDirty();
    showTitle();
    return true;
}

void COptionMenu::removeAllEntry() {
    mEntries.clear();
    mChecked = -1;
    setMax(0);
    // CControl's setValue is called directly, because the override refuses every value once no
    // entries remain.
    CControl::setValue(0);
    setDirty();
    showTitle();
}

std::string COptionMenu::getEntry(int index) const {
    // Out-of-range indices give an empty string.
    return index >= 0 && index < getNbEntries() ? mEntries[std::size_t(index)] : std::string();
}

void COptionMenu::setValue(float value) {
    // NaN, infinities, negatives and values whose integer part names no entry are refused; with 3
    // entries, 2.9 is accepted (entry 2) and 3.0 is refused.
    if (!std::isfinite(value) || value < 0 || int(value) >= getNbEntries()) return;
    CControl::setValue(value);
    showTitle();
}

bool COptionMenu::checkEntryAlone(int index) {
    if (index < 0 || index >= getNbEntries()) return false;
    mChecked = index;
    setDirty();
    return true;
}

void COptionMenu::setFontColor(const CColor& c) {
    if (c == mFontColor) return;
    mFontColor = c;
    setDirty();
}

void COptionMenu::draw(CDrawContext& context) {
    CRect r = getViewSize();
    if (CBitmap* face = getBackground())
        face->drawScaled(context, r);
    else if (mBackColor.alpha != 0)
        context.fillRect(r, mBackColor);
    if (!(mStyle & kNoFrame)) context.frameRect(r, kGreyCColor);
    // The text is inset 4 px per side when left-aligned and 2 px otherwise.
    r.inset(mAlign == kLeftText ? 4 : 2, 0);
    context.drawString(getEntry(getCurrent()), r, mFont, mFontColor, mAlign);
}

bool COptionMenu::onMouseDown(CPoint, bool) {
    if (mEntries.empty()) return false;
    auto menu = ui::Menu::create();
    for (const std::string& e : mEntries)
        menu->appendItem(e);
    menu->setFont(0, std::uint16_t(kitFont(mFont).size));
    ui::Point at = peer().frameInWindow().origin;
    // The peer's position in its window plus the window's screen origin gives the screen point;
    // without a window the window position is used as is.
    if (const ui::Window* w = peer().window()) at = at + ui::screenOrigin(*w);
    // In check style with an entry checked, the menu opens on the checked entry instead of the
    // current one.
    const int current = (mStyle & kCheckStyle) && mChecked >= 0 ? mChecked : getCurrent();
    // The menu runs a nested loop: the host may close the editor meanwhile.
    CFrame* frame = getFrame();
    if (frame) frame->beginModal();
    // Menu items count from 1: current + 1 goes in, chosen - 1 comes out, and 0 or less means
    // nothing was chosen; picking the third item gives 3 and a value of 2.
    const ui::MenuItemIndex chosen = ui::popUpMenuSelect(*menu, at, current + 1);
    // A frame released during the menu is about to destroy this control, so the method returns
    // before touching any member.
    if (frame && frame->endModal()) return false;
    if (chosen <= 0) return false;
    CControl::setValue(float(chosen - 1));
    showTitle();
    if (mStyle & kCheckStyle) mChecked = chosen - 1;
    invalid();
    notifyListener();
    return false;
}

}  // namespace platform::vst
