/*
 * Routes each control either through ParameterTextSource, when the control is bound to a
 * parameter, or to the kit's editable text. SetData offers every tag to the source first, then
 * keeps the device library and the font colour. CompatibleDraw calls IsParameterText, which lets
 * the source learn the parameter, before it chooses a path.
 */
#include "tarno/editor/TTransparentEditText.h"

namespace ui = platform::ui;

namespace tarno {

bool TTransparentEditText::IsParameterText() {
    // LearnParameter runs on every call, so the binding is checked again at each draw.
    mSource.LearnParameter(*this);
    return mSource.IsBound();
}

bool TTransparentEditText::acceptsFocus() const {
    // A bound control never takes focus; an unbound one defers to the kit.
    return !mSource.IsBound() && ui::TTransparentEditText::acceptsFocus();
}

ui::Status TTransparentEditText::SetData(ui::ControlDataTag tag, const ui::ControlData& data) {
    // The source answers the tags it owns; any other tag falls through.
    if (const auto taken = mSource.TakeData(tag, data)) {
        // A new selector makes the text the one fetched last (no redraw).
        if (tag == kSelectorTag && *taken == ui::noErr)
            return ui::TTransparentEditText::SetData(ui::kControlEditTextCFStringTag,
                                                     mSource.Text());
        return *taken;
    }
    if (tag == kDeviceLibraryTag) {
        const auto lib = ui::pointerData<XDeviceLibVanta>(data);
        // Data that is not a library pointer is refused with a size mismatch.
        if (!lib) return ui::errDataSizeMismatch;
        mDevLib = *lib;
        return ui::noErr;
    }
    // The colour is kept for parameter drawing, and the tag still reaches the base below.
    if (tag == ui::kControlFontStyleTag) {
        if (const auto* style = data.get<ui::ControlFontStyleRec>())
            mFillColor = style->foreColor.toColor();
    }
    return ui::TTransparentEditText::SetData(tag, data);
}

bool TTransparentEditText::RefreshText() {
    // When the text is unchanged, nothing is invalidated.
    if (!mSource.Refresh(*this)) return false;
    Invalidate();
    return true;
}

void TTransparentEditText::CompatibleDraw(ui::GraphicsContext& g) {
    if (!IsParameterText()) {
        ui::TTransparentEditText::CompatibleDraw(g);
        return;
    }
    // Restores the context's state on every return.
    ui::GraphicsContext::Saved saved(g);
    // The text the last refresh fetched (ParameterTextSource says why).
    const std::string* shown = mSource.TextToDraw(*this);
    // Nothing is drawn when the source has no text.
    if (!shown) return;
    g.setFillColor(mFillColor);
    ui::TextOptions o;
    o.justification = ui::TextJustification::center;
    o.wrap = true;
    g.drawText(*shown, ui::Font::theme(ui::kThemeMiniSystemFont), Bounds(), o);
}

}  // namespace tarno
