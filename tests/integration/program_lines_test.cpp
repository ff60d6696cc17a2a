// What the programs tell a person who starts them from a terminal: a MIDI system asked for by
// name that is not there stops qv-auhost with the reason (and says so); an editor that finds no
// unit says so in one line; a command word reaches the view once the unit's names are in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/integration/program_runner.h"

namespace {

using program_test::EnvSetting;
using program_test::Program;
namespace fs = std::filesystem;

constexpr auto kEndLimit = std::chrono::seconds(60);

// A folder of the test's own (the tests of this program may run at the same time), removed
// when the test ends.
fs::path scratchFolder() {
    return fs::path(::testing::TempDir()) /
           ("qv-program-lines-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

fs::path scratch(const std::string& name) {
    fs::create_directories(scratchFolder());
    return scratchFolder() / name;
}

class AuhostSays : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(scratchFolder(), ec);
    }
};

// Headless, on the MIDI system the row names, with no JACK server to be found by accident.
std::vector<EnvSetting> plainEnv() {
    return {{"DISPLAY", std::nullopt},
            {"QV_DISPLAY", "headless"},
            {"QV_MIDI_BACKEND", std::nullopt},
            {"JACK_DEFAULT_SERVER", "qv-no-such-server-" + std::to_string(::getpid())}};
}

struct Row {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> lines;   // in this order
    std::vector<std::string> absent;  // nowhere in the output
};

void runRows(const std::vector<Row>& rows) {
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Program program(QV_AUHOST_PROGRAM, row.args, plainEnv(),
                        scratch("run-" + std::to_string(++n) + ".txt"));
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.waitForExit(kEndLimit), row.status) << program.output();
        const std::string out = program.output();
        std::size_t at = 0;
        for (const std::string& line : row.lines) {
            const std::size_t found = out.find(line, at);
            EXPECT_NE(found, std::string::npos) << "\"" << line << "\" (in order) in:\n" << out;
            if (found != std::string::npos) at = found + line.size();
        }
        for (const std::string& text : row.absent)
            EXPECT_EQ(out.find(text), std::string::npos) << "\"" << text << "\" in:\n" << out;
    }
}

TEST_F(AuhostSays, WhyItStopsWithoutTheMidiSystemItWasGiven) {
    std::vector<Row> rows = {
        {"no JACK server",
         {"--midi", "jack", "--show"},
         1,
         {"qv-auhost: cannot use the JACK server: ", "; stopping"},
         {"staying on", "connection state"}},
    };
    if (!fs::exists("/dev/snd/seq"))
        rows.push_back({"no ALSA sequencer",
                        {"--midi", "alsa", "--show"},
                        1,
                        {"qv-auhost: cannot use the ALSA sequencer: no ALSA sequencer here "
                         "(/dev/snd/seq is missing); stopping"},
                        {"staying on", "connection state"}});
    runRows(rows);
}

TEST_F(AuhostSays, ThatNoUnitIsThereWhenTheEditorFindsNone) {
    const std::string noUnit =
        "qv-auhost: no unit found: the virtual MIDI bus has only the simulated units of "
        "--simulate MODEL (pelko, tarno, vanta-dual, vanta-stereo, vanta-surround)";
    runRows({
        {"PelkoEditor's view",
         {"--virtual-time", "--view", "--png", scratch("pelko-alone.png").string()},
         0,
         {"view: plain window", noUnit, "screenshot: "},
         {"ready: connected"}},
        {"a Vanta editor's view",
         {"--open", "NORVANE: VantaStereo", "--virtual-time", "--view"},
         0,
         {noUnit},
         {"ready: connected"}},
        {"with a unit of another model only",
         {"--simulate", "tarno", "--virtual-time", "--show"},
         0,
         {noUnit, "connection state: 4"},
         {}},
        {"with its unit",
         {"--simulate", "pelko", "--virtual-time", "--view"},
         0,
         {"ready: connected"},
         {"no unit found"}},
    });
}

TEST_F(AuhostSays, ACommandWordGoesOnceTheEditorIsReady) {
    runRows({
        {"the store sheet",
         {"--simulate", "pelko", "--virtual-time", "--view", "--command", "xsps", "--png",
          scratch("store-sheet.png").string()},
         0,
         {"ready: connected, preset names and current program loaded", "command 'xsps': sent",
          "screenshot: "},
         {}},
        {"the rename sheet, without a view",
         {"--simulate", "pelko", "--virtual-time", "--command", "xrps"},
         0,
         {"ready: connected", "command 'xrps': sent"},
         {}},
    });
}

TEST_F(AuhostSays, EveryDiagnosticLineWhenAskedTo) {
    // A line the editor's start-up always traces, and which is no error.
    const std::string diagnostic = "XDeviceMsgBase::Send_RequestPresetNames";
    runRows({
        {"--trace",
         {"--simulate", "pelko", "--virtual-time", "--trace", "--show"},
         0,
         {diagnostic},
         {}},
        {"without it", {"--simulate", "pelko", "--virtual-time", "--show"}, 0, {}, {diagnostic}},
    });
}

// --help: the usage on standard output, and a normal end, from every program.
class ProgramsHelp : public AuhostSays {};

TEST_F(ProgramsHelp, EachPrintsItsUsageOnStandardOutputAndEndsNormally) {
    struct Help {
        const char* program;
        const char* usage;
    };
    const Help programs[] = {
        {QV_EDIT_PROGRAM, "usage: QV-Edit"},
        {QV_AUHOST_PROGRAM, "usage: qv-auhost"},
        {QV_VSTHOST_PROGRAM, "usage: qv-vsthost"},
        {QV_SIMUNIT_PROGRAM, "usage: qv-simunit"},
    };
    int n = 0;
    for (const Help& h : programs) {
        SCOPED_TRACE(h.program);
        // Standard error goes nowhere: what is left was written to standard output.
        Program program("/bin/sh", {"-c", std::string("\"") + h.program + "\" --help 2>/dev/null"},
                        plainEnv(), scratch("help-" + std::to_string(++n) + ".txt"));
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.waitForExit(kEndLimit), 0) << program.output();
        EXPECT_EQ(program.output().rfind(h.usage, 0), 0u) << program.output();
    }
}

}  // namespace
