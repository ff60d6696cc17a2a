// Packing and unpacking throughput of the frame library, with the C heap calls per frame.
//
// Figures are payload bytes per second on one core. "heap/frame" counts malloc and realloc calls
// of the frame buffers per frame; it must stay a small constant whatever the payload size, except
// for a frame fed in chunks, where the buffer cannot know the frame's size and grows by doubling
// (a few more calls per doubling of the payload).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sysex/QelSysex.h"

namespace {
std::uint64_t heapCalls = 0;
}  // namespace

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_realloc(void* p, std::size_t size);
void* __wrap_malloc(std::size_t size) {
    ++heapCalls;
    return __real_malloc(size);
}
void* __wrap_realloc(void* p, std::size_t size) {
    ++heapCalls;
    return __real_realloc(p, size);
}
}

namespace {

std::vector<unsigned char> makePayload(std::size_t size) {
    std::vector<unsigned char> payload(size);
    std::uint32_t state = 0x12345678;
    for (auto& b : payload) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(state >> 24);
    }
    return payload;
}

std::vector<unsigned char> makeFrame(const std::vector<unsigned char>& payload) {
    qel::CZizez7TxSysexMsg msg(kQelManufacturerID, false, 0x00, kQelFamilyID, 0x05, 0x2D);
    msg.AddData(payload.data(), payload.size());
    msg.Terminate();
    return {msg.GetData(), msg.GetData() + msg.GetLength()};
}

void finish(benchmark::State& state, std::size_t payloadSize, std::uint64_t calls) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payloadSize));
    state.counters["heap/frame"] =
        benchmark::Counter(static_cast<double>(calls) / static_cast<double>(state.iterations()));
}

// The payload in one AddData call, as a bulk sender would.
void PackBulk(benchmark::State& state) {
    const auto payload = makePayload(static_cast<std::size_t>(state.range(0)));
    const std::uint64_t before = heapCalls;
    for (auto _ : state) {
        qel::CZizez7TxSysexMsg msg(kQelManufacturerID, false, 0x00, kQelFamilyID, 0x05, 0x2D);
        msg.AddData(payload.data(), payload.size());
        msg.Terminate();
        benchmark::DoNotOptimize(msg.GetData());
    }
    finish(state, payload.size(), heapCalls - before);
}

// One AddByte per byte, as the message senders append their fields; the size is reserved first.
void PackByteByByte(benchmark::State& state) {
    const auto payload = makePayload(static_cast<std::size_t>(state.range(0)));
    const std::uint64_t before = heapCalls;
    for (auto _ : state) {
        qel::CZizez7TxSysexMsg msg(kQelManufacturerID, false, 0x00, kQelFamilyID, 0x05, 0x2D);
        msg.ReserveInputCapacity(payload.size());
        for (unsigned char b : payload)
            msg.AddByte(b);
        msg.Terminate();
        benchmark::DoNotOptimize(msg.GetData());
    }
    finish(state, payload.size(), heapCalls - before);
}

// Feeds the frame in chunks of `chunk` bytes.
void unpack(benchmark::State& state, std::size_t chunk) {
    const auto payload = makePayload(static_cast<std::size_t>(state.range(0)));
    const auto frame = makeFrame(payload);
    const std::uint64_t before = heapCalls;
    for (auto _ : state) {
        qel::CZizez7RxSysexMsg msg;
        for (std::size_t at = 0; at < frame.size(); at += chunk) {
            msg.AddData(frame.data() + at, std::min(chunk, frame.size() - at));
        }
        benchmark::DoNotOptimize(msg.GetData());
        if (msg.GetLength() != payload.size()) state.SkipWithError("frame refused");
    }
    finish(state, payload.size(), heapCalls - before);
}

// The whole frame in one AddData call, as the protocol layer feeds a reassembled frame.
void UnpackWhole(benchmark::State& state) {
    unpack(state, SIZE_MAX);
}

// The frame in 256-byte chunks.
void UnpackChunked(benchmark::State& state) {
    unpack(state, 256);
}

BENCHMARK(PackBulk)->Arg(64)->Arg(1024)->Arg(64 * 1024);
BENCHMARK(PackByteByByte)->Arg(64)->Arg(1024)->Arg(64 * 1024);
BENCHMARK(UnpackWhole)->Arg(64)->Arg(1024)->Arg(64 * 1024);
BENCHMARK(UnpackChunked)->Arg(64)->Arg(1024)->Arg(64 * 1024);

}  // namespace
