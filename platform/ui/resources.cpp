#include "platform/ui/resources.h"

#include <system_error>

#include "platform/trace/trace.h"

namespace platform::ui {

namespace fs = std::filesystem;

ResourceFolder::ResourceFolder(fs::path directory) : mDirectory(std::move(directory)) {}

bool ResourceFolder::isSafeName(std::string_view name) {
    if (name.empty() || name.size() > 1024) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    if (name.find('\\') != std::string_view::npos) return false;
    if (name.front() == '/') return false;
    // Every component must be a plain name.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> ResourceFolder::find(std::string_view name, std::string_view type) const {
    if (mDirectory.empty()) return std::nullopt;
    std::string fileName(name);
    if (!type.empty()) {
        const std::string suffix = std::string(".") + std::string(type);
        if (fileName.size() < suffix.size() ||
            fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
            fileName += suffix;
    }
    if (!isSafeName(fileName)) {
        platform::trace("ERROR ui resource name refused: \"%s\"\n", fileName.c_str());
        return std::nullopt;
    }
    const fs::path candidate = mDirectory / fileName;
    std::error_code ec;
    if (!fs::exists(candidate, ec)) return std::nullopt;
    // Links inside the folder may not lead out of it.
    const fs::path root = fs::weakly_canonical(mDirectory, ec);
    if (ec) return std::nullopt;
    const fs::path real = fs::weakly_canonical(candidate, ec);
    if (ec) return std::nullopt;
    const auto rel = real.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") {
        platform::trace("ERROR ui resource \"%s\" leads outside its folder\n", fileName.c_str());
        return std::nullopt;
    }
    return candidate;
}

std::shared_ptr<const Image> ImageCache::image(std::string_view name, std::string_view type) {
    std::string key(name);
    if (!type.empty()) key += std::string("\n") + std::string(type);
    if (auto it = mImages.find(key); it != mImages.end()) return it->second;
    std::shared_ptr<const Image> loaded;
    if (auto file = mFolder.find(name, type)) {
        std::string error;
        loaded = Image::loadPng(*file, &error);
        if (!loaded)
            platform::trace("ERROR ui image \"%s\": %s\n", file->filename().c_str(), error.c_str());
    }
    mImages.emplace(std::move(key), loaded);
    return loaded;
}

}  // namespace platform::ui
