/*
 * Loads numbered PNG bitmaps from the resource folder that is current for the calling plug-in, and
 * draws them. The constructor builds the file name, finds the file and reads only its width and
 * height from the 24-byte header. picture() decodes the file on the first draw and calls prepare()
 * again whenever the transparent colour or the no-alpha setting changed since the last draw, so
 * that draw() and drawScaled() only copy a finished image. The folder sits in one process-wide
 * slot that setCurrentResourceFolder replaces.
 */
#include "platform/vst/gui/bitmap.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "platform/trace/trace.h"
#include "platform/ui/resources.h"

namespace platform::vst {
namespace {

// The width and height a PNG file's header gives: the signature, then the IHDR chunk (length 13)
// with width and height as big-endian 32-bit numbers. Nothing when the file is no PNG picture.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file, std::string* error) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Either side above this, or a side of zero, is refused as "no usable size".
    static constexpr int kLargestSide = 16384;
    // The 24 bytes hold the 8-byte signature, the IHDR length at offset 8, the chunk type at 12,
    // the width at 16 and the height at 20.
    unsigned char header[24] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        *error = "(shorter than a PNG header)";
        return std::nullopt;
    }
    // Reads a big-endian 32-bit number at `at`: the bytes 00 00 01 00 give 256.
    auto word = [&](int at) {
        return (std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
               (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]);
    };
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0 || word(8) != 13 ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        *error = "(not a PNG picture)";
        return std::nullopt;
    }
    // After the check below, both sides fit in an int.
    const std::uint32_t w = word(16), h = word(20);
    if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) {
        *error = "(no usable size)";
        return std::nullopt;
    }
    return std::make_pair(int(w), int(h));
}

std::filesystem::path& resourceFolderSlot() {
    // The path is never destroyed, so the slot stays usable while static objects are being torn
    // down.
    static std::filesystem::path* folder = new std::filesystem::path;
    return *folder;
}

}  // namespace

void setCurrentResourceFolder(std::filesystem::path folder) {
    resourceFolderSlot() = std::move(folder);
}

const std::filesystem::path& currentResourceFolder() {
    return resourceFolderSlot();
}

CBitmap::CBitmap(std::int32_t resourceID) : mID(resourceID) {
    char name[32];
    // %05d pads to five digits: resource 128 gives "bmp00128.png".
    std::snprintf(name, sizeof name, "bmp%05d.png", static_cast<int>(resourceID));
    const ui::ResourceFolder folder(currentResourceFolder());
    const auto file = folder.find(name);
    // pngSize overwrites this text when the file exists but its header is refused.
    std::string error = "(no such file)";
    if (file) {
        if (const auto size = pngSize(*file, &error)) {
            mFile = *file;
            mWidth = size->first;
            mHeight = size->second;
            return;
        }
    }
    // Reached on any failure: mFile stays empty and the size stays 0 x 0.
    trace("ERROR CBitmap   no picture %s in %s %s\n", name, currentResourceFolder().c_str(),
          error.c_str());
}

CBitmap::~CBitmap() = default;

void CBitmap::setTransparentColor(const CColor& color) {
    mTransparent = color;
    mPrepareDue = true;
}

void CBitmap::setNoAlpha(bool noAlpha) {
    mNoAlpha = noAlpha;
    mPrepareDue = true;
}

const ui::Image* CBitmap::picture() const {
    if (!mDecodeTried && !mFile.empty()) {
        // Decoding is tried only once; after a failed decode mSource and mPrepared stay null, and
        // every later draw does nothing.
        mDecodeTried = true;
        std::string error;
        mSource = ui::Image::loadPng(mFile, &error);
        if (!mSource)
            trace("ERROR CBitmap   picture %s unreadable: %s\n", mFile.c_str(), error.c_str());
        mPrepared = mSource;
        // A colour or alpha setting made before the first draw is applied on the first prepare.
        mPrepareDue = true;
    }
    if (mPrepareDue && mSource) {
        mPrepareDue = false;
        prepare();
    }
    return mPrepared.get();
}

// Applies the transparent colour (and, drawn without alpha, makes every other pixel opaque) once,
// so drawing is a plain copy.
void CBitmap::prepare() const {
    if (!mSource) return;
    // With neither rule set, the prepared picture is the decoded one itself, not a copy.
    if (!mTransparent && !mNoAlpha) {
        mPrepared = mSource;
        return;
    }
    const int w = mSource->width();
    const int h = mSource->height();
    auto out = ui::Image::create(w, h);
    // Cairo requires a flush before reading a surface's raw pixels, and mark_dirty after writing
    // them directly.
    cairo_surface_flush(mSource->surface());
    const unsigned char* src = cairo_image_surface_get_data(mSource->surface());
    const int srcStride = cairo_image_surface_get_stride(mSource->surface());
    unsigned char* dst = cairo_image_surface_get_data(out->surface());
    const int dstStride = cairo_image_surface_get_stride(out->surface());
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(src + y * srcStride);
        auto* d = reinterpret_cast<std::uint32_t*>(dst + y * dstStride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = s[x];
            // Cairo's ARGB32 pixels keep alpha in the top byte and store colours premultiplied by
            // it.
            const std::uint32_t a = p >> 24;
            if (mNoAlpha && a != 0 && a != 255) {
                // Undo the premultiplication: the colour as drawn, fully opaque.
                auto channel = [&](int shift) {
                    // Divides by alpha with rounding: channel 64 at alpha 128 gives
                    // (64*255+64)/128 = 128, capped at 255.
                    return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a);
                };
                p = 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
            } else if (mNoAlpha && a == 0) {
                // Fully transparent pixels stay transparent even without alpha.
                p = 0;
            }
            // Only fully opaque pixels are compared, so the unpremultiplied colour must match the
            // transparent colour exactly.
            if (mTransparent && (p >> 24) == 255 && ((p >> 16) & 0xFF) == mTransparent->red &&
                ((p >> 8) & 0xFF) == mTransparent->green && (p & 0xFF) == mTransparent->blue)
                p = 0;
            d[x] = p;
        }
    }
    cairo_surface_mark_dirty(out->surface());
    mPrepared = out;
}

void CBitmap::draw(CDrawContext& context, const CRect& dest, CPoint offset) const {
    const ui::Image* image = picture();
    if (!image) return;
    cairo_t* cr = context.graphics().native();
    cairo_save(cr);
    cairo_rectangle(cr, dest.left, dest.top, dest.width(), dest.height());
    cairo_clip(cr);
    // The picture is shifted so that its point `offset` lands on dest's top-left corner: offset
    // (0, 40) shows the picture from row 40 on, and the clip keeps it inside dest.
    cairo_set_source_surface(cr, image->surface(), dest.left - offset.h, dest.top - offset.v);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CBitmap::drawScaled(CDrawContext& context, const CRect& dest) const {
    if (const ui::Image* image = picture()) context.graphics().drawImage(*image, dest.toUi());
}

}  // namespace platform::vst
