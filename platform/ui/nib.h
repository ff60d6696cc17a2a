// Nib files: our XML description of windows, sheets, drawers and their controls.
//
// A nib is read and checked completely when it is loaded (pugixml does the XML); a window is then
// made from it by name as often as needed. The format is described in resources/README.md. A nib
// is outside input: malformed XML, unknown kinds, classes or attributes, and values out of range
// give an error naming the file and line, and a trace line; nothing is half-built.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/resources.h"
#include "platform/ui/window.h"

namespace platform::ui {

struct NibError {
    std::string message;
};

// A value or the error that kept it from being made.
template <class T>
class NibResult {
public:
    NibResult(T value) : mValue(std::move(value)) {}         // NOLINT: implicit on purpose
    NibResult(NibError error) : mValue(std::move(error)) {}  // NOLINT

    bool ok() const { return std::holds_alternative<T>(mValue); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(mValue); }
    const T& value() const { return std::get<T>(mValue); }
    T take() { return std::move(std::get<T>(mValue)); }
    // Empty message when ok.
    std::string error() const { return ok() ? std::string() : std::get<NibError>(mValue).message; }

private:
    std::variant<T, NibError> mValue;
};

namespace nib_detail {
struct NibData;
}

class Nib {
public:
    // Largest nib file accepted.
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

    // "<nibName>.nib" in a resources folder; its pictures draw from `images`, or from a new image
    // cache of that folder when none is given.
    static NibResult<Nib> load(const ResourceFolder& folder, std::string_view nibName,
                               ImageCacheRef images = nullptr);
    static NibResult<Nib> loadFile(const std::filesystem::path& file, ImageCacheRef images);
    // `sourceName` names the text in error messages. Top-level elements named in `othersElements`
    // belong to another reader (the application layer's menu bar and objects) and are passed over;
    // any other element but a window is an error.
    static NibResult<Nib> loadString(std::string_view xml, std::string sourceName,
                                     ImageCacheRef images = nullptr,
                                     const std::vector<std::string_view>& othersElements = {});

    std::vector<std::string> windowNames() const;
    bool hasWindow(std::string_view name) const;

    // A new window named `name`, hidden, with all its controls. Fails for an unknown name, a
    // registered class that is not registered now, or a class that refuses the nib's data.
    NibResult<std::unique_ptr<Window>> createWindow(std::string_view name) const;

    // What buildInto made: the window's content size and attributes (its compositing attribute
    // among them), so the code hosting the controls can size and treat them as the window would.
    struct Content {
        Size size;
        WindowAttributes attributes = 0;
    };
    // Builds the controls of window `name` into `root`, an existing view (a pane inside another
    // program's window): `root` takes the window's root id and content size, draws from this
    // nib's images, and gets the controls as subviews after the ones it has. Nothing is added when
    // building fails.
    NibResult<Content> buildInto(std::string_view name, View& root) const;

    const std::string& sourceName() const;
    const ImageCacheRef& images() const { return mImages; }

private:
    Nib(std::shared_ptr<const nib_detail::NibData> data, ImageCacheRef images)
        : mData(std::move(data)), mImages(std::move(images)) {}

    std::shared_ptr<const nib_detail::NibData> mData;
    ImageCacheRef mImages;
};

}  // namespace platform::ui
