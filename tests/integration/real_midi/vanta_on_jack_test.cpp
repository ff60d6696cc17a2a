// The Vanta editors against qv-simunit playing the Vanta unit in each of its modes on the JACK
// server of the test run: each mode's editor (both engines' in Dual Stereo) finds the unit by
// name, switches it into GUI mode and loads its preset names.
#include "tests/integration/real_midi/real_midi_fixture.h"

namespace real_midi_test {
namespace {

TEST_F(EditorOnJack, EachVantaModeIsEditedByItsEditors) {
    const struct {
        const char* model;
        std::vector<const char*> editors;
    } rows[] = {
        {"vanta-dual", {"NORVANE: VantaDualStereoA", "NORVANE: VantaDualStereoB"}},
        {"vanta-stereo", {"NORVANE: VantaStereo"}},
        {"vanta-surround", {"NORVANE: VantaSurround"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.model);
        simunit::UnitProcess& vanta = startUnitNamed(VantaNamePrefix, {"--model", row.model});
        for (const char* editor : row.editors) {
            SCOPED_TRACE(editor);
            au::ComponentInstance unit = open(editor);
            // Connected, and both banks' names in (the Surround banks are small, so the
            // loaded flag is not what tells).
            const bool connected = runUntil([&] {
                const auto user = au::getNameArrayProperty(unit, kQovProperty_UserPresetNames);
                const auto factory =
                    au::getNameArrayProperty(unit, kQovProperty_FactoryPresetNames);
                return word(unit, kQovProperty_MIDIConnState) == 3 && user && factory &&
                       !user->empty() && !factory->empty();
            });
            EXPECT_TRUE(connected) << "state " << word(unit, kQovProperty_MIDIConnState) << "\n"
                                   << vanta.output();
            // The console's state is the first engine's.
            if (editor == row.editors.front()) {
                const std::string state = vanta.ask("state", "state").value_or("");
                EXPECT_EQ(state.rfind("state gui=1 ", 0), 0u) << state;
            }
            mInstances.clear();
            platform::runloop::runPending();
        }
        mUnits.clear();
        ASSERT_TRUE(noUnitListed());
    }
}

// The unit switched off and on again in another mode under the same port names (qv-simunit's
// restart takes its ports away and opens them again): the Dual Stereo editor loses its unit,
// and has it again once the unit runs in Dual Stereo mode again.
TEST_F(EditorOnJack, AVantaRestartedInAnotherModeIsNotTheDualStereoEditorsUnit) {
    simunit::UnitProcess& vanta = startUnitNamed(VantaNamePrefix, {"--model", "vanta-dual"});
    au::ComponentInstance unit = open("NORVANE: VantaDualStereoA");
    ASSERT_TRUE(runUntil([&] { return word(unit, kQovProperty_MIDIConnState) == 3; }))
        << vanta.output();
    ASSERT_EQ(vanta.ask("restart vanta-stereo", "restarted"), "restarted vanta-stereo");
    EXPECT_TRUE(runUntil([&] { return word(unit, kQovProperty_MIDIConnState) == 4; }))
        << "state " << word(unit, kQovProperty_MIDIConnState) << "\n"
        << vanta.output();
    ASSERT_EQ(vanta.ask("restart vanta-dual", "restarted"), "restarted vanta-dual");
    // Identified again, and switched into GUI mode by the editor.
    unitSays(vanta, "state", "state gui=1 download=0 bank=0 preset=0");
    EXPECT_EQ(word(unit, kQovProperty_MIDIConnState), 3);
}

}  // namespace
}  // namespace real_midi_test
