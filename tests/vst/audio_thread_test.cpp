// What a host's audio thread may do inside the plug-ins, counted: this program replaces the
// allocation functions, pthread_mutex_lock and write with counting ones, armed on one thread only,
// and reads the kernel's count of the thread's read and write system calls. A host automating the
// plug-in block by block, now and then with a value it should not send, while the unit's knob
// turns and the plug-in tells the host of it: no allocation, no lock, no trace line and no system
// call on the audio thread, but the one wake of the loop thread when the changes start after a
// quiet spell; the loop thread reports the refused values. The clock is read without a lock as
// well.
#include <dlfcn.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/au/registry.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/vst/aeffect.h"
#include "platform/vst/effect_link.h"
#include "platform/vst/loop_thread.h"
#include "sim/simulated_unit.h"
#include "sim/tarno_personality.h"
#include "tests/integration/program_runner.h"
#include "tests/vst/vst_fixture.h"

namespace {

thread_local bool tArmed = false;
std::atomic<long> gAllocations{0};
std::atomic<long> gLocks{0};
std::atomic<long> gWrites{0};
std::atomic<long> gTraces{0};

void* counted(std::size_t size, std::size_t alignment = 0) {
    if (tArmed) ++gAllocations;
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    return p;
}

}  // namespace

// The replacements below hand out malloc'd blocks and free them; the optimiser, seeing a global
// operator new paired with free, takes it for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = counted(size, std::size_t(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
    if (void* p = counted(size, std::size_t(a))) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

#pragma GCC diagnostic pop

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
    using Lock = int (*)(pthread_mutex_t*);
    static const Lock real = reinterpret_cast<Lock>(::dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (tArmed) ++gLocks;
    return real(mutex);
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    if (tArmed) ++gWrites;
    return ::syscall(SYS_write, fd, data, size);
}

namespace {

namespace vst = platform::vst;
using namespace std::chrono_literals;

// Counts on this thread while it lives.
class Counting {
public:
    Counting() {
        gAllocations = gLocks = gWrites = gTraces = 0;
        tArmed = true;
    }
    ~Counting() { tArmed = false; }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
};

// The read and write system calls a thread of this process made so far, as the kernel counts them
// (read on another thread, so the counted thread makes none for it); none without the kernel's
// accounting.
std::optional<long> readWriteCalls(pid_t thread) {
    std::optional<long> calls;
    std::thread([&] {
        std::ifstream io("/proc/self/task/" + std::to_string(thread) + "/io");
        std::string key;
        long value = 0;
        while (io >> key >> value)
            if (key == "syscr:" || key == "syscw:") calls = calls.value_or(0) + value;
    }).join();
    return calls;
}

// The audio thread's name before and after the blocks it counts (what strace shows of it), and
// what the traced run prints.
constexpr char kBeginMark[] = "qv-audio-begin";
constexpr char kEndMark[] = "qv-audio-end";
constexpr char kMarksVariable[] = "QV_AUDIO_THREAD_TRACED";
constexpr char kWakesAllowedLine[] = "wakes allowed:";

std::atomic<int> gAutomations{0};
thread_local bool tAudioThread = false;
std::atomic<int> gAutomationsOnAudioThread{0};

vst::VstIntPtr hostCallback(vst::AEffect*, vst::VstInt32 opcode, vst::VstInt32, vst::VstIntPtr,
                            void*, float) {
    if (opcode == vst::audioMasterVersion) return vst::kVstVersion;
    if (opcode == vst::audioMasterAutomate) {
        ++gAutomations;
        if (tAudioThread) ++gAutomationsOnAudioThread;
    }
    return 0;
}

struct AudioCase {
    const char* name;
    sim::Personality (*unit)();
    int mixIndex;
    int balanceIndex;
};

class AudioThread : public ::testing::TestWithParam<AudioCase> {
protected:
    platform::runloop::ScopedManualClock mClock;
    // Counts the lines traced on the counted thread, and the loop's reports of refused values.
    std::atomic<int> mRefusalReports{0};
    platform::ScopedTraceCapture mTraces{[this](std::string_view line) {
        if (tArmed) ++gTraces;
        if (!tAudioThread && line.find("ERROR VST setParameter") != std::string_view::npos)
            ++mRefusalReports;
    }};
};

TEST_P(AudioThread, TakesNoLockAllocatesNothingAndMakesNoSystemCall) {
    const AudioCase& c = GetParam();
    ::setenv(platform::au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_TESTS, 1);
    platform::au::rescanComponents();
    sim::SimulatedUnit unit(c.unit());
    const std::string library =
        std::string(QV_VST_DIR_FOR_TESTS) + "/" + c.name + "/" + c.name + ".so";
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(handle) << ::dlerror();
    const auto entry =
        reinterpret_cast<vst::PluginEntryProc>(::dlsym(handle, vst::kEntryPointName));
    ASSERT_TRUE(entry);
    vst::AEffect* e = entry(hostCallback);
    ASSERT_TRUE(e);
    e->dispatcher(e, vst::effOpen, 0, 0, nullptr, 0);
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0);

    constexpr int kFrames = 64;
    std::vector<float> left(kFrames, 0.25f), right(kFrames, -0.25f);
    float* io[] = {left.data(), right.data()};
    tAudioThread = true;
    // The unit's values arrive (the plug-in's time moves on another thread).
    for (int i = 0; i < 3000 && gAutomations == 0; ++i) {
        vst::LoopThread::call([] {
            platform::midi::bus::settle();
            platform::runloop::advance(10ms);
        });
        e->processReplacing(e, io, io, kFrames);
    }
    ASSERT_GT(gAutomations.load(), 0) << "the unit's values never arrived";

    // Block by block the host sets two parameters and reads one back; meanwhile the unit's knob
    // turns and the plug-in's time goes on.
    std::atomic<bool> stop{false};
    std::atomic<int> panelTurns{0};
    std::thread panel([&] {
        for (int v = 0; !stop; v = (v + 11) % 99) {
            unit.frontPanelSetParameter(vst_test::kUnitEng1Mix, v);
            vst::LoopThread::call([] {
                platform::midi::bus::settle();
                platform::runloop::advance(20ms);
            });
            ++panelTurns;
        }
    });
    const int before = gAutomationsOnAudioThread;
    const pid_t audioThread = ::gettid();
    const std::optional<long> callsBefore = readWriteCalls(audioThread);
    // At least 3000 blocks, and on until the host heard of the unit's knob on this thread.
    int blocks = 0;
    long allocations = 0, locks = 0, writes = 0, traces = 0;
    // The loop stops looking for changes only after a quiet spell: the audio thread then wakes it
    // once more. So it may, after each pause of this thread at least that long.
    int wakesAllowed = 1;
    // Marks around the counted blocks, for the run under strace (below).
    ::prctl(PR_SET_NAME, kBeginMark);
    {
        const Counting counting;
        auto last = std::chrono::steady_clock::now();
        auto next = last;
        for (int block = 0;
             block < 3000 || (gAutomationsOnAudioThread == before && block < 3'000'000);
             ++block, ++blocks) {
            // A block a millisecond, waited for without a system call.
            next += 1ms;
            while (std::chrono::steady_clock::now() < next) {
            }
            const auto now = std::chrono::steady_clock::now();
            if (now - last >= vst::EffectLink::kShortestQuiet) ++wakesAllowed;
            last = now;
            if (now > next + 10ms) next = now;
            e->setParameter(e, c.mixIndex, float(block % 100) / 99.0f);
            e->setParameter(e, c.balanceIndex, float(block % 37) / 36.0f);
            // Now and then a value the host should not send: refused, counted, reported later.
            if (block % 10 == 0) e->setParameter(e, c.mixIndex, std::nanf(""));
            if (block % 10 == 5) e->setParameter(e, 1000, 0.5f);
            if (e->getParameter(e, c.balanceIndex) < 0) break;
            e->processReplacing(e, io, io, kFrames);
            // Now and then the audio thread lets the loop catch up with the changes and take the
            // panel's turn.
            if (block % 1000 == 999) {
                const int seen = panelTurns;
                const auto giveUp = std::chrono::steady_clock::now() + 10s;
                while (panelTurns == seen && std::chrono::steady_clock::now() < giveUp) {
                }
            }
        }
        allocations = gAllocations;
        locks = gLocks;
        writes = gWrites;
        traces = gTraces;
    }
    ::prctl(PR_SET_NAME, kEndMark);
    if (std::getenv(kMarksVariable)) std::printf("%s %d\n", kWakesAllowedLine, wakesAllowed);
    const std::optional<long> callsAfter = readWriteCalls(audioThread);
    stop = true;
    panel.join();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(locks, 0);
    EXPECT_EQ(traces, 0);
    EXPECT_LE(writes, wakesAllowed) << "in " << blocks << " blocks";
    if (callsBefore && callsAfter) {
        EXPECT_LE(*callsAfter - *callsBefore, wakesAllowed) << "in " << blocks << " blocks";
    }
    // The loop thread reports the refused values.
    for (int i = 0; i < 5000 && mRefusalReports == 0; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_GT(mRefusalReports.load(), 0);
    EXPECT_GT(gAutomationsOnAudioThread - before, 0)
        << "the host heard nothing on its audio thread";
    tAudioThread = false;
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Plugins, AudioThread,
                         ::testing::Values(AudioCase{"APelko", &sim::pelkoPersonality, 3, 4},
                                           AudioCase{"ATarno", &sim::tarnoPersonality, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same blocks as strace sees them: every system call the audio thread makes between the
// marks, whatever it is, not only reads and writes.
TEST(AudioThreadUnderStrace, MakesNoSystemCallInSteadyAutomation) {
    if (std::getenv(kMarksVariable)) GTEST_SKIP() << "the traced run itself";
    namespace fs = std::filesystem;
    std::optional<fs::path> strace;
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest = path;
        while (!strace && !rest.empty()) {
            const auto colon = rest.find(':');
            const fs::path candidate = fs::path(rest.substr(0, colon)) / "strace";
            if (::access(candidate.c_str(), X_OK) == 0) strace = candidate;
            rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
        }
    }
    if (!strace) GTEST_SKIP() << "no strace here";
    const fs::path dir =
        fs::temp_directory_path() / ("qv-audio-strace-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::optional<int> status;
    {
        program_test::Program traced(
            strace->string(),
            {"-f", "-qq", "-o", (dir / "calls.txt").string(),
             fs::read_symlink("/proc/self/exe").string(),
             "--gtest_filter=Plugins/AudioThread.TakesNoLockAllocatesNothingAndMakesNoSystemCall/"
             "APelko"},
            // The leak checker cannot work under a tracer.
            {{kMarksVariable, "1"},
             {"ASAN_OPTIONS",
              std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                  ":detect_leaks=0"}},
            dir / "output.txt");
        status = traced.waitForExit(std::chrono::minutes(3));
    }
    std::ifstream outputFile(dir / "output.txt");
    const std::string output((std::istreambuf_iterator<char>(outputFile)), {});
    const auto allowedAt = output.find(kWakesAllowedLine);
    if (status != 0 && output.find("PTRACE") != std::string::npos) {
        fs::remove_all(dir);
        GTEST_SKIP() << "strace may not trace here: " << output;
    }
    ASSERT_NE(allowedAt, std::string::npos) << output;
    const int allowed = std::atoi(output.c_str() + allowedAt + sizeof kWakesAllowedLine);

    // "<thread> prctl(PR_SET_NAME, "qv-audio-begin") = 0", then that thread's calls until the end
    // mark; a call another thread interrupted shows twice ("<unfinished ...>", "resumed"), and
    // signals and exits are no calls.
    std::ifstream calls(dir / "calls.txt");
    std::string line, audio;
    std::vector<std::string> made;
    bool inside = false;
    while (std::getline(calls, line)) {
        // The thread's number is padded to a width of its own.
        const std::string thread = line.substr(0, line.find(' '));
        const std::string call =
            line.substr(std::min(line.size(), line.find_first_not_of(' ', thread.size())));
        if (!inside && call.find(kBeginMark) != std::string::npos && call.rfind("prctl(", 0) == 0) {
            audio = thread;
            inside = true;
            continue;
        }
        if (!inside || thread != audio) continue;
        if (call.find(kEndMark) != std::string::npos) break;
        if (call.rfind("<...", 0) == 0 || call.rfind("---", 0) == 0 || call.rfind("+++", 0) == 0)
            continue;
        made.push_back(call);
    }
    fs::remove_all(dir);
    ASSERT_FALSE(audio.empty()) << "no mark in the traced run";
    EXPECT_LE(int(made.size()), allowed) << (made.empty() ? "" : made.front());
    EXPECT_EQ(status, 0) << output;
}

// The real clock: every received MIDI packet is stamped with it, on the MIDI thread.
TEST(RealClock, IsReadWithoutALock) {
    ASSERT_FALSE(platform::runloop::currentClock()->isManual());
    long locks = 0;
    std::uint64_t last = 0;
    {
        const Counting counting;
        for (int i = 0; i < 1000; ++i)
            last = platform::runloop::microseconds();
        locks = gLocks;
    }
    EXPECT_GT(last, 0u);
    EXPECT_EQ(locks, 0);
}

}  // namespace
