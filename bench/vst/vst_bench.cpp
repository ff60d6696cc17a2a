// APelko and ATarno loaded as a Linux host loads them (tools/vsthost), on the real clock: their
// loop thread runs by itself, as inside any host.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/midi/virtual_bus.h"
#include "platform/trace/trace.h"
#include "platform/vst/aeffect.h"
#include "sim/simulated_unit.h"
#include "sim/tarno_personality.h"
#include "tools/vsthost/plugin_host.h"

namespace {

namespace vst = platform::vst;

// A plug-in of this build, the unit it drives and its mix parameter (engine 1's mix on the unit).
struct Plugin {
    const char* name;
    sim::Personality (*unit)();
    int mixIndex;
};
const Plugin kAPelko{"APelko", &sim::pelkoPersonality, 3};
const Plugin kATarno{"ATarno", &sim::tarnoPersonality, 1};
constexpr sim::ParamKey kUnitMix{kParamID_EffectMix, kPosition_Proc1};

std::unique_ptr<vsthost::PluginHost> load(const Plugin& plugin) {
    ::setenv("QV_PLUGIN_PATH", QV_PLUGIN_DIR_FOR_BENCH, 1);
    std::string error;
    auto host = vsthost::PluginHost::load(
        std::string(QV_VST_DIR_FOR_BENCH) + "/" + plugin.name + "/" + plugin.name + ".so", &error);
    if (host) host->start();
    return host;
}

// processReplacing of a 512-frame stereo block: a copy of two channels.
void BM_ProcessReplacing512(benchmark::State& state, const Plugin& plugin) {
    platform::ScopedTraceCapture quiet;
    auto host = load(plugin);
    constexpr int kFrames = 512;
    std::vector<float> inL(kFrames, 0.25f), inR(kFrames, -0.25f), outL(kFrames), outR(kFrames);
    float* inputs[] = {inL.data(), inR.data()};
    float* outputs[] = {outL.data(), outR.data()};
    vst::AEffect* e = host->effect();
    for (auto _ : state) {
        e->processReplacing(e, inputs, outputs, kFrames);
        benchmark::DoNotOptimize(outL.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * kFrames * 4 * sizeof(float));
    state.counters["ns_per_frame"] =
        benchmark::Counter(double(state.iterations()) * kFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_ProcessReplacing512, APelko, kAPelko);
BENCHMARK_CAPTURE(BM_ProcessReplacing512, ATarno, kATarno);

// The same block, each time from and to buffers not in the cache: 64 MB of blocks walked in turn,
// so the copy runs at the speed of memory.
void BM_ProcessReplacing512FromMemory(benchmark::State& state, const Plugin& plugin) {
    platform::ScopedTraceCapture quiet;
    auto host = load(plugin);
    constexpr int kFrames = 512;
    constexpr std::size_t kBlocks = (64u << 20) / (4 * kFrames * sizeof(float));
    std::vector<float> memory(kBlocks * 4 * kFrames, 0.5f);
    vst::AEffect* e = host->effect();
    std::size_t block = 0;
    for (auto _ : state) {
        float* base = memory.data() + block * 4 * kFrames;
        float* inputs[] = {base, base + kFrames};
        float* outputs[] = {base + 2 * kFrames, base + 3 * kFrames};
        e->processReplacing(e, inputs, outputs, kFrames);
        benchmark::ClobberMemory();
        block = (block + 1) % kBlocks;
    }
    state.SetBytesProcessed(state.iterations() * kFrames * 4 * sizeof(float));
    state.counters["ns_per_frame"] =
        benchmark::Counter(double(state.iterations()) * kFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_ProcessReplacing512FromMemory, APelko, kAPelko);
BENCHMARK_CAPTURE(BM_ProcessReplacing512FromMemory, ATarno, kATarno);

// A host's setParameter to the frame leaving for the unit: the hand-over to the loop thread, the
// Audio Unit, the device library's scaling, the frame built and sent (the bus counts sends).
void BM_ParameterChangeToWire(benchmark::State& state, const Plugin& plugin) {
    platform::ScopedTraceCapture quiet;
    sim::SimulatedUnit unit(plugin.unit());
    auto host = load(plugin);
    // Connected and in step: the unit's values arrived. The host hears of them inside its calls,
    // here the audio blocks of a running host, on a thread of their own: the changes below come
    // from the host's interface thread.
    std::thread([&] {
        for (int i = 0; i < 500 && host->automations().empty(); ++i) {
            host->tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }).join();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    platform::midi::bus::waitUntilIdle();
    unit.setRecording(false);
    int i = 0;
    for (auto _ : state) {
        const auto before = platform::midi::bus::stats().sysexSends;
        host->setParameter(plugin.mixIndex, (i++ % 2) ? 0.25f : 0.75f);
        while (platform::midi::bus::stats().sysexSends == before) {
        }
    }
    state.counters["ready"] = host->automations().empty() ? 0 : 1;
}
BENCHMARK_CAPTURE(BM_ParameterChangeToWire, APelko, kAPelko)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ParameterChangeToWire, ATarno, kATarno)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The yardstick: dlopen of a shared library with nothing in it, a symbol looked up, dlclose.
void BM_LoadTrivialLibrary(benchmark::State& state) {
    for (auto _ : state) {
        void* library = ::dlopen(QV_TRIVIAL_LIBRARY_FOR_BENCH, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            state.SkipWithError("the trivial library did not load");
            return;
        }
        benchmark::DoNotOptimize(::dlsym(library, "qvTrivialAnswer"));
        ::dlclose(library);
    }
}
BENCHMARK(BM_LoadTrivialLibrary)->UseRealTime()->Unit(benchmark::kMillisecond);

// dlopen, VSTPluginMain (the loop thread started, the editor Audio Unit found and opened, the
// editor made; its bitmaps are read when it first opens) and the first dispatcher answer; then the
// plug-in is closed again. Goal: under 5 ms. The CPU time is the whole process's (the loop thread
// does most of the work).
void BM_LoadToFirstAnswer(benchmark::State& state, const Plugin& plugin) {
    platform::ScopedTraceCapture quiet;
    for (auto _ : state) {
        auto host = load(plugin);
        benchmark::DoNotOptimize(host->dispatch(vst::effGetVendorVersion));
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_LoadToFirstAnswer, APelko, kAPelko)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadToFirstAnswer, ATarno, kATarno)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Eight instances loaded one after another, as a host opens a session, each against a unit of its
// own: every instance after the first chooses its unit, whose connection settles in the
// background. Goal: under 100 ms for the eight.
void BM_LoadEightWithUnits(benchmark::State& state, const Plugin& plugin) {
    platform::ScopedTraceCapture quiet;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> units;
    for (int i = 0; i < 8; ++i)
        units.push_back(std::make_unique<sim::SimulatedUnit>(plugin.unit()));
    platform::midi::bus::waitUntilIdle();
    for (auto _ : state) {
        std::vector<std::unique_ptr<vsthost::PluginHost>> hosts;
        for (int i = 0; i < 8; ++i)
            hosts.push_back(load(plugin));
        benchmark::DoNotOptimize(hosts.back()->dispatch(vst::effGetVendorVersion));
        state.PauseTiming();
        hosts.clear();
        platform::midi::bus::waitUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_LoadEightWithUnits, APelko, kAPelko)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadEightWithUnits, ATarno, kATarno)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// --- a host's audio thread ---

// The least a host does: it answers the version and counts what the plug-in tells it.
std::atomic<long> gAutomations{0};
vst::VstIntPtr countingHost(vst::AEffect*, vst::VstInt32 opcode, vst::VstInt32, vst::VstIntPtr,
                            void*, float) {
    if (opcode == vst::audioMasterVersion) return vst::kVstVersion;
    if (opcode == vst::audioMasterAutomate) ++gAutomations;
    return 0;
}

vst::AEffect* makeEffect(const std::string& library) {
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    const auto entry =
        reinterpret_cast<vst::PluginEntryProc>(::dlsym(handle, vst::kEntryPointName));
    vst::AEffect* e = entry ? entry(countingHost) : nullptr;
    if (!e) return nullptr;
    e->dispatcher(e, vst::effOpen, 0, 0, nullptr, 0);
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, 48000);
    e->dispatcher(e, vst::effSetBlockSize, 0, 64, nullptr, 0);
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0);
    return e;
}

struct Percentiles {
    double median, p99, max;
};

Percentiles percentiles(std::vector<double> samples) {
    if (samples.empty()) return {0, 0, 0};
    auto at = [&](double q) {
        const auto k = static_cast<std::size_t>(q * double(samples.size() - 1));
        std::nth_element(samples.begin(), samples.begin() + long(k), samples.end());
        return samples[k];
    };
    return {at(0.5), at(0.99), *std::max_element(samples.begin(), samples.end())};
}

// The read and write system calls a thread of this process made so far (the kernel's count, read
// on another thread); 0 without the kernel's accounting.
long readWriteCalls(pid_t thread) {
    long calls = 0;
    std::thread([&] {
        std::ifstream io("/proc/self/task/" + std::to_string(thread) + "/io");
        std::string key;
        long value = 0;
        while (io >> key >> value)
            if (key == "syscr:" || key == "syscw:") calls += value;
    }).join();
    return calls;
}

// The threads of this process now.
std::vector<long> threadsNow() {
    std::vector<long> threads;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks))
            if (const long tid = std::atol(entry->d_name); tid > 0) threads.push_back(tid);
        ::closedir(tasks);
    }
    return threads;
}

// The CPU time the plug-ins' loop thread has used so far, in microseconds; 0 without one. It is
// the first thread named "qv-loop" that was not there before the plug-in was made (`before`): the
// virtual bus's MIDI thread, started from it, carries its name too.
double loopThreadCpuMicros(const std::vector<long>& before) {
    long loop = 0;
    for (const long tid : threadsNow()) {
        if (std::find(before.begin(), before.end(), tid) != before.end()) continue;
        std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == "qv-loop" && (loop == 0 || tid < loop)) loop = tid;
    }
    std::ifstream schedstat("/proc/self/task/" + std::to_string(loop) + "/schedstat");
    double nanos = 0;
    return loop != 0 && (schedstat >> nanos) ? nanos / 1000 : 0;
}

// A host automating one parameter from its audio thread: each block (64 frames, one every
// millisecond) it sets the parameter to a new value and runs the block. The time of every
// setParameter and every processReplacing call, in microseconds, beside a trivial plug-in of our
// own (trivial_vst.cpp) in the same run; APelko and ATarno with a simulated unit connected, so
// each change goes on to the unit. Also: the time from a change to the unit holding it (or a
// newer value), the audio thread's read and write system calls (its pauses between blocks are
// none) and the loop thread's CPU time, a block; how often the plug-in told the host of the unit's
// values inside the blocks, and the blocks' 99th percentile without those. Goals: setParameter's
// and processReplacing's 99th percentiles within 3x the trivial plug-in's, setParameter's maximum
// under 50 us, a change on the wire within 5 ms at the 99th percentile, no system call.
void BM_AudioThreadAutomation(benchmark::State& state, const Plugin* plugin) {
    platform::ScopedTraceCapture quiet;
    ::setenv("QV_PLUGIN_PATH", QV_PLUGIN_DIR_FOR_BENCH, 1);
    std::unique_ptr<sim::SimulatedUnit> unit;
    if (plugin) unit = std::make_unique<sim::SimulatedUnit>(plugin->unit());
    const std::string library =
        plugin ? std::string(QV_VST_DIR_FOR_BENCH) + "/" + plugin->name + "/" + plugin->name + ".so"
               : std::string(QV_TRIVIAL_VST_FOR_BENCH);
    const std::vector<long> threadsBefore = threadsNow();
    vst::AEffect* e = makeEffect(library);
    if (!e) {
        state.SkipWithError("the plug-in did not load");
        return;
    }
    const int index = plugin ? plugin->mixIndex : 1;
    constexpr int kFrames = 64;
    constexpr int kBlocks = 8000;
    std::vector<float> left(kFrames, 0.25f), right(kFrames, -0.25f);
    float* io[] = {left.data(), right.data()};
    if (plugin) {
        // Connected and in step: the unit's values arrived.
        for (int i = 0; i < 1000 && gAutomations == 0; ++i) {
            e->processReplacing(e, io, io, kFrames);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        platform::midi::bus::waitUntilIdle();
        unit->setRecording(false);
    }
    // `untold`: the blocks in which the plug-in told the host nothing.
    std::vector<double> sets, blocks, untold, wire;
    sets.reserve(kBlocks);
    blocks.reserve(kBlocks);
    untold.reserve(kBlocks);
    wire.reserve(kBlocks);
    using Clock = std::chrono::steady_clock;
    auto micros = [](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    };
    std::vector<Clock::time_point> changedAt(kBlocks);
    // What the unit holds, each time it changes (a watcher of its own asks every 20 us).
    std::vector<std::pair<Clock::time_point, int>> held;
    held.reserve(4 * kBlocks);
    long calls = 0;
    double loopMicros = 0;
    for (auto _ : state) {
        sets.clear();
        blocks.clear();
        untold.clear();
        held.clear();
        std::atomic<bool> watching{plugin != nullptr};
        std::thread watcher([&] {
            std::optional<int> last;
            while (watching) {
                const std::optional<int> now = unit->parameter(kUnitMix);
                if (now != last) held.emplace_back(Clock::now(), now.value_or(-1));
                last = now;
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
        const long automationsBefore = gAutomations;
        // Read on this thread, so before the system calls are counted and after.
        const double loopBefore = loopThreadCpuMicros(threadsBefore);
        const pid_t audio = ::gettid();
        const long callsBefore = readWriteCalls(audio);
        auto next = Clock::now();
        const auto began = next;
        for (int block = 0; block < kBlocks; ++block) {
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
            const long told = gAutomations;
            const auto t0 = Clock::now();
            e->setParameter(e, index, float(block % 100) / 99.0f);
            const auto t1 = Clock::now();
            e->processReplacing(e, io, io, kFrames);
            const auto t2 = Clock::now();
            changedAt[std::size_t(block)] = t0;
            sets.push_back(micros(t1 - t0));
            blocks.push_back(micros(t2 - t1));
            if (gAutomations == told) untold.push_back(micros(t2 - t1));
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
        calls = readWriteCalls(audio) - callsBefore;
        loopMicros = loopThreadCpuMicros(threadsBefore) - loopBefore;
        // What the plug-in told the host meanwhile (the unit's values read back), inside its
        // blocks.
        state.counters["host_told"] = double(gAutomations - automationsBefore);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        watching = false;
        watcher.join();
    }
    // A change is on the wire once the unit holds its value or a newer one (block k sets k % 100;
    // the first blocks wait for the unit's own value to go).
    for (int block = 100; plugin && block < kBlocks; ++block) {
        const auto when = changedAt[std::size_t(block)];
        const auto from = std::lower_bound(held.begin(), held.end(), when,
                                           [](const auto& h, auto t) { return h.first < t; });
        const auto found = std::find_if(from, held.end(), [&](const auto& h) {
            return h.second >= 0 && (h.second - block % 100 + 100) % 100 < 50;
        });
        if (found != held.end()) wire.push_back(micros(found->first - when));
    }
    const Percentiles set = percentiles(sets), process = percentiles(blocks);
    const Percentiles toWire = percentiles(wire);
    state.counters["set_median_us"] = set.median;
    state.counters["set_p99_us"] = set.p99;
    state.counters["set_max_us"] = set.max;
    state.counters["block_median_us"] = process.median;
    state.counters["block_p99_us"] = process.p99;
    state.counters["block_max_us"] = process.max;
    state.counters["untold_block_p99_us"] = percentiles(untold).p99;
    if (plugin) {
        state.counters["wire_median_us"] = toWire.median;
        state.counters["wire_p99_us"] = toWire.p99;
        state.counters["wire_max_us"] = toWire.max;
        state.counters["wire_missed"] = double(kBlocks - 100) - double(wire.size());
    }
    state.counters["audio_rw_syscalls_per_block"] = double(calls) / kBlocks;
    state.counters["loop_cpu_us_per_block"] = loopMicros / kBlocks;
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0);
}
BENCHMARK_CAPTURE(BM_AudioThreadAutomation, Trivial, nullptr)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AudioThreadAutomation, APelko, &kAPelko)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AudioThreadAutomation, ATarno, &kATarno)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
