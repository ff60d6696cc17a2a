// A unit that floods its editors with parameter reports nobody knows, each of which the editor's
// look-up reports as an ERROR line naming the ID: QV-Edit (on a virtual X server, as a person runs
// it) and qv-auhost, both driving a qv-simunit unit over the JACK server of the test run, show
// the same lines in their terminals, at most one a second from a place with the count of those
// left out, however many the flood brings. On the real clock: the terminal's rule paces what a
// person reads.
#include <signal.h>

#include <iostream>
#include <sstream>

#include "tests/integration/program_runner.h"
#include "tests/integration/real_midi/real_midi_fixture.h"
#include "tests/platform/ui/x11/xvfb_server.h"

namespace real_midi_test {
namespace {

using program_test::EnvSetting;
using program_test::Program;

constexpr const char* kLookUpLine = "FindXParamFromIDPos";
constexpr auto kFlood = std::chrono::seconds(3);

// What a terminal showed after its first `from` lines: the lines, and how many were look-up lines.
struct Shown {
    int lines = 0;
    int lookUps = 0;
};
Shown shownAfter(const std::string& output, int from) {
    Shown shown;
    std::istringstream in(output);
    int at = 0;
    for (std::string line; std::getline(in, line); ++at) {
        if (at < from) continue;
        ++shown.lines;
        if (line.find(kLookUpLine) != std::string::npos) ++shown.lookUps;
    }
    return shown;
}
int lineCount(const std::string& output) {
    return shownAfter(output, 0).lines;
}

using TerminalFloodOnJack = EditorOnJack;

TEST_F(TerminalFloodOnJack, QvEditAndQvAuhostShowTheSameBoundedLines) {
    x11_test::XvfbServer server;
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    simunit::UnitProcess& pelko = startUnit();

    // The terminals' own rule, whatever the test's environment says.
    std::vector<EnvSetting> env = programEnvironment(server.display());
    env.emplace_back("QV_TRACE", std::nullopt);
    Program qvEdit(QV_EDIT_PROGRAM, {"--display", "x11"}, env, mDirectory / "qv-edit.txt");
    ASSERT_TRUE(qvEdit.started());
    // QV-Edit's editor opened on the unit and switched it into GUI mode.
    const platform::runloop::Timer again(50ms, 50ms, [] {});
    std::string state;
    ASSERT_TRUE(runUntil(
        [&] {
            state = pelko.ask("state", "state").value_or("(no answer)");
            return state.rfind("state gui=1 ", 0) == 0;
        },
        60s))
        << state << "\n"
        << qvEdit.output();
    Program auhost(QV_AUHOST_PROGRAM, {"--midi", "jack", "--wait", "60", "--run", "8000"}, env,
                   mDirectory / "qv-auhost.txt");
    ASSERT_TRUE(auhost.started());
    ASSERT_TRUE(runUntil([&] { return auhost.output().find("ready: ") != std::string::npos; }, 60s))
        << auhost.output();

    const int qvEditBefore = lineCount(qvEdit.output());
    const int auhostBefore = lineCount(auhost.output());
    // Reports of parameters neither editor knows, each of another ID.
    const auto start = std::chrono::steady_clock::now();
    int reports = 0;
    while (std::chrono::steady_clock::now() - start < kFlood) {
        const int id = 0x7000 + reports % 0x1000;
        ASSERT_TRUE(pelko.ask("knob " + std::to_string(id) + " 3 1", "knob")) << reports;
        ++reports;
    }
    EXPECT_EQ(auhost.waitForExit(30s), 0) << auhost.output();
    const Shown byQvEdit = shownAfter(qvEdit.output(), qvEditBefore);
    const Shown byAuhost = shownAfter(auhost.output(), auhostBefore);
    std::cout << "flood of " << reports << " reports in " << kFlood.count()
              << " s: QV-Edit's terminal showed " << byQvEdit.lines << " lines ("
              << byQvEdit.lookUps << " look-up lines), qv-auhost's " << byAuhost.lines << " ("
              << byAuhost.lookUps << ")\n";
    EXPECT_GT(reports, 1000);
    // One look-up line a second and the count that follows it; the rest of the run besides.
    const int bound = 2 * (static_cast<int>(kFlood.count()) + 10);
    EXPECT_LE(byQvEdit.lines, bound) << qvEdit.output().substr(0, 4000);
    EXPECT_GE(byQvEdit.lookUps, 2);
    EXPECT_LE(byQvEdit.lookUps, static_cast<int>(kFlood.count()) + 10);
    // qv-auhost shows the lines QV-Edit shows (their ERROR stands after the arrows), bounded alike.
    EXPECT_LE(byAuhost.lines, bound) << auhost.output().substr(0, 4000);
    EXPECT_GE(byAuhost.lookUps, 2) << auhost.output();
    EXPECT_LE(byAuhost.lookUps, static_cast<int>(kFlood.count()) + 10);

    ASSERT_TRUE(qvEdit.signal(SIGTERM));
    EXPECT_EQ(qvEdit.waitForExit(60s), 0) << qvEdit.output();
}

}  // namespace
}  // namespace real_midi_test
