// The exiting host of exit_test.cpp with real MIDI: the plug-ins on the test run's JACK server,
// their unit a qv-simunit process. The plug-ins' loop thread and MIDI clients are gone before the
// host's exit handlers run, whichever instance was talking to the unit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/au/registry.h"
#include "tests/vst/exit_runner.h"
#include "tools/simunit/unit_process.h"

namespace vst_test {
namespace {

struct JackExitCase {
    const char* plugin;
    const char* model;
    const char* unitName;
};

class ExitingHostOnJack : public ::testing::TestWithParam<JackExitCase> {};

TEST_P(ExitingHostOnJack, ExitsCleanlyWithInstancesOpen) {
    const JackExitCase& c = GetParam();
    const char* server = std::getenv("QV_TEST_JACK_SERVER");
    if (!server || !*server) GTEST_SKIP() << "no JACK server of the test run";
    ::setenv("JACK_DEFAULT_SERVER", server, 1);
    std::string error;
    auto unit =
        simunit::UnitProcess::start(QV_SIMUNIT_PROGRAM,
                                    {"--midi", "jack", "--model", c.model, "--name",
                                     std::string(c.unitName) + " " + std::to_string(::getpid())},
                                    &error);
    ASSERT_TRUE(unit) << error;
    for (int run = 0; run < 5; ++run) {
        const ExitRun r = runExitHost({vstLibraryForExit(c.plugin)},
                                      {{platform::au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_TESTS},
                                       {"QV_MIDI_BACKEND", "jack"},
                                       {"JACK_DEFAULT_SERVER", server}});
        ASSERT_EQ(r.status, 0) << "run " << run << ":\n" << r.output;
        EXPECT_NE(r.output.find("exiting with 2 instances open"), std::string::npos) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Plugins, ExitingHostOnJack,
                         ::testing::Values(JackExitCase{"APelko", "pelko", "Norvane Pelko"},
                                           JackExitCase{"ATarno", "tarno", "Norvane Tarno"}),
                         [](const auto& info) { return std::string(info.param.plugin); });

}  // namespace
}  // namespace vst_test
