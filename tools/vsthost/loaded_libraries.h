// The shared libraries loaded in this process, where the loader found them: what a VST host that
// loaded a plug-in prints so that a test sees where the plug-in found its own. Nothing of this
// system: a host without the platform library prints them too.
#pragma once

#include <link.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vsthost {

// "libraries:", then each library's path on a line of its own, indented.
inline void printLoadedLibraries() {
    std::printf("libraries:\n");
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (!info->dlpi_name || !*info->dlpi_name) return 0;
            std::error_code ec;
            const auto path = std::filesystem::weakly_canonical(info->dlpi_name, ec);
            std::printf("  %s\n", ec ? info->dlpi_name : path.c_str());
            return 0;
        },
        nullptr);
}

}  // namespace vsthost
