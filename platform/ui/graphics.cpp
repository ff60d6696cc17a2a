/*
 * Wraps Cairo image surfaces and Cairo contexts for the toolkit's drawing, and supplies its font
 * choices and text layout. Image owns one surface reference and bounds what it will create or
 * decode; GraphicsContext keeps its own fill colour, stroke colour and line width and pushes them
 * with each Cairo save so that restore brings both back together. Each text entry point repairs
 * the UTF-8 and selects a Cairo font face from a Font before measuring or showing text. drawText
 * relies on wrapText to split lines, and the free measureText draws through a shared scratch
 * image. Image creation, PNG loading and a borrowed context first register the sanitizer-only
 * cache cleanup.
 */
#include "platform/ui/graphics.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <system_error>
#include <utility>

#include "platform/cf/file_ref.h"
#include "platform/cf/utf8.h"
#include "platform/sanitizers.h"
#include "platform/ui/control_data.h"
#include "platform/ui/font_caches.h"

namespace platform::ui {

namespace {

// Limits checked before Cairo allocates or decodes anything: each side of a created image, and the
// size of a PNG file before decoding (64 MiB).
constexpr int kMaxImageSide = 16384;
constexpr std::uintmax_t kMaxPngFileBytes = 64u * 1024u * 1024u;

}  // namespace

#if defined(QV_ADDRESS_SANITIZER)
// Cairo and the font configuration keep process-wide caches that the leak checker reports at
// exit. Sanitizer builds free them at exit; the handler is registered before the first Cairo
// object exists, so it runs after every static one is gone.
void freeFontCachesAtExit() {
    // A function-local static runs its initialiser once, even when several threads call at the
    // same time, so the exit handler is registered only once.
    static const bool registered = [] {
        std::atexit([] {
            cairo_debug_reset_static_data();
            FcFini();
        });
        return true;
    }();
    (void)registered;
}
#else
// Outside sanitizer builds this does nothing, so callers can call it unconditionally.
void freeFontCachesAtExit() {}
#endif

// ---- Image ----------------------------------------------------------------------------------

Image::Image(cairo_surface_t* adopted) : mSurface(adopted) {}

// The Image holds the one surface reference it adopted in its constructor and drops it here.
Image::~Image() {
    cairo_surface_destroy(mSurface);
}

std::shared_ptr<Image> Image::create(int width, int height) {
    freeFontCachesAtExit();
    // For example, create(0, 20000) gives a 1 × 16384 surface.
    width = std::clamp(width, 1, kMaxImageSide);
    height = std::clamp(height, 1, kMaxImageSide);
    return std::make_shared<Image>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

std::shared_ptr<Image> Image::loadPng(const std::filesystem::path& file, std::string* error) {
    freeFontCachesAtExit();
    auto fail = [&](std::string why) -> std::shared_ptr<Image> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    std::error_code ec;
    // A missing path and a failed status query both end up here, so both report "no such file".
    if (!std::filesystem::is_regular_file(file, ec)) return fail("no such file");
    const auto bytes = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot read the file size");
    // The size is checked before decoding, so an oversized file is refused without being read.
    if (bytes > kMaxPngFileBytes) return fail("file too large for an image");
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    // Cairo answers a surface in an error state rather than null, so the status is the only test;
    // its text is copied before the surface is destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::string why = cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        return fail("not a readable PNG image (" + why + ")");
    }
    return std::make_shared<Image>(s);
}

int Image::width() const {
    return cairo_image_surface_get_width(mSurface);
}
int Image::height() const {
    return cairo_image_surface_get_height(mSurface);
}

// Flushing first makes pending drawing reach the pixel data before it is encoded.
bool Image::writePng(const std::filesystem::path& file, std::string* error) const {
    cairo_surface_flush(mSurface);
    // As every file the system writes: through a new temporary file, put in place when whole.
    cf::FileError why = cf::FileError::none;
    auto replacement = cf::FileReplacement::begin(cf::FileRef(file), ".png", &why, error);
    if (!replacement) return false;
    // Cairo hands each encoded chunk to the callback, which gets the FileReplacement through the
    // closure pointer; a write failure turns into CAIRO_STATUS_WRITE_ERROR and ends the encoding.
    const cairo_status_t st = cairo_surface_write_to_png_stream(
        mSurface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            return static_cast<cf::FileReplacement*>(closure)->write(data, length)
                       ? CAIRO_STATUS_SUCCESS
                       : CAIRO_STATUS_WRITE_ERROR;
        },
        &*replacement);
    if (st != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(st);
        return false;  // the replacement abandons itself
    }
    // Only a complete encoding reaches commit, which puts the new file in place.
    return replacement->commit(&why, error);
}

// Undoes Cairo's premultiplication. For example, px 0x80402000 gives a = 128/255, red = (64/255)/a
// = 0.5, green = 0.25 and blue = 0.
Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
    cairo_surface_flush(mSurface);
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    const int stride = cairo_image_surface_get_stride(mSurface);
    const auto format = cairo_image_surface_get_format(mSurface);
    std::uint32_t px = 0;
    if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) {
        // Rows can be padded, so the row offset uses the stride, not width × 4; each pixel is one
        // native-endian 32-bit word.
        px = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        // RGB24 leaves the top byte unspecified, so it is forced to opaque before alpha is read.
        if (format == CAIRO_FORMAT_RGB24) px |= 0xff000000u;
    } else {
        return {0, 0, 0, 0};
    }
    const double a = ((px >> 24) & 0xff) / 255.0;
    // Fully transparent pixels would divide by zero; they all give transparent black.
    if (a == 0) return {0, 0, 0, 0};
    return {((px >> 16) & 0xff) / 255.0 / a, ((px >> 8) & 0xff) / 255.0 / a,
            (px & 0xff) / 255.0 / a, a};
}

// ---- fonts and text ---------------------------------------------------------------------------

namespace {

// One entry per theme font: its point size and its style bits.
struct ThemeFont {
    ThemeFontID id;
    double size;
    std::int16_t style;
};
// The system font first: every id not listed gets it.
constexpr ThemeFont kThemeFonts[] = {
    {kThemeSystemFont, 13, 0},
    {kThemeSmallSystemFont, 11, 0},
    {kThemeSmallEmphasizedSystemFont, 11, kStyleBold},
    {kThemeViewsFont, 12, 0},
    {kThemeWindowTitleFont, 13, kStyleBold},
    {kThemeMiniSystemFont, 9, 0},
};

// The theme font of each control font id; other ids give the system font.
constexpr std::pair<std::int16_t, ThemeFontID> kControlFonts[] = {
    {kControlFontBigSystemFont, kThemeSystemFont},
    {kControlFontSmallSystemFont, kThemeSmallSystemFont},
    {kControlFontSmallBoldSystemFont, kThemeSmallEmphasizedSystemFont},
    {kControlFontViewSystemFont, kThemeViewsFont},
    {kControlFontMiniSystemFont, kThemeMiniSystemFont},
};

}  // namespace

Font Font::theme(ThemeFontID id) {
    // Starts at the system font and overwrites on a match. For example, theme(104) gives 13 pt
    // bold, and an unlisted id gives 13 pt plain; the family stays Font's default.
    const ThemeFont* t = &kThemeFonts[0];  // the system font
    for (const auto& candidate : kThemeFonts)
        if (candidate.id == id) t = &candidate;
    Font f;
    f.size = t->size;
    f.style = t->style;
    return f;
}

Font Font::forControlFont(std::int16_t fontId) {
    // Maps the control font id to a theme id and takes that theme font; unlisted ids fall back to
    // kThemeSystemFont.
    for (const auto& [controlFont, themeFont] : kControlFonts)
        if (controlFont == fontId) return theme(themeFont);
    return theme(kThemeSystemFont);
}

TextJustification justificationFromPlatform(std::int16_t just) {
    if (just == teCenter) return TextJustification::center;
    if (just == teFlushRight) return TextJustification::right;
    return TextJustification::left;
}

std::string sanitizeUtf8(std::string_view in) {
    return cf::repairUtf8(in);
}

// ---- GraphicsContext ------------------------------------------------------------------------

GraphicsContext::GraphicsContext(Image& target)
    : mCairo(cairo_create(target.surface())), mOwned(true) {}

// Taking a reference here lets the destructor call cairo_destroy in both constructors: it drops
// only this object's reference, while the owner keeps its own.
GraphicsContext::GraphicsContext(cairo_t* borrowed) : mCairo(borrowed), mOwned(false) {
    freeFontCachesAtExit();
    cairo_reference(mCairo);
}

GraphicsContext::~GraphicsContext() {
    cairo_destroy(mCairo);
}

void GraphicsContext::save() {
    cairo_save(mCairo);
    // Fill, stroke and line width live in this object rather than in Cairo, so they are pushed
    // alongside each Cairo save.
    mSavedColors.push_back({mFill, mStroke, mLineWidth});
}

void GraphicsContext::restore() {
    if (mSavedColors.empty()) return;  // unbalanced restore: ignore rather than corrupt Cairo
    cairo_restore(mCairo);
    mFill = mSavedColors.back().fill;
    mStroke = mSavedColors.back().stroke;
    mLineWidth = mSavedColors.back().lineWidth;
    mSavedColors.pop_back();
}

void GraphicsContext::translate(double dx, double dy) {
    cairo_translate(mCairo, dx, dy);
}

void GraphicsContext::clipToRect(const Rect& r) {
    // Negative sizes are clamped to zero, so an inverted rect clips everything away instead of
    // clipping a mirrored area.
    cairo_rectangle(mCairo, r.left(), r.top(), std::max(0.0, r.width()), std::max(0.0, r.height()));
    cairo_clip(mCairo);
}

void GraphicsContext::setSource(const Color& c) {
    cairo_set_source_rgba(mCairo, c.red, c.green, c.blue, c.alpha);
}

void GraphicsContext::beginStroke() {
    setSource(mStroke);
    cairo_set_line_width(mCairo, mLineWidth);
}

void GraphicsContext::fillRect(const Rect& r) {
    setSource(mFill);
    cairo_rectangle(mCairo, r.left(), r.top(), r.width(), r.height());
    cairo_fill(mCairo);
}

void GraphicsContext::strokeRect(const Rect& r) {
    beginStroke();
    // Cairo strokes centred on the path, so the path is inset by half the line width. With width 2
    // and rect (0,0,10,10), the path is (1,1,8,8) and the ink stays inside the rect.
    const double h = mLineWidth / 2;
    cairo_rectangle(mCairo, r.left() + h, r.top() + h, r.width() - mLineWidth,
                    r.height() - mLineWidth);
    cairo_stroke(mCairo);
}

void GraphicsContext::roundedRectPath(const Rect& r, double radius) {
    // The radius is limited to half the shorter side. For example, a 20 × 10 rect with radius 8
    // uses 5.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    const double pi = std::numbers::pi;
    // A new sub-path keeps Cairo from drawing a line from the current point to the first arc. The
    // four arcs go clockwise, starting at the top-right corner.
    cairo_new_sub_path(mCairo);
    cairo_arc(mCairo, r.right() - radius, r.top() + radius, radius, -pi / 2, 0);
    cairo_arc(mCairo, r.right() - radius, r.bottom() - radius, radius, 0, pi / 2);
    cairo_arc(mCairo, r.left() + radius, r.bottom() - radius, radius, pi / 2, pi);
    cairo_arc(mCairo, r.left() + radius, r.top() + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(mCairo);
}

void GraphicsContext::fillRoundedRect(const Rect& r, double radius) {
    setSource(mFill);
    roundedRectPath(r, radius);
    cairo_fill(mCairo);
}

void GraphicsContext::strokeRoundedRect(const Rect& r, double radius) {
    beginStroke();
    // Insetting by half the line width keeps the outer edge of the stroke inside r, as in
    // strokeRect.
    roundedRectPath(r.inset(mLineWidth / 2, mLineWidth / 2), radius);
    cairo_stroke(mCairo);
}

void GraphicsContext::ellipsePath(const Rect& r) {
    // Scaled only while the path is built, so the stroke keeps its width on both axes.
    cairo_save(mCairo);
    cairo_translate(mCairo, r.center().x, r.center().y);
    cairo_scale(mCairo, r.width() / 2, r.height() / 2);
    // A unit circle under the scale becomes an ellipse filling r. The path keeps its device
    // coordinates after the restore.
    cairo_arc(mCairo, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(mCairo);
}

void GraphicsContext::fillEllipse(const Rect& r) {
    if (r.isEmpty()) return;
    setSource(mFill);
    ellipsePath(r);
    cairo_fill(mCairo);
}

void GraphicsContext::strokeEllipse(const Rect& r) {
    if (r.isEmpty()) return;
    beginStroke();
    ellipsePath(r);
    cairo_stroke(mCairo);
}

void GraphicsContext::strokeLine(Point from, Point to) {
    beginStroke();
    cairo_move_to(mCairo, from.x, from.y);
    cairo_line_to(mCairo, to.x, to.y);
    cairo_stroke(mCairo);
}

void GraphicsContext::fillPolygon(const std::vector<Point>& points) {
    // With fewer than three points there is no area to fill, so nothing is drawn.
    if (points.size() < 3) return;
    setSource(mFill);
    cairo_move_to(mCairo, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        cairo_line_to(mCairo, points[i].x, points[i].y);
    cairo_close_path(mCairo);
    cairo_fill(mCairo);
}

void GraphicsContext::drawImage(const Image& image, const Rect& dest, double alpha) {
    // Zero image sizes are rejected first because they are used as divisors. A 100 × 50 image
    // drawn into a 200 × 200 dest scales by 2 horizontally and 4 vertically.
    if (dest.isEmpty() || image.width() <= 0 || image.height() <= 0) return;
    cairo_save(mCairo);
    cairo_translate(mCairo, dest.left(), dest.top());
    cairo_scale(mCairo, dest.width() / image.width(), dest.height() / image.height());
    cairo_set_source_surface(mCairo, image.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(mCairo), CAIRO_FILTER_GOOD);
    // Alpha is clamped to 0..1, so out-of-range values give fully transparent or fully opaque
    // painting.
    cairo_paint_with_alpha(mCairo, std::clamp(alpha, 0.0, 1.0));
    cairo_restore(mCairo);
}

void GraphicsContext::applyFont(const Font& font) {
    // Only bold and italic affect the face; underline is drawn separately by drawText.
    cairo_select_font_face(
        mCairo, font.family.c_str(),
        (font.style & kStyleItalic) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        (font.style & kStyleBold) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // The size is clamped to 1..512 points before Cairo sees it.
    cairo_set_font_size(mCairo, std::clamp(font.size, 1.0, 512.0));
}

Size GraphicsContext::measureText(std::string_view text, const Font& font) {
    applyFont(font);
    const std::string clean = sanitizeUtf8(text);
    cairo_text_extents_t te;
    cairo_text_extents(mCairo, clean.c_str(), &te);
    cairo_font_extents_t fe;
    cairo_font_extents(mCairo, &fe);
    // Width is the pen advance of the string, not its ink extents; height is the font's line
    // spacing, whatever the text is.
    return {te.x_advance, fe.height};
}

std::vector<std::string> GraphicsContext::wrapText(std::string_view text, const Font& font,
                                                   double width) {
    applyFont(font);
    std::vector<std::string> lines;
    const std::string clean = sanitizeUtf8(text);
    auto advance = [&](const std::string& s) {
        cairo_text_extents_t te;
        cairo_text_extents(mCairo, s.c_str(), &te);
        return te.x_advance;
    };
    std::size_t start = 0;
    // The <= test handles empty text and text ending in a newline, so each gives a final empty
    // line. For example, "a\n" gives "a" and "".
    while (start <= clean.size()) {
        const std::size_t nl = clean.find('\n', start);
        const std::string paragraph =
            clean.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            // Words are split only at spaces; a run of two spaces yields an empty word, which
            // keeps the extra space in the line.
            std::size_t j = paragraph.find(' ', i);
            if (j == std::string::npos) j = paragraph.size();
            const std::string word = paragraph.substr(i, j - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A line breaks only when it already holds a word, so a single word wider than the
            // width stays on its own line.
            if (!line.empty() && advance(candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = j + 1;
        }
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

void GraphicsContext::drawText(std::string_view text, const Font& font, const Rect& box,
                               const TextOptions& options) {
    if (text.empty() || box.isEmpty()) return;
    cairo_save(mCairo);
    clipToRect(box);
    applyFont(font);
    cairo_font_extents_t fe;
    cairo_font_extents(mCairo, &fe);
    std::vector<std::string> lines;
    if (options.wrap) {
        lines = wrapText(text, font, box.width());
    } else {
        std::string one = sanitizeUtf8(text);
        // Without wrapping, each newline becomes a space, so the text is always drawn as one line.
        std::replace(one.begin(), one.end(), '\n', ' ');
        lines.push_back(std::move(one));
    }
    double y = box.top();
    if (options.centerVertically)
        y += std::max(0.0, (box.height() - fe.height * static_cast<double>(lines.size())) / 2);
    setSource(mFill);
    for (const auto& line : lines) {
        cairo_text_extents_t te;
        cairo_text_extents(mCairo, line.c_str(), &te);
        double x = box.left();
        if (options.justification == TextJustification::center)
            x += (box.width() - te.x_advance) / 2;
        else if (options.justification == TextJustification::right)
            x += box.width() - te.x_advance;
        // Cairo places text by its baseline, so each line's top y is moved down by the ascent.
        cairo_move_to(mCairo, x, y + fe.ascent);
        cairo_show_text(mCairo, line.c_str());
        if (font.style & kStyleUnderline) {
            // The underline is 1 wide, 1.5 below the baseline, as long as the advance, and uses
            // the fill source; the restore at the end resets the line width.
            cairo_set_line_width(mCairo, 1);
            cairo_move_to(mCairo, x, y + fe.ascent + 1.5);
            cairo_rel_line_to(mCairo, te.x_advance, 0);
            cairo_stroke(mCairo);
        }
        y += fe.height;
        // The loop stops once the next line would start below the box; the last line drawn may be
        // cut off by the clip.
        if (y > box.bottom()) break;
    }
    cairo_restore(mCairo);
}

Size measureText(std::string_view text, const Font& font) {
    // Never destroyed: a plug-in's loop thread may still measure while static objects go.
    static auto& scratch = *new std::shared_ptr<Image>(Image::create(1, 1));
    GraphicsContext c(*scratch);
    return c.measureText(text, font);
}

}  // namespace platform::ui
