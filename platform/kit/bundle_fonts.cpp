/*
 * Registers a bundle's font files with fontconfig for the running application, once per canonical
 * folder path. Files come from the folder's top level only and are sorted so they are added in a
 * stable order. Each file is scanned before it is added, so a file fontconfig cannot parse is
 * reported instead of registered.
 */
#include "platform/kit/bundle_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/trace/trace.h"
#include "platform/ui/font_caches.h"

namespace platform::ui {

namespace {

bool isFontFile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The extension match ignores case: "Font.TTF" counts, and "font.woff" does not.
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".pfb";
}

}  // namespace

int activateBundleFonts(const std::filesystem::path& resourcesFolder) {
    freeFontCachesAtExit();
    static auto& done = *new std::set<std::string>;  // never destroyed, as the caches it fills
    const std::filesystem::path folder = resourcesFolder / kBundleFontsFolder;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    const std::string key = std::filesystem::weakly_canonical(folder, ec).string();
    // A folder already seen returns 0 on later calls, even though its fonts are active.
    if (!done.insert(key).second) return 0;
    std::vector<std::filesystem::path> files;
    // A directory error stops the listing, but files found before it are still added.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec) && isFontFile(it->path())) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const auto& f : files) {
        const auto* name = reinterpret_cast<const FcChar8*>(f.c_str());
        FcFontSet* fonts = FcFontSetCreate();
        const bool readable =
            FcFileScan(fonts, nullptr, nullptr, nullptr, name, FcFalse) && fonts->nfont > 0;
        FcFontSetDestroy(fonts);
        if (readable && FcConfigAppFontAddFile(nullptr, name)) {
            ++added;
        } else {
            platform::trace("ERROR bundle font %s is not a readable font\n", f.filename().c_str());
        }
    }
    return added;
}

}  // namespace platform::ui
