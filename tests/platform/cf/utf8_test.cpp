/*
 * Tests the UTF-8 helpers: decoding one character, encoding one, repairing bad text and cutting
 * text to a byte limit. Decoding accepts only well-formed, shortest-form sequences for scalar
 * values.
 */
#include "platform/cf/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace cf = platform::cf;

namespace {

// utf8SequenceLength and decodeUtf8 must agree on every case. A length of 0 means no value and pos
// left at 0; otherwise pos moves past exactly that many bytes.
TEST(Utf8, SequencesAreDecodedOnlyWhenWellFormed) {
    struct Case {
        std::string text;
        std::size_t length;  // of the character at the start, 0: none
        char32_t codePoint;
    };
    const Case cases[] = {
        {"A", 1, U'A'},
        {"\xC3\xA9", 2, U'é'},
        {"\xE2\x88\x9E", 3, U'∞'},
        {"\xF0\x9F\x8E\xB9", 4, 0x1F3B9},
        {std::string("\0", 1), 1, 0},
        {"\xC3", 0, 0},              // cut short
        {"\xC3\x41", 0, 0},          // not a continuation byte
        {"\xC0\xAF", 0, 0},          // overlong
        {"\xE0\x80\xAF", 0, 0},      // overlong
        {"\xED\xA0\x80", 0, 0},      // surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
        {"\x80", 0, 0},              // continuation byte first
        {"\xFF", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(cf::utf8SequenceLength(c.text), c.length);
        std::size_t pos = 0;
        const auto cp = cf::decodeUtf8(c.text, pos);
        EXPECT_EQ(cp.has_value(), c.length > 0);
        EXPECT_EQ(pos, c.length);
        if (cp) {
            EXPECT_EQ(*cp, c.codePoint);
        }
    }
}

// The code points sit at the edges of the one-, two-, three- and four-byte forms, up to the
// highest scalar value.
TEST(Utf8, AppendedCharactersDecodeToThemselves) {
    for (char32_t cp : {char32_t{0x41}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xFFFD},
                        char32_t{0x10000}, char32_t{0x10FFFF}}) {
        std::string text;
        cf::appendUtf8(text, cp);
        std::size_t pos = 0;
        EXPECT_EQ(cf::decodeUtf8(text, pos), cp);
        EXPECT_EQ(pos, text.size());
        EXPECT_TRUE(cf::isValidUtf8(text));
    }
}

// repairUtf8 puts U+FFFD, encoded as EF BF BD, in place of each byte that does not start a
// well-formed character and in place of each NUL.
TEST(Utf8, RepairReplacesEveryBadByteAndNul) {
    EXPECT_EQ(cf::repairUtf8("Hall \xC3\xA9"), "Hall \xC3\xA9");
    EXPECT_EQ(cf::repairUtf8("a\xFF"
                             "b"),
              "a\xEF\xBF\xBD"
              "b");
    // A three-byte sequence cut after two bytes gives two replacements, one for each byte.
    EXPECT_EQ(cf::repairUtf8("\xE2\x88"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // each byte of a cut one
    EXPECT_EQ(cf::repairUtf8(std::string("a\0b", 3)),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_FALSE(cf::isValidUtf8("ok\xC3"));
    EXPECT_TRUE(cf::isValidUtf8(""));
}

// cutUtf8 keeps at most the given number of bytes and drops a character that would not fit whole.
// For "a" followed by a two-byte character, a limit of 2 keeps only "a", and a limit of 3 keeps
// all three bytes.
TEST(Utf8, CutNeverSplitsACharacter) {
    EXPECT_EQ(cf::cutUtf8("Hall", 10), "Hall");
    EXPECT_EQ(cf::cutUtf8("Hall", 2), "Ha");
    EXPECT_EQ(cf::cutUtf8("a\xC3\xA9", 2), "a");  // the two-byte character goes whole
    EXPECT_EQ(cf::cutUtf8("a\xC3\xA9", 3), "a\xC3\xA9");
    EXPECT_EQ(cf::cutUtf8("\xE2\x82\xAC", 2), "");
    EXPECT_EQ(cf::cutUtf8("abc", 0), "");
}

}  // namespace
