// Resources of a bundle: a resources folder and the image cache that loads PNG files from it.
//
// A bundle here is a folder; code that has a bundle object hands its resources folder to these
// classes. A resource name never chooses a directory outside that folder: absolute names, ".."
// components, backslashes and NUL bytes are refused with a diagnostic line, and a name that
// resolves (through links) outside the folder is refused too.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/graphics.h"

namespace platform::ui {

class ResourceFolder {
public:
    ResourceFolder() = default;
    explicit ResourceFolder(std::filesystem::path directory);

    const std::filesystem::path& directory() const { return mDirectory; }
    bool empty() const { return mDirectory.empty(); }

    // True when `name` is a relative name that stays inside the folder (no "..", no root).
    static bool isSafeName(std::string_view name);

    // The path of an existing resource `name` (with ".type" appended when `type` is given and the
    // name does not already end with it), or nullopt. Unsafe names are refused with a trace line.
    std::optional<std::filesystem::path> find(std::string_view name,
                                              std::string_view type = {}) const;

private:
    std::filesystem::path mDirectory;
};

// A PNG file decoded once per process and shared by everything that shows it (every window and
// view of every bundle): keyed by the file's path, decoded again only when the file changed (its
// size or modification time). nullptr, with `error` set, when it is no readable PNG; that answer is
// remembered too. The loop thread only, as the rest of the toolkit.
std::shared_ptr<const Image> decodedPng(const std::filesystem::path& file,
                                        std::string* error = nullptr);
// Forgets every decoded picture, so the next use decodes again (benchmarks of a first opening).
void forgetDecodedPngs();

// Images of one resources folder, loaded once by name and shared (decoded through decodedPng).
// Missing images are remembered too, so a control that draws a missing image at every pass does
// not go to the disk each time.
class ImageCache {
public:
    explicit ImageCache(ResourceFolder folder) : mFolder(std::move(folder)) {}
    explicit ImageCache(std::filesystem::path directory) : mFolder(std::move(directory)) {}

    const ResourceFolder& folder() const { return mFolder; }

    // The image, or nullptr when it is missing, unreadable or its name is refused.
    std::shared_ptr<const Image> image(std::string_view name, std::string_view type = {});
    void clear() { mImages.clear(); }
    std::size_t size() const { return mImages.size(); }

private:
    ResourceFolder mFolder;
    std::map<std::string, std::shared_ptr<const Image>, std::less<>> mImages;
};

using ImageCacheRef = std::shared_ptr<ImageCache>;

}  // namespace platform::ui
