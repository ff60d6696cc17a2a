// Bitmaps by resource number, loaded from the plug-in bundle's resources ("bmp00128.png"), as our
// artwork generator draws them at build time.
//
// A bitmap may name a transparent colour: pixels of exactly that colour are not drawn. Drawn
// "without alpha", the picture's own alpha is ignored and only that colour is left out. A bitmap
// of several pictures stacked one above the other (filmstrip) is drawn one picture at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/vst/gui/kit_types.h"

namespace platform::vst {

class CBitmap {
public:
    // Loads bmp%05d.png from the resources of the plug-in being called; a missing file gives an
    // empty bitmap (0 x 0) and an ERROR line.
    explicit CBitmap(std::int32_t resourceID);
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    std::int32_t resourceID() const { return mID; }
    int getWidth() const;
    int getHeight() const;
    bool isLoaded() const { return mSource != nullptr; }

    void setTransparentColor(const CColor& color);
    void setNoAlpha(bool noAlpha);

    // Draws the part of the picture starting at `offset` into `dest` (no scaling).
    void draw(CDrawContext& context, const CRect& dest, CPoint offset = {}) const;
    // Draws the whole picture scaled into `dest`.
    void drawScaled(CDrawContext& context, const CRect& dest) const;

private:
    void prepare();

    std::int32_t mID;
    std::shared_ptr<ui::Image> mSource;    // as loaded
    std::shared_ptr<ui::Image> mPrepared;  // with the transparent colour and alpha rules applied
    std::optional<CColor> mTransparent;
    bool mNoAlpha = false;
};

// The resources folder of the plug-in whose code runs now: set by the entry stubs around every
// call into a plug-in (on the loop thread), so bitmaps find their own bundle's pictures.
void setCurrentResourceFolder(std::filesystem::path folder);
const std::filesystem::path& currentResourceFolder();

}  // namespace platform::vst
