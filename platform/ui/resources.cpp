/*
 * Finds files in a resources folder without letting a name reach outside it, and decodes PNG files
 * through one process-wide table shared by every ImageCache. decodedPng keys that table by
 * canonical path and decodes again only when a file's modification time or size changes;
 * ImageCache puts its own map by name and type in front of it, so a repeated lookup touches
 * neither the disk nor the shared table. Both tables remember failures as well as images.
 */
#include "platform/ui/resources.h"

#include <system_error>

#include "platform/trace/trace.h"
#include "platform/ui/thread_check.h"

namespace platform::ui {

namespace fs = std::filesystem;

namespace {

// An entry counts as known once it holds an image or an error; one just made by the map's
// operator[] holds neither.
struct DecodedPng {
    fs::file_time_type modified;
    std::uintmax_t size = 0;
    std::shared_ptr<const Image> image;  // null: not a readable PNG
    std::string error;
};

// Kept for the life of the process and never destroyed: a picture may still be drawn while
// static objects go.
std::map<std::string, DecodedPng>& decodedPngs() {
    static auto* pngs = new std::map<std::string, DecodedPng>;
    return *pngs;
}

}  // namespace

std::shared_ptr<const Image> decodedPng(const fs::path& file, std::string* error) {
    checkMainThread("decodedPng");
    std::error_code ec;
    const fs::file_time_type modified = fs::last_write_time(file, ec);
    const std::uintmax_t size = ec ? 0 : fs::file_size(file, ec);
    // Such a file is never cached; loadPng still runs so its own reason reaches the caller.
    if (ec) return Image::loadPng(file, error);  // no file to key it by: says why
    // Different spellings of one path share an entry; when canonicalising fails, the given path is
    // the key.
    fs::path key = fs::weakly_canonical(file, ec);
    if (ec) key = file;
    DecodedPng& entry = decodedPngs()[key.string()];
    const bool known = entry.image || !entry.error.empty();
    if (!known || entry.modified != modified || entry.size != size) {
        std::string why;
        // A changed size or time replaces the entry wholesale, dropping any earlier image or
        // error.
        entry = {modified, size, Image::loadPng(file, &why), {}};
        // A failure always stores some message, so the entry counts as known next time.
        if (!entry.image) entry.error = why.empty() ? "not a readable PNG image" : why;
    }
    if (!entry.image && error) *error = entry.error;
    return entry.image;
}

void forgetDecodedPngs() {
    checkMainThread("forgetDecodedPngs");
    decodedPngs().clear();
}

ResourceFolder::ResourceFolder(fs::path directory) : mDirectory(std::move(directory)) {}

bool ResourceFolder::isSafeName(std::string_view name) {
    // Example: "img/x.png" passes, while "a//b", "a/", "./a" and "a/../b" fail on an empty, "." or
    // ".." part.
    if (name.empty() || name.size() > 1024) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    if (name.find('\\') != std::string_view::npos) return false;
    if (name.front() == '/') return false;
    // Every component must be a plain name.
    std::size_t start = 0;
    // Looping while start <= size makes a trailing slash yield a final empty part, which is
    // refused.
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
        // Appends only when missing: name "icon" with type "png" looks for icon.png, and
        // "icon.png" stays as it is.
        const std::string suffix = std::string(".") + std::string(type);
        if (fileName.size() < suffix.size() ||
            fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
            fileName += suffix;
    }
    // Checked after appending, so the type cannot bring in an unsafe part.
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
    // Comparing canonical forms catches links whose target lies outside, as the relative path then
    // starts with ".."; the unresolved candidate is what is returned.
    const auto rel = real.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") {
        platform::trace("ERROR ui resource \"%s\" leads outside its folder\n", fileName.c_str());
        return std::nullopt;
    }
    return candidate;
}

std::shared_ptr<const Image> ImageCache::image(std::string_view name, std::string_view type) {
    std::string key(name);
    // Name and type are joined with a newline, so ("a", "png") and ("a.png", "") are separate
    // entries even when they find the same file.
    if (!type.empty()) key += std::string("\n") + std::string(type);
    if (auto it = mImages.find(key); it != mImages.end()) return it->second;
    std::shared_ptr<const Image> loaded;
    if (auto file = mFolder.find(name, type)) {
        std::string error;
        loaded = decodedPng(*file, &error);
        if (!loaded)
            platform::trace("ERROR ui image \"%s\": %s\n", file->filename().c_str(), error.c_str());
    }
    // Null results are stored too; a stored image stays in use after its file changes, until
    // clear().
    mImages.emplace(std::move(key), loaded);
    return loaded;
}

}  // namespace platform::ui
