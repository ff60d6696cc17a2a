// A bundle: a folder holding a manifest (a property-list dictionary), the plug-in's shared library
// and a folder of resources looked up by name.
//
//   <Name>/manifest.plist
//   <Name>/<library>             (named by the manifest; the build names it <Name>.qvplugin)
//   <Name>/Resources/...
//
// A resource name never chooses a folder outside Resources: absolute names, empty components and
// ".." are refused, and the resolved file must still lie inside the resources folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cf/value.h"

namespace platform::cf {

class Bundle {
public:
    static constexpr const char* kManifestFileName = "manifest.plist";
    static constexpr const char* kResourcesFolderName = "Resources";

    // Reads the bundle's manifest; nothing (and `error` set) when the folder or the manifest is
    // missing or the manifest is not a dictionary.
    static std::optional<Bundle> open(const std::filesystem::path& folder,
                                      std::string* error = nullptr);

    const std::filesystem::path& folder() const { return mFolder; }
    const Dictionary& manifest() const { return mManifest; }
    // The manifest's "identifier" (e.g. "com.norvane.PelkoEditor"); empty when it has none.
    std::string identifier() const;
    std::filesystem::path resourcesFolder() const { return mFolder / kResourcesFolderName; }

    // The path of an existing resource file: `name` plus "." + `type` when a type is given
    // ("InitInfo", "dict" -> Resources/InitInfo.dict). Nothing when the name is not safe or no
    // such file exists.
    std::optional<std::filesystem::path> resourcePath(std::string_view name,
                                                      std::string_view type = {}) const;

    // A relative name made of plain components (no "", ".", ".." and no NUL).
    static bool isSafeRelativeName(std::string_view name);

private:
    Bundle(std::filesystem::path folder, Dictionary manifest)
        : mFolder(std::move(folder)), mManifest(std::move(manifest)) {}

    std::filesystem::path mFolder;
    Dictionary mManifest;
};

}  // namespace platform::cf
