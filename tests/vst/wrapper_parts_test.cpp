// Small pieces of the VST wrappers: the tempo light's states and colours, the display callbacks
// with no effect behind them, the text helpers nothing installs yet, and the programs' names.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/render.h"
#include "platform/ui/window.h"
#include "platform/vst/gui/frame.h"
#include "vst/CLEDWnd.h"
#include "vst/StringConvert.h"
#include "vst/TarnoStringConvert.h"
#include "vst/WrapperProgram.h"

namespace {

namespace vst = platform::vst;

// A state outside the light's range is set right after state 1, and each one brings the light back
// to 0 rather than leaving it at 1: 7 and 4 are too high, and -1 is negative.
TEST(TempoLight, StatesAndColours) {
    CLEDWnd led({0, 0, 4, 4}, nullptr, -5);
    EXPECT_EQ(led.GetState(), 0);
    for (const int bad : {7, -1, 4}) {
        led.SetState(1);
        led.SetState(bad);
        EXPECT_EQ(led.GetState(), 0) << bad;
    }
    // The current state again marks nothing.
    led.setDirty(false);
    // The dirty flag is cleared first, so the check sees only what setting the current state does.
    led.SetState(0);
    EXPECT_FALSE(led.isDirty());
    // Another state's colour is kept without a paint; it shows when that state comes.
    const vst::CColor lit{191, 191, 0, 255};
    // Changing the colour of a state that is not showing leaves the light clean; the repaint comes
    // only when state 1 is switched on below.
    led.SetColor(1, lit);
    EXPECT_FALSE(led.isDirty());
    led.SetState(1);
    EXPECT_TRUE(led.isDirty());
    EXPECT_EQ(led.GetColor(1), lit);
    led.setDirty(false);
    // The lit colour belongs to the showing state 1, so changing it marks the light for repaint.
    led.SetLitColor({1, 2, 3, 255});
    EXPECT_TRUE(led.isDirty());
}

TEST(TempoLight, DrawsItsColourAroundItsSquare) {
    vst::CFrame frame({0, 0, 20, 20}, nullptr, nullptr);
    auto* led = new CLEDWnd({8, 8, 12, 12}, nullptr, -5);
    led->SetLitColor({191, 191, 0, 255});
    led->SetState(1);
    frame.addView(led);
    auto image = platform::ui::renderWindow(frame.window());
    // Pixel (10, 10) lies inside the light's square from 8 to 12. Its red should be about 191/255
    // ≈ 0.749, and its blue should be 0.
    const auto p = image->pixel(10, 10);
    EXPECT_NEAR(p.red, 191 / 255.0, 0.01);
    EXPECT_NEAR(p.blue, 0, 0.01);
}

TEST(DisplayCallbacks, WithoutAnEffectTheTextStays) {
    char text[40] = "as it was";
    // With a null effect, these two callbacks leave the buffer as it was.
    StringConvertValueOf<3>(0.5f, text, nullptr);
    StringConvertLabelOf<19>(0.5f, text, nullptr);
    EXPECT_STREQ(text, "as it was");
    StringConvert_Default(0.5f, text, nullptr);
    EXPECT_STREQ(text, "0.0 default");
    // Zero has no level in dB, so it prints as minus infinity; the flag asks for the one-byte
    // form.
    dB2string(0, text);
    EXPECT_STREQ(text, "-\u221E");
    dB2string(0, text, true);
    EXPECT_STREQ(text, "-\xB0");
    // A value of 10 gives 20·log10(10) = 20, printed with five decimals.
    dB2string(10, text);
    EXPECT_STREQ(text, "20.00000");
    long2string(42, text);
    // The number is right-aligned in seven characters, five spaces and then 42, and anything too
    // wide prints as "Huge!".
    EXPECT_STREQ(text, "     42");
    long2string(100000000L, text);
    EXPECT_STREQ(text, "Huge!");
    float2string(-1234.56789f, text);
    EXPECT_LE(std::strlen(text), 8u);
}

// ATarno's callbacks: the mix, the balance and three controls per engine; none elsewhere.
TEST(DisplayCallbacks, TarnoHasOnePerDisplayedParameter) {
    // The loop also tries one index below the table and some above it. Eight indices have
    // callbacks: 1, 2, 4–6 and 10–12.
    for (int index = -1; index <= 15; ++index) {
        const bool displayed =
            index == 1 || index == 2 || (index >= 4 && index <= 6) || (index >= 10 && index <= 12);
        EXPECT_EQ(tarno::TarnoValueConvert(index) != nullptr, displayed) << index;
        EXPECT_EQ(tarno::TarnoLabelConvert(index) != nullptr, displayed) << index;
    }
    EXPECT_EQ(tarno::TarnoValueConvert(5), tarno::StringConvert_Eng1C2Val);
    EXPECT_EQ(tarno::TarnoLabelConvert(12), tarno::StringConvert_Eng2C3Lab);
    char text[40] = "as it was";
    tarno::StringConvert_MixVal(0.5f, text, nullptr);
    tarno::StringConvert_Eng2C3Lab(0.5f, text, nullptr);
    EXPECT_STREQ(text, "as it was");
    // A negative level takes the same one-byte form as zero does with the flag.
    tarno::dB2string(-1, text);
    EXPECT_STREQ(text, "-\xB0");
}

// The label after a display is the unit only where the display is a bare number.
TEST(DisplayCallbacks, UnitLabelFollowsOnlyABareNumber) {
    struct Case {
        const char* display;
        const char* unit;
        const char* label;
    };
    // The unit is kept only for a signed number, where surrounding spaces are allowed. Text after
    // the digits, a colon, words, an empty string, a lone sign, a second point or an empty unit
    // all give an empty label.
    for (const Case& c : std::initializer_list<Case>{
             {"81", "ms", "ms"},
             {" -3.5 ", "dB", "dB"},
             {"+12", "semi", "semi"},
             {"81ms", "ms", ""},
             {"1.41s ", "ms", ""},
             {"-70dB", "dB", ""},
             {"1:12", "", ""},
             {"1:12", "%", ""},
             {"Left 12", "%", ""},
             {"Small Hall", "ms", ""},
             {"48", "", ""},
             {"", "ms", ""},
             {"-", "dB", ""},
             {"1.2.3", "ms", ""},
         })
        EXPECT_EQ(string_convert::unitLabel(c.display, c.unit), c.label)
            << '"' << c.display << "\" " << c.unit;
}

TEST(Programs, KeepTwentyThreeCharactersAndTheirRange) {
    // The program has 33 parameters, so the valid indices are 0 to 32. Writes to 33 and -1 are
    // dropped, and reads outside that range give 0.
    WrapperProgram program(33);
    EXPECT_STREQ(program.getName(), "Init");
    program.setName("A program name longer than the limit");
    EXPECT_EQ(std::strlen(program.getName()), 23u);
    program.setParameter(32, 0.5f);
    program.setParameter(33, 0.7f);
    program.setParameter(-1, 0.7f);
    EXPECT_EQ(program.getParameter(32), 0.5f);
    EXPECT_EQ(program.getParameter(33), 0.0f);
    EXPECT_EQ(program.getParameter(-3), 0.0f);
}

}  // namespace
