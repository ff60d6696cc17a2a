#include "tarno/editor/TTransparentEditText.h"

#include "platform/au/component.h"

namespace ui = platform::ui;
namespace au = platform::au;

namespace tarno {

bool TTransparentEditText::IsParameterText() {
    mSource.LearnParameter(*this);
    return mSource.IsBound();
}

bool TTransparentEditText::acceptsFocus() const {
    return !mSource.IsBound() && ui::TTransparentEditText::acceptsFocus();
}

ui::Status TTransparentEditText::SetData(ui::ControlDataTag tag, const ui::ControlData& data) {
    if (tag == kAudioUnitTag) {
        const auto unit = ui::pointerData<au::Instance>(data);
        if (!unit) return ui::errDataSizeMismatch;
        mSource.SetAudioUnit(*unit);
        return ui::noErr;
    }
    if (tag == kSelectorTag) {
        const auto selector = ui::wordData(data);
        if (!selector) return ui::errDataSizeMismatch;
        mSource.SetSelector(*selector);
        // The text becomes the text buffer (no redraw).
        return ui::TTransparentEditText::SetData(ui::kControlEditTextCFStringTag, mTextBuffer);
    }
    if (tag == kDeviceLibraryTag) {
        const auto lib = ui::pointerData<XDeviceLibVanta>(data);
        if (!lib) return ui::errDataSizeMismatch;
        mDevLib = *lib;
        return ui::noErr;
    }
    if (tag == ui::kControlFontStyleTag) {
        if (const auto* style = data.get<ui::ControlFontStyleRec>())
            mFillColor = style->foreColor.toColor();
    }
    return ui::TTransparentEditText::SetData(tag, data);
}

bool TTransparentEditText::RefreshText() {
    if (!IsParameterText()) return false;
    std::string text = mTextBuffer;
    mSource.Fetch(text);
    mFetched = true;
    if (text == mTextBuffer) return false;
    mTextBuffer = std::move(text);
    Invalidate();
    return true;
}

void TTransparentEditText::CompatibleDraw(ui::GraphicsContext& g) {
    if (!IsParameterText()) {
        ui::TTransparentEditText::CompatibleDraw(g);
        return;
    }
    ui::GraphicsContext::Saved saved(g);
    // A drawing shows the text the last refresh fetched. A drawing may be clipped to another
    // control, so a text taken here might never reach the screen while the next refresh, finding
    // it unchanged, would not draw it again. Only the first drawing before any refresh fetches.
    if (!mFetched) {
        mSource.Fetch(mTextBuffer);
        mFetched = true;
    }
    g.setFillColor(mFillColor);
    ui::TextOptions o;
    o.justification = ui::TextJustification::center;
    o.wrap = true;
    g.drawText(mTextBuffer, ui::Font::theme(ui::kThemeMiniSystemFont), Bounds(), o);
}

}  // namespace tarno
