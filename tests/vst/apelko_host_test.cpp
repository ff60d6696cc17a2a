// APelko as a host sees it: identity, the dispatcher's answers, the parameter and program tables,
// audio, and a table of hostile calls answered safely.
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

// What the dispatcher answers, including the defaults a host relies on.
TEST_F(ApelkoHost, DispatcherOpcodeTable) {
    vsthost::PluginHost& host = load();
    char midi[] = "receiveVstMidiEvent";
    char bypass[] = "bypass";
    struct Row {
        const char* what;
        vst::VstInt32 opcode;
        vst::VstInt32 index;
        vst::VstIntPtr value;
        void* ptr;
        vst::VstIntPtr expected;
    } rows[] = {
        {"vendor version", vst::effGetVendorVersion, 0, 0, nullptr, 1000},
        {"category: effect", vst::effGetPlugCategory, 0, 0, nullptr, vst::kPlugCategEffect},
        {"interface version", vst::effGetVstVersion, 0, 0, nullptr, 2400},
        {"current program", vst::effGetProgram, 0, 0, nullptr, 0},
        {"tail: default", vst::effGetTailSize, 0, 0, nullptr, 0},
        {"no chunks", vst::effGetChunk, 0, 0, nullptr, 0},
        {"can-do: don't know", vst::effCanDo, 0, 0, midi, 0},
        {"can-do: don't know", vst::effCanDo, 0, 0, bypass, 0},
        {"no MIDI in", vst::effGetNumMidiInputChannels, 0, 0, nullptr, 0},
        {"no MIDI out", vst::effGetNumMidiOutputChannels, 0, 0, nullptr, 0},
        {"automatable", vst::effCanBeAutomated, 3, 0, nullptr, 1},
        {"automatable: none past the end", vst::effCanBeAutomated, 33, 0, nullptr, 0},
        {"no bypass of its own", vst::effSetBypass, 0, 1, nullptr, 0},
        {"identify", vst::effIdentify, 0, 0, nullptr, vst::CCONST('N', 'v', 'E', 'f')},
        {"unknown opcode", 4711, 0, 0, nullptr, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(host.dispatch(r.opcode, r.index, r.value, r.ptr), r.expected) << r.what;
}

TEST_F(ApelkoHost, ParameterAndProgramTables) {
    vsthost::PluginHost& host = load();  // no unit: the plug-in's own texts
    const char* names[33] = {
        "Routing", "Engine 1 Type", "Engine 2 Type", "Mix", "Balance", "Engine1 Param1",
        "Engine1 Param2", "Engine1 Param3", "Engine1 Param4", "Engine1 Param5", "Engine1 Param6",
        "Engine1 Param7", "Engine1 Param8", "Engine1 Param9", "Engine1 Param10",
        "Engine1 Param11", "Engine1 Param12", "Engine1 Tempo", "Engine1 Bypass",
        "Engine2 Param1", "Engine2 Param2", "Engine2 Param3", "Engine2 Param4"};
    for (int i = 0; i < 33; ++i) {
        const std::string expected = i < 23 ? names[i]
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
    for (int i = 0; i < 33; ++i) EXPECT_EQ(host.getParameter(i), 0.0f) << i;

    // Selecting a program gives its values, normalised: routing 0.25 is "Cascade" (1 of 4),
    // types are fractions of the last type.
    host.dispatch(vst::effSetProgram, 0, 9);
    EXPECT_EQ(host.dispatch(vst::effGetProgram), 9);
    EXPECT_FLOAT_EQ(host.getParameter(0), 0.25f);
    EXPECT_FLOAT_EQ(host.getParameter(1), 1.0f);
    EXPECT_FLOAT_EQ(host.getParameter(2), 11.0f / 31.0f);
    // The displays are the Audio Unit's texts of the values (no unit is needed for them); a
    // routing or type shows its name from the Audio Unit's list, without a label.
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 3), "99");
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 0), "Cascade");
    EXPECT_EQ(host.text(vst::effGetParamDisplay, 2), "Drum Plate");
    char label[64] = "host text";
    host.dispatch(vst::effGetParamLabel, 2, 0, label);
    EXPECT_STREQ(label, "host text");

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

TEST_F(ApelkoHost, AudioPassesThroughUnchanged) {
    vsthost::PluginHost& host = load();
    EXPECT_TRUE(host.processBlock(512));
    EXPECT_TRUE(host.processBlock(1));
    // Zero frames write nothing.
    float in[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9};
    float* inputs[] = {in, in};
    float* outputs[] = {out, out};
    host.effect()->processReplacing(host.effect(), inputs, outputs, 0);
    EXPECT_EQ(out[0], 9.0f);
    // In place: the host's buffers are both input and output.
    float left[3] = {0.1f, 0.2f, 0.3f}, right[3] = {-0.1f, -0.2f, -0.3f};
    float* inPlace[] = {left, right};
    host.effect()->processReplacing(host.effect(), inPlace, inPlace, 3);
    EXPECT_EQ(left[2], 0.3f);
    EXPECT_EQ(right[2], -0.3f);
}

// Hostile calls: out-of-range indexes and programs, null and short buffers, values that are not
// numbers. Each is answered without a crash, an overrun or a change.
TEST_F(ApelkoHost, HostileCallsAreAnsweredSafely) {
    vsthost::PluginHost& host = load();
    vst::AEffect* e = host.effect();
    host.dispatch(vst::effSetProgram, 0, 3);
    struct Row {
        const char* what;
        vst::VstInt32 opcode;
        vst::VstInt32 index;
        vst::VstIntPtr value;
    } nullBuffers[] = {
        {"name", vst::effGetParamName, 0, 0},         {"display", vst::effGetParamDisplay, 0, 0},
        {"label", vst::effGetParamLabel, 0, 0},       {"program name", vst::effGetProgramName, 0, 0},
        {"set name", vst::effSetProgramName, 0, 0},   {"indexed", vst::effGetProgramNameIndexed, 0, 0},
        {"effect name", vst::effGetEffectName, 0, 0}, {"vendor", vst::effGetVendorString, 0, 0},
        {"product", vst::effGetProductString, 0, 0},  {"can-do", vst::effCanDo, 0, 0},
        {"rect", vst::effEditGetRect, 0, 0},          {"string", vst::effString2Parameter, 0, 0},
    };
    for (const Row& r : nullBuffers) EXPECT_EQ(host.dispatch(r.opcode, r.index, r.value), 0) << r.what;

    // Programs outside 0..10 change nothing.
    for (const vst::VstIntPtr p : {vst::VstIntPtr(-1), vst::VstIntPtr(11), vst::VstIntPtr(1) << 40}) {
        host.dispatch(vst::effSetProgram, 0, p);
        EXPECT_EQ(host.dispatch(vst::effGetProgram), 3) << p;
    }
    // Parameter indexes outside 0..32: empty texts, value 0, a set changes nothing.
    for (const int i : {-1, -3, 33, 1000, -2147483647}) {
        char text[80];
        std::memset(text, 'x', sizeof text);
        host.dispatch(vst::effGetParamName, i, 0, text);
        EXPECT_EQ(text[0], 0) << i;
        EXPECT_EQ(host.getParameter(i), 0.0f) << i;
        e->setParameter(e, i, 0.5f);
    }
    // Values that are not numbers, or outside 0..1.
    const float before = host.getParameter(3);
    e->setParameter(e, 3, std::nanf(""));
    e->setParameter(e, 3, INFINITY);
    EXPECT_EQ(host.getParameter(3), before);
    e->setParameter(e, 3, 7.0f);
    EXPECT_EQ(host.getParameter(3), 1.0f);
    e->setParameter(e, 3, -2.0f);
    EXPECT_EQ(host.getParameter(3), 0.0f);

    // Texts handed over stay within the interface's limits and are terminated: a program name
    // in 24 bytes, the effect name in 32, everything else in 64.
    struct Limit {
        vst::VstInt32 opcode;
        vst::VstInt32 index;
        std::size_t limit;
    } limits[] = {{vst::effGetProgramName, 0, 24},    {vst::effGetProgramNameIndexed, 5, 24},
                  {vst::effGetEffectName, 0, 32},      {vst::effGetVendorString, 0, 64},
                  {vst::effGetParamName, 20, 64},      {vst::effGetParamDisplay, 20, 64}};
    for (const Limit& l : limits) {
        char text[200];
        std::memset(text, 0x7F, sizeof text);
        host.dispatch(l.opcode, l.index, l.opcode == vst::effGetProgramNameIndexed ? -1 : 0, text);
        const std::size_t n = ::strnlen(text, sizeof text);
        EXPECT_LT(n, l.limit) << l.opcode;
        for (std::size_t i = l.limit; i < sizeof text; ++i)
            ASSERT_EQ(text[i], 0x7F) << "opcode " << l.opcode << " wrote byte " << i;
    }
    // A name from the host without a terminator in reach is read only up to the limit.
    char unterminated[30];
    std::memset(unterminated, 'n', sizeof unterminated);
    host.dispatch(vst::effSetProgramName, 0, 0, unterminated);
    EXPECT_EQ(host.text(vst::effGetProgramName), std::string(23, 'n'));

    // Audio with missing buffers or a negative count is refused.
    float buffer[8] = {};
    float* one[] = {buffer, nullptr};
    float* both[] = {buffer, buffer};
    e->processReplacing(e, nullptr, both, 8);
    e->processReplacing(e, one, both, 8);
    e->processReplacing(e, both, both, -5);
    // A record that is not ours is answered with nothing.
    vst::AEffect fake{};
    EXPECT_EQ(e->dispatcher(&fake, vst::effGetVendorVersion, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(e->getParameter(&fake, 0), 0.0f);
}

}  // namespace
}  // namespace vst_test
