// The kit's option menu: a face showing the current entry's text; a click pops the entries up
// and the chosen entry's index becomes the value. A value outside the entries is refused: the
// menu keeps its previous value.
#pragma once

#include <string>
#include <vector>

#include "platform/vst/gui/view.h"

namespace platform::vst {

class COptionMenu : public CControl {
public:
    COptionMenu(const CRect& size, CControlListener* listener, std::int32_t tag,
                CBitmap* background = nullptr, CBitmap* pressedBackground = nullptr,
                std::int32_t style = 0);

    bool addEntry(const std::string& text);
    void removeAllEntry();
    int getNbEntries() const { return static_cast<int>(mEntries.size()); }
    std::string getEntry(int index) const;

    // Refuses a value whose entry does not exist (the previous value stays).
    void setValue(float value) override;
    // The current entry (the value as an index).
    int getCurrent() const { return static_cast<int>(getValue()); }
    // The entry that carries the check mark, -1 for none.
    int getChecked() const { return mChecked; }
    // Puts the check mark on that entry alone.
    bool checkEntryAlone(int index);

    std::int32_t getStyle() const { return mStyle; }
    void setFont(int font) { mFont = font; }
    int getFont() const { return mFont; }
    void setFontColor(const CColor& c);
    const CColor& getFontColor() const { return mFontColor; }
    void setBackColor(const CColor& c) { mBackColor = c; }
    void setHoriAlign(CHoriTxtAlign align) { mAlign = align; }

    void draw(CDrawContext& context) override;
    bool onMouseDown(CPoint where, bool fine) override;

private:
    void showTitle();

    std::vector<std::string> mEntries;
    CBitmap* mPressed;
    std::int32_t mStyle;
    int mChecked = -1;
    int mFont = kNormalFont;
    CColor mFontColor = kWhiteCColor;
    CColor mBackColor = kBlackCColor;
    CHoriTxtAlign mAlign = kLeftText;
};

}  // namespace platform::vst
