// Reading a tool's usage text in the tests.
#pragma once

#include <string>

namespace tools_test {

// The usage's line of `option` ("  --midi ..."), with the lines that go on with it (indented
// further); empty when the usage has no such option.
inline std::string usageOfOption(const std::string& usage, const std::string& option) {
    const std::size_t start = usage.find("\n  " + option + " ");
    if (start == std::string::npos) return {};
    std::size_t end = start + 1;
    while ((end = usage.find('\n', end + 1)) != std::string::npos &&
           usage.compare(end + 1, 4, "    ") == 0) {
    }
    return usage.substr(start + 1, end == std::string::npos ? end : end - start - 1);
}

}  // namespace tools_test
