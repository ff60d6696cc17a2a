// What opening APelko instances costs a host with JACK MIDI: qv-simunit on the JACK server, and
// instances loaded one after another as a host loads them (tools/vsthost), each until the unit's
// values reached it. Counters: the first instance's time and the resident memory it added to the
// process, the same for each later one (their mean), the JACK clients the process has open once
// they all run, and, once the last one closed, how long the process kept what they opened (the
// JACK server's shared memory stays mapped while the process has a client of it) and the resident
// memory still added then (given up to ten seconds).
//
// Needs a JACK server (JACK_DEFAULT_SERVER names it), e.g.:
//   scripts/jack-test-server.sh start qv-bench /tmp/qv-bench
//   JACK_DEFAULT_SERVER=qv-bench build/release/bin/midi_instances_bench
//   scripts/jack-test-server.sh stop qv-bench /tmp/qv-bench
#include <benchmark/benchmark.h>
#include <jack/jack.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/midi.h"
#include "platform/trace/trace.h"
#include "tools/simunit/unit_process.h"
#include "tools/vsthost/plugin_host.h"

namespace {

namespace midi = platform::midi;
using Clock = std::chrono::steady_clock;

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        std::getline(status, key);
    }
    return 0;
}

// The clients of the server with ports, besides the unit's: this process's (a client without
// ports is not seen).
int jackClientsOfThisProcess(const std::string& unitName) {
    jack_status_t status{};
    jack_client_t* looker = jack_client_open("qv-bench-looker", JackNoStartServer, &status);
    if (!looker) return -1;
    std::set<std::string> clients;
    if (const char** ports = jack_get_ports(looker, nullptr, nullptr, 0)) {
        for (const char** p = ports; *p; ++p) {
            const std::string name = *p;
            const std::string client = name.substr(0, name.find(':'));
            if (client.rfind(unitName, 0) != 0 && client != "system") clients.insert(client);
        }
        jack_free(ports);
    }
    jack_client_close(looker);
    return static_cast<int>(clients.size());
}

std::unique_ptr<vsthost::PluginHost> openInstance(std::string* error) {
    auto host =
        vsthost::PluginHost::load(std::string(QV_VST_DIR_FOR_BENCH) + "/APelko/APelko.so", error);
    if (!host) return nullptr;
    host->start();
    // In step with the unit once its values came in as automation.
    if (!host->waitForAutomations(1, std::chrono::seconds(20))) {
        *error = "an instance did not reach the unit";
        return nullptr;
    }
    return host;
}

void BM_JackInstancesOpen(benchmark::State& state) {
    platform::ScopedTraceCapture quiet;
    ::setenv("QV_PLUGIN_PATH", QV_PLUGIN_DIR_FOR_BENCH, 1);
    ::setenv(midi::kBackendVariable, "jack", 1);
    const int count = static_cast<int>(state.range(0));
    std::string error;
    const std::string unitName = "Norvane Pelko bench " + std::to_string(::getpid());
    auto unit = simunit::UnitProcess::start(QV_SIMUNIT_PROGRAM,
                                            {"--midi", "jack", "--name", unitName}, &error);
    if (!unit) {
        state.SkipWithError(error.c_str());
        return;
    }
    double firstMs = 0, firstMb = 0, laterMs = 0, laterMb = 0, afterMb = 0, closeMs = 0;
    int clients = 0;
    const double before = residentMegabytes();
    for (auto _ : state) {
        std::vector<std::unique_ptr<vsthost::PluginHost>> hosts;
        for (int i = 0; i < count; ++i) {
            const double mb0 = residentMegabytes();
            const auto t0 = Clock::now();
            auto host = openInstance(&error);
            if (!host) {
                state.SkipWithError(error.c_str());
                return;
            }
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            const double mb = residentMegabytes() - mb0;
            if (i == 0) {
                firstMs = ms;
                firstMb = mb;
            } else {
                laterMs += ms / (count - 1);
                laterMb += mb / (count - 1);
            }
            hosts.push_back(std::move(host));
        }
        state.PauseTiming();
        clients = jackClientsOfThisProcess(unitName);
        const auto closing = Clock::now();
        hosts.clear();
        while (residentMegabytes() - before > firstMb / 2 &&
               Clock::now() - closing < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        closeMs = std::chrono::duration<double, std::milli>(Clock::now() - closing).count();
        afterMb = residentMegabytes() - before;
        state.ResumeTiming();
    }
    state.counters["first_ms"] = firstMs;
    state.counters["first_rss_mb"] = firstMb;
    state.counters["later_ms"] = laterMs;
    state.counters["later_rss_mb"] = laterMb;
    state.counters["jack_clients"] = clients;
    state.counters["after_close_rss_mb"] = afterMb;
    state.counters["close_ms"] = closeMs;
}

// One run in a fresh process: the first instance's cost is paid once per process.
BENCHMARK(BM_JackInstancesOpen)
    ->Arg(4)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
