// The one Mac Roman <-> UTF-8 conversion: the complete byte table, the way back, and text that
// cannot be converted in full.
#include "platform/cf/mac_roman.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace cf = platform::cf;

TEST(MacRoman, EveryByteHasItsOwnCodePointAndComesBack) {
    std::set<char32_t> seen;
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = cf::macRomanToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(seen.insert(cp).second) << "byte " << b;
        EXPECT_EQ(cf::unicodeToMacRoman(cp), b) << "byte " << b;
        all += static_cast<char>(b);
    }
    const cf::MacRomanText back = cf::utf8ToMacRoman(cf::macRomanToUtf8(all.substr(1)));
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.bytes, all.substr(1));  // the NUL would end a C string, so it is left out
}

TEST(MacRoman, KnownCharacters) {
    struct Case {
        std::uint8_t byte;
        char32_t codePoint;
        const char* utf8;
    };
    const Case cases[] = {
        {0x41, U'A', "A"},
        {0x80, 0x00C4, "\xC3\x84"},  // Ä
        {0x8E, 0x00E9, "\xC3\xA9"},
        {0xA1, 0x00B0, "\xC2\xB0"},  // é, °
        {0xA5, 0x2022, "\xE2\x80\xA2"},
        {0xB0, 0x221E, "\xE2\x88\x9E"},  // •, ∞
        {0xBD, 0x03A9, "\xCE\xA9"},
        {0xCA, 0x00A0, "\xC2\xA0"},  // Ω, no-break space
        {0xDB, 0x20AC, "\xE2\x82\xAC"},
        {0xDE, 0xFB01, "\xEF\xAC\x81"},  // €, ﬁ
        {0xF0, 0xF8FF, "\xEF\xA3\xBF"},
        {0xFF, 0x02C7, "\xCB\x87"},  // the logo, ˇ
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cf::macRomanToUnicode(c.byte), c.codePoint) << int(c.byte);
        EXPECT_EQ(cf::macRomanToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
        EXPECT_EQ(cf::utf8ToMacRoman(c.utf8).bytes, std::string(1, static_cast<char>(c.byte)));
    }
}

TEST(MacRoman, ConversionStopsWhereTextCannotBeCarried) {
    struct Case {
        const char* what;
        std::string utf8;
        std::size_t limit;
        std::string bytes;
        bool complete;
    };
    const Case cases[] = {
        {"plain", "Hall", 19, "Hall", true},
        {"accented", "Caf\xC3\xA9", 19, "Caf\x8E", true},
        {"cut_at_limit", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 19, "ABCDEFGHIJKLMNOPQRS", false},
        {"exactly_the_limit", "ABCDEFGHIJKLMNOPQRS", 19, "ABCDEFGHIJKLMNOPQRS", true},
        {"no_mac_roman_character", "Hall \xE6\x97\xA5", 19, "Hall ", false},
        {"currency_sign_is_not_the_euro", "\xC2\xA4", 19, "", false},
        {"invalid_utf8",
         "Ab\xFF"
         "cd",
         19, "Ab", false},
        {"truncated_sequence", "Ab\xC3", 19, "Ab", false},
        {"overlong_encoding", "A\xC0\x81", 19, "A", false},
        {"surrogate", "A\xED\xA0\x80", 19, "A", false},
        {"embedded_nul", std::string("Ab\0cd", 5), 19, "Ab", false},
        {"zero_limit", "Hall", 0, "", false},
    };
    for (const Case& c : cases) {
        const cf::MacRomanText text = cf::utf8ToMacRoman(c.utf8, c.limit);
        EXPECT_EQ(text.bytes, c.bytes) << c.what;
        EXPECT_EQ(text.complete, c.complete) << c.what;
    }
}

}  // namespace
