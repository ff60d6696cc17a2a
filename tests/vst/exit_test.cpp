// A host that exits with instances still open, as a plug-in scanner does, exits cleanly: the
// plug-ins' loop thread is gone before the exit handlers of the host run, and nothing of the
// plug-ins runs while the process's static objects are destroyed (the sanitizer build reports any
// use of one that is gone). Against a simulated unit on the in-process MIDI bus; the same on JACK
// is in exit_on_jack_test.cpp.
#include <gtest/gtest.h>

#include "platform/au/registry.h"
#include "tests/vst/exit_runner.h"

namespace vst_test {
namespace {

struct ExitCase {
    const char* name;
    const char* plugin;
    const char* unit;  // "" for none
    const char* exitFrom;
    int runs;
};

class ExitingHost : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitingHost, ExitsCleanlyWithInstancesOpen) {
    const ExitCase& c = GetParam();
    std::vector<std::string> args{vstLibraryForExit(c.plugin), "--exit-from", c.exitFrom};
    if (*c.unit) args.insert(args.end(), {"--unit", c.unit});
    for (int run = 0; run < c.runs; ++run) {
        const ExitRun r =
            runExitHost(args, {{platform::au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_TESTS},
                               {"QV_MIDI_BACKEND", "virtual"}});
        ASSERT_EQ(r.status, 0) << "run " << run << ":\n" << r.output;
        EXPECT_NE(r.output.find("exiting with 2 instances open"), std::string::npos) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, ExitingHost,
    ::testing::Values(ExitCase{"APelkoWithAUnit", "APelko", "pelko", "main", 4},
                      ExitCase{"ATarnoWithAUnit", "ATarno", "tarno", "main", 4},
                      ExitCase{"APelkoAlone", "APelko", "", "main", 2},
                      ExitCase{"APelkoFromAnotherThread", "APelko", "pelko", "other", 2},
                      ExitCase{"ATarnoFromAnotherThread", "ATarno", "tarno", "other", 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vst_test
