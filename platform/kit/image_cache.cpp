/*
 * Implements TImageCache's two look-ups: by name within a bundle's ImageCache, and by file path
 * through a process-wide map that the path look-up reaches only after its main-thread check.
 */
#include "platform/kit/image_cache.h"

#include <map>
#include <string>
#include <system_error>

#include "platform/trace/trace.h"
#include "platform/ui/thread_check.h"

namespace platform::ui {

namespace {

// Never destroyed: a plug-in's loop thread may still draw while the process's static objects go.
std::map<std::string, std::shared_ptr<const Image>>& urlImages() {
    static auto* images = new std::map<std::string, std::shared_ptr<const Image>>;
    return *images;
}

}  // namespace

std::shared_ptr<const Image> TImageCache::GetImage(ImageCache* bundle, std::string_view name,
                                                   std::string_view type,
                                                   std::string_view subdirectory) {
    if (!bundle || name.empty()) return nullptr;
    if (subdirectory.empty()) return bundle->image(name, type);
    std::string path(subdirectory);
    // The subdirectory is non-empty here, so back() is valid, and a separator is added only when
    // missing: "knobs" and "knobs/" both give "knobs/<name>".
    if (path.back() != '/') path += '/';
    path += name;
    return bundle->image(path, type);
}

std::shared_ptr<const Image> TImageCache::GetImage(const std::filesystem::path& url) {
    checkMainThread("TImageCache::GetImage");
    if (url.empty()) return nullptr;
    std::error_code ec;
    // weakly_canonical makes different spellings of one path share a single cache entry.
    const std::string key = std::filesystem::weakly_canonical(url, ec).string();
    auto& cache = urlImages();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string error;
    std::shared_ptr<const Image> image = decodedPng(url, &error);
    if (!image)
        platform::trace("ERROR TImageCache::GetImage  %s: %s\n", url.filename().c_str(),
                        error.c_str());
    // A failed decode is cached too, as null, so the file is not decoded again and its error line
    // prints only once.
    cache.emplace(key, image);
    return image;
}

std::size_t TImageCache::CachedURLCount() {
    return urlImages().size();
}

}  // namespace platform::ui
