// The label a host shows after a parameter's display: the value's unit, never the control's name.
// The editor Audio Units' value texts carry their units ("81ms", "1.58s", "-27dB") or are plain
// amounts ("60"), and a routing or a type is a name, so no parameter of either plug-in has a
// label, whatever the effect types; hosts then show "81ms", not "81ms Pre Delay" or "0 Blank".
#include <utility>
#include <vector>

#include "sim/tarno_personality.h"
#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

using ParameterLabels = VstTest;

struct ProgramCase {
    const char* plugin;
    int program;  // a factory program: its effect types and values
    std::vector<std::pair<int, const char*>> displays;  // index, display text
};

TEST_F(ParameterLabels, NoParameterHasALabelInAnyEffectType) {
    const std::vector<ProgramCase> cases = {
        // Reverbs: pre-delay in ms, reverb time in s, an amount; the bypass "Blank" before.
        {"APelko", 1, {{1, "Large Plate"}, {5, "10ms"}, {6, "1.58s "}, {7, "60"}, {18, "0"}}},
        // A tape delay beside a reverb: tap tempo and time in ms, feedback and smear as amounts.
        {"APelko", 2, {{1, "Tape Delay"}, {5, "231ms"}, {8, "62"}, {17, "231ms"}, {20, "483ms"}}},
        // A chorus: speed, depth and voices are amounts.
        {"APelko", 3, {{1, "Chorus"}, {5, "14"}, {7, "49"}, {3, "99"}}},
        // A delay on engine 2: the ducker's threshold in dB.
        {"APelko", 7, {{2, "Mono Delay"}, {22, "-10dB"}, {31, "205ms"}}},
        {"ATarno", 1, {{3, "Large Plate"}, {4, "10ms"}, {5, "1.77s "}, {6, "66"}, {7, "0"}}},
        {"ATarno", 3, {{3, "Chorus"}, {4, "14"}, {10, "80ms"}, {13, "2.36sec"}}},
        {"ATarno", 7, {{9, "Digital Delay"}, {10, "2.37sec"}, {12, "-18dB"}, {8, "1"}}},
        {"ATarno", 8, {{3, "Studio Delay"}, {6, "-27dB"}, {7, "0ms"}, {11, "1.34s "}}},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(std::string(c.plugin) + " program " + std::to_string(c.program));
        const bool tarno = std::string(c.plugin) == "ATarno";
        addUnit(tarno ? sim::tarnoPersonality() : sim::pelkoPersonality());
        vsthost::PluginHost& host = load(c.plugin);
        ASSERT_TRUE(ready(host));
        host.dispatch(vst::effSetProgram, 0, c.program);
        settle();
        for (const auto& [index, display] : c.displays)
            EXPECT_EQ(host.text(vst::effGetParamDisplay, index), display) << index;
        for (int index = 0; index < host.effect()->numParams; ++index) {
            char label[64] = "host text";
            host.dispatch(vst::effGetParamLabel, index, 0, label);
            EXPECT_STREQ(label, "") << index << " " << host.text(vst::effGetParamDisplay, index);
        }
        mHosts.clear();
        mUnits.clear();
    }
}

}  // namespace
}  // namespace vst_test
