/*
 * Decodes, checks, repairs, encodes and cuts UTF-8. decodeUtf8 reads one code point at pos and
 * moves pos only on success; utf8SequenceLength, isValidUtf8 and repairUtf8 are built on it and
 * share its rules: no overlong forms, no surrogates, nothing above U+10FFFF.
 */
#include "platform/cf/utf8.h"

#include <cstdint>

namespace platform::cf {

std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return std::nullopt;
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte fixes how many continuation bytes follow and the smallest code point that
    // length may carry. Example: C3 A9 gives 3 << 6 | 0x29 = 0xE9, while C0 80 gives 0, below
    // 0x80, and fails.
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Needs extra + 1 bytes from pos on; pos < size, so the subtraction cannot wrap.
    if (text.size() - pos <= static_cast<std::size_t>(extra)) return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<std::uint8_t>(text[pos + i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    pos += extra + 1;
    return cp;
}

std::size_t utf8SequenceLength(std::string_view text) {
    std::size_t pos = 0;
    return decodeUtf8(text, pos) ? pos : 0;
}

bool isValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!decodeUtf8(text, pos)) return false;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Each invalid byte and each NUL becomes U+FFFD (EF BF BD), moving on one byte at a time: a cut
// "E2 82" gives two replacement characters, since 0x82 alone is no lead byte.
std::string repairUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const std::optional<char32_t> cp = decodeUtf8(text, pos);
        if (!cp || *cp == 0) {
            out += "\xEF\xBF\xBD";
            pos = start + 1;
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::string cutUtf8(std::string text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    // Backs off over continuation bytes so the cut never splits a character: "aé" (61 C3 A9) cut
    // to 2 bytes gives "a". text[end] is in range since end ≤ maxBytes < size.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

}  // namespace platform::cf
