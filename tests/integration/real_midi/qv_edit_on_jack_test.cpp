// QV-Edit as a person runs it, on a virtual X server, with its editor on qv-simunit over the JACK
// server of the test run: ended by a signal (the desktop session's end, Control-C in its
// terminal) it quits as with its Quit menu item, so the unit leaves its GUI mode before the
// program's MIDI clients close.
#include <signal.h>

#include "tests/integration/program_runner.h"
#include "tests/integration/real_midi/real_midi_fixture.h"
#include "tests/platform/ui/x11/xvfb_server.h"

namespace real_midi_test {
namespace {

using program_test::EnvSetting;
using program_test::Program;

class QvEditOnJack : public EditorOnJack, public ::testing::WithParamInterface<int> {
protected:
    // Asks the unit until its state begins with `prefix`. Nothing of QV-Edit runs in this
    // process to wake the loop, so a timer looks again every 50 ms.
    bool unitStateBecomes(simunit::UnitProcess& unit, const std::string& prefix,
                          std::chrono::seconds limit, std::string* last) {
        const platform::runloop::Timer again(std::chrono::milliseconds(50),
                                             std::chrono::milliseconds(50), [] {});
        return runUntil(
            [&] {
                *last = unit.ask("state", "state").value_or("(no answer)");
                return last->rfind(prefix, 0) == 0;
            },
            limit);
    }
};

TEST_P(QvEditOnJack, ASignalQuitsAsTheMenuDoesAndTheUnitLeavesItsGuiMode) {
    x11_test::XvfbServer server;
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    simunit::UnitProcess& pelko = startUnit();

    const std::vector<EnvSetting> env = programEnvironment(server.display());
    Program qvEdit(QV_EDIT_PROGRAM, {"--display", "x11"}, env, mDirectory / "qv-edit.txt");
    ASSERT_TRUE(qvEdit.started());
    // The editor opened on the unit and switched it into GUI mode.
    std::string state;
    ASSERT_TRUE(unitStateBecomes(pelko, "state gui=1 ", std::chrono::seconds(60), &state))
        << state << "\n"
        << qvEdit.output();

    ASSERT_TRUE(qvEdit.signal(GetParam()));
    EXPECT_EQ(qvEdit.waitForExit(std::chrono::seconds(60)), 0) << qvEdit.output();
    EXPECT_TRUE(unitStateBecomes(pelko, "state gui=0 ", std::chrono::seconds(10), &state))
        << state << "\n"
        << qvEdit.output();
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, QvEditOnJack, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
}  // namespace real_midi_test
