// ATarno as a host sees it: identity, the 15 parameters and their texts, the 11 programs with
// their values (normalised: routing = mode / 3, types = type / 31), and the numbered "Init"
// programs. Without a unit: the plug-in's own answers.
#include <cstring>

#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

using AtarnoHost = VstTest;

TEST_F(AtarnoHost, IdentityAsAHostReadsIt) {
    vsthost::PluginHost& host = load("ATarno");
    const vst::AEffect* e = host.effect();
    EXPECT_EQ(e->magic, vst::kEffectMagic);
    // The ID is compared as the packed four-character constant CCONST builds, so a change in
    // character order fails here.
    EXPECT_EQ(e->uniqueID, vst::CCONST('t', 'n', 'v', 's'));
    EXPECT_EQ(e->numParams, 15);
    EXPECT_EQ(e->numPrograms, 11);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    // Each flag bit is tested alone, so the plug-in may set other flags as well.
    EXPECT_TRUE(e->flags & vst::effFlagsCanReplacing);
    EXPECT_TRUE(e->flags & vst::effFlagsHasEditor);
    EXPECT_EQ(host.text(vst::effGetEffectName), "Norvane Tarno");
    EXPECT_EQ(host.text(vst::effGetVendorString), "Tarno");
    // The comparison is exact, so the trailing space in the product string is part of what is
    // checked.
    EXPECT_EQ(host.text(vst::effGetProductString), "Tarno ");
    // The vendor version comes back as the dispatcher's return value, not through a text buffer.
    EXPECT_EQ(host.dispatch(vst::effGetVendorVersion), 1000);
    EXPECT_EQ(host.dispatch(vst::effGetPlugCategory), vst::kPlugCategEffect);
    // The editor is as large as its background.
    EXPECT_EQ(host.editorWidth(), 610);
    EXPECT_EQ(host.editorHeight(), 184);
}

TEST_F(AtarnoHost, ParameterNames) {
    vsthost::PluginHost& host = load("ATarno");
    // Indexed by parameter number: the names follow the order the programs' value tables and the
    // unit tests use, routing at 0, engine 1 at 3 to 8, engine 2 at 9 to 14.
    const char* names[15] = {"Routing",        "Mix",
                             "Balance",        "Engine 1 Type",
                             "Engine1 Param1", "Engine1 Param2",
                             "Engine1 Param3", "Engine1 Tempo",
                             "Engine1 Bypass", "Engine 2 Type",
                             "Engine2 Param1", "Engine2 Param2",
                             "Engine2 Param3", "Engine2 Tempo",
                             "Engine2 Bypass"};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(host.text(vst::effGetParamName, i), names[i]) << i;
    // Indexes from 15 up lie past the last parameter; the buffer starts non-empty, so the check
    // fails if the plug-in leaves it untouched instead of writing an empty string.
    for (const int i : {15, 16, 33}) {
        char text[64] = "host text";
        host.dispatch(vst::effGetParamName, i, 0, text);
        EXPECT_STREQ(text, "") << i;
    }
}

// The factory programs as the host reads them back after selecting each (no unit: nothing else
// changes them). Indexes not listed are 0.
TEST_F(AtarnoHost, FactoryProgramValues) {
    vsthost::PluginHost& host = load("ATarno");
    // Routing mode 1 of 0..3 normalised: 1 / 3 within the 1e-6 tolerance used below.
    constexpr float third = 0.3333333f;
    // Type numbers normalised the host's way, e.g. t(18) = 18 / 31 ≈ 0.5806.
    auto t = [](int type) { return type / 31.0f; };
    // Only the non-zero parameters are listed; the rest are filled with 0 before comparing.
    struct Row {
        const char* name;
        std::vector<std::pair<int, float>> values;
    } rows[] = {
        {"Default", {{4, 0.5f}}},
        {"Big Vocal Verb",
         {{0, third},
          {1, 0.6262626f},
          {2, 1},
          {3, t(3)},
          {4, 0.1052632f},
          {5, 0.3030303f},
          {6, 0.6666667f},
          {9, t(8)},
          {10, 0.3263158f},
          {11, 0.6161616f},
          {12, 0.6969697f}}},
        // Engine 1 on " Tape Delay": the program sets its tempo.
        {"Pop Vocals",
         {{0, 0.6666667f},
          {1, 0.5050505f},
          {2, 1},
          {3, t(18)},
          {4, 0.08333334f},
          {5, 0.5050505f},
          {6, 0.6262626f},
          {7, 0.0462f},
          {9, t(13)},
          {10, 0.19f},
          {11, 0.979798f},
          {12, 0.7272727f}}},
        {"Chorus + Plate",
         {{0, 1},
          {1, 1},
          {2, 1},
          {3, t(24)},
          {4, 0.1414141f},
          {5, 0.2525252f},
          {6, 0.4949495f},
          {9, t(9)},
          {10, 0.6842105f},
          {11, 0.7777778f},
          {12, 1}}},
        {"Extra Roomy",
         {{0, third},
          {1, 1},
          {2, 1},
          {3, t(4)},
          {4, 0.16f},
          {5, 0.7272727f},
          {6, 0.6363636f},
          {10, 0.23f},
          {11, 0.6464646f},
          {12, 0.4545455f}}},
        {"Acoustic Chamber",
         {{0, third},
          {1, 1},
          {2, 1},
          {3, t(18)},
          {4, 0.5f},
          {5, 0.7777778f},
          {6, 0.5050505f},
          {7, 0.1f},
          {8, 1},
          {9, t(5)},
          {10, 0.42f},
          {11, 0.7272727f},
          {12, 0.7171717f}}},
        {"Echoverb",
         {{0, third},
          {1, 0.2525252f},
          {2, 0.959596f},
          {3, t(17)},
          {4, third},
          {5, 0.21f},
          {6, 0.7857143f},
          {7, 0.1022f},
          {10, 0.15f},
          {11, 0.5757576f},
          {12, 0.7272727f}}},
        {"Quickie",
         {{0, third},
          {1, 1},
          {2, 1},
          {4, 0.14f},
          {5, 0.5050505f},
          {6, 0.6767676f},
          {8, 1},
          {9, t(17)},
          {10, 0.5f},
          {11, 0.03f},
          {12, 0.7428572f},
          {13, 0.041f}}},
        {"Giant Snare",
         {{0, third},
          {1, 0.6262626f},
          {2, 0.9090909f},
          {3, t(16)},
          {4, 0.1944444f},
          {5, 0.02f},
          {6, 0.6142857f},
          {7, 0.0604f},
          {9, t(10)},
          {10, 0.16f},
          {11, 0.4646465f},
          {12, 0.6161616f}}},
        {"Smooth Drm Plate",
         {{0, third},
          {1, 1},
          {2, 0.5050505f},
          {3, t(23)},
          {4, 0.9428571f},
          {5, 0.5454546f},
          {6, 0.4166667f},
          {9, t(11)},
          {10, 0.18f},
          {11, 0.3838384f},
          {12, 0.6262626f}}},
        {"Rich Drum Hall",
         {{0, third},
          {1, 1},
          {2, 0.5959596f},
          {3, t(23)},
          {4, 0.9f},
          {5, 0.7272727f},
          {6, 0.5f},
          {9, t(10)},
          {10, 0.07f},
          {11, 0.3131313f},
          {12, 0.6262626f}}},
    };
    // Row p describes program p, so the table's order must match the plug-in's program order.
    for (int p = 0; p < 11; ++p) {
        const Row& row = rows[p];
        // The indexed name is read before the program is selected, so the list answers without a
        // selection.
        EXPECT_EQ(host.text(vst::effGetProgramNameIndexed, p, -1), row.name) << p;
        // The program number travels in the value argument; the index argument stays 0.
        host.dispatch(vst::effSetProgram, 0, p);
        EXPECT_EQ(host.text(vst::effGetProgramName), row.name) << p;
        // Zero-initialised, so every parameter a row leaves out is expected to read back as 0.
        float expected[15] = {};
        for (const auto& [index, value] : row.values)
            expected[index] = value;
        for (int i = 0; i < 15; ++i)
            EXPECT_NEAR(host.getParameter(i), expected[i], 1e-6) << row.name << ", parameter " << i;
    }
    // Index 11 is one past the last program; with a null buffer the call must answer 0 without
    // writing a name.
    EXPECT_EQ(host.dispatch(vst::effGetProgramNameIndexed, 11, -1, nullptr), 0);
}

TEST_F(AtarnoHost, ProgramsStillNamedInitShowTheirNumber) {
    vsthost::PluginHost& host = load("ATarno");
    // Program 4 is the fifth, so its current name shows the one-based number: "Init 5".
    host.dispatch(vst::effSetProgram, 0, 4);
    char init[] = "Init";
    // The dispatcher takes a void pointer, so the name is passed as a writable array rather than a
    // literal.
    host.dispatch(vst::effSetProgramName, 0, 0, init);
    EXPECT_EQ(host.text(vst::effGetProgramName), "Init 5");
    // The list shows the name itself.
    EXPECT_EQ(host.text(vst::effGetProgramNameIndexed, 4, -1), "Init");
    // The last program, 10, reads back as "Init 11".
    host.dispatch(vst::effSetProgram, 0, 10);
    host.dispatch(vst::effSetProgramName, 0, 0, init);
    EXPECT_EQ(host.text(vst::effGetProgramName), "Init 11");
    char mine[] = "Mine";
    // Any name other than "Init" comes back unchanged, with no number.
    host.dispatch(vst::effSetProgramName, 0, 0, mine);
    EXPECT_EQ(host.text(vst::effGetProgramName), "Mine");
}

// The displays: a routing or type by its name in the Tarno's lists, a knob by the Audio Unit's
// text of its value; a name has an empty label.
TEST_F(AtarnoHost, DisplaysNameTheUnitsSettings) {
    vsthost::PluginHost& host = load("ATarno");
    host.dispatch(vst::effSetProgram, 0, 2);  // "Pop Vocals"
    // Pop Vocals has routing 0.6666667, mode 2; the host's display has no padding, unlike the
    // editor's menu title " Dual Stereo ".
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 0), "Dual Stereo");
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 3), "Tape Delay");
    // Engine 2 type t(13) shows as "Studio", engine 1's t(18) as "Tape Delay" above.
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 9), "Studio");
    // The mix 0.5050505 is 50 / 99, shown as the unit's whole value 50.
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 1), "50");
    // The buffer starts non-empty so the check proves the plug-in wrote an empty label for a named
    // setting.
    char label[64] = "host text";
    host.dispatch(vst::effGetParamLabel, 3, 0, label);
    EXPECT_STREQ(label, "");
    // 1.0 is mode 3 of 0..3, the last routing.
    host.setParameter(0, 1.0f);
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 0), "Mono Split");
}

}  // namespace
}  // namespace vst_test
