/*
 * Times the host from loading its main bundle to having an editor, against a simulated unit, on a
 * manual clock with tracing captured. Each iteration builds a fresh Session and starts the
 * controller through startQvEdit. It then advances the clock 100 ms at a time until the editor
 * exists, or until its window is visible too. Resident memory is read outside the timing, just
 * before the session is torn down.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "host/AppController.h"
#include "platform/app/application.h"
#include "platform/app/main_nib.h"
#include "platform/au/registry.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sim/simulated_unit.h"
#include "tests/host/start_qv_edit.h"

namespace app = platform::app;

namespace {

// Resident memory of the process, in MiB (VmRSS of /proc/self/status).
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    // Reads the file word by word and skips the rest of each line that is not VmRSS; for "VmRSS:
    // 204800 kB" it returns 200.0. It returns 0 when the file or the key is missing.
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        std::getline(status, key);
    }
    return 0;
}

// The constructor clears the plugin path variable before rescanning, so the scan runs without it.
// It then resets the shared application before giving it the bundle.
struct Session {
    Session() {
        ::unsetenv(platform::au::kPluginPathVariable);
        platform::au::rescanComponents();
        app::Application::shared().reset();
        app::Application::shared().setMainBundle(app::MainBundle::open(QV_APP_BUNDLE_DIR));
    }
    // Runs pending runloop work and settles the MIDI bus after the reset, so the next iteration
    // starts with nothing left over.
    ~Session() {
        app::Application::shared().reset();
        platform::runloop::runPending();
        platform::midi::bus::settle();
    }
    AppController* start() { return host_start::startQvEdit(controllerClass, nullptr); }
    static void tick() {
        platform::runloop::advance(std::chrono::milliseconds(100));
        platform::midi::bus::settle();
    }
    app::ObjectClassRegistration controllerClass;
};

// From the main nib to the editor `shown` (after the splash) or just opened (hidden behind it).
void StartToEditor(benchmark::State& state, bool shown) {
    platform::ScopedTraceCapture quiet;
    platform::runloop::ScopedManualClock clock;
    sim::SimulatedUnit pelko;
    double rss = 0;
    for (auto _ : state) {
        auto session = std::make_unique<Session>();
        AppController* controller = session->start();
        if (!controller) {
            state.SkipWithError("the main nib did not load");
            break;
        }
        int ticks = 0;
        // Gives up after 100 ticks, which is ten seconds of manual clock.
        while (ticks < 100 && !(controller->currentEditor() &&
                                (!shown || controller->currentEditor()->window()->isVisible()))) {
            Session::tick();
            ++ticks;
        }
        // Only the editor's existence is checked, so with `shown` a window still hidden after 100
        // ticks is timed as a normal iteration.
        if (!controller->currentEditor()) {
            state.SkipWithError("no editor opened");
            break;
        }
        // The session's end is not part of the start.
        state.PauseTiming();
        // Measured with the session still alive, so the counter holds the last iteration's figure.
        rss = ResidentMiB();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["resident_MiB"] = rss;
}

void BM_StartToEditorOpened(benchmark::State& state) {
    StartToEditor(state, false);
}
BENCHMARK(BM_StartToEditorOpened)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartToEditorShown(benchmark::State& state) {
    StartToEditor(state, true);
}
BENCHMARK(BM_StartToEditorShown)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
