// What every VST plug-in of this build does alike, for APelko and ATarno: the dispatcher's
// answers, audio passed through, hostile host calls answered safely, destruction with the editor
// open, a unit busy with another editor, and the preset menu.
#include <cmath>
#include <cstring>

#include "platform/ui/input.h"
#include "sim/tarno_personality.h"
#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

struct PluginCase {
    const char* name;
    int numParams;
    int knobIndex;  // a continuous parameter (the mix)
    sim::Personality (*unit)();
    const char* busyEntry;
};

class EveryPlugin : public VstTest, public ::testing::WithParamInterface<PluginCase> {};

// What the dispatcher answers, including the defaults a host relies on.
TEST_P(EveryPlugin, DispatcherOpcodeTable) {
    const PluginCase& c = GetParam();
    vsthost::PluginHost& host = load(c.name);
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
        {"automatable", vst::effCanBeAutomated, c.knobIndex, 0, nullptr, 1},
        {"automatable: none past the end", vst::effCanBeAutomated, c.numParams, 0, nullptr, 0},
        {"no bypass of its own", vst::effSetBypass, 0, 1, nullptr, 0},
        {"identify", vst::effIdentify, 0, 0, nullptr, vst::CCONST('N', 'v', 'E', 'f')},
        {"unknown opcode", 4711, 0, 0, nullptr, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(host.dispatch(r.opcode, r.index, r.value, r.ptr), r.expected) << r.what;
}

TEST_P(EveryPlugin, AudioPassesThroughUnchanged) {
    vsthost::PluginHost& host = load(GetParam().name);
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
TEST_P(EveryPlugin, HostileCallsAreAnsweredSafely) {
    const PluginCase& c = GetParam();
    vsthost::PluginHost& host = load(c.name);
    vst::AEffect* e = host.effect();
    host.dispatch(vst::effSetProgram, 0, 3);
    struct Row {
        const char* what;
        vst::VstInt32 opcode;
        vst::VstInt32 index;
        vst::VstIntPtr value;
    } nullBuffers[] = {
        {"name", vst::effGetParamName, 0, 0},
        {"display", vst::effGetParamDisplay, 0, 0},
        {"label", vst::effGetParamLabel, 0, 0},
        {"program name", vst::effGetProgramName, 0, 0},
        {"set name", vst::effSetProgramName, 0, 0},
        {"indexed", vst::effGetProgramNameIndexed, 0, 0},
        {"effect name", vst::effGetEffectName, 0, 0},
        {"vendor", vst::effGetVendorString, 0, 0},
        {"product", vst::effGetProductString, 0, 0},
        {"can-do", vst::effCanDo, 0, 0},
        {"rect", vst::effEditGetRect, 0, 0},
        {"string", vst::effString2Parameter, 0, 0},
    };
    for (const Row& r : nullBuffers)
        EXPECT_EQ(host.dispatch(r.opcode, r.index, r.value), 0) << r.what;

    // Programs outside 0..10 change nothing.
    for (const vst::VstIntPtr p :
         {vst::VstIntPtr(-1), vst::VstIntPtr(11), vst::VstIntPtr(1) << 40}) {
        host.dispatch(vst::effSetProgram, 0, p);
        EXPECT_EQ(host.dispatch(vst::effGetProgram), 3) << p;
    }
    // Parameter indexes outside the published ones: empty texts, value 0, a set changes nothing.
    for (const int i : {-1, -3, c.numParams, 1000, -2147483647}) {
        char text[80];
        std::memset(text, 'x', sizeof text);
        host.dispatch(vst::effGetParamName, i, 0, text);
        EXPECT_EQ(text[0], 0) << i;
        EXPECT_EQ(host.getParameter(i), 0.0f) << i;
        e->setParameter(e, i, 0.5f);
    }
    // Values that are not numbers, or outside 0..1.
    const int k = c.knobIndex;
    const float before = host.getParameter(k);
    e->setParameter(e, k, std::nanf(""));
    e->setParameter(e, k, INFINITY);
    EXPECT_EQ(host.getParameter(k), before);
    e->setParameter(e, k, 7.0f);
    EXPECT_EQ(host.getParameter(k), 1.0f);
    e->setParameter(e, k, -2.0f);
    EXPECT_EQ(host.getParameter(k), 0.0f);

    // Texts handed over stay within the interface's limits and are terminated: a program name
    // in 24 bytes, the effect name in 32, everything else in 64.
    struct Limit {
        vst::VstInt32 opcode;
        vst::VstInt32 index;
        std::size_t limit;
    } limits[] = {{vst::effGetProgramName, 0, 24}, {vst::effGetProgramNameIndexed, 5, 24},
                  {vst::effGetEffectName, 0, 32},  {vst::effGetVendorString, 0, 64},
                  {vst::effGetParamName, 20, 64},  {vst::effGetParamDisplay, 20, 64},
                  {vst::effGetParamName, k, 64},   {vst::effGetParamDisplay, k, 64}};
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

TEST_P(EveryPlugin, DestroyedWithItsEditorOpen) {
    addUnit(GetParam().unit());
    vsthost::PluginHost& host = load(GetParam().name);
    ASSERT_TRUE(ready(host));
    ASSERT_TRUE(host.openEditor());
    settle();
    host.close();  // the editor's window, its controls and the Audio Unit all go
    EXPECT_FALSE(vst::LoopThread::running());
}

TEST_P(EveryPlugin, AUnitHeldByAnotherEditorShowsBusyOnce) {
    sim::SimulatedUnit& unit = addUnit(GetParam().unit());
    unit.setGuiMode(true);
    vsthost::PluginHost& host = load(GetParam().name);
    ASSERT_TRUE(host.openEditor());
    const std::string busy = GetParam().busyEntry;
    ASSERT_TRUE(runUntil([&] { return titleOf(-3) == busy; }));
    settle();  // many ticks in the busy state: the entry is not added again
    EXPECT_EQ(titleOf(-3), busy);
}

TEST_P(EveryPlugin, ThePresetMenuSelectsOnTheUnitWithoutTellingTheHost) {
    sim::SimulatedUnit& unit = addUnit(GetParam().unit());
    vsthost::PluginHost& host = load(GetParam().name);
    ASSERT_TRUE(ready(host));
    ASSERT_TRUE(host.openEditor());
    settle(1500ms);
    ASSERT_NE(titleOf(-3), "Not Connected");
    host.clearAutomations();
    vst::LoopThread::call([] {
        for (ui::Window* w : ui::windowList())
            if (ui::View* menu = w->findByID({vst::kControlSignature, -3}))
                ui::input::choosePopupItem(*menu, 4);  // combined preset 3
    });
    ASSERT_TRUE(runUntil([&] { return unit.currentPreset() == 3 || unit.currentBank() != 0; }));
    settle();
    for (const vsthost::Automation& a : host.automations())
        EXPECT_GE(a.index, 0);
}

INSTANTIATE_TEST_SUITE_P(Plugins, EveryPlugin,
                         ::testing::Values(PluginCase{"APelko", 33, 3, &sim::pelkoPersonality,
                                                      "Pelko Busy Close Editor"},
                                           PluginCase{"ATarno", 15, 1, &sim::tarnoPersonality,
                                                      "Tarno Busy Close Editor"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vst_test
