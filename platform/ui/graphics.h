// Drawing: images and a graphics context over Cairo.
//
// Every control draws itself into a GraphicsContext; windows render offscreen into an Image that
// can be written as PNG. Text goes through Cairo's own text API with a font (family, size, style),
// justification and word wrapping; text that is not valid UTF-8 is repaired before it reaches Cairo
// (a bad string would otherwise put the Cairo context into a permanent error state).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/types.h"

namespace platform::ui {

// An ARGB image (premultiplied, as Cairo keeps it).
class Image {
public:
    // A transparent image; sizes are clamped to 1..16384.
    static std::shared_ptr<Image> create(int width, int height);
    // nullptr with `error` set when the file is missing or not a readable PNG.
    static std::shared_ptr<Image> loadPng(const std::filesystem::path& file,
                                          std::string* error = nullptr);

    explicit Image(cairo_surface_t* adopted);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const;
    int height() const;
    cairo_surface_t* surface() const { return mSurface; }

    bool writePng(const std::filesystem::path& file, std::string* error = nullptr) const;
    // The pixel as straight (not premultiplied) colour; transparent black outside the image.
    Color pixel(int x, int y) const;

private:
    cairo_surface_t* mSurface;
};

// Theme fonts, by the platform's numbers.
using ThemeFontID = std::uint16_t;
inline constexpr ThemeFontID kThemeSystemFont = 0;
inline constexpr ThemeFontID kThemeSmallSystemFont = 1;
inline constexpr ThemeFontID kThemeSmallEmphasizedSystemFont = 2;
inline constexpr ThemeFontID kThemeViewsFont = 3;
inline constexpr ThemeFontID kThemeWindowTitleFont = 104;
inline constexpr ThemeFontID kThemeMiniSystemFont = 109;

struct Font {
    std::string family = "DejaVu Sans";
    double size = 12;
    std::int16_t style = 0;  // kStyleBold | kStyleItalic | kStyleUnderline (control_data.h)

    static Font theme(ThemeFontID id);
    // The font of a control font style record's font id (theme ids are negative, see
    // control_data.h); other ids give the system font.
    static Font forControlFont(std::int16_t fontId);
};

enum class TextJustification { left, center, right };

// The platform's justification numbers (teCenter 1, teFlushRight -1, else left).
TextJustification justificationFromPlatform(std::int16_t just);

struct TextOptions {
    TextJustification justification = TextJustification::left;
    bool wrap = false;
    bool centerVertically = false;
};

// Replaces every invalid UTF-8 sequence by U+FFFD.
std::string sanitizeUtf8(std::string_view text);

class GraphicsContext {
public:
    // Draws into an image.
    explicit GraphicsContext(Image& target);
    // Draws through a Cairo context owned by someone else (a display backend).
    explicit GraphicsContext(cairo_t* borrowed);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    void save();
    void restore();
    // Saves on construction, restores on destruction.
    class Saved {
    public:
        explicit Saved(GraphicsContext& c) : mContext(c) { c.save(); }
        ~Saved() { mContext.restore(); }
        Saved(const Saved&) = delete;
        Saved& operator=(const Saved&) = delete;

    private:
        GraphicsContext& mContext;
    };

    void translate(double dx, double dy);
    void clipToRect(const Rect& r);

    void setFillColor(const Color& c) { mFill = c; }
    void setStrokeColor(const Color& c) { mStroke = c; }
    void setLineWidth(double w) { mLineWidth = w; }
    const Color& fillColor() const { return mFill; }

    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    void fillRoundedRect(const Rect& r, double radius);
    void strokeRoundedRect(const Rect& r, double radius);
    void fillEllipse(const Rect& r);
    void strokeEllipse(const Rect& r);
    void strokeLine(Point from, Point to);
    void fillPolygon(const std::vector<Point>& points);

    // Scales the image into `dest`.
    void drawImage(const Image& image, const Rect& dest, double alpha = 1.0);

    // Draws text in the fill colour inside `box` (clipped to it), from its top line down.
    void drawText(std::string_view text, const Font& font, const Rect& box,
                  const TextOptions& options = {});
    // Width of one line and the font's line height.
    Size measureText(std::string_view text, const Font& font);
    // The lines the text breaks into at `width` (word wrapping; explicit newlines always break).
    std::vector<std::string> wrapText(std::string_view text, const Font& font, double width);

    cairo_t* native() const { return mCairo; }

private:
    void applyFont(const Font& font);
    void setSource(const Color& c);
    // The stroke colour and line width, before a path is stroked.
    void beginStroke();
    void roundedRectPath(const Rect& r, double radius);
    void ellipsePath(const Rect& r);

    cairo_t* mCairo;
    bool mOwned;
    Color mFill{0, 0, 0, 1};
    Color mStroke{0, 0, 0, 1};
    double mLineWidth = 1;
    struct Colors {
        Color fill, stroke;
        double lineWidth;
    };
    std::vector<Colors> mSavedColors;
};

// Measures text without a target (a shared scratch surface).
Size measureText(std::string_view text, const Font& font);

}  // namespace platform::ui
