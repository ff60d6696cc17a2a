// TarnoEditor's parameter model: the 16 Audio Unit parameters, the list texts, and every
// parameter's label and value text through the Tarno numbering of the display formats.
#include <gmock/gmock.h>

#include <cmath>

#include "tarno/params/TarnoValueToString.h"
#include "tarno/params/XParamInfoTarno.h"
#include "tarno/params/tarno_au_parameter_table.h"
#include "tarno/tables/tarno_param_table.h"
#include "tarno/tables/tarno_type_maps.h"
#include "tarno_test_support.h"

namespace tarno_test {
namespace {

using ::testing::ElementsAre;

// Each row is what a host sees for the parameter at that index: name, short name, unit, range and
// default.
TEST(TarnoParameterTable, SixteenParametersAsHostsSeeThem) {
    namespace au = platform::au;
    struct Row {
        const char* name;
        const char* shortName;
        au::ParameterUnit unit;
        float min, max, defaultValue;
    };
    const auto indexed = au::ParameterUnit::indexed;
    const auto generic = au::ParameterUnit::generic;
    // Both mixes carry the same names, the bypasses default to 1 on an indexed 0..1 range, and the
    // preset number runs 1..20 while each type runs 0..31.
    const Row rows[] = {
        {"Preset Number", "Preset Number", indexed, 1, 20, 1},
        {"Processor 1 Type", "Proc1 Type", indexed, 0, 31, 0},
        {"Processor 2 Type", "Proc2 Type", indexed, 0, 31, 0},
        {"Effects_Mix", "Effects Mix", generic, 0, 99, 0},
        {"Effects_Mix", "Effects Mix", generic, 0, 99, 0},
        {"Processor1_Control1", "Proc1 Control1", generic, 0, 99, 0},
        {"Processor1_Control2", "Proc1 Control2", generic, 0, 99, 0},
        {"Processor1_Control3", "Proc1 Control3", generic, 0, 99, 0},
        {"Processor1_Tempo", "Proc1 Tempo", generic, 0, 99, 0},
        {"Processor1_Bypass", "Proc1 Bypass", indexed, 0, 1, 1},
        {"Processor2_Control1", "Proc2 Control1", generic, 0, 99, 0},
        {"Processor2_Control2", "Proc2 Control2", generic, 0, 99, 0},
        {"Processor2_Control3", "Proc2 Control3", generic, 0, 99, 0},
        {"Processor2_Tempo", "Proc2 Tempo", generic, 0, 99, 0},
        {"Processor2_Bypass", "Proc2 Bypass", indexed, 0, 1, 1},
        {"Processor_Mode", "Proc Mode", indexed, 0, 3, 0},
    };
    // Matching counts make the loop below cover every table entry, neither more nor fewer.
    ASSERT_EQ(std::size(rows), tarno::s_AUParamInfoArray.size());
    XParamInfoTarno info;
    EXPECT_EQ(info.getNumberOfPIParams(), 16);
    // 362 device parameters stand behind the 16 host ones.
    EXPECT_EQ(info.GetNumberOfQELParams(), 362);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("parameter " + std::to_string(i));
        const au::ParameterInfo& p = info.getParamInfoArray()[i];
        EXPECT_EQ(p.name, rows[i].name);
        EXPECT_EQ(p.cfNameString, rows[i].shortName);
        EXPECT_EQ(p.unit, rows[i].unit);
        EXPECT_EQ(p.minValue, rows[i].min);
        EXPECT_EQ(p.maxValue, rows[i].max);
        EXPECT_EQ(p.defaultValue, rows[i].defaultValue);
    }
}

// Published IDs are 65000 plus the parameter index: 65000 is the preset number, 65001 and 65002
// the types, 65009 and 65014 the bypasses, 65015 the mode.
TEST(TarnoParameterTable, ListTextsByPublishedID) {
    XParamInfoTarno info;
    auto texts = [&](std::uint32_t id) { return info.GetParameterValueStrings(id); };
    EXPECT_EQ(texts(65000)->size(), 20u);
    // at(7) is the eighth text, so the preset texts count from P1.
    EXPECT_EQ(texts(65000)->at(7), " P8 ");
    for (std::uint32_t id : {65001u, 65002u}) {
        ASSERT_EQ(texts(id)->size(), 32u);
        EXPECT_EQ(texts(id)->front(), " Small Hall");
        EXPECT_EQ(texts(id)->at(17), " Digital Delay");
        EXPECT_EQ(texts(id)->back(), " Detune");
    }
    EXPECT_THAT(*texts(65009), ElementsAre(" Bypass Off", " Bypass On"));
    EXPECT_THAT(*texts(65014), ElementsAre(" Bypass Off", " Bypass On"));
    EXPECT_THAT(*texts(65015), ElementsAre("  Mono", "  Cascade", "  Dual Stereo", "  Mono Split"));
    // IDs without a list give an empty result: 0 and 3 lie below the range, 65003 and 65008 are a
    // mix and a tempo, and 65016 and 65033 lie past the sixteen parameters.
    for (std::uint32_t id : {0u, 3u, 65003u, 65008u, 65016u, 65033u})
        EXPECT_FALSE(texts(id)) << id;
}

TEST(TarnoParameterTable, RepeatedIDsResolveToTheirFirstRow) {
    XParamInfoTarno info;
    // Lookup stops at the first row holding an ID, so the later row with format 9 is never
    // reached.
    EXPECT_EQ(info.GetQELParamInfo(0x3C2)->displayFormat, 1u);  // the later row has format 9
    EXPECT_EQ(info.GetQELParamInfo(0x787)->label, std::string("Blank"));
    // An unknown ID still yields a row, the blank one with ID 0, so the result can be
    // dereferenced.
    EXPECT_EQ(info.GetQELParamInfo(0x12345)->paramID, 0u);  // unknown: the blank row
    EXPECT_TRUE(info.IsValidDeviceValue(0xC40, 0x409));
    EXPECT_FALSE(info.IsValidDeviceValue(0xC40, 17));  // a position is no type ID
    // The mode takes 0..3, so 4 is refused.
    EXPECT_FALSE(info.IsValidDeviceValue(0xC43, 4));
}

class TarnoTexts : public TarnoTest {
protected:
    // The library is only created, not started, so these texts come from the parameter objects
    // alone.
    TarnoTexts() : lib(NewLibrary()) {}
    // Processor 1 on effect type `position`, as the unit would report it.
    void SetType1(int position) {
        // Converts the list position to the type ID through s_EngMapType, since a value from the
        // device is an ID, not a position.
        lib->GetParamObj(slot::kType1)
            ->SetValueFromDevice(
                static_cast<int>(tarno::s_EngMapType[static_cast<std::size_t>(position)]), 0);
    }
    // Sets the value straight on the object, skipping host scaling; the text starts as a marker,
    // so a value with no text shows as "(unchanged)".
    std::string Text(int index, float value) {
        lib->GetParamObj(index)->SetValue(value);
        std::string text = "(unchanged)";
        lib->GetParamValueString(index, text);
        return text;
    }
    std::string Label(int index) {
        std::string text;
        lib->GetParamLabelString(index, text);
        return text;
    }
    std::unique_ptr<XDeviceLibTarno> lib;
};

TEST_F(TarnoTexts, EveryParametersLabelAndValueText) {
    struct Case {
        int type;  // processor 1's effect type position
        int index;
        float value;
        const char* label;
        const char* text;
        // With 0 the value is set directly; otherwise it goes through SetParamFromPlugin, which
        // scales it from the host range.
        float hostMax = 0;  // not 0: the value is a host's, on a range of 0..hostMax
    };
    // Worked examples: type 6's decay is 200 ms plus 10 ms a step, so 30 gives 500 ms and 59.9
    // gives 799 ms, and its host case, 50 of 99, scales to about 30.3 and so 503 ms; DuckThresh is
    // the value minus 70, with 69.9 truncated to 69 and so -1 dB; the cents amount is the value
    // minus 24; values with no text, such as Ratio 23 or Frequency 41, leave the marker.
    const Case cases[] = {
        {0, slot::kType1, 0, "Blank", "0"},
        {0, slot::kMix1, 50, "Mix 1 ", "50"},
        {0, slot::kMix2, 7, "Mix 2 ", "7"},
        {0, slot::kBypass1, 1, "Blank", "1"},
        {0, slot::kProcessorMode, 2, "", " "},
        {0, slot::kControl1_1, 42, "PreDelay", "42ms"},
        {0, slot::kControl1_1 + 1, 0, "Decay", "600ms"},
        {0, slot::kControl1_1 + 1, 99, "Decay", "2.00s "},
        {0, slot::kControl1_1 + 2, 50, "Liveliness", "50"},
        {1, slot::kControl1_1, 50, "PreDelay", "50ms"},
        {1, slot::kControl1_1, 60, "PreDelay", "70ms"},
        {1, slot::kControl1_1, 95, "PreDelay", "200ms"},
        {6, slot::kControl1_1 + 1, 0, "Decay", "200ms"},
        {6, slot::kControl1_1 + 1, 30, "Decay", "500ms"},
        {6, slot::kControl1_1 + 1, 60, "Decay", "800ms"},
        {6, slot::kControl1_1 + 1, 59.9f, "Decay", "799ms"},
        {6, slot::kControl1_1 + 1, 50, "Decay", "503ms", 99},
        {6, slot::kControl1_1 + 2, 10, "Diffusion", "10"},
        {15, slot::kControl1_1 + 2, 10, "Boing", "10"},
        {16, slot::kControl1_1 + 1, 99, "Feedback", "99"},
        {16, slot::kControl1_1 + 1, 99.6f, "Feedback", "Hold"},
        {16, slot::kControl1_1 + 1, 100, "Feedback", "Hold"},
        {16, slot::kControl1_1 + 2, 0, "DuckThresh", "-70dB"},
        {16, slot::kControl1_1 + 2, 69.9f, "DuckThresh", " -1dB"},
        {16, slot::kControl1_1 + 2, 69.99995f, "DuckThresh", "  0dB"},
        {16, slot::kControl1_1 + 2, 70, "DuckThresh", "  0dB"},
        {16, slot::kTempo1, 999, "Tempo", "999ms"},
        {16, slot::kTempo1, 1005, "Tempo", "1.00sec"},
        {16, slot::kTempo1, 2500, "Tempo", "2.50sec"},
        {19, slot::kControl1_1 + 2, 16, "Ratio", "12:7"},
        {19, slot::kControl1_1 + 2, 16.9f, "Ratio", "12:7"},
        {19, slot::kControl1_1 + 2, 23, "Ratio", "(unchanged)"},
        {22, slot::kControl1_1, 11, "Ratio", "∞:1"},
        {22, slot::kControl1_1, 5, "Ratio", "3:1"},
        {22, slot::kControl1_1, 4.99f, "Ratio", "2.5:1"},
        {22, slot::kControl1_1 + 1, 0, "Frequency", "1600Hz"},
        {22, slot::kControl1_1 + 1, 39, "Frequency", "9600Hz"},
        {22, slot::kControl1_1 + 1, 40, "Frequency", "10kHz"},
        {22, slot::kControl1_1 + 1, 41, "Frequency", "(unchanged)"},
        {22, slot::kControl1_1 + 2, 2, "BW", "1/12Oct"},
        {23, slot::kControl1_1, 50, "Threshold", "-20dB"},
        {23, slot::kControl1_1 + 1, 0, "Ratio", "1.2:1"},
        {23, slot::kControl1_1 + 2, 12, "Gain", "12dB"},
        {24, slot::kControl1_1, 57, "Speed", "57"},
        {24, slot::kControl1_1 + 2, 8.7f, "Voices", "8"},
        {30, slot::kControl1_1, 12, "Amount", "12semi"},
        {30, slot::kControl1_1 + 1, 0, "Up/down", "Down"},
        {30, slot::kControl1_1 + 1, 1, "Up/down", "Up"},
        {30, slot::kControl1_1 + 2, 0, "Freq", "1600Hz"},
        {30, slot::kControl1_1 + 2, 55, "Freq", "20kHz"},
        {31, slot::kControl1_1, 0, "Amount 1", "-24cents"},
        {31, slot::kControl1_1, 24, "Amount 1", "  0cents"},
        {31, slot::kControl1_1, 48, "Amount 1", " 24cents"},
        {31, slot::kControl1_1 + 2, 33, "Spread", "33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", parameter " + std::to_string(c.index) +
                     ", value " + std::to_string(c.value));
        // Processor 1's type is set before each case because the labels and texts of its controls
        // follow the type.
        SetType1(c.type);
        EXPECT_EQ(Label(c.index), c.label);
        if (c.hostMax != 0) {
            lib->SetParamFromPlugin(c.index, c.value, c.hostMax);
            std::string text = "(unchanged)";
            lib->GetParamValueString(c.index, text);
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_EQ(Text(c.index, c.value), c.text);
        }
    }
}

TEST_F(TarnoTexts, DelayTimesAreCoefficientsOfTheTempo) {
    // Control texts here are the tempo times a coefficient read from the value: at tempo 1000, 0
    // gives 250 ms, 36 gives 1000 ms and 72 gives 2000 ms; at tempo 1500, 72 would give 3000 ms,
    // but the text shows the 2500 ms maximum.
    SetType1(16);  // Studio Delay: tempo at most 2500 ms
    for (const auto& [tempo, value, text] :
         {std::tuple{1000.0f, 0.0f, "250ms"}, std::tuple{1000.0f, 36.0f, "1.00sec"},
          std::tuple{1000.0f, 72.0f, "2.00sec"}, std::tuple{1500.0f, 72.0f, "2.50sec"}}) {
        lib->GetParamObj(slot::kTempo1)->SetValue(tempo);
        EXPECT_EQ(Text(slot::kControl1_1, value), text) << tempo << " " << value;
    }
    // Processor 2 reads its own tempo.
    lib->GetParamObj(slot::kType2)->SetValueFromDevice(0x409, 0);
    lib->GetParamObj(slot::kTempo2)->SetValue(400.0f);
    EXPECT_EQ(Text(slot::kControl1_2, 36.0f), "400ms");
}

TEST_F(TarnoTexts, ReverbTimesSpanTheirRangeAndRowsWithoutDataHaveNone) {
    SetType1(0);  // Small Hall: 0.6 s .. 2.0 s
    // Calc_RT60 takes the value on a 0..1 scale and returns an optional time in seconds.
    auto* decay = static_cast<XParamTarno*>(lib->GetParamObj(slot::kControl1_1 + 1));
    EXPECT_NEAR(*decay->Calc_RT60(0.0f), 0.6f, 1e-5f);
    EXPECT_NEAR(*decay->Calc_RT60(1.0f), 2.0f, 1e-5f);
    SetType1(14);  // Arena: 2.2 s .. 16 s
    EXPECT_NEAR(*decay->Calc_RT60(1.0f), 16.0f, 1e-4f);
    for (int type : {6, 7}) {  // the gated and reverse reverbs have no data
        SetType1(type);
        EXPECT_FALSE(decay->Calc_RT60(0.5f)) << type;
    }
    SetType1(20);  // not a reverb
    // A non-reverb returns a present zero, unlike the empty result for the reverbs without data.
    EXPECT_EQ(decay->Calc_RT60(0.5f), 0.0f);
    // A decay outside its range from the unit gives no time rather than a number made up.
    SetType1(0);
    // 40 lies outside 0..1, so no time comes back, and a device value of 4000 likewise shows
    // "---".
    EXPECT_FALSE(decay->Calc_RT60(40.0f));
    EXPECT_EQ(Text(slot::kControl1_1 + 1, 4000), "---");
}

TEST(TarnoConverters, TruncationTakesWholeNumbersThatFloatNoiseMissed) {
    using H = tarno::ValueToStringConvHelper;
    // 69.9 truncates to 69, while 69.9999 lies close enough to 70 to count as 70; truncation goes
    // toward zero, so -2.7 gives -2.
    EXPECT_EQ(H::GetTruncatedValue(69.9f), 69);
    EXPECT_EQ(H::GetTruncatedValue(69.9999f), 70);
    EXPECT_EQ(H::GetTruncatedValue(-2.7f), -2);
    // NaN gives 0, and huge magnitudes clamp to ±kDisplayIntLimit.
    EXPECT_EQ(H::GetTruncatedValue(std::nanf("")), 0);
    EXPECT_EQ(H::GetTruncatedValue(1e30f), H::kDisplayIntLimit);
    EXPECT_EQ(H::GetTruncatedValue(-1e30f), -H::kDisplayIntLimit);
}

}  // namespace
}  // namespace tarno_test
