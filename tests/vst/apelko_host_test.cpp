// APelko as a host sees it: identity and the parameter and program tables (what every plug-in
// answers alike: plugin_shared_test.cpp).
#include <cmath>
#include <cstring>

#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

using ApelkoHost = VstTest;

TEST_F(ApelkoHost, IdentityAsAHostReadsIt) {
    vsthost::PluginHost& host = load();
    const vst::AEffect* e = host.effect();
    EXPECT_EQ(e->magic, vst::kEffectMagic);
    EXPECT_EQ(e->uniqueID, vst::CCONST('p', 'k', 'v', 's'));
    EXPECT_EQ(e->numParams, 33);
    EXPECT_EQ(e->numPrograms, 11);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_TRUE(e->flags & vst::effFlagsCanReplacing);
    EXPECT_TRUE(e->flags & vst::effFlagsHasEditor);
    EXPECT_FALSE(e->flags & vst::effFlagsProgramChunks);
    EXPECT_EQ(host.text(vst::effGetEffectName), "Norvane Pelko");
    EXPECT_EQ(host.text(vst::effGetVendorString), "Pelko ");
    EXPECT_EQ(host.text(vst::effGetProductString), "Pelko ");
    EXPECT_EQ(host.editorWidth(), 580);
    EXPECT_EQ(host.editorHeight(), 256);
}

TEST_F(ApelkoHost, ParameterAndProgramTables) {
    vsthost::PluginHost& host = load();  // no unit: the plug-in's own texts
    const char* names[33] = {
        "Routing",         "Engine 1 Type",  "Engine 2 Type",   "Mix",
        "Balance",         "Engine1 Param1", "Engine1 Param2",  "Engine1 Param3",
        "Engine1 Param4",  "Engine1 Param5", "Engine1 Param6",  "Engine1 Param7",
        "Engine1 Param8",  "Engine1 Param9", "Engine1 Param10", "Engine1 Param11",
        "Engine1 Param12", "Engine1 Tempo",  "Engine1 Bypass",  "Engine2 Param1",
        "Engine2 Param2",  "Engine2 Param3", "Engine2 Param4"};
    for (int i = 0; i < 33; ++i) {
        const std::string expected = i < 23    ? names[i]
                                     : i == 31 ? "Engine2 Tempo"
                                     : i == 32 ? "Engine2 Bypass"
                                               : "default Param Name";
        EXPECT_EQ(host.text(vst::effGetParamName, i), expected) << i;
    }
    const char* programs[11] = {"Default",          "Big Vocal Verb", "Pop Vocals",
                                "Chorus + Plate",   "Extra Roomy",    "Acoustic Chamber",
                                "EchoVerb",         "Quickie",        "Giant Snare",
                                "Smooth Drm Plate", "Rich Drum Hall"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(host.text(vst::effGetProgramNameIndexed, i, -1), programs[i]) << i;
    EXPECT_EQ(host.dispatch(vst::effGetProgramNameIndexed, 11, -1, nullptr), 0);

    // Program 0 is current but was not sent anywhere; its values are the host's.
    EXPECT_EQ(host.text(vst::effGetProgramName), "Default");
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(host.getParameter(i), 0.0f) << i;

    // Selecting a program gives its values, normalised: routing 0.25 is "Cascade" (1 of 4),
    // types are fractions of the last type.
    host.dispatch(vst::effSetProgram, 0, 9);
    EXPECT_EQ(host.dispatch(vst::effGetProgram), 9);
    EXPECT_FLOAT_EQ(host.getParameter(0), 0.25f);
    EXPECT_FLOAT_EQ(host.getParameter(1), 1.0f);
    EXPECT_FLOAT_EQ(host.getParameter(2), 11.0f / 31.0f);
    // The displays are the Audio Unit's texts of the values (no unit is needed for them); a
    // routing or type shows its name from the Audio Unit's list, with an empty label.
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 3), "99");
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 0), "Cascade");
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 2), "Drum Plate");
    char label[64] = "host text";
    host.dispatch(vst::effGetParamLabel, 2, 0, label);
    EXPECT_STREQ(label, "");

    // A renamed program keeps at most 23 characters; "Init" is never reported as a name.
    char longName[] = "A name that is far too long for a program";
    host.dispatch(vst::effSetProgramName, 0, 0, longName);
    EXPECT_EQ(host.text(vst::effGetProgramName), "A name that is far too ");
    char init[] = "Init";
    host.dispatch(vst::effSetProgramName, 0, 0, init);
    char mine[64] = "host text";
    host.dispatch(vst::effGetProgramName, 0, 0, mine);
    EXPECT_STREQ(mine, "host text");
}

}  // namespace
}  // namespace vst_test
