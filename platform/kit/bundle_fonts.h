// A plug-in bundle's own fonts: the font files in its resources' "Fonts" folder are made available
// to the process's text drawing, once per folder, before its windows are built.
#pragma once

#include <filesystem>

namespace platform::ui {

inline constexpr const char* kBundleFontsFolder = "Fonts";

// Adds the fonts under <resources>/Fonts; answers how many font files were added (0 when the
// bundle has none). Unreadable files are skipped with a diagnostic line.
int activateBundleFonts(const std::filesystem::path& resourcesFolder);

}  // namespace platform::ui
