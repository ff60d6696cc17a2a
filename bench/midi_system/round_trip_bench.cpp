// A request and its answer through a JACK server and qv-simunit: a parameter request (0x40) for
// the mix of processor 1, answered with its value (0x41).
//  - BM_JackRoundTrip: one request at a time, timed from the send to the answer's last byte at
//    the input port's read callback; the median and the 99th percentile of the round trip.
//  - BM_JackCpuPerFrame: many requests at once, as fast as the way takes them; the CPU time this
//    process spends per frame (each request sent and each answer received), beyond what it
//    spends idle in the same time (its JACK clients run every cycle whether MIDI flows or not).
//  - BM_BareRtMidiRoundTrip, BM_BareRtMidiCpuPerFrame: the same through the MIDI library alone
//    (one input and one output object of its own, connected by name), the yardstick for ours. The
//    library drops what does not fit its output ring of 16 kB without a word, so it is given no
//    more than 500 requests at once. Goal: ours within three times its CPU per frame.
//
// Needs a JACK server (JACK_DEFAULT_SERVER names it), e.g. the test run's:
//   scripts/jack-test-server.sh start qv-bench /tmp/qv-bench
//   JACK_DEFAULT_SERVER=qv-bench build/release/bin/midi_round_trip_bench
//   scripts/jack-test-server.sh stop qv-bench /tmp/qv-bench
#include <benchmark/benchmark.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/midi.h"
#include "platform/trace/trace.h"
#include "sysex/QelManufacturer.h"
#include "sysex/QelTxSysexMsg.h"
#include "tools/simunit/unit_process.h"

namespace {

namespace midi = platform::midi;
using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The input side: counts the answers' last bytes as they arrive.
struct Answers {
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
    Clock::time_point last;

    static void read(const midi::PacketList& packets, void* self, void*) {
        auto* a = static_cast<Answers*>(self);
        for (const midi::Packet& p : packets) {
            if (p.data.empty() || p.data.back() != 0xF7) continue;
            {
                std::lock_guard lock(a->mutex);
                ++a->count;
                a->last = Clock::now();
            }
            a->arrived.notify_all();
        }
    }

    bool waitFor(int n, Clock::time_point* at) {
        std::unique_lock lock(mutex);
        if (!arrived.wait_for(lock, std::chrono::seconds(5), [&] { return count >= n; }))
            return false;
        *at = last;
        return true;
    }
};

midi::EndpointRef findUnit(bool sources, const std::string& name) {
    const std::size_t n = sources ? midi::numberOfSources() : midi::numberOfDestinations();
    for (std::size_t i = 0; i < n; ++i) {
        const midi::EndpointRef ref = sources ? midi::sourceAt(i) : midi::destinationAt(i);
        const auto shown = midi::stringProperty(ref, midi::Property::name);
        if (shown && shown->rfind(name, 0) == 0) return ref;
    }
    return 0;
}

std::vector<unsigned char> parameterRequest() {
    qel::CZizez7TxSysexMsg m(qel::kQelManufacturerID, false, 0x00, qel::kQelFamilyID, 0x05, 0x40);
    m.AddByte(0x0C);  // 0xC42: the mix of processor 1
    m.AddByte(0x42);
    m.AddByte(0x02);
    m.Terminate();
    return {m.GetData(), m.GetData() + m.GetLength()};
}

// qv-simunit on JACK, and a way of this process to it and back.
class Unit {
public:
    virtual ~Unit() = default;
    virtual void send() = 0;
    // Waits for the answer to every request sent so far (`more` of them since the last wait).
    bool answered(int more, Clock::time_point* at) {
        mExpected += more;
        return answers.waitFor(mExpected, at);
    }
    Answers answers;

protected:
    // Starts qv-simunit; its name, or "" and `error`.
    std::string startUnit(std::string* error) {
        static int serial = 0;
        const std::string name =
            "Norvane Pelko bench " + std::to_string(::getpid()) + "." + std::to_string(++serial);
        mUnit = simunit::UnitProcess::start(QV_SIMUNIT_PROGRAM, {"--midi", "jack", "--name", name},
                                            error);
        return mUnit ? name : std::string();
    }
    // The first sends open the way to the unit.
    void warmUp(std::string* error) {
        for (int i = 0; i < 20; ++i) {
            send();
            Clock::time_point at;
            if (!answered(1, &at)) {
                *error = "qv-simunit does not answer";
                return;
            }
        }
    }
    void stopUnit() { mUnit.reset(); }

    const std::vector<unsigned char> mFrame = parameterRequest();

private:
    std::unique_ptr<simunit::UnitProcess> mUnit;
    int mExpected = 0;
};

// Through the MIDI services: a client of this process listening to the unit.
class UnitOnJack final : public Unit {
public:
    // Empty `error` when ready.
    explicit UnitOnJack(std::string* error) {
        const midi::BackendChoice choice = midi::chooseBackend("jack");
        if (choice.status != midi::Status::ok) {
            *error = choice.line + " (see the comment at the top)";
            return;
        }
        const std::string name = startUnit(error);
        if (name.empty()) return;
        const midi::EndpointRef source = findUnit(true, name);
        mDestination = findUnit(false, name);
        midi::createClient("Vanta Editor", {}, &mClient);
        midi::createInputPort(mClient, "Input port", &Answers::read, &answers, &mInput);
        if (!source || !mDestination ||
            midi::connectSource(mInput, source, nullptr) != midi::Status::ok) {
            *error = "qv-simunit's ports are not listed";
            return;
        }
        warmUp(error);
    }

    ~UnitOnJack() override {
        if (mClient) midi::disposeClient(mClient);
        stopUnit();
        midi::chooseBackend("virtual");
    }

    void send() override {
        auto* request = new midi::SysexSendRequest{mDestination,
                                                   mFrame.data(),
                                                   static_cast<std::uint32_t>(mFrame.size()),
                                                   false,
                                                   [](midi::SysexSendRequest* r) { delete r; },
                                                   nullptr};
        midi::sendSysex(request);
    }

private:
    midi::EndpointRef mDestination = 0;
    midi::ClientRef mClient = 0;
    midi::PortRef mInput = 0;
};

// Through the MIDI library alone: its own input and output object, each opened on the unit's port.
class BareUnitOnJack final : public Unit {
public:
    explicit BareUnitOnJack(std::string* error) {
        const std::string name = startUnit(error);
        if (name.empty()) return;
        try {
            mIn = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "bare in");
            mOut = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "bare out");
            mIn->ignoreTypes(false, false, false);
            mIn->setCallback(&BareUnitOnJack::read, &answers);
            if (!open(*mIn, name) || !open(*mOut, name)) {
                *error = "qv-simunit's ports are not listed";
                return;
            }
        } catch (const RtMidiError& e) {
            *error = e.getMessage();
            return;
        }
        warmUp(error);
    }

    ~BareUnitOnJack() override {
        mIn.reset();
        mOut.reset();
        stopUnit();
    }

    void send() override { mOut->sendMessage(mFrame.data(), mFrame.size()); }

private:
    static void read(double, std::vector<unsigned char>* message, void* answers) {
        if (!message || message->empty()) return;
        Answers::read(midi::PacketList{midi::Packet{0, *message}}, answers, nullptr);
    }

    template <class Object>
    static bool open(Object& object, const std::string& unit) {
        for (unsigned i = 0; i < object.getPortCount(); ++i) {
            if (object.getPortName(i).rfind(unit, 0) == 0) {
                object.openPort(i);
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<RtMidiIn> mIn;
    std::unique_ptr<RtMidiOut> mOut;
};

template <class Way>
void BM_RoundTrip(benchmark::State& state) {
    platform::ScopedTraceCapture quiet;
    std::string error;
    Way unit(&error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> trips;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        unit.send();
        Clock::time_point at;
        if (!unit.answered(1, &at)) {
            state.SkipWithError(
                ("an answer did not come; the MIDI layer said: " + quiet.text()).c_str());
            break;
        }
        const double seconds = std::chrono::duration<double>(at - t0).count();
        state.SetIterationTime(seconds);
        trips.push_back(seconds * 1e6);
    }
    if (trips.empty()) return;
    std::sort(trips.begin(), trips.end());
    const auto percentile = [&](double p) {
        return trips[std::min(trips.size() - 1, static_cast<std::size_t>(p * trips.size()))];
    };
    state.counters["median_us"] = percentile(0.5);
    state.counters["p99_us"] = percentile(0.99);
}

template <class Way>
void BM_CpuPerFrame(benchmark::State& state) {
    platform::ScopedTraceCapture quiet;
    std::string error;
    Way unit(&error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int requests = static_cast<int>(state.range(0));
    double busyCpu = 0, idleCpu = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const double cpu0 = cpuSeconds();
        const auto wall0 = Clock::now();
        for (int i = 0; i < requests; ++i)
            unit.send();
        Clock::time_point at;
        if (!unit.answered(requests, &at)) {
            state.SkipWithError(
                ("the answers did not all come; the MIDI layer said: " + quiet.text()).c_str());
            return;
        }
        busyCpu += cpuSeconds() - cpu0;
        const auto wall = Clock::now() - wall0;
        // The same time without traffic: what the process spends anyway.
        state.PauseTiming();
        const double idle0 = cpuSeconds();
        std::this_thread::sleep_for(wall);
        idleCpu += cpuSeconds() - idle0;
        state.ResumeTiming();
        frames += 2 * requests;  // each request and its answer
    }
    state.counters["cpu_us_per_frame"] = std::max(0.0, busyCpu - idleCpu) * 1e6 / frames;
    state.counters["frames"] = static_cast<double>(frames);
}

BENCHMARK_TEMPLATE(BM_RoundTrip, UnitOnJack)
    ->Name("BM_JackRoundTrip")
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CpuPerFrame, UnitOnJack)
    ->Name("BM_JackCpuPerFrame")
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RoundTrip, BareUnitOnJack)
    ->Name("BM_BareRtMidiRoundTrip")
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CpuPerFrame, BareUnitOnJack)
    ->Name("BM_BareRtMidiCpuPerFrame")
    ->Arg(500)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace
