// Loading VST plug-ins as a host loads them, with the real MIDI of a JACK server: APelko and ATarno
// (each instance against a simulated unit of its own, qv-simunit on JACK) beside third-party
// plug-ins from Debian, through the same host code in the same run. One instance, and eight one
// after another as a host opens a session. Timed: from dlopen to the first audio block, through
// what a host asks while it loads (identity, can-do, every parameter's name, label, text and
// properties, the program names), each instance; closing is not timed.
// Goal: APelko and ATarno within 2x of the third-party plug-in, for one instance and for eight.
//
// Needs a JACK server (JACK_DEFAULT_SERVER names it) and the third-party plug-ins; without either
// the benchmarks say so and are skipped:
//   scripts/jack-test-server.sh start qv-bench-a /tmp/qv-bench-a
//   JACK_DEFAULT_SERVER=qv-bench-a build/release/bin/vst_load_bench
//   scripts/jack-test-server.sh stop qv-bench-a /tmp/qv-bench-a
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/midi.h"
#include "platform/trace/trace.h"
#include "platform/vst/aeffect.h"
#include "tools/simunit/unit_process.h"

namespace {

namespace vst = platform::vst;
namespace midi = platform::midi;

struct Subject {
    const char* name;
    std::string library;
    const char* unitModel;   // qv-simunit's model for ours; null for a third-party plug-in
    const char* unitPrefix;  // its name on MIDI
    const char* package;     // the Debian package of a third-party plug-in
};

const Subject kAPelko{"APelko", std::string(QV_VST_DIR_FOR_BENCH) + "/APelko/APelko.so", "pelko",
                      "Norvane Pelko", nullptr};
const Subject kATarno{"ATarno", std::string(QV_VST_DIR_FOR_BENCH) + "/ATarno/ATarno.so", "tarno",
                      "Norvane Tarno", nullptr};
// A plug-in framework's full wrapper (its entry VSTPluginMain), and a small one (entry `main`
// only, as older Linux plug-ins export).
const Subject kLspCompDelay{"lsp comp-delay-stereo",
                            "/usr/lib/vst/lsp-plugins/comp-delay-stereo.so", nullptr, nullptr,
                            "lsp-plugins-vst"};
const Subject kDpf3BandEq{"dpf 3BandEQ", "/usr/lib/vst/3BandEQ-vst.so", nullptr, nullptr,
                          "dpf-plugins-vst"};

vst::VstIntPtr host(vst::AEffect*, vst::VstInt32 opcode, vst::VstInt32, vst::VstIntPtr, void* ptr,
                    float) {
    switch (opcode) {
        case vst::audioMasterVersion:
            return vst::kVstVersion;
        case vst::audioMasterGetSampleRate:
            return 48000;
        case vst::audioMasterGetBlockSize:
            return 512;
        case vst::audioMasterGetVendorString:
        case vst::audioMasterGetProductString:
            if (ptr) std::snprintf(static_cast<char*>(ptr), 64, "%s", "vst_load_bench");
            return 1;
        default:
            return 0;
    }
}

// The entry of a plug-in library: VSTPluginMain, or `main` where that is all it exports.
vst::PluginEntryProc entryOf(const std::string& library) {
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    void* entry = ::dlsym(handle, vst::kEntryPointName);
    if (!entry) entry = ::dlsym(handle, "main");
    return reinterpret_cast<vst::PluginEntryProc>(entry);
}

// What a host does to load an instance, up to its first audio block.
vst::AEffect* loadLikeAHost(vst::PluginEntryProc entry) {
    vst::AEffect* e = entry(host);
    if (!e || e->magic != vst::kEffectMagic) return nullptr;
    char text[256];
    auto ask = [&](vst::VstInt32 opcode, vst::VstInt32 index = 0, vst::VstIntPtr value = 0) {
        text[0] = 0;
        return e->dispatcher(e, opcode, index, value, text, 0);
    };
    e->dispatcher(e, vst::effOpen, 0, 0, nullptr, 0);
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, 48000);
    e->dispatcher(e, vst::effSetBlockSize, 0, 512, nullptr, 0);
    for (const auto opcode :
         {vst::effGetEffectName, vst::effGetVendorString, vst::effGetProductString,
          vst::effGetVendorVersion, vst::effGetPlugCategory, vst::effGetVstVersion,
          vst::effGetNumMidiInputChannels, vst::effGetNumMidiOutputChannels})
        ask(opcode);
    for (const char* can :
         {"receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents", "sendVstMidiEvent",
          "receiveVstTimeInfo", "offline", "bypass", "midiProgramNames"}) {
        char asked[64];
        std::snprintf(asked, sizeof asked, "%s", can);
        e->dispatcher(e, vst::effCanDo, 0, 0, asked, 0);
    }
    for (int i = 0; i < e->numParams; ++i) {
        for (const auto opcode :
             {vst::effGetParamName, vst::effGetParamLabel, vst::effGetParamDisplay,
              vst::effGetParameterProperties, vst::effCanBeAutomated})
            ask(opcode, i);
        benchmark::DoNotOptimize(e->getParameter(e, i));
    }
    for (int p = 0; p < e->numPrograms; ++p)
        ask(vst::effGetProgramNameIndexed, p, -1);
    ask(vst::effGetProgram);
    ask(vst::effGetProgramName);
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0);
    e->dispatcher(e, vst::effStartProcess, 0, 0, nullptr, 0);
    std::vector<float> l(512), r(512);
    float* in[] = {l.data(), r.data()};
    std::vector<float> ol(512), orr(512);
    float* out[] = {ol.data(), orr.data()};
    e->processReplacing(e, in, out, 512);
    return e;
}

void close(vst::AEffect* e) {
    e->dispatcher(e, vst::effStopProcess, 0, 0, nullptr, 0);
    e->dispatcher(e, vst::effMainsChanged, 0, 0, nullptr, 0);
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0);
}

// The JACK server, and eight units of each model on it: started once for the run.
class Stage {
public:
    static Stage& get() {
        static Stage* stage = new Stage;
        return *stage;
    }
    const std::string& problem() const { return mProblem; }
    std::string unitsFor(const Subject& s, int n) {
        if (!s.unitModel) return {};
        auto& units = mUnits[s.unitModel];
        while (int(units.size()) < n) {
            std::string error;
            const std::string name = std::string(s.unitPrefix) + " bench " +
                                     std::to_string(::getpid()) + "." +
                                     std::to_string(units.size() + 1);
            auto unit = simunit::UnitProcess::start(
                QV_SIMUNIT_PROGRAM, {"--midi", "jack", "--model", s.unitModel, "--name", name},
                &error);
            if (!unit) return "qv-simunit did not start: " + error;
            units.push_back(std::move(unit));
        }
        return {};
    }

private:
    Stage() {
        ::setenv("QV_PLUGIN_PATH", QV_PLUGIN_DIR_FOR_BENCH, 1);
        const midi::BackendChoice choice = midi::chooseBackend("jack");
        if (choice.status != midi::Status::ok)
            mProblem = choice.line +
                       " (start one: scripts/jack-test-server.sh start qv-bench-a "
                       "/tmp/qv-bench-a, and set JACK_DEFAULT_SERVER=qv-bench-a)";
    }
    std::string mProblem;
    std::map<std::string, std::vector<std::unique_ptr<simunit::UnitProcess>>> mUnits;
};

void BM_LoadOnJack(benchmark::State& state, const Subject& subject) {
    platform::ScopedTraceCapture quiet;
    const int n = static_cast<int>(state.range(0));
    Stage& stage = Stage::get();
    if (!stage.problem().empty()) {
        state.SkipWithError(stage.problem().c_str());
        return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(subject.library, ec)) {
        const std::string why = subject.library + " is not installed (Debian package " +
                                (subject.package ? subject.package : "?") + ")";
        state.SkipWithError(why.c_str());
        return;
    }
    if (const std::string why = stage.unitsFor(subject, n); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const vst::PluginEntryProc entry = entryOf(subject.library);
    if (!entry) {
        state.SkipWithError("the plug-in library did not load");
        return;
    }
    // Once untimed: libraries a plug-in loads on its first instance are loaded by then, as in a
    // host that scanned its plug-ins.
    if (vst::AEffect* warm = loadLikeAHost(entry)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        close(warm);
    }
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::vector<vst::AEffect*> instances;
        const auto began = Clock::now();
        for (int i = 0; i < n; ++i) {
            if (vst::AEffect* e = loadLikeAHost(entry)) instances.push_back(e);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
        if (int(instances.size()) != n) {
            state.SkipWithError("an instance was not made");
            return;
        }
        // Each instance settles with its unit before it is closed, as in a session; not timed.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (vst::AEffect* e : instances)
            close(e);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

#define QV_LOAD_BENCH(subject, label)                \
    BENCHMARK_CAPTURE(BM_LoadOnJack, label, subject) \
        ->Arg(1)                                     \
        ->Arg(8)                                     \
        ->Iterations(8)                              \
        ->UseManualTime()                            \
        ->Unit(benchmark::kMillisecond)

QV_LOAD_BENCH(kLspCompDelay, LspCompDelay);
QV_LOAD_BENCH(kDpf3BandEq, Dpf3BandEq);
QV_LOAD_BENCH(kAPelko, APelko);
QV_LOAD_BENCH(kATarno, ATarno);

}  // namespace
