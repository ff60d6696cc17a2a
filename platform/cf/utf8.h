// UTF-8, the encoding of every string inside the program: decoding, checking, repairing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cf {

// Decodes the character at `pos` and moves `pos` past it; nothing (and `pos` unchanged) for a
// malformed, cut, overlong or surrogate sequence or a code point above U+10FFFF.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos);
// Bytes of the well-formed character at the start of `text`; 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text);
bool isValidUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);
// Every byte that does not start a well-formed character, and every NUL, becomes U+FFFD.
std::string repairUtf8(std::string_view text);
// At most `maxBytes` of well-formed UTF-8, cut before a character, never inside one.
std::string cutUtf8(std::string text, std::size_t maxBytes);

}  // namespace platform::cf
