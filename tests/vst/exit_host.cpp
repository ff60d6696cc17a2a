// A host that exits with plug-in instances still open, as a plug-in scanner does: it loads a VST
// library with dlopen, makes two instances (the second after the first has heard from its unit),
// runs audio for a while, and ends the process without closing either. Its own exit handler,
// registered after the plug-ins were made, runs before every other one; when the thread that made
// the plug-ins ends the process, it checks that the plug-ins' loop thread is gone by then.
//
//   qv_exit_host LIBRARY [--unit pelko|tarno] [--exit-from main|other]
//
// --unit puts a simulated unit on the in-process MIDI bus (without it the unit is wherever
// QV_MIDI_BACKEND points, or there is none). --exit-from other ends the process from a thread that
// never called into the plug-ins. Exit status 0: clean; 3: the loop thread still ran when the
// exit handlers began.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst/aeffect.h"
#include "platform/vst/loop_thread.h"
#include "sim/simulated_unit.h"
#include "sim/tarno_personality.h"

namespace vst = platform::vst;

namespace {

std::atomic<int> gAutomations{0};
pid_t gLoopThread = 0;  // looked for when the exit handlers begin; 0: not looked for
// Kept where a leak check finds them: the host never closes them.
std::vector<vst::AEffect*> gEffects;
std::unique_ptr<sim::SimulatedUnit> gUnit;

vst::VstIntPtr hostCallback(vst::AEffect*, vst::VstInt32 opcode, vst::VstInt32, vst::VstIntPtr,
                            void*, float) {
    if (opcode == vst::audioMasterVersion) return vst::kVstVersion;
    if (opcode == vst::audioMasterAutomate) ++gAutomations;
    return 0;
}

vst::AEffect* makeInstance(vst::PluginEntryProc entry) {
    vst::AEffect* e = entry(hostCallback);
    if (!e || e->magic != vst::kEffectMagic) return nullptr;
    e->dispatcher(e, vst::effOpen, 0, 0, nullptr, 0);
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, 48000);
    e->dispatcher(e, vst::effSetBlockSize, 0, 256, nullptr, 0);
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0);
    gEffects.push_back(e);
    return e;
}

// Runs audio through every instance for `d` of real time, as a host's engine does (the plug-ins'
// loop thread runs on the real clock here), or until one heard from its unit when `untilHeard`.
void runAudio(std::chrono::milliseconds d, bool untilHeard) {
    std::vector<float> l(256), r(256);
    float* io[] = {l.data(), r.data()};
    const auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end && !(untilHeard && gAutomations > 0)) {
        for (vst::AEffect* e : gEffects) {
            e->processReplacing(e, io, io, 256);
            e->setParameter(e, 1, 0.5f);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void checkAtExit() {
    struct stat info {};
    const std::string task = "/proc/self/task/" + std::to_string(gLoopThread);
    if (gLoopThread != 0 && ::stat(task.c_str(), &info) == 0) {
        std::fprintf(stderr, "the plug-ins' loop thread still runs while the exit handlers run\n");
        std::fflush(stderr);
        ::_exit(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: qv_exit_host LIBRARY [--unit pelko|tarno] [--exit-from main|other]\n");
        return 2;
    }
    std::string unit, exitFrom = "main";
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--unit") == 0) unit = argv[i + 1];
        if (std::strcmp(argv[i], "--exit-from") == 0) exitFrom = argv[i + 1];
    }
    if (unit == "pelko") gUnit = std::make_unique<sim::SimulatedUnit>(sim::pelkoPersonality());
    if (unit == "tarno") gUnit = std::make_unique<sim::SimulatedUnit>(sim::tarnoPersonality());

    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        library ? reinterpret_cast<vst::PluginEntryProc>(::dlsym(library, vst::kEntryPointName))
                : nullptr;
    if (!entry || !makeInstance(entry)) {
        std::fprintf(stderr, "cannot make an instance of %s\n", argv[1]);
        return 1;
    }
    runAudio(std::chrono::seconds(10), true);
    // A scanner's second look: another instance, left open as well.
    if (!makeInstance(entry)) return 1;
    runAudio(std::chrono::milliseconds(300), false);
    // A thread that never called into the plug-ins cannot be seen to end the process before the
    // exit handlers run: there only the exit itself is checked.
    if (exitFrom == "main") vst::LoopThread::call([] { gLoopThread = ::gettid(); });

    std::atexit(checkAtExit);
    std::printf("exiting with %zu instances open (%d automation calls heard)\n", gEffects.size(),
                gAutomations.load());
    std::fflush(stdout);
    if (exitFrom == "other") {
        std::thread([] { std::exit(0); }).join();
    }
    std::exit(0);
}
