// The value-to-text converters, selected by display-format code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "device/params/ValueToStringConvHelper.h"

namespace {

// What the caller's text held before; a code or index without a conversion leaves it.
constexpr const char* kPrevious = "<previous>";

// One table row: display-format code, input value, expected text and an optional context that is
// empty unless a case needs one.
struct FormatCase {
    std::uint32_t code;
    float value;
    const char* expected;
    DisplayContext context = {};
};

// Each builder sets only the context fields that one family of converters reads and leaves the
// rest at their defaults.
DisplayContext withUnit(const char* prefix, const char* unit) {
    DisplayContext context;
    context.prefix = prefix;
    context.unitSuffix = unit;
    return context;
}

DisplayContext withBPM() {
    DisplayContext context;
    context.timeAsBPM = true;
    return context;
}

DisplayContext withReverbTime(std::optional<float> seconds) {
    DisplayContext context;
    context.reverbTime = seconds;
    return context;
}

// The tempo and its maximum are used by format 27, where a change of the maximum alone changes the
// text for the same value.
DisplayContext withTempo(int tempo, int tempoMax) {
    DisplayContext context;
    context.tempo = tempo;
    context.tempoMax = tempoMax;
    return context;
}

// Starting from kPrevious lets a case tell a code or value with no conversion, where the text is
// left untouched, from one that writes text. A fresh helper is made for every call, so no state
// carries over between cases.
std::string format(const FormatCase& c) {
    std::string text = kPrevious;
    ValueToStringConvHelper().FormatDisplayValue(c.code, c.value, c.context, text);
    return text;
}

// clang-format off
const FormatCase kFormatCases[] = {
    {0, 42, " "},
    {1, 12, "12dB", withUnit("", "dB")},
    {1, 49.6f, "50"},
    {1, 7, "x7%", withUnit("x", "%")},
    {6, 99, "Center "}, {6, 98, "Left 1"}, {6, 198, "Right 99"}, {6, 0, "Left 99"},
    {8, 1500, "1.50sec"}, {8, 1005, "1.00sec"}, {8, 999, "999ms"}, {8, 5000, "5.00sec"},
    {9, 999, " 999ms"}, {9, 1500, "1.500sec"}, {9, 5, "   5ms"},
    {9, 500, "120.0B", withBPM()}, {9, 1000, "60.00B", withBPM()}, {9, 50, " 1200B", withBPM()},
    {9, 0, "  infB", withBPM()},
    {10, 49.5f, "50"}, {10, 0, "0"},
    {11, 0, "540ms", withReverbTime(0.540f)}, {11, 0, "1.80s ", withReverbTime(1.8f)},
    {11, 0, "1000ms", withReverbTime(1.0f)}, {11, 0, "---", withReverbTime(std::nullopt)},
    {12, 0, "3.71s ", withReverbTime(3.711f)}, {12, 0, "0ms", withReverbTime(0.0f)},
    {13, 0, "1.60kHz"}, {13, 55, "20kHz"}, {13, 56, kPrevious},
    {14, 0, "0ms"}, {14, 50, "50ms"}, {14, 51, "52ms"}, {14, 74, "98ms"}, {14, 75, "100ms"},
    {14, 95, "200ms"}, {14, 100, "0ms"},
    {15, 15, "1.5ms"}, {15, 200, "20.0ms"},
    {16, 0, "Down"}, {16, 1, "Up"}, {16, 2, "Up"}, {16, -2, "Up"}, {16, -0.6f, "Down"},
    {17, 5, "5"},
    {18, 7, " 7"}, {18, 99, "99"},
    {19, 0, "-24cents"}, {19, 24, "  0cents"}, {19, 48, " 24cents"},
    {22, 0, "1.2:1"}, {22, 9, "10:1"}, {22, 11, "\u221E:1"}, {22, 12, kPrevious},
    {23, 0, "1.60kHz"}, {23, 40, "10kHz"}, {23, 41, kPrevious},
    {24, 0, "1/4Oct"}, {24, 5, "1/24Oct"}, {24, 6, kPrevious},
    {25, 0, "-70dB"}, {25, 70, "  0dB"},
    {27, 0, "250ms", withTempo(1000, 5000)}, {27, 36, "1.00sec", withTempo(1000, 5000)},
    {27, 72, "2.00sec", withTempo(1000, 5000)}, {27, 72, "1.50sec", withTempo(1000, 1500)},
    {27, 18, "625ms", withTempo(1000, 5000)},
    {28, 0, "200ms"}, {28, 60, "800ms"},
    {29, 0, "1:12"}, {29, 11, "1:1"}, {29, 22, "12:1"}, {29, 23, kPrevious},
    {30, 0, "700ms"}, {30, 99, "7.00s"},
    {31, 99, "99"}, {31, 100, "RHold"},
    {32, 0, "0.05Hz"}, {32, 94, "0.99Hz"}, {32, 95, "1.0Hz"}, {32, 245, "16.0Hz"},
    {33, 0, "Off"}, {33, 3, "31.5Hz"}, {33, 19, "1.25kHz"}, {33, 31, "20kHz"}, {33, 32, kPrevious},
    {34, 0, "Triangle"}, {34, 1, "Sine"}, {34, 5, "Sine"}, {34, -2, "Sine"},
    {36, 0, " 4"}, {36, 2, "12"},
    {37, 0, "Sine"}, {37, 1, "Triangle"}, {37, 2, "Step"}, {37, 3, "Random"},
    {37, 99, "Random"}, {37, -2, "Random"}, {37, -0.6f, "Sine"},
    {38, 0, "Triangle"}, {38, 1, "Sine"}, {38, 2, "Step"}, {38, 3, "Random"},
    {38, 4, "Random"}, {38, -2, "Random"},
    {39, 0, "-99"}, {39, 99, " 0"}, {39, 198, "99"},
    {40, 45, " 90\u00B0"}, {40, 0, "  0\u00B0"},
    {41, 0, "Slow"}, {41, 1, "Fast"}, {41, 2, "Fast"}, {41, -2, "Fast"},
    {42, 0, "0.05Hz"}, {42, 165, "8.0Hz"},
    {43, 0, "Stop"}, {43, 1, "0.05Hz"}, {43, 166, "8.0Hz"},
    {45, 99, "0"}, {45, 0, " 99Left"}, {45, 198, " 99Right"},
    {46, 3, "Conv_FeedbackV_0_99"},
    {47, 0, "-100cents"}, {47, 100, "  0cents"}, {47, 200, "100cents"},
    {48, 0, "-24Semi"}, {48, 48, "24Semi"},
    {49, 5, "   5ms"}, {49, 1000, "1000ms"},
    {50, 0, "20Hz"}, {50, 30, "20kHz"}, {50, 31, "Off"}, {50, 32, kPrevious},
    {51, 0, "-18dB"}, {51, 18, " 0dB"},
    {52, 0, "L>R"}, {52, 1, "R>L"}, {52, 7, "R>L"},
    {53, 0, "Digital"}, {53, 1, "Tape"}, {53, -5, "Tape"},
    {54, 0, "Conv_TapLevel_0_99"},
    {55, 0, "Conv_TapPos_0_100p"},
    {56, 99, "0"}, {56, 100, "  1Right"},
    {57, 0, "Conv_Predly_0_200ms_lin"},
    {58, 0, " 1"}, {58, 63, "64"},
    {59, 0, "Conv_Spread_0_99"},
    {60, 0, "1kHz"}, {60, 13, "20kHz"}, {60, 14, kPrevious},
    {61, 0, "0Deg"}, {61, 5, "337.5Deg(Wendel)"}, {61, 6, kPrevious},
    {62, 0, ".2X"}, {62, 9, "4.0X"}, {62, 10, kPrevious},
    {63, 0, "100Hz"}, {63, 13, "2.0kHz"}, {63, 14, kPrevious},
    {64, 0, "  1ms"}, {64, 149, "150ms"},
    {65, 0, "  1ms"}, {65, 99, "100ms"},
    {67, 0, "Triangle"}, {67, 1, "Sine"}, {67, 2, "Sine"},
    {69, 0, "0.1ms"}, {69, 8, "0.9ms"}, {69, 9, "   1ms"}, {69, 208, " 200ms"},
    {70, 0, "360dB/s"}, {70, 9, "13.5dB/s"}, {70, 11, "5dB/s"}, {70, 12, kPrevious},
    {71, 0, "Soft"}, {71, 1, "Hard"}, {71, -2, "Hard"},
    {72, 0, "16m"}, {72, 6, "36m"}, {72, 7, kPrevious},
    {73, 0, "10m"}, {73, 6, "24m"}, {73, 7, kPrevious},
    {74, 0, "4m"}, {74, 11, "20m"}, {74, 12, kPrevious},
    {75, 0, "4m"}, {75, 9, "16m"}, {75, 10, kPrevious},
    {76, 0, "8m"}, {76, 7, "20m"}, {76, 8, kPrevious}, {76, -2, kPrevious},
    {77, 0, "4.0m"}, {77, 16, "40.0m"}, {77, 17, kPrevious},
    {78, 0, "1kHz"}, {78, 13, "20kHz"},
    {79, 0, "-99"}, {79, 99, " 0"}, {79, 198, "99"},
    // Codes without a conversion.
    {2, 5, kPrevious}, {3, 5, kPrevious}, {4, 5, kPrevious}, {5, 5, kPrevious}, {7, 5, kPrevious},
    {20, 5, kPrevious}, {21, 5, kPrevious}, {26, 5, kPrevious}, {35, 5, kPrevious},
    {44, 5, kPrevious}, {66, 5, kPrevious}, {68, 5, kPrevious}, {80, 5, kPrevious},
    {1000, 5, kPrevious},
};
// clang-format on

TEST(DisplayFormatTest, EveryCodeGivesItsText) {
    // The failure message names the code and value, because many rows share a code.
    for (const FormatCase& c : kFormatCases) {
        EXPECT_EQ(format(c), c.expected) << "code " << c.code << " value " << c.value;
    }
}

// Every code from 0 to 80 must appear in the table at least once, including the codes listed as
// having no conversion, so a new converter cannot go untested.
TEST(DisplayFormatTest, TheCasesCoverEveryCodeUpTo80) {
    std::set<std::uint32_t> codes;
    for (const FormatCase& c : kFormatCases)
        codes.insert(c.code);
    for (std::uint32_t code = 0; code <= 80; ++code)
        EXPECT_TRUE(codes.count(code)) << code;
}

// Each code from 0 to 81 is fed NaN, both infinities, the float extremes, negatives and values far
// beyond int range under four different contexts. Only the text length is checked, so the test
// passes as long as nothing crashes and no text runs past 79 characters.
TEST(DisplayFormatTest, HostileValuesNeverCrashAndLookupsStayInTheirTables) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            -1.0f,
                            -0.6f,
                            2.5e9f,
                            -2.5e9f};
    for (std::uint32_t code = 0; code <= 81; ++code) {
        for (const float value : values) {
            // These four contexts cover a tempo at its maximum, BPM display, a unit suffix and an
            // infinite reverb time.
            for (const auto& context : {withTempo(5000, 5000), withBPM(), withUnit("", "ms"),
                                        withReverbTime(std::numeric_limits<float>::infinity())}) {
                // The expected text is left empty because this test never compares it.
                FormatCase c{code, value, "", context};
                const std::string text = format(c);
                EXPECT_LT(text.size(), 80u) << code << " " << value;
            }
        }
    }
}

TEST(ConverterTest, RoundingAddsAHalfAndTruncatesTowardZero) {
    EXPECT_EQ(ValueToStringConvHelper::GetIntValue(2.5f), 3);
    EXPECT_EQ(ValueToStringConvHelper::GetIntValue(2.49f), 2);
    EXPECT_EQ(ValueToStringConvHelper::GetIntValue(-2.7f), -2);
    EXPECT_EQ(ValueToStringConvHelper::GetIntValue(std::nanf("")), 0);
    EXPECT_EQ(ValueToStringConvHelper::GetIntValue(1e20f),
              ValueToStringConvHelper::kDisplayIntLimit);
    EXPECT_EQ(ValueToStringConvHelper::GetIntValue(-1e20f),
              -ValueToStringConvHelper::kDisplayIntLimit);
}

// Calling the converters directly bypasses the format-code selection and reuses one text string,
// so a converter that writes nothing leaves the previous result in place.
TEST(ConverterTest, ConvertersNoFormatSelects) {
    ValueToStringConvHelper helper;
    std::string text;
    // 999.9 shows as 999, not 1000, so this converter drops the fraction instead of rounding, and
    // it pads the number to four characters.
    helper.Conv_Delay_0_1000ms(999.9f, text);
    EXPECT_EQ(text, " 999ms");
    // The ends of the range, 0 and 99, map to 0.04Hz and 15.00Hz.
    helper.Speed04to15hz(0, text);
    EXPECT_EQ(text, "0.04Hz");
    helper.Speed04to15hz(99, text);
    EXPECT_EQ(text, "15.00Hz");
    helper.Conv_Size_4_20m(11, text);
    EXPECT_EQ(text, "20m");
    // Value 10 lies past this converter's table, so the "20m" left by the previous call remains.
    helper.Conv_Size_4_16m(10, text);
    EXPECT_EQ(text, "20m");  // past its table: unchanged
}

// These converters use the value as given rather than rounding it to a table position first.
TEST(ConverterTest, UnroundedSpeedsFollowTheValue) {
    ValueToStringConvHelper helper;
    std::string text;
    helper.Conv_Speed_p05_16h(47.6f, text);
    EXPECT_EQ(text, "0.53Hz");
    // 0.4 gives 0.04Hz, which is neither "Stop" (the text for 0) nor 0.05Hz (the text for 1).
    helper.Conv_Speed_p05_8h_Stop(0.4f, text);
    EXPECT_EQ(text, "0.04Hz");
}

}  // namespace
