// Four-character codes: 32-bit values whose four bytes, first character in the high byte, spell a
// short tag ('aufx', 'AUid', 'Nrvn', 'open'). The one definition of how a code is packed, parsed
// and shown: the Audio Unit and user-interface stand-ins, the editor, the tools and the tests all
// use these helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using FourCharCode = std::uint32_t;

// The code of the first four bytes of `text`; missing bytes count as 0.
constexpr FourCharCode fourCharCode(std::string_view text) {
    FourCharCode code = 0;
    for (std::size_t i = 0; i < 4; ++i)
        code = (code << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return code;
}

// "AUid"_4cc, checked at compile time.
consteval FourCharCode operator""_4cc(const char* text, std::size_t length) {
    if (length != 4) throw "a four-character code needs exactly four characters";
    return fourCharCode(std::string_view(text, length));
}

// The code of a text of exactly four bytes (as files and command lines carry it); nothing
// otherwise.
constexpr std::optional<FourCharCode> parseFourCharCode(std::string_view text) {
    if (text.size() != 4) return std::nullopt;
    return fourCharCode(text);
}

constexpr bool isPrintableCodeByte(unsigned char c) {
    return c >= 0x20 && c < 0x7F;
}

// True when all four bytes are printable ASCII.
constexpr bool isPrintableFourCharCode(FourCharCode code) {
    for (int shift = 24; shift >= 0; shift -= 8)
        if (!isPrintableCodeByte(static_cast<unsigned char>((code >> shift) & 0xFF))) return false;
    return true;
}

// The four characters of a code; a byte that is not printable ASCII shows as `replacement`.
inline std::string fourCharCodeChars(FourCharCode code, char replacement = '?') {
    std::string text(4, replacement);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>((code >> (24 - 8 * i)) & 0xFF);
        if (isPrintableCodeByte(c)) text[i] = static_cast<char>(c);
    }
    return text;
}

// For diagnostics: the four characters, or the decimal number when a byte is not printable.
inline std::string fourCharCodeText(FourCharCode code) {
    return isPrintableFourCharCode(code) ? fourCharCodeChars(code) : std::to_string(code);
}

}  // namespace platform
