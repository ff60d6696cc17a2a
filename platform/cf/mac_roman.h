// Mac Roman <-> UTF-8: the one conversion between the program's strings (UTF-8) and the bytes the
// units and the byte-exact file formats carry (Mac Roman, one byte per character).
//
// The mapping is the complete, exact one: all 256 byte values map to 256 distinct Unicode code
// points (0x00-0x7F are ASCII, control characters included), so bytes -> UTF-8 -> bytes is always
// the identity. Text going the other way converts only as far as each character has a Mac Roman
// byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cf {

// The Unicode code point of a Mac Roman byte.
char32_t macRomanToUnicode(std::uint8_t byte);
// The Mac Roman byte of a code point; nothing when Mac Roman has no such character.
std::optional<std::uint8_t> unicodeToMacRoman(char32_t codePoint);

// Mac Roman bytes to UTF-8; never fails.
std::string macRomanToUtf8(std::string_view macRoman);

struct MacRomanText {
    std::string bytes;     // Mac Roman bytes (no terminating NUL)
    bool complete = true;  // false when the text was cut: an unconvertible character, invalid
                           // UTF-8, or the byte limit
};

// UTF-8 to Mac Roman, at most `maxBytes` bytes. Conversion stops before the first character
// that is not valid UTF-8 or has no Mac Roman byte, and at the limit; what converted so far is
// kept. A NUL character ends the text (a C string cannot carry it).
MacRomanText utf8ToMacRoman(std::string_view utf8, std::size_t maxBytes = std::string_view::npos);

}  // namespace platform::cf
