/*
 * Wraps a cf::Bundle as the application's bundle. The constructor works out the resources folder,
 * a shared image cache over it and, when present, the default string table, so text and image
 * lookups need no further setup; dictionaryResource reads its property list from disk on each
 * call. open and ofExecutable build a MainBundle and report failure through an empty optional plus
 * an optional error text.
 */
#include "platform/app/main_bundle.h"

#include <system_error>

#include "platform/cf/property_list.h"
#include "platform/trace/trace.h"

namespace platform::app {

namespace cf = platform::cf;
namespace ui = platform::ui;

// mResources is built from mBundle and mImages from mResources, so these members must stay
// declared in this order, since initialisation follows declaration order.
MainBundle::MainBundle(cf::Bundle bundle)
    : mBundle(std::move(bundle)),
      mResources(mBundle.resourcesFolder()),
      mImages(std::make_shared<ui::ImageCache>(mResources)) {
    // A missing string table is no error: every text then shows as its key.
    if (auto table = dictionaryResource(kStringTableName, kStringTableType))
        mStrings = std::make_shared<const cf::Dictionary>(std::move(*table));
}

std::optional<MainBundle> MainBundle::open(const std::filesystem::path& folder,
                                           std::string* error) {
    auto bundle = cf::Bundle::open(folder, error);
    if (!bundle) return std::nullopt;
    return MainBundle(std::move(*bundle));
}

std::optional<MainBundle> MainBundle::ofExecutable(std::string* error) {
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running executable; its parent folder is taken as
    // the bundle, so the program must sit directly in the bundle folder.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        if (error) *error = "the program's own path is unknown: " + ec.message();
        return std::nullopt;
    }
    return open(exe.parent_path(), error);
}

std::string MainBundle::infoString(std::string_view key) const {
    const std::string* text = cf::findString(mBundle.manifest(), key);
    // A missing text gives "", so a caller cannot tell it from an empty value.
    return text ? *text : std::string();
}

std::shared_ptr<const ui::Image> MainBundle::imageNamed(std::string_view name) const {
    return mImages->image(name);
}

std::optional<cf::Dictionary> MainBundle::dictionaryResource(std::string_view name,
                                                             std::string_view type,
                                                             std::string* error) const {
    const auto path = pathForResource(name, type);
    if (!path) {
        if (error) *error = std::string(name) + "." + std::string(type) + ": no such resource";
        return std::nullopt;
    }
    cf::PropertyListResult read = cf::readPropertyListFile(*path);
    if (!read) {
        if (error) *error = read.error;
        return std::nullopt;
    }
    // A null result means the file's root is not a dictionary.
    cf::Dictionary* dict = read.value->dictionary();
    if (!dict) {
        if (error) *error = path->string() + ": not a dictionary";
        return std::nullopt;
    }
    return std::move(*dict);
}

std::string MainBundle::localizedString(const std::string& key) const {
    // mStrings is null when the constructor found no readable string table, and every key then
    // comes back unchanged.
    if (mStrings)
        if (const std::string* text = cf::findString(*mStrings, key)) return *text;
    return key;
}

}  // namespace platform::app
