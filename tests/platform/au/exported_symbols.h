// The dynamic symbols a plug-in library defines, as `nm -D --defined-only` lists them, so a test
// can check that a bundle exports its entry points and nothing else.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// Nothing when nm cannot be run or fails on the library.
inline std::optional<std::vector<std::string>> exportedSymbols(const std::string& library) {
    const std::string command = "nm -D --defined-only " + library;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::vector<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        char address[64], type[8], name[400];
        if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3) names.push_back(name);
    }
    if (::pclose(pipe) != 0) return std::nullopt;
    return names;
}

}  // namespace test_support
