/*
 * Supplies the parameter table, factory programs and settings record that drive the WrapperEffect
 * base for APelko, plus the factory that creates the effect for the plug-in entry. APelkoSettings
 * builds one static record from these tables on first use, and the constructor passes it to
 * WrapperEffect before installing an APelkoEditor. Index-valued parameters travel as fractions:
 * routing or engine type k is stored as k divided by the last index of its range. The three Find
 * methods differ only in the pair of four-character codes they give FindEditorAU.
 */
#include "vst/APelko.h"

#include "platform/au/types.h"
#include "platform/four_char_code.h"
#include "platform/vst/plugin_main.h"
#include "vst/APelkoEditor.h"

namespace au = platform::au;
namespace vst = platform::vst;
using platform::operator""_4cc;

namespace {

using K = WrapperParamKind;

// Types travel as fractions of the last type (31); routings of the last routing (4).
constexpr float kTypeMax = 31;
constexpr float kRoutingMax = 4;
// The knob range: program values such as 0.6060606 are 60 / 99, and 1 is 99 / 99.
constexpr float kKnobMax = 99;

// One entry per VST index 0 to 32, in index order; the second field is always the index plus one.
// The routing and both type entries have true then false for the two flags, the knob, tap and
// toggle entries true twice, and the placeholder-named entries at indexes 23 to 30 false twice.
constexpr WrapperParam kParams[kAPelkoNumParams] = {
    {"Routing", 1, K::indexed, kRoutingMax, true, false},
    {"Engine 1 Type", 2, K::indexed, kTypeMax, true, false},
    {"Engine 2 Type", 3, K::indexed, kTypeMax, true, false},
    {"Mix", 4, K::continuous, kKnobMax, true, true},
    {"Balance", 5, K::continuous, kKnobMax, true, true},
    {"Engine1 Param1", 6, K::continuous, kKnobMax, true, true},
    {"Engine1 Param2", 7, K::continuous, kKnobMax, true, true},
    {"Engine1 Param3", 8, K::continuous, kKnobMax, true, true},
    {"Engine1 Param4", 9, K::continuous, kKnobMax, true, true},
    {"Engine1 Param5", 10, K::continuous, kKnobMax, true, true},
    {"Engine1 Param6", 11, K::continuous, kKnobMax, true, true},
    {"Engine1 Param7", 12, K::continuous, kKnobMax, true, true},
    {"Engine1 Param8", 13, K::continuous, kKnobMax, true, true},
    {"Engine1 Param9", 14, K::continuous, kKnobMax, true, true},
    {"Engine1 Param10", 15, K::continuous, kKnobMax, true, true},
    {"Engine1 Param11", 16, K::continuous, kKnobMax, true, true},
    {"Engine1 Param12", 17, K::continuous, kKnobMax, true, true},
    {"Engine1 Tempo", 18, K::tap, kKnobMax, true, true},
    {"Engine1 Bypass", 19, K::toggle, 1, true, true},
    {"Engine2 Param1", 20, K::continuous, kKnobMax, true, true},
    {"Engine2 Param2", 21, K::continuous, kKnobMax, true, true},
    {"Engine2 Param3", 22, K::continuous, kKnobMax, true, true},
    {"Engine2 Param4", 23, K::continuous, kKnobMax, true, true},
    {"default Param Name", 24, K::continuous, kKnobMax, false, false},
    {"default Param Name", 25, K::continuous, kKnobMax, false, false},
    {"default Param Name", 26, K::continuous, kKnobMax, false, false},
    {"default Param Name", 27, K::continuous, kKnobMax, false, false},
    {"default Param Name", 28, K::continuous, kKnobMax, false, false},
    {"default Param Name", 29, K::continuous, kKnobMax, false, false},
    {"default Param Name", 30, K::continuous, kKnobMax, false, false},
    {"default Param Name", 31, K::continuous, kKnobMax, false, false},
    {"Engine2 Tempo", 32, K::tap, kKnobMax, true, true},
    {"Engine2 Bypass", 33, K::toggle, 1, true, true},
};

// Types and routing first (the layout follows them), the routing itself last.
constexpr int kReadBackOrder[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                  14, 15, 16, 22, 17, 18, 19, 20, 21, 31, 32, 0};

// A program from (index, value) pairs; every other value is 0.
WrapperFactoryProgram program(const char* name,
                              std::initializer_list<std::pair<int, float>> values) {
    // Starts with all 33 values at 0, so a program lists only what differs; Default, with no
    // pairs, is all zeros. A later pair for the same index overwrites an earlier one.
    WrapperFactoryProgram p{name, std::vector<float>(kAPelkoNumParams, 0.0f)};
    for (const auto& [index, value] : values)
        p.values[std::size_t(index)] = value;
    return p;
}

// Engine type k as a parameter value: type(0) is 0, type(31) is 1, and type(3) is about 0.0968.
constexpr float type(int k) {
    return float(k) / kTypeMax;
}

const std::vector<WrapperFactoryProgram>& factoryPrograms() {
    // Built once, on first call. The programs that set an engine's tempo (index 17 or 31) are
    // those whose type for that engine is 16 to 21, the non-stereo delay range of the editor's
    // IsTempoEnabled, and the tempo repeats that engine's first parameter: Pop Vocals has type 18
    // and sets both 5 and 17 to 0.0462, and Quickie's engine 2 has type 17 with 19 and 31 both at
    // 0.041.
    static const std::vector<WrapperFactoryProgram> programs = {
        program("Default", {}),
        program("Big Vocal Verb", {{0, 0.25f},
                                   {1, type(3)},
                                   {2, type(8)},
                                   {3, 0.6060606f},
                                   {4, 1},
                                   {5, 0.05f},
                                   {6, 0.3030303f},
                                   {7, 0.6060606f},
                                   {19, 0.155f},
                                   {20, 0.6161616f},
                                   {21, 0.6969697f}}),
        program("Pop Vocals", {{0, 0.5f},
                               {1, type(18)},
                               {2, type(6)},
                               {3, 0.4545455f},
                               {4, 1},
                               {5, 0.0462f},
                               {6, 0.08333334f},
                               {7, 0.5f},
                               {8, 0.6262626f},
                               {17, 0.0462f},
                               {19, 0.1f},
                               {20, 0.7070707f},
                               {21, 0.6262626f}}),
        program("Chorus + Plate", {{0, 0.75f},
                                   {1, type(22)},
                                   {2, type(9)},
                                   {3, 1},
                                   {4, 1},
                                   {5, 0.1414141f},
                                   {6, 0.2525252f},
                                   {7, 0.4949495f},
                                   {19, 0.325f},
                                   {20, 0.7777778f},
                                   {21, 1}}),
        program("Extra Roomy", {{0, 0.25f},
                                {1, type(5)},
                                {2, type(0)},
                                {3, 0.8080808f},
                                {4, 1},
                                {5, 0.16f},
                                {6, 0.7272727f},
                                {7, 0.6363636f},
                                {19, 0.23f},
                                {20, 0.6464646f},
                                {21, 0.4545455f}}),
        program("Acoustic Chamber", {{0, 0.25f},
                                     {1, type(18)},
                                     {2, type(4)},
                                     {3, 0.1010101f},
                                     {4, 1},
                                     {5, 0.1f},
                                     {6, 0.5f},
                                     {7, 0.3f},
                                     {8, 0.5050505f},
                                     {17, 0.1f},
                                     {18, 1},
                                     {19, 0.42f},
                                     {20, 0.7272727f},
                                     {21, 0.7171717f}}),
        program("EchoVerb", {{0, 0.25f},
                             {1, type(17)},
                             {2, type(0)},
                             {3, 0.5050505f},
                             {4, 0.959596f},
                             {5, 0.1022f},
                             {6, 0.3333333f},
                             {7, 0.21f},
                             {8, 0.7857143f},
                             {17, 0.1022f},
                             {19, 0.15f},
                             {20, 0.5757576f},
                             {21, 0.7272727f}}),
        program("Quickie", {{0, 0.25f},
                            {1, type(0)},
                            {2, type(17)},
                            {3, 0.9090909f},
                            {4, 0.6060606f},
                            {5, 0.14f},
                            {6, 0.5050505f},
                            {7, 0.6767676f},
                            {19, 0.041f},
                            {20, 0.5f},
                            {21, 0.03f},
                            {22, 0.8571429f},
                            {31, 0.041f}}),
        program("Giant Snare", {{0, 0.25f},
                                {1, type(16)},
                                {2, type(10)},
                                {3, 0.2020202f},
                                {4, 1},
                                {5, 0.0604f},
                                {6, 0.1944444f},
                                {7, 0.02f},
                                {8, 0.6142857f},
                                {17, 0.0604f},
                                {19, 0.16f},
                                {20, 0.4646465f},
                                {21, 0.6161616f}}),
        program("Smooth Drm Plate", {{0, 0.25f},
                                     {1, type(31)},
                                     {2, type(11)},
                                     {3, 1},
                                     {4, 0.4040404f},
                                     {5, 0.9428571f},
                                     {6, 0.5454546f},
                                     {7, 0.1666667f},
                                     {19, 0.18f},
                                     {20, 0.3333333f},
                                     {21, 0.5656565f}}),
        program("Rich Drum Hall", {{0, 0.25f},
                                   {1, type(31)},
                                   {2, type(10)},
                                   {3, 1},
                                   {4, 0.4141414f},
                                   {5, 0.9f},
                                   {6, 0.7272727f},
                                   {7, 0.25f},
                                   {19, 0.07f},
                                   {20, 0.3131313f},
                                   {21, 0.6262626f}}),
    };
    // Returned by reference to the static vector, which APelkoSettings hands on while building its
    // own record.
    return programs;
}

}  // namespace

// Static, so every APelko instance gets the same record, built on first use. The effect and
// manufacturer codes 'PkoD' and 'Nrvn' are the same pair FindPelko searches for. The routing, the
// two type indexes and the two tempo indexes come from APelkoParam.
const WrapperSettings& APelkoSettings() {
    static const WrapperSettings settings{
        vst::CCONST('p', 'k', 'v', 's'),
        "Norvane Pelko",
        "Pelko ",
        "Pelko ",
        1000,
        kParams,
        kReadBackOrder,
        factoryPrograms(),
        "PkoD"_4cc,
        "Nrvn"_4cc,
        kAPelkoRouting,
        {kAPelkoEng1Type, kAPelkoEng2Type},
        {kAPelkoEng1Tempo, kAPelkoEng2Tempo},
        "Pelko Busy Close Editor",
        "APelko",
        false,
    };
    return settings;
}

APelko::APelko(vst::audioMasterCallback audioMaster)
    : WrapperEffect(audioMaster, APelkoSettings()) {
    // editor() casts whatever wrapperEditor() returns, which is sound because an APelkoEditor is
    // installed here.
    installEditor(new APelkoEditor(this));
}

void APelko::FindPelko() {
    // The same subtype and manufacturer codes as the settings record.
    FindEditorAU("PkoD"_4cc, "Nrvn"_4cc);
}

void APelko::FindTarno() {
    // Same manufacturer code as Pelko, different subtype.
    FindEditorAU("TnoA"_4cc, "Nrvn"_4cc);
}

void APelko::FindBrevo() {
    // The only search using a manufacturer code other than 'Nrvn'.
    FindEditorAU("CAdA"_4cc, "acme"_4cc);
}

APelkoEditor* APelko::editor() const {
    return static_cast<APelkoEditor*>(wrapperEditor());
}

// A new APelko on each call, bound to the host's callback.
vst::AudioEffect* createEffectInstance(vst::audioMasterCallback audioMaster) {
    return new APelko(audioMaster);
}

QV_VST_PLUGIN_MAIN()
