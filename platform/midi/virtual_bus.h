// The in-process virtual MIDI bus: the backend of midi.h, and the side that simulated units and
// tests use to appear on it.
//
// A simulated unit adds a source (what it sends) and a destination (what it receives). Bytes sent
// to its destination reach its receive handler on the MIDI thread; what it emits on its source is
// delivered to every connected input port, also on the MIDI thread, in emission order.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/midi/midi.h"

namespace platform::midi::bus {

// Called on the MIDI thread with the bytes of one send to the destination.
using ReceiveHandler = std::function<void(std::span<const std::uint8_t> bytes)>;

// An endpoint added with the names (name, manufacturer and model) of one removed before is that
// endpoint again: it has its old reference, and ports connected to it as a source hear it again.
EndpointRef addSource(EndpointInfo info);
EndpointRef addDestination(EndpointInfo info, ReceiveHandler onReceive);
// Removes an endpoint; packets still queued from or for it are dropped and, once this returns,
// its receive handler is not running and never runs again.
void removeEndpoint(EndpointRef endpoint);

// Emits a packet list on a source (any thread). Time stamps of zero are filled in.
void emit(EndpointRef source, PacketList packets);
// Convenience: the bytes as a single packet.
void emitBytes(EndpointRef source, std::span<const std::uint8_t> bytes);

// Waits until the MIDI thread has delivered everything queued so far (and everything that work
// queued in turn). Returns false when `timeout` passed first.
bool waitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Runs the main loop's pending work and waits for the bus, over and over, until neither has
// anything left: every frame in flight delivered, every answer it caused handled. For tests and
// tools that drive the manual clock. False when `timeout` passed first.
bool settle(std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Counters for tests and benchmarks.
struct Stats {
    std::uint64_t packetListsDelivered = 0;
    std::uint64_t sysexSends = 0;
};
Stats stats();

}  // namespace platform::midi::bus
