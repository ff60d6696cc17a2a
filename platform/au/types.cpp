#include "platform/au/types.h"

namespace platform::au {

std::string fourCCText(std::uint32_t code) {
    std::string text(4, '?');
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>((code >> (24 - 8 * i)) & 0xFF);
        if (c >= 0x20 && c < 0x7F) text[i] = static_cast<char>(c);
    }
    return text;
}

bool parseFourCC(std::string_view text, std::uint32_t* code) {
    if (text.size() != 4 || !code) return false;
    std::uint32_t value = 0;
    for (const char c : text)
        value = (value << 8) | static_cast<unsigned char>(c);
    *code = value;
    return true;
}

bool matches(const ComponentDescription& pattern, const ComponentDescription& description) {
    if (pattern.componentType && pattern.componentType != description.componentType) return false;
    if (pattern.componentSubType && pattern.componentSubType != description.componentSubType)
        return false;
    if (pattern.componentManufacturer &&
        pattern.componentManufacturer != description.componentManufacturer)
        return false;
    return (description.componentFlags & pattern.componentFlagsMask) ==
           (pattern.componentFlags & pattern.componentFlagsMask);
}

std::string describe(const ComponentDescription& d) {
    return fourCCText(d.componentType) + " " + fourCCText(d.componentSubType) + " " +
           fourCCText(d.componentManufacturer);
}

}  // namespace platform::au
