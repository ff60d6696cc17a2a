// The parameter tables, list texts and displays of each build, side by side: where the Vanta
// modes differ from the Pelko unit and from each other.
#include <cmath>

#include "device/params/XParamInfoVanta.h"
#include "tests/device/vanta/vanta_test_support.h"

namespace vanta_test {
namespace {

struct Build {
    const char* name;
    const ParamTableSet& tables;
};

class Tables : public ::testing::Test {
protected:
    platform::ScopedTraceCapture traces;
    const Build builds[4] = {{"Pelko", PelkoParamTables()},
                             {"DualStereo", VantaDualStereoParamTables()},
                             {"Stereo", VantaStereoParamTables()},
                             {"Surround", VantaSurroundParamTables()}};
};

TEST_F(Tables, RowsTheVantaUnitDefinesDifferently) {
    struct Expect {
        int bassFreqMax;
        const char* feedbackDelay;
        const char* feedbackLevel;
        int routingMax;
    };
    const Expect expected[4] = {{13, "Fback Dly", "Fback Lvl", 4},
                                {14, "FbackDLY", "FBK LVL", 4},
                                {14, "FbackDLY", "FBK LVL", 4},
                                {14, "FbackDLY", "FBK LVL", 1}};
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(builds[b].name);
        XParamInfoVanta info(nullptr, &builds[b].tables);
        EXPECT_EQ(info.GetQELParamInfo(0x797)->maxValue, float(expected[b].bassFreqMax));
        EXPECT_STREQ(info.GetQELParamInfo(0x79B)->label, expected[b].feedbackDelay);
        EXPECT_STREQ(info.GetQELParamInfo(0x79C)->label, expected[b].feedbackLevel);
        EXPECT_EQ(info.GetQELParamInfo(kParamID_Routing)->maxValue, float(expected[b].routingMax));
        // Everything else is the family's row.
        EXPECT_EQ(info.GetQELParamInfo(0x7A3), &s_QELParamInfo[287]);
    }
    XParamInfoVanta surround(nullptr, &VantaSurroundParamTables());
    EXPECT_TRUE(surround.IsValidDeviceValue(kParamID_Routing, 0x606));
    EXPECT_FALSE(surround.IsValidDeviceValue(kParamID_Routing, 0x604));
}

TEST_F(Tables, AudioUnitRangesAndListTextsPerBuild) {
    struct Expect {
        float routingMax;
        float typeMax;
        float proc2ControlMax;
        std::size_t routings;
        const char* firstRouting;
        std::size_t types;  // in half-processor routing
        const char* thirdType;
    };
    const Expect expected[4] = {
        {4, 31, 99, 5, "  Dual Mono", 32, " Small Plate"},
        {4, 31, 99, 5, "  Dual Mono", 32, " Small Plate"},
        {4, 31, 99, 5, "  Dual Mono", 32, " Drum Hall"},  // always the whole-processor list
        {1, 0, 0, 2, "  2in 4out", 1, nullptr},
    };
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(builds[b].name);
        XParamInfoVanta info(nullptr, &builds[b].tables);
        const platform::au::ParameterInfo* au = info.getParamInfoArray();
        EXPECT_EQ(au[kSlotRouting].maxValue, expected[b].routingMax);
        EXPECT_EQ(au[kSlotType1].maxValue, expected[b].typeMax);
        EXPECT_EQ(au[kSlotType2].maxValue, expected[b].typeMax);
        for (int p = kSlotControl1_2; p < kSlotControl1_2 + kNumControls; ++p)
            EXPECT_EQ(au[p].maxValue, expected[b].proc2ControlMax) << p;
        EXPECT_EQ(au[kSlotControl1_1].maxValue, 99.0f);
        const auto routings = info.GetParameterValueStrings(kPublishedParamIDBase + kSlotRouting);
        ASSERT_TRUE(routings);
        EXPECT_EQ(routings->size(), expected[b].routings);
        EXPECT_EQ(routings->front(), expected[b].firstRouting);
        for (int index : {kSlotType1, kSlotType2}) {
            const auto types = info.GetParameterValueStrings(kPublishedParamIDBase + index);
            ASSERT_TRUE(types);
            EXPECT_EQ(types->size(), expected[b].types);
            if (expected[b].thirdType) {
                EXPECT_EQ((*types)[2], expected[b].thirdType);
            }
        }
        EXPECT_EQ(info.GetParameterValueStrings(kPublishedParamIDBase)->size(), 20u);
        EXPECT_EQ(info.GetParameterValueStrings(kPublishedParamIDBase + kSlotBypass2)->size(), 2u);
    }
    XParamInfoVanta surround(nullptr, &VantaSurroundParamTables());
    EXPECT_EQ(surround.GetParameterValueStrings_VantaEffectsList(true),
              std::vector<std::string>{" Surround Hall"});
}

// The text device parameter `id` shows for `value` with a build's tables ("(unchanged)" when the
// converter leaves the caller's text as it was).
std::string Text(const ParamTableSet& tables, int id, float value) {
    XParamInfoVanta info(nullptr, &tables);
    std::string text = "(unchanged)";
    ValueToStringConvHelper(tables.texts)
        .FormatDisplayValue(info.GetQELParamInfo(id)->displayFormat, value, DisplayContext{}, text);
    return text;
}

TEST_F(Tables, DisplaysTheVantaUnitWordsDifferently) {
    struct Case {
        int id;
        float value;
        const char* pelko;
        const char* vanta;
    };
    const Case cases[] = {
        {0x7A3, 16, "40.0m", "40m"},           // surround room size
        {0x7A3, 6, "10.0m", "10m"},            //
        {0x690, 105, "  5cents", "  5Cents"},  // detune shift
        {0x690, 0, "-100cents", "-100Cents"},
        {0x75F, 99, "0", "0 "},                 // pan, centre
        {0x75F, 0, " 99Left", " 99Left"},       // pan, left: as before
        {0x797, 13, "2.0kHz", "2.0kHz"},        // bass frequency, last text
        {0x797, 14, "(unchanged)", "---"},      // the Vanta unit's one step more
        {0x489, 45, " 90\u00B0", " 90\u00B0"},  // phase: the degree sign
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(PelkoParamTables(), c.id, c.value), c.pelko) << std::hex << c.id;
        EXPECT_EQ(Text(VantaDualStereoParamTables(), c.id, c.value), c.vanta) << std::hex << c.id;
    }
}

// The reverb time the unit shows: decay fraction d between the gains, room size `size` (m).
double ExpectedSeconds(double gainMin, double gainMax, double d, double size) {
    const double level = std::log10(gainMin + (gainMax - gainMin) * d);
    const double t = 637.5 / (-48000.0 * level) * 0.9;
    return std::floor((std::floor(t * 64000.0) * size + 32) / 64) / 1000.0;
}

std::uint32_t Decay(XDeviceLibVanta& lib) {
    return static_cast<std::uint32_t>(lib.GetParamObj(kSlotControl1_1 + 1)->GetQELParamID());
}

class ReverbTime : public VantaLibraryTest {
protected:
    RecordingOwner owner;
    // The value text of control 2 (the decay) of processor 1 with control 3 (the size) at `size`.
    std::string DecayText(XDeviceLibVanta& lib, float decay, float size) {
        lib.SetParamFromPlugin(kSlotControl1_1 + 2, size, 0.0f);
        lib.SetParamFromPlugin(kSlotControl1_1 + 1, decay, 0.0f);
        std::string text;
        lib.GetParamValueString(kSlotControl1_1 + 1, text);
        return text;
    }
};

TEST_F(ReverbTime, TheSurroundReverbTakesItsSizeFromItsControlAndItsOwnGains) {
    auto lib = NewLibrary(kSurround, &owner);
    ASSERT_EQ(Decay(*lib), 0x78Bu);
    // The display: seconds above one second, else whole milliseconds.
    auto shown = [](double gain) {
        const double t = ExpectedSeconds(gain, gain, 0, 40.0);
        char text[32];
        if (t > 1.0)
            std::snprintf(text, sizeof text, "%4.2fs ", t);
        else
            std::snprintf(text, sizeof text, "%dms", static_cast<int>(t * 1000 + 0.5));
        return std::string(text);
    };
    EXPECT_EQ(DecayText(*lib, 0, 16), shown(0.3));  // 40 m
    EXPECT_EQ(DecayText(*lib, 99, 16), shown(0.95));
    EXPECT_NE(DecayText(*lib, 99, 16), DecayText(*lib, 99, 0));  // 4 m is another time
    // A size value outside the control's 0..16 has no size: no time either.
    EXPECT_EQ(DecayText(*lib, 50, 17), "---");
    EXPECT_EQ(DecayText(*lib, 50, -2), "---");
}

// Whole unit, Small Hall chosen in the editor: until the unit reports a size of the table, the
// size control holds what its earlier control left there, which is no size the unit has, so the
// decay shows no time (as the surround reverb does); once the unit reports its size, the table's.
TEST_F(ReverbTime, WholeUnitSmallHallShowsNoTimeUntilTheUnitReportsASizeOfItsTable) {
    // Half routing, Small Hall: control 3 is the liveliness (0..99).
    auto lib = NewLibrary(kDualStereoA, &owner);
    lib->SetParamFromPlugin(kSlotRouting, 0.0f, 4.0f);
    lib->SetParamFromPlugin(kSlotType1, 0.0f, 31.0f);
    lib->SetParamFromPlugin(kSlotControl1_1 + 2, 48.0f, 0.0f);
    // One effect over the whole unit, Small Hall: control 3 is now the size (8..20 m over 0..7)
    // and still holds 48 until the unit reports its own value.
    lib->SetParamFromPlugin(kSlotRouting, 4.0f, 4.0f);
    lib->SetParamFromPlugin(kSlotType1, 0.0f, 31.0f);
    ASSERT_EQ(lib->GetParamObj(kSlotControl1_1 + 2)->GetQELParamID(), 0x79D);
    auto decayText = [&](float decay) {
        lib->SetParamFromPlugin(kSlotControl1_1 + 1, decay, 0.0f);  // the knob turned
        std::string text;
        lib->GetParamValueString(kSlotControl1_1 + 1, text);
        return text;
    };
    for (float decay : {0.0f, 60.0f, 99.0f})
        EXPECT_EQ(decayText(decay), "---") << decay;
    // The unit reports its size: 20 m, the table's last.
    lib->GetParamObj(kSlotControl1_1 + 2)->SetValueFromDevice(7, 0);
    for (float decay : {0.0f, 60.0f, 99.0f}) {
        const double seconds = ExpectedSeconds(0.44f, 0.85f, decay / 99.0, 20.0);
        char expected[32];
        if (seconds > 1.0)
            std::snprintf(expected, sizeof expected, "%4.2fs ", seconds);
        else
            std::snprintf(expected, sizeof expected, "%dms",
                          static_cast<int>(seconds * 1000 + 0.5));
        EXPECT_EQ(decayText(decay), expected) << decay;
    }
}

TEST_F(ReverbTime, WholeUnitRoomKeepsItsEightMetresWhateverTheDiffusion) {
    // Room (whole-unit position 9): control 3 is the diffusion (0..99), not a size.
    auto lib = NewLibrary(kDualStereoA, &owner);
    lib->SetParamFromPlugin(kSlotRouting, 4.0f, 4.0f);
    lib->SetParamFromPlugin(kSlotType1, 9.0f, 31.0f);
    ASSERT_EQ(Decay(*lib), 0x78Bu);
    const std::string low = DecayText(*lib, 50, 0);
    for (float diffusion : {11.0f, 12.0f, 50.0f, 99.0f})
        EXPECT_EQ(DecayText(*lib, 50, diffusion), low) << diffusion;
    EXPECT_NE(low, "---");
}

}  // namespace
}  // namespace vanta_test
