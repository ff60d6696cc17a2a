// The protocol layer's speed: reassembly and dispatch of a stream of parameter frames (wire bytes
// per second on one core), and one request/answer round trip through the virtual bus and the
// simulated unit (send, the unit's answer, the read callback, dispatch on the main loop).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "device/library/XDeviceLibBase.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "device/protocol/XMidiPortVanta.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sim/frame_codec.h"
#include "sim/simulated_unit.h"
#include "sysex/QelManufacturer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Counts the values it is given and keeps the last one.
class CountingLibrary : public XDeviceLibBase {
public:
    long values = 0;
    int last = 0;
    void SetParamFromDevice(int /*id*/, int /*position*/, int value, int /*extra*/) override {
        ++values;
        last = value;
    }
};

// A stream of `frames` frames cut into MIDI packets of `packetSize` bytes.
std::vector<platform::midi::Packet> Stream(const std::vector<Bytes>& frames, std::size_t packetSize,
                                           std::size_t* bytes) {
    Bytes all;
    for (const Bytes& f : frames)
        all.insert(all.end(), f.begin(), f.end());
    *bytes = all.size();
    std::vector<platform::midi::Packet> packets;
    for (std::size_t i = 0; i < all.size(); i += packetSize) {
        const auto end = all.begin() + static_cast<long>(std::min(all.size(), i + packetSize));
        packets.push_back({0, Bytes(all.begin() + static_cast<long>(i), end)});
    }
    return packets;
}

// Traces go where a host's go: with no sink installed, standard output takes the ERROR lines
// alone (this stream has none), so the other lines of every frame cost what dropping them costs.
void RunStream(benchmark::State& state, const std::vector<Bytes>& frames, long valuesPerPass) {
    if (platform::traceEverything()) {
        state.SkipWithError("QV_TRACE=all prints every line");
        return;
    }
    CountingLibrary library;
    XDeviceMsgVanta msg(&library, nullptr);
    msg.SetIDs(0, kQelFamilyID, 5);
    msg.SetMIDIEnableFlag(true);
    std::size_t bytes = 0;
    const auto packets = Stream(frames, static_cast<std::size_t>(state.range(0)), &bytes);
    for (auto _ : state) {
        for (const auto& p : packets)
            msg.ProcessMIDIPacket(p);
    }
    if (library.values != valuesPerPass * static_cast<long>(state.iterations())) {
        state.SkipWithError("values lost");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(frames.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

// Single parameter-value frames (0x41), the unit's usual traffic while a knob turns.
void BM_ParameterValueFrames(benchmark::State& state) {
    std::vector<Bytes> frames;
    for (int i = 0; i < 4096; ++i) {
        frames.push_back(sim::buildFrame(
            {0, kQelFamilyID, 5, 0x41},
            sim::PayloadWriter().entry({kParamID_EffectMix, kPosition_Proc1}, i % 1000).data()));
    }
    RunStream(state, frames, 4096);
}
BENCHMARK(BM_ParameterValueFrames)->Arg(3)->Arg(64)->Arg(256);

// Edit-buffer answers (0x2D) of 40 entries each.
void BM_ParameterListFrames(benchmark::State& state) {
    std::vector<Bytes> frames;
    for (int f = 0; f < 256; ++f) {
        sim::PayloadWriter w;
        w.i16(40);
        for (int i = 0; i < 40; ++i)
            w.entry({static_cast<std::uint16_t>(0x740 + i), 2}, f * 40 + i);
        frames.push_back(sim::buildFrame({0, kQelFamilyID, 5, 0x2D}, w.data()));
    }
    RunStream(state, frames, 256 * 40);
}
BENCHMARK(BM_ParameterListFrames)->Arg(64)->Arg(256);

// Request 0x3031 (position 0) and wait for its value to reach the library on the main loop.
void BM_RoundTrip(benchmark::State& state) {
    sim::SimulatedUnit unit;
    unit.setRecording(false);
    CountingLibrary library;
    XMidiPortVanta port;
    XDeviceMsgVanta msg(&library, &port);
    msg.SetIDs(0, kQelFamilyID, 5);
    port.SetMsgHandler(&msg);
    if (!port.InitMIDI()) {
        state.SkipWithError("no unit");
        return;
    }
    port.SetMIDIEnableFlag(true);
    msg.SetMIDIEnableFlag(true);

    std::vector<double> micros;
    micros.reserve(100000);
    for (auto _ : state) {
        const long before = library.values;
        const auto start = std::chrono::steady_clock::now();
        msg.Send_RequestParam(0x3031, 0);
        if (!platform::runloop::runUntil([&] { return library.values > before; })) {
            state.SkipWithError("no answer");
            break;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
    platform::midi::bus::waitUntilIdle();
}
BENCHMARK(BM_RoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
