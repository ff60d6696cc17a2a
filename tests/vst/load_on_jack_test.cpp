// A host that loads APelko or ATarno in a process on a JACK server never waits for the server:
// the instances are made and started while the server cannot answer anything at all (its process
// is stopped), and once it runs again each instance still finds its own unit (a qv-simunit
// process on JACK) and hears its values, on the manual clock, without an ERROR line.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/au/registry.h"
#include "platform/midi/midi.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"
#include "tests/support/jack_server.h"
#include "tools/simunit/unit_process.h"
#include "tools/vsthost/loop_control.h"
#include "tools/vsthost/plugin_host.h"

namespace vst_test {
namespace {

using namespace std::chrono_literals;
namespace midi = platform::midi;

struct LoadCase {
    const char* plugin;
    const char* model;     // qv-simunit's
    const char* unitName;  // what its name begins with
    int instances;
};

std::string libraryOf(const std::string& plugin) {
    return std::string(QV_VST_DIR_FOR_TESTS) + "/" + plugin + "/" + plugin + ".so";
}

// The server's process, as its script recorded it.
pid_t serverProcess() {
    std::ifstream in(std::filesystem::path(QV_JACK_RESTART_STATE) / "jackd.pid");
    pid_t pid = 0;
    in >> pid;
    return pid;
}

// Keeps the server's process stopped while it lives: nothing asked of the server is answered.
class StoppedServer {
public:
    explicit StoppedServer(pid_t pid) : mPid(pid) { ::kill(mPid, SIGSTOP); }
    ~StoppedServer() { resume(); }
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;
    void resume() {
        if (mPid > 0) ::kill(mPid, SIGCONT);
        mPid = 0;
    }

private:
    pid_t mPid;
};

// Moves the manual clock on (the plug-ins' timers) while the server and the units run on real
// time, until `done` or `limit` of real time.
bool runUntilOnJack(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        vsthost::advance(10ms);
        vsthost::waitReal(2ms);
    }
    return done();
}

class LoadingOnJack : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadingOnJack, TheHostNeverWaitsForTheServerAndEachInstanceStillReachesItsUnit) {
    const LoadCase& c = GetParam();
    test_support::RestartableJackServer server;
    ASSERT_EQ(server.start(), "");
    std::vector<std::unique_ptr<simunit::UnitProcess>> units;
    for (int i = 1; i <= c.instances; ++i) {
        std::string error;
        auto unit = simunit::UnitProcess::start(
            QV_SIMUNIT_PROGRAM,
            {"--midi", "jack", "--model", c.model, "--name",
             std::string(c.unitName) + " " + std::to_string(::getpid()) + "." + std::to_string(i)},
            &error);
        ASSERT_TRUE(unit) << error;
        units.push_back(std::move(unit));
    }
    ::setenv(platform::au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_TESTS, 1);
    platform::au::rescanComponents();
    platform::ScopedTraceCapture trace;
    // A host on JACK before its first plug-in: the MIDI system is chosen, nothing of it is open.
    ASSERT_EQ(midi::chooseBackend("jack").status, midi::Status::ok);
    ASSERT_TRUE(runUntilOnJack([] { return !midi::endpointsListed(); }, 30s));
    platform::runloop::ScopedManualClock clock;

    std::vector<std::unique_ptr<vsthost::PluginHost>> hosts;
    {
        StoppedServer stopped(serverProcess());
        auto loading = std::async(std::launch::async, [&] {
            for (int i = 0; i < c.instances; ++i) {
                std::string error;
                auto host = vsthost::PluginHost::load(libraryOf(c.plugin), &error);
                if (!host) return error;
                host->start();
                hosts.push_back(std::move(host));
            }
            return std::string();
        });
        // Only a guard: a host that waits for the server waits until it runs again.
        const bool loadedMeanwhile = loading.wait_for(60s) == std::future_status::ready;
        stopped.resume();
        EXPECT_EQ(loading.get(), "");
        EXPECT_TRUE(loadedMeanwhile) << "the host waited for the stopped JACK server";
    }
    ASSERT_EQ(hosts.size(), std::size_t(c.instances));
    for (std::size_t i = 0; i < hosts.size(); ++i)
        EXPECT_TRUE(runUntilOnJack([&] { return !hosts[i]->automations().empty(); }))
            << "instance " << i + 1 << " heard nothing from its unit";
    // The last instance closed: nothing of the process stays on the server.
    hosts.clear();
    EXPECT_TRUE(runUntilOnJack([] { return !midi::endpointsListed(); }, 30s));
    EXPECT_FALSE(trace.contains("ERROR")) << trace.text();
}

INSTANTIATE_TEST_SUITE_P(Plugins, LoadingOnJack,
                         ::testing::Values(LoadCase{"APelko", "pelko", "Norvane Pelko", 1},
                                           LoadCase{"APelko", "pelko", "Norvane Pelko", 3},
                                           LoadCase{"ATarno", "tarno", "Norvane Tarno", 2}),
                         [](const auto& info) {
                             return std::string(info.param.plugin) +
                                    std::to_string(info.param.instances);
                         });

}  // namespace
}  // namespace vst_test
