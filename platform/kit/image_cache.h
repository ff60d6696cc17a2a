// The kit's image cache, `TImageCache`: images of a plug-in's bundle by name, type and subfolder
// (through the bundle's ImageCache, which loads each once), and images by file URL (a path),
// cached by path for the life of the process. Images are PNG files; a file that is not a readable
// PNG gives no image and a diagnostic line, once.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/ui/graphics.h"
#include "platform/ui/resources.h"

namespace platform::ui {

class TImageCache {
public:
    // "<subdirectory>/<name>[.<type>]" among the bundle's resources; null when there is none.
    static std::shared_ptr<const Image> GetImage(ImageCache* bundle, std::string_view name,
                                                 std::string_view type = {},
                                                 std::string_view subdirectory = {});
    // The image at a file path.
    static std::shared_ptr<const Image> GetImage(const std::filesystem::path& url);
    // Images cached by path so far (tests).
    static std::size_t CachedURLCount();
};

}  // namespace platform::ui
