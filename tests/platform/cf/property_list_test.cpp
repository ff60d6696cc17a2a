/*
 * Tests the XML property list reader and writer and the value type they share. A dictionary or
 * text written by formatPropertyList must come back from parsePropertyList equal to what went in.
 * The parser also has to accept the usual hand-written form, and it must refuse malformed or too
 * deeply nested input with a message instead of crashing. The same file covers the base64 helpers
 * used for data elements and the exact-only numeric conversions of Value.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/cf/property_list.h"

namespace cf = platform::cf;

namespace {

// The nested dictionary inside the array checks that containers within containers keep their
// contents and order of kinds through one write and one read.
TEST(PropertyList, EveryTypeRoundTrips) {
    cf::Dictionary inner{{"flag", cf::Value(false)}, {"pi", cf::Value(3.141592653589793)}};
    cf::Dictionary dict{
        {"text", cf::Value("Größe & <Tag>")},
        {"int", cf::Value(std::int64_t{-9007199254740993})},
        {"on", cf::Value(true)},
        {"bytes", cf::Value(cf::Data{0, 1, 2, 0xFE, 0xFF})},
        {"empty", cf::Value(cf::Data{})},
        {"list", cf::Value(cf::Array{cf::Value(1), cf::Value("two"), cf::Value(inner)})},
    };
    const std::string xml = cf::formatPropertyList(cf::Value(dict));
    const auto parsed = cf::parsePropertyList(xml);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(*parsed.value, cf::Value(dict));
}

// Line ends and control characters in keys and strings come back exactly as written.
TEST(PropertyList, TextsKeepEveryCharacter) {
    // Each text is used as both key and value, so the escaping of keys and of strings are checked
    // together.
    const std::string texts[] = {"one\r\ntwo",      "lone\rreturn",        "tab\tand\nline",
                                 "ctl\x01\x1f\x7f", "&amp; <b> \"q\" 'a'", " padded "};
    for (const std::string& text : texts) {
        const cf::Value value(cf::Dictionary{{text, cf::Value(text)}});
        const auto parsed = cf::parsePropertyList(cf::formatPropertyList(value));
        ASSERT_TRUE(parsed) << parsed.error;
        EXPECT_EQ(*parsed.value, value) << text;
    }
}

// Covers what hand-written files contain: an XML declaration, a DOCTYPE, a comment, spaces and a
// plus sign around an integer, base64 split over lines, and an empty string element.
TEST(PropertyList, ReadsTheUsualWrittenForm) {
    const auto parsed = cf::parsePropertyList(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist>
<plist version="1.0"><dict>
  <!-- comments are fine -->
  <key>n</key><integer> +42 </integer>
  <key>r</key><real>-1.5e3</real>
  <key>d</key><data>
     AAEC
     /w==
  </data>
  <key>s</key><string/>
</dict></plist>)");
    ASSERT_TRUE(parsed) << parsed.error;
    const cf::Dictionary& d = *parsed.value->dictionary();
    EXPECT_EQ(cf::findInt32(d, "n"), 42);
    EXPECT_EQ(*cf::find(d, "r")->real(), -1500.0);
    // The whitespace between the two base64 groups is skipped, and the groups join into one byte
    // sequence.
    EXPECT_EQ(*cf::findData(d, "d"), (cf::Data{0, 1, 2, 0xFF}));
    EXPECT_EQ(*cf::findString(d, "s"), "");
}

// Each case must fail and must also leave a non-empty error, so a caller can always report why.
TEST(PropertyList, MalformedInputIsAnErrorNotACrash) {
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key></dict></plist>",                            // key without value
        "<plist><dict><string>x</string></dict></plist>",                      // value without key
        "<plist><dict><key>a</key><true/><key>a</key><true/></dict></plist>",  // duplicate key
        "<plist><integer>12x</integer></plist>",
        "<plist><integer>99999999999999999999</integer></plist>",  // out of range
        "<plist><real>abc</real></plist>",
        "<plist><data>AB!C</data></plist>",
        "<plist><data>QQ==QQ==</data></plist>",  // data after padding
        "<plist><string><b>nested</b></string></plist>",
        "<plist><unknown/></plist>",
        "<plist><true>yes</true></plist>",
        "<dict></dict>",  // no <plist> root
        "<plist></plist>",
        "<plist><true/><false/></plist>",
        "<plist><dict><key>a</key><string>unterminated",
    };
    for (const char* xml : cases) {
        const auto parsed = cf::parsePropertyList(xml);
        EXPECT_FALSE(parsed) << xml;
        EXPECT_FALSE(parsed.error.empty()) << xml;
    }
}

// A hundred thousand nested arrays must be refused outright rather than recursed through.
TEST(PropertyList, DeepNestingIsRefused) {
    std::string xml = "<plist>";
    for (int i = 0; i < 100000; ++i)
        xml += "<array>";
    for (int i = 0; i < 100000; ++i)
        xml += "</array>";
    xml += "</plist>";
    const auto parsed = cf::parsePropertyList(xml);
    EXPECT_FALSE(parsed);

    // Exactly kMaxPropertyListDepth nested arrays must still parse, so the limit refuses only what
    // lies beyond it.
    std::string ok = "<plist>";
    for (int i = 0; i < cf::kMaxPropertyListDepth; ++i)
        ok += "<array>";
    for (int i = 0; i < cf::kMaxPropertyListDepth; ++i)
        ok += "</array>";
    ok += "</plist>";
    EXPECT_TRUE(cf::parsePropertyList(ok));
}

// Lengths 0 to 7 hit every remainder modulo 3 at least twice, so each padding case is encoded and
// decoded.
TEST(Base64, EncodesAndDecodesEveryTailLength) {
    for (std::size_t n = 0; n < 8; ++n) {
        cf::Data bytes;
        for (std::size_t i = 0; i < n; ++i)
            bytes.push_back(static_cast<std::uint8_t>(0xF0 + i));
        const std::string text = cf::encodeBase64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(cf::decodeBase64(text), bytes) << text;
    }
    EXPECT_EQ(cf::encodeBase64(cf::Data{'M', 'a'}), "TWE=");
    // Input whose length is not a multiple of four is refused, as is a group with only one data
    // character before the padding.
    EXPECT_FALSE(cf::decodeBase64("TWE"));
    EXPECT_FALSE(cf::decodeBase64("T==="));
}

// int32 gives a value only when the source is a whole number inside the 32-bit range. A string is
// never parsed as a number, while number() widens an integer to a double.
TEST(Value, NumbersConvertOnlyWhenExact) {
    EXPECT_EQ(cf::Value(std::int64_t{7}).int32(), 7);
    EXPECT_EQ(cf::Value(7.0).int32(), 7);
    EXPECT_FALSE(cf::Value(7.5).int32());
    EXPECT_FALSE(cf::Value(std::int64_t{1} << 40).int32());
    EXPECT_FALSE(cf::Value("7").int32());
    EXPECT_EQ(cf::Value(std::int64_t{3}).number(), 3.0);
}

}  // namespace
