// Bitmaps by resource number, loaded from the plug-in bundle's resources ("bmp00128.png"), as our
// artwork generator draws them at build time.
//
// A bitmap may name a transparent colour: pixels of exactly that colour are not drawn. Drawn
// "without alpha", the picture's own alpha is ignored and only that colour is left out. A bitmap
// of several pictures stacked one above the other (filmstrip) is drawn one picture at a time.
//
// Making a bitmap reads only the size from the file's header; the picture is decoded when it is
// first drawn. A plug-in makes its editor's bitmaps when it loads, and most hosts load many
// plug-ins whose editors they never open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/vst/gui/kit_types.h"

namespace platform::vst {

class CBitmap {
public:
    // Finds bmp%05d.png in the resources of the plug-in being called and reads its size; a missing
    // file, or one that is no PNG picture, gives an empty bitmap (0 x 0) and an ERROR line.
    explicit CBitmap(std::int32_t resourceID);
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    std::int32_t resourceID() const { return mID; }
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    // A picture was found (it is decoded when first drawn).
    bool isLoaded() const { return !mFile.empty(); }
    // The picture was decoded.
    bool isDecoded() const { return mSource != nullptr; }

    void setTransparentColor(const CColor& color);
    void setNoAlpha(bool noAlpha);

    // Draws the part of the picture starting at `offset` into `dest` (no scaling).
    void draw(CDrawContext& context, const CRect& dest, CPoint offset = {}) const;
    // Draws the whole picture scaled into `dest`.
    void drawScaled(CDrawContext& context, const CRect& dest) const;

private:
    // The picture as drawn, decoded and prepared on first use; null when it cannot be read.
    const ui::Image* picture() const;
    void prepare() const;

    std::int32_t mID;
    std::filesystem::path mFile;  // empty: no picture
    int mWidth = 0;
    int mHeight = 0;
    mutable bool mDecodeTried = false;
    mutable bool mPrepareDue = false;
    mutable std::shared_ptr<ui::Image> mSource;    // as decoded
    mutable std::shared_ptr<ui::Image> mPrepared;  // with the transparent colour and alpha rules
    std::optional<CColor> mTransparent;
    bool mNoAlpha = false;
};

// The resources folder of the plug-in whose code runs now: set by the entry stubs around every
// call into a plug-in (on the loop thread), so bitmaps find their own bundle's pictures.
void setCurrentResourceFolder(std::filesystem::path folder);
const std::filesystem::path& currentResourceFolder();

}  // namespace platform::vst
