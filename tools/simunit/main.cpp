// qv-simunit: a simulated unit as a process of its own, behind real MIDI ports named as a unit's
// ("Norvane Pelko 1"), on the ALSA sequencer or a JACK server. Any editor of this system (or any
// other MIDI program) finds it as it would find the unit. Commands on standard input turn its
// knobs and show its state; the end of the input or "quit" end it, SIGINT or SIGTERM at once.
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/midi/midi.h"
#include "platform/trace/trace.h"
#include "sim/personality.h"
#include "sim/simulated_unit.h"
#include "sim/unit_models.h"
#include "tools/common/command_line.h"
#include "tools/simunit/bridge.h"
#include "tools/simunit/console.h"
#include "tools/simunit/options.h"

namespace midi = platform::midi;

namespace {

volatile std::sig_atomic_t gStop = 0;

void onSignal(int) {
    gStop = 1;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = cmdline::takeCommandLine<simunit::Options>(
        "qv-simunit", argc, argv, &simunit::parseOptions, &simunit::usageText, &exitCode);
    if (!options) return exitCode;
    std::string error;
    // The unit's own traffic stays on this process's virtual bus, whatever QV_MIDI_BACKEND says.
    midi::chooseBackend("virtual");
    // Diagnostics as QV-Edit's terminal shows them, on standard error: standard output is the
    // console's.
    platform::setTraceSink([](std::string_view line) { platform::printTraceLine(line, stderr); });

    // The system's MIDI named (the options take no virtual bus: it is no way out of this
    // process), else the one the machine has.
    const std::optional<midi::BackendKind> kind =
        options->midi ? options->midi : midi::system::availableSystem(&error);
    if (!kind) {
        std::fprintf(stderr, "qv-simunit: no MIDI system to appear on: %s\n", error.c_str());
        return 69;
    }
    // The options take only the models there are.
    const sim::Personality personality =
        sim::personalityOfModel(options->model).value_or(sim::pelkoPersonality());
    const std::string name = options->name.value_or(personality.endpointPrefix + " 1");

    sim::SimulatedUnit unit(personality, sim::EndpointNames::named(name));
    unit.setRecording(true);
    unit.setGuiMode(options->guiMode);
    unit.setDownloadMode(options->downloadMode);
    unit.setSilent(options->silent);
    for (const simunit::ProcRule& r : options->silentTo)
        unit.setSilentTo(r.proc, r.times, r.after);
    for (const simunit::ProcRule& r : options->nack)
        unit.answerNack(r.proc, r.times);
    for (const simunit::ProcRule& r : options->late)
        unit.answerLate(r.proc, r.times);
    unit.setOutputSplit(options->splitPackets, options->realTimeBytes);
    unit.setBulkDumpFaults(options->bulkDumpFaults);
    unit.setFirmwareFinalAck(options->firmwareFinalAck);

    auto bridge = simunit::Bridge::open(unit, *kind, name, &error);
    if (!bridge) {
        std::fprintf(stderr, "qv-simunit: cannot open the ports of %s: %s\n", name.c_str(),
                     error.c_str());
        return 69;
    }
    if (options->din) bridge->limitToDin();

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("ready: %s on %s\n", name.c_str(), midi::backendName(*kind));

    // A restart takes the ports away and opens them again under the same name, as a unit that
    // is switched off and on does.
    simunit::Console console(unit, stdout, [&](sim::Personality personality) {
        bridge.reset();
        unit.restartAs(std::move(personality));
        bridge = simunit::Bridge::open(unit, *kind, name, &error);
        if (!bridge) {
            std::fprintf(stderr, "qv-simunit: cannot open the ports of %s again: %s\n",
                         name.c_str(), error.c_str());
            gStop = 1;
        } else if (options->din) {
            bridge->limitToDin();
        }
    });
    std::string pending;
    while (!gStop) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&in, 1, 200);
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;  // the end of the input
        pending.append(buffer, static_cast<std::size_t>(n));
        bool quit = false;
        for (std::size_t eol; !quit && (eol = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            quit = !console.handle(line);
        }
        if (quit) break;
    }
    // Told to quit, the unit finishes what it was sending; a signal ends it as pulling its cable
    // would, in the middle of whatever was on the way.
    if (!gStop && bridge) bridge->waitUntilSent();
    bridge.reset();
    return 0;
}
