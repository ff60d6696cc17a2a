// qv-vsthost: loads a VST 2.4 plug-in exactly as a Linux host does (dlopen, VSTPluginMain, the
// dispatcher), lists its identity, parameters and programs, sets parameters and programs, runs
// audio blocks, and opens its editor offscreen to write a screenshot. Simulated units can be
// attached (they live in this process, on the virtual MIDI bus), and time can be virtual.
//
//   qv-vsthost PLUGIN [options]      PLUGIN: a library path, or APelko / ATarno of this build
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"
#include "platform/vst/aeffect.h"
#include "sim/simulated_unit.h"
#include "sim/tarno_personality.h"
#include "tools/vsthost/host_window.h"
#include "tools/vsthost/loaded_libraries.h"
#include "tools/vsthost/loop_control.h"
#include "tools/vsthost/options.h"
#include "tools/vsthost/plugin_host.h"

namespace vst = platform::vst;
using namespace std::chrono_literals;

namespace {

// APelko and ATarno by name: the installed bundle beside this program (bin/ -> lib/vst/), else
// the build's.
std::string libraryOf(const std::string& plugin) {
    // Any other name is taken as a library path as given.
    if (plugin != "APelko" && plugin != "ATarno") return plugin;
    const std::string file = plugin + "/" + plugin + ".so";
    std::error_code ec;
    // The running program's own path, not the working directory, anchors the installed lookup; if
    // it cannot be read or the installed file is absent, the build's directory is used.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed =
            (program.parent_path() / ".." / QV_INSTALL_VST_DIR / file).lexically_normal();
        if (std::filesystem::exists(installed, ec)) return installed.string();
    }
    return std::string(QV_VST_DIR) + "/" + file;
}

// Highest byte first: 0x41424344 gives "ABCD".
std::string fourChars(vst::VstInt32 id) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s += char((id >> shift) & 0xFF);
    return s;
}

// Everything here is read through the dispatcher and getParameter; nothing is set.
void list(const vsthost::PluginHost& host) {
    const vst::AEffect* e = host.effect();
    std::printf("effect name: %s\n", host.text(vst::effGetEffectName).c_str());
    std::printf("vendor: \"%s\"  product: \"%s\"  version: %ld\n",
                host.text(vst::effGetVendorString).c_str(),
                host.text(vst::effGetProductString).c_str(),
                long(host.dispatch(vst::effGetVendorVersion)));
    std::printf("unique id: '%s'  category: %ld  vst version: %ld\n",
                fourChars(e->uniqueID).c_str(), long(host.dispatch(vst::effGetPlugCategory)),
                long(host.dispatch(vst::effGetVstVersion)));
    std::printf("inputs: %d  outputs: %d  replacing: %s  editor: %s\n", e->numInputs, e->numOutputs,
                e->flags & vst::effFlagsCanReplacing ? "yes" : "no",
                e->flags & vst::effFlagsHasEditor ? "yes" : "no");
    std::printf("parameters: %d\n", e->numParams);
    for (int i = 0; i < e->numParams; ++i)
        std::printf("  %2d  %-20s %-24s %-10s %.4f\n", i,
                    host.text(vst::effGetParamName, i).c_str(),
                    host.text(vst::effGetParamDisplay, i).c_str(),
                    host.text(vst::effGetParamLabel, i).c_str(), double(host.getParameter(i)));
    std::printf("programs: %d (current %ld)\n", e->numPrograms,
                long(host.dispatch(vst::effGetProgram)));
    // Names are asked by index through effGetProgramNameIndexed rather than by selecting each
    // program in turn.
    for (int i = 0; i < e->numPrograms; ++i)
        std::printf("  %2d  %s\n", i, host.text(vst::effGetProgramNameIndexed, i, -1).c_str());
}

// Shows the editor inside a top-level window of this host, as a Linux host embeds it: the
// plug-in gets the window's id and opens its own connection to the display. Ends when the time
// is up or the person closes the window.
template <class Run>
bool showInWindow(vsthost::PluginHost& host, double seconds, Run& run) {
    std::string error;
    const std::string title = host.text(vst::effGetEffectName) + " - qv-vsthost";
    auto window =
        vsthost::HostWindow::open("", host.editorWidth(), host.editorHeight(), title, &error);
    if (!window) {
        std::fprintf(stderr, "qv-vsthost: %s\n", error.c_str());
        return false;
    }
    // The X window id is passed as the parent handle, cast through uintptr_t to the void* the
    // dispatcher takes.
    const bool opened = host.openEditor(reinterpret_cast<void*>(std::uintptr_t(window->id())));
    if (opened) {
        std::printf("editor shown in window 0x%x for %.1f s\n", window->id(), seconds);
        std::fflush(stdout);
        // Each check gives the editor its idle call and then polls the window; run returns true
        // only when the window closed before the time ran out.
        const bool closed = run(
            [&] {
                host.idleEditor();
                return window->closed();
            },
            seconds);
        if (closed) std::printf("window closed\n");
        // The editor is closed whether time ran out or the close button was used, while the host
        // window still exists.
        host.closeEditor();
    } else {
        std::fprintf(stderr, "qv-vsthost: the plug-in did not open its editor\n");
    }
    return opened;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0] is skipped; a failed parse prints the usage to stderr and exits with 2.
    const auto parsed = vsthost::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        std::fputs(vsthost::usageText(), stderr);
        return 2;
    }
    if (parsed->help) {
        std::fputs(vsthost::usageText(), stdout);
        return 0;
    }
    const vsthost::Options& o = *parsed;
    std::unique_ptr<platform::runloop::ScopedManualClock> clock;
    // The manual clock is installed before any unit or the plug-in is created, so their timers run
    // on it from the start.
    if (o.virtualTime) clock = std::make_unique<platform::runloop::ScopedManualClock>();
    std::unique_ptr<platform::ScopedTraceCapture> quiet;
    // Trace lines are captured, and so kept off the output, unless --trace was given.
    if (!o.trace) quiet = std::make_unique<platform::ScopedTraceCapture>();

    std::vector<std::unique_ptr<sim::SimulatedUnit>> units;
    for (const std::string& model : o.simulate) {
        // The -busy variants use the same personality and only start the unit in GUI mode.
        const bool pelko = model == "pelko" || model == "pelko-busy";
        const bool tarno = model == "tarno" || model == "tarno-busy";
        if (pelko || tarno) {
            units.push_back(std::make_unique<sim::SimulatedUnit>(tarno ? sim::tarnoPersonality()
                                                                       : sim::pelkoPersonality()));
            // Another editor left the unit in GUI mode: the plug-in shows it busy.
            if (model.ends_with("-busy")) units.back()->setGuiMode(true);
        } else {
            // An unknown model stops the program before any plug-in is loaded.
            std::fprintf(stderr, "qv-vsthost: no simulated unit of model \"%s\"\n", model.c_str());
            return 2;
        }
        std::printf("simulated unit %zu: %s\n", units.size(), model.c_str());
    }

    std::string error;
    const auto started = std::chrono::steady_clock::now();
    // The time printed below covers both load and start.
    auto host = vsthost::PluginHost::load(libraryOf(o.plugin), &error);
    if (!host) {
        std::fprintf(stderr, "qv-vsthost: %s\n", error.c_str());
        return 1;
    }
    host->start();
    std::printf(
        "loaded %s in %.1f ms\n", o.plugin.c_str(),
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count());
    int status = 0;
    // Both modes check done about every 10 ms up to the limit; virtual time advances the manual
    // clock instead of sleeping. For example, 1.5 s becomes a 1500 ms limit, about 150 steps.
    auto run = [&](const std::function<bool()>& done, double seconds) {
        const auto limit = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
        if (o.virtualTime) return vsthost::runUntil(done, limit);
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end)
            vsthost::waitReal(10ms);
        return done();
    };
    if (o.waitSeconds) {
        // The plug-in's first automation call is taken as the sign that the unit's values reached
        // it.
        if (run([&] { return !host->automations().empty(); }, *o.waitSeconds))
            std::printf("ready: the unit's values arrived (%zu automation calls)\n",
                        host->automations().size());
        else {
            std::fprintf(stderr, "qv-vsthost: no values from the unit after %.1f s\n",
                         *o.waitSeconds);
            // A timeout here does not stop the remaining steps; it only sets the exit status.
            status = 2;
        }
    }
    if (o.program) {
        // The program number goes in the dispatcher's value argument.
        host->dispatch(vst::effSetProgram, 0, *o.program);
        std::printf("program %d: %s\n", *o.program, host->text(vst::effGetProgramName).c_str());
    }
    for (const auto& [index, value] : o.sets) {
        host->setParameter(index, value);
        // Reading the value back shows what the plug-in kept, which can differ from what was set.
        std::printf("set %d = %g: now %g\n", index, double(value),
                    double(host->getParameter(index)));
    }
    if (o.processFrames > 0)
        std::printf("audio: %d frames %s\n", o.processFrames,
                    host->processBlock(o.processFrames) ? "passed through unchanged"
                                                        : "CHANGED by the plug-in");
    // Nothing is awaited here; this only lets time pass.
    if (o.runMs > 0) run([] { return false; }, o.runMs / 1000.0);
    if (o.list) list(*host);
    if (o.editorPng) {
        // A null parent opens the editor offscreen, where writeEditorPng finds it among the
        // toolkit's windows.
        host->openEditor(nullptr);
        // The editor asks the unit for names and values when it opens: let them come.
        run([] { return false; }, 1.5);
        host->idleEditor();
        if (vsthost::writeEditorPng(*o.editorPng, &error)) {
            std::printf("editor %d x %d written to %s\n", host->editorWidth(), host->editorHeight(),
                        o.editorPng->c_str());
        } else {
            std::fprintf(stderr, "qv-vsthost: %s\n", error.c_str());
            status = 1;
        }
        host->closeEditor();
    }
    // Exit status 1 when there is no display or the plug-in does not open its editor.
    if (o.windowSeconds && !showInWindow(*host, *o.windowSeconds, run)) status = 1;
    if (o.libraries) vsthost::printLoadedLibraries();
    // The plug-in is closed and freed before the simulated units are destroyed, so the units still
    // exist while it shuts down.
    host->close();
    host.reset();
    units.clear();
    return status;
}
