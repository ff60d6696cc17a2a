/*
 * Opens a bundle folder by reading its manifest property list, and turns resource names into files
 * that must stay inside the bundle's Resources folder. open checks the folder, parses the manifest
 * and keeps its dictionary with the folder's canonical path. resourcePath first refuses unsafe
 * names through isSafeRelativeName, then resolves the path and checks that it still lies under the
 * resources folder.
 */
#include "platform/cf/bundle.h"

#include <algorithm>
#include <system_error>

#include "platform/cf/property_list.h"

namespace platform::cf {

std::optional<Bundle> Bundle::open(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        if (error) *error = folder.string() + ": not a folder";
        return std::nullopt;
    }
    PropertyListResult manifest = readPropertyListFile(folder / kManifestFileName);
    if (!manifest) {
        if (error) *error = manifest.error;
        return std::nullopt;
    }
    Dictionary* dict = manifest.value->dictionary();
    if (!dict) {
        if (error) *error = (folder / kManifestFileName).string() + ": not a dictionary";
        return std::nullopt;
    }
    // When the path cannot be made canonical, the folder is kept as given instead of failing the
    // open.
    auto canonical = std::filesystem::weakly_canonical(folder, ec);
    return Bundle(ec ? folder : canonical, std::move(*dict));
}

std::string Bundle::identifier() const {
    const std::string* id = findString(mManifest, "identifier");
    return id ? *id : std::string();
}

bool Bundle::isSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The loop runs while start <= size so the part after the last slash is checked too; "a/b"
    // passes, while "a/b/" ends with an empty part at start 4 and "a//b" has one in the middle, so
    // both are refused.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Bundle::resourcePath(std::string_view name,
                                                          std::string_view type) const {
    std::string fileName(name);
    if (!type.empty()) {
        if (type.find('/') != std::string_view::npos) return std::nullopt;
        fileName += '.';
        fileName += type;
    }
    if (!isSafeRelativeName(fileName)) return std::nullopt;
    std::error_code ec;
    const auto base = std::filesystem::weakly_canonical(resourcesFolder(), ec);
    if (ec) return std::nullopt;
    // Making the path canonical follows symbolic links, so the check below sees where the file
    // really is.
    const auto path = std::filesystem::weakly_canonical(base / fileName, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // A symbolic link inside the bundle may not lead out of it either.
    const auto rel = path.lexically_relative(base);
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return path;
}

}  // namespace platform::cf
