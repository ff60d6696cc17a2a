// Property-list files: the XML form (plist/dict/key/string/integer/real/true/false/data/array),
// read and written through pugixml.
//
// A property-list file is outside input. Malformed XML, unknown elements, bad numbers or base64,
// duplicate keys, nesting deeper than kMaxPropertyListDepth or a file larger than
// kMaxPropertyListFileSize give an error message, never a crash.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cf/value.h"

namespace platform::cf {

inline constexpr int kMaxPropertyListDepth = 64;
inline constexpr std::size_t kMaxPropertyListFileSize = std::size_t{64} << 20;

struct PropertyListResult {
    std::optional<Value> value;  // set on success
    std::string error;           // why it failed; empty on success
    explicit operator bool() const { return value.has_value(); }
};

PropertyListResult parsePropertyList(std::string_view xml);
PropertyListResult readPropertyListFile(const std::filesystem::path& path);

std::string formatPropertyList(const Value& value);
// Writes through a temporary file in the same folder and renames it, so a failed write never
// leaves half a file behind.
bool writePropertyListFile(const Value& value, const std::filesystem::path& path,
                           std::string* error = nullptr);

// Base64 as the <data> element carries it. decode skips white space and refuses anything else
// that is not base64.
std::string encodeBase64(const Data& bytes);
std::optional<Data> decodeBase64(std::string_view text);

}  // namespace platform::cf
