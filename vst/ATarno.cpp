/*
 * Builds the wrapper settings for the Tarno plug-in and a thin WrapperEffect subclass that uses
 * them. The parameter table, the read-back order and the factory programs are put together in one
 * static settings bundle. The constructor hands that bundle to WrapperEffect and installs an
 * ATarnoEditor. Most overrides only trace and then forward to the wrapper; only getProgramName
 * changes what the host sees. createEffectInstance makes one ATarno for each plug-in instance.
 */
#include "vst/ATarno.h"

#include <cstdio>
#include <cstring>

#include "platform/four_char_code.h"
#include "platform/trace/trace.h"
#include "platform/vst/plugin_main.h"
#include "vst/ATarnoEditor.h"

namespace vst = platform::vst;
using platform::operator""_4cc;

namespace {

using K = WrapperParamKind;

// Types travel as fractions of the last type (31), routings of the last routing (3), knobs and
// tempos of 99 (the Audio Unit publishes a tempo as 0..99 of its delay's longest time).
constexpr float kTypeMax = kATarnoTypes - 1;
// With four routings this is 3, so routing 2 travels as 2/3 ≈ 0.6666667, the value the "Pop
// Vocals" program stores.
constexpr float kRoutingMax = kATarnoRoutings - 1;
// A knob at 50 of 99 travels as 50/99 ≈ 0.5050505, a value that appears throughout the factory
// programs.
constexpr float kKnobMax = 99;

// The array is indexed by VST parameter, so rows must stay in ATarnoParam order. Row i takes its
// Audio Unit parameter from VSTToAUMap[i], so the routing (row 0) drives Audio Unit parameter 15.
// Each row also gives its kind and its maximum, from the constants above.
constexpr WrapperParam kParams[kATarnoNumParams] = {
    {"Routing", VSTToAUMap[0], K::indexed, kRoutingMax, true, false},
    {"Mix", VSTToAUMap[1], K::continuous, kKnobMax, true, true},
    {"Balance", VSTToAUMap[2], K::continuous, kKnobMax, true, true},
    {"Engine 1 Type", VSTToAUMap[3], K::indexed, kTypeMax, true, false},
    {"Engine1 Param1", VSTToAUMap[4], K::continuous, kKnobMax, true, true},
    {"Engine1 Param2", VSTToAUMap[5], K::continuous, kKnobMax, true, true},
    {"Engine1 Param3", VSTToAUMap[6], K::continuous, kKnobMax, true, true},
    {"Engine1 Tempo", VSTToAUMap[7], K::tap, kKnobMax, true, true},
    {"Engine1 Bypass", VSTToAUMap[8], K::toggle, 1, true, true},
    {"Engine 2 Type", VSTToAUMap[9], K::indexed, kTypeMax, true, false},
    {"Engine2 Param1", VSTToAUMap[10], K::continuous, kKnobMax, true, true},
    {"Engine2 Param2", VSTToAUMap[11], K::continuous, kKnobMax, true, true},
    {"Engine2 Param3", VSTToAUMap[12], K::continuous, kKnobMax, true, true},
    {"Engine2 Tempo", VSTToAUMap[13], K::tap, kKnobMax, true, true},
    {"Engine2 Bypass", VSTToAUMap[14], K::toggle, 1, true, true},
};

// In Audio Unit order (the types first: the texts of the controls follow them), the processor
// mode last.
constexpr int kReadBackOrder[] = {3, 9, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 0};

// Every parameter starts at 0, and then each listed pair overwrites its slot. Parameters left out,
// such as a tempo or a bypass, stay 0, and if an index is listed twice the later value wins.
// Indexes must be below kATarnoNumParams, because nothing checks them.
WrapperFactoryProgram program(const char* name,
                              std::initializer_list<std::pair<int, float>> values) {
    WrapperFactoryProgram p{name, std::vector<float>(kATarnoNumParams, 0.0f)};
    for (const auto& [index, value] : values)
        p.values[std::size_t(index)] = value;
    return p;
}

// Turns a type number into its stored fraction of the last type: type(0) = 0, type(31) = 1,
// type(18) = 18/31 ≈ 0.5806.
constexpr float type(int k) {
    return float(k) / kTypeMax;
}

// "Pop Vocals" sets engine 1's tempo, so its engine 1 runs a delay: " Tape Delay", as in the
// Pelko's program of that name.
constexpr int kPopVocalsEngine1Type = 18;

const std::vector<WrapperFactoryProgram>& factoryPrograms() {
    // The vector is built once, on the first call, and is shared after that. Its order sets the
    // program numbers, from "Default" at 0 to "Rich Drum Hall" at 10.
    static const std::vector<WrapperFactoryProgram> programs = {
        program("Default", {{3, type(0)}, {4, 0.5f}, {9, type(0)}}),
        program("Big Vocal Verb", {{0, 0.3333333f},
                                   {1, 0.6262626f},
                                   {2, 1},
                                   {3, type(3)},
                                   {4, 0.1052632f},
                                   {5, 0.3030303f},
                                   {6, 0.6666667f},
                                   {9, type(8)},
                                   {10, 0.3263158f},
                                   {11, 0.6161616f},
                                   {12, 0.6969697f}}),
        program("Pop Vocals", {{0, 0.6666667f},
                               {1, 0.5050505f},
                               {2, 1},
                               {3, type(kPopVocalsEngine1Type)},
                               {4, 0.08333334f},
                               {5, 0.5050505f},
                               {6, 0.6262626f},
                               {7, 0.0462f},
                               {9, type(13)},
                               {10, 0.19f},
                               {11, 0.979798f},
                               {12, 0.7272727f}}),
        program("Chorus + Plate", {{0, 1},
                                   {1, 1},
                                   {2, 1},
                                   {3, type(24)},
                                   {4, 0.1414141f},
                                   {5, 0.2525252f},
                                   {6, 0.4949495f},
                                   {9, type(9)},
                                   {10, 0.6842105f},
                                   {11, 0.7777778f},
                                   {12, 1}}),
        program("Extra Roomy", {{0, 0.3333333f},
                                {1, 1},
                                {2, 1},
                                {3, type(4)},
                                {4, 0.16f},
                                {5, 0.7272727f},
                                {6, 0.6363636f},
                                {9, type(0)},
                                {10, 0.23f},
                                {11, 0.6464646f},
                                {12, 0.4545455f}}),
        program("Acoustic Chamber", {{0, 0.3333333f},
                                     {1, 1},
                                     {2, 1},
                                     {3, type(18)},
                                     {4, 0.5f},
                                     {5, 0.7777778f},
                                     {6, 0.5050505f},
                                     {7, 0.1f},
                                     {8, 1},
                                     {9, type(5)},
                                     {10, 0.42f},
                                     {11, 0.7272727f},
                                     {12, 0.7171717f}}),
        program("Echoverb", {{0, 0.3333333f},
                             {1, 0.2525252f},
                             {2, 0.959596f},
                             {3, type(17)},
                             {4, 0.3333333f},
                             {5, 0.21f},
                             {6, 0.7857143f},
                             {7, 0.1022f},
                             {9, type(0)},
                             {10, 0.15f},
                             {11, 0.5757576f},
                             {12, 0.7272727f}}),
        program("Quickie", {{0, 0.3333333f},
                            {1, 1},
                            {2, 1},
                            {3, type(0)},
                            {4, 0.14f},
                            {5, 0.5050505f},
                            {6, 0.6767676f},
                            {8, 1},
                            {9, type(17)},
                            {10, 0.5f},
                            {11, 0.03f},
                            {12, 0.7428572f},
                            {13, 0.041f}}),
        program("Giant Snare", {{0, 0.3333333f},
                                {1, 0.6262626f},
                                {2, 0.9090909f},
                                {3, type(16)},
                                {4, 0.1944444f},
                                {5, 0.02f},
                                {6, 0.6142857f},
                                {7, 0.0604f},
                                {9, type(10)},
                                {10, 0.16f},
                                {11, 0.4646465f},
                                {12, 0.6161616f}}),
        program("Smooth Drm Plate", {{0, 0.3333333f},
                                     {1, 1},
                                     {2, 0.5050505f},
                                     {3, type(23)},
                                     {4, 0.9428571f},
                                     {5, 0.5454546f},
                                     {6, 0.4166667f},
                                     {9, type(11)},
                                     {10, 0.18f},
                                     {11, 0.3838384f},
                                     {12, 0.6262626f}}),
        program("Rich Drum Hall", {{0, 0.3333333f},
                                   {1, 1},
                                   {2, 0.5959596f},
                                   {3, type(23)},
                                   {4, 0.9f},
                                   {5, 0.7272727f},
                                   {6, 0.5f},
                                   {9, type(10)},
                                   {10, 0.07f},
                                   {11, 0.3131313f},
                                   {12, 0.6262626f}}),
    };
    return programs;
}

}  // namespace

const WrapperSettings& ATarnoSettings() {
    // The settings are built once, on the first call, and that call also builds the factory
    // programs. The same "TnoA"/"Nrvn" codes are used again by FindTarno. The routing, engine-type
    // and engine-tempo indexes tell the wrapper which parameters play those roles for each of the
    // two engines.
    static const WrapperSettings settings{
        vst::CCONST('t', 'n', 'v', 's'),
        "Norvane Tarno",
        "Tarno",
        "Tarno ",
        1000,
        kParams,
        kReadBackOrder,
        factoryPrograms(),
        "TnoA"_4cc,
        "Nrvn"_4cc,
        kATarnoRouting,
        {kATarnoEng1Type, kATarnoEng2Type},
        {kATarnoEng1Tempo, kATarnoEng2Tempo},
        "Tarno Busy Close Editor",
        "ATarno",
        true,
    };
    return settings;
}

// The base class is given the shared settings before the body runs, so editorIndex() can already
// be traced here. The editor is installed last, once the effect is set up.
ATarno::ATarno(vst::audioMasterCallback audioMaster)
    : WrapperEffect(audioMaster, ATarnoSettings()) {
    platform::trace("FindTarno Found mEditorIndex = %d\n", editorIndex());
    installEditor(new ATarnoEditor(this));
}

// Searches again for the editor Audio Unit using the same component codes as the settings, then
// traces the index that was found.
void ATarno::FindTarno() {
    FindEditorAU("TnoA"_4cc, "Nrvn"_4cc);
    platform::trace("FindTarno Found mEditorIndex = %d\n", editorIndex());
}

// Only adds a trace; the index and value reach the wrapper unchanged.
void ATarno::setParameter(VstInt32 index, float value) {
    platform::trace("ATarno::setParameter  index = %ld,  value = %f  \n", long(index),
                    double(value));
    WrapperEffect::setParameter(index, value);
}

// Only adds a trace before the wrapper switches programs.
void ATarno::setProgram(VstInt32 program) {
    platform::trace("ATarno::setProgram   program=%d  \n", int(program));
    WrapperEffect::setProgram(program);
}

// Writes the current program's name into text, capped at the host's program-name limit.
void ATarno::getProgramName(char* text) {
    const WrapperProgram* program = getCurrentProgram();
    // With no current program, text is left as it was.
    if (!program) return;
    if (std::strcmp(program->getName(), "Init") != 0) {
        vst::copyHostText(text, program->getName(), vst::kVstMaxProgNameLen);
        return;
    }
    // Room for the name and any number; the host's copy is cut to its limit.
    char numbered[WrapperProgram::kNameSize + 16];
    // curProgram is 0-based and the shown number is 1-based, so program 4 still named "Init"
    // appears as "Init 5". The buffer leaves 16 bytes beyond the name for the space and the
    // number, and snprintf cuts the text off rather than writing past the buffer.
    std::snprintf(numbered, sizeof numbered, "%s %d", program->getName(), int(curProgram) + 1);
    vst::copyHostText(text, numbered, vst::kVstMaxProgNameLen);
}

// Once the names have loaded, every value is refreshed from the device library straight away.
void ATarno::NamesLoadedFromDevLib() {
    platform::trace("ATarno::CheckDevLibForUpdates  names loaded  \n");
    UpdateAllFromDevLib();
}

ATarnoEditor* ATarno::editor() const {
    // The cast relies on the constructor having installed an ATarnoEditor; nothing checks the
    // type. A null editor stays null.
    return static_cast<ATarnoEditor*>(wrapperEditor());
}

vst::AudioEffect* createEffectInstance(vst::audioMasterCallback audioMaster) {
    // Each plug-in instance gets its own ATarno, built on the host's callback.
    return new ATarno(audioMaster);
}

QV_VST_PLUGIN_MAIN()
