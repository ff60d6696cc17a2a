// The application's own bundle: a folder with its manifest ("manifest.plist", the application's
// information dictionary) and its resources (nibs, images, property lists, the string table).
//
//   <QV-Edit>/manifest.plist   identifier, name, "main-nib" (the nib made at start)
//   <QV-Edit>/<program>
//   <QV-Edit>/Resources/...
//
// Resource names never choose a folder outside Resources (platform::cf::Bundle refuses them).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cf/bundle.h"
#include "platform/cf/value.h"
#include "platform/ui/resources.h"

namespace platform::app {

class MainBundle {
public:
    // The string table of the default localisation: a property-list dictionary of texts.
    static constexpr const char* kStringTableName = "Localizable";
    static constexpr const char* kStringTableType = "plist";

    // Nothing (and `error` set) when the folder is not a bundle.
    static std::optional<MainBundle> open(const std::filesystem::path& folder,
                                          std::string* error = nullptr);
    // The bundle of the running program: the folder holding its executable.
    static std::optional<MainBundle> ofExecutable(std::string* error = nullptr);

    const platform::cf::Bundle& bundle() const { return mBundle; }
    const std::filesystem::path& folder() const { return mBundle.folder(); }
    std::string identifier() const { return mBundle.identifier(); }
    // A text of the information dictionary, or "" when it has none.
    std::string infoString(std::string_view key) const;
    // The nib made at start (the information dictionary's "main-nib").
    std::string mainNibName() const { return infoString("main-nib"); }

    std::optional<std::filesystem::path> pathForResource(std::string_view name,
                                                         std::string_view type = {}) const {
        return mBundle.resourcePath(name, type);
    }
    const platform::ui::ResourceFolder& resources() const { return mResources; }
    // Images of the resources folder, loaded once and shared.
    const platform::ui::ImageCacheRef& images() const { return mImages; }
    std::shared_ptr<const platform::ui::Image> imageNamed(std::string_view name) const;

    // A resource read as a property-list dictionary ("InitInfo", "dict"); nothing (and `error`
    // set) when it is missing or not a dictionary.
    std::optional<platform::cf::Dictionary> dictionaryResource(std::string_view name,
                                                               std::string_view type,
                                                               std::string* error = nullptr) const;

    // `key` looked up in the default string table; `key` itself when the table has no entry.
    std::string localizedString(const std::string& key) const;

private:
    explicit MainBundle(platform::cf::Bundle bundle);

    platform::cf::Bundle mBundle;
    platform::ui::ResourceFolder mResources;
    platform::ui::ImageCacheRef mImages;
    std::shared_ptr<const platform::cf::Dictionary> mStrings;
};

}  // namespace platform::app
