// A unit's pair of ports on the system's MIDI (the ALSA sequencer or a JACK server), made by this
// process: other programs list them as a source (what the unit sends) and a destination (what it
// receives). This is how a simulated unit appears on real MIDI, and the peer the MIDI layer's own
// tests talk to; it is the system backends' counterpart of the virtual bus's addSource and
// addDestination.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/midi/midi.h"

namespace platform::midi::system {

// The pace of a DIN cable: 3125 bytes a second.
inline constexpr double kMidiWireBytesPerSecond = 3125;

// The MIDI system a unit of this process would appear on: the ALSA sequencer where there is one,
// else a running JACK server (as "auto" chooses); nothing, and `why`, without either.
std::optional<BackendKind> availableSystem(std::string* why);

class UnitPorts {
public:
    // Called on the MIDI library's thread with the bytes of each message received, in order (a
    // long System Exclusive frame may come in pieces).
    using ReceiveHandler = std::function<void(std::span<const std::uint8_t> bytes)>;

    // Opens the ports on `kind`'s MIDI (alsa or jack) for a client called `clientName` (JACK
    // lists them as "client:port", ALSA as "client:port" with the numbers the sequencer gives).
    // Nothing, and `error` set, when that MIDI system cannot be reached or refuses the ports.
    static std::unique_ptr<UnitPorts> open(BackendKind kind, const std::string& clientName,
                                           const std::string& sourcePortName,
                                           const std::string& destinationPortName,
                                           ReceiveHandler onReceive, std::string* error);
    // Once gone, the receive handler is not running and never runs again; bytes not yet sent are
    // dropped, and nothing of the ports is left on the system. Not from inside the receive
    // handler.
    ~UnitPorts();
    UnitPorts(const UnitPorts&) = delete;
    UnitPorts& operator=(const UnitPorts&) = delete;

    // Sends bytes on the source without waiting: frame by frame, in order, paced as any send of
    // this process.
    void send(std::span<const std::uint8_t> bytes);
    // Makes the source no faster than `bytesPerSecond` (a DIN cable: kMidiWireBytesPerSecond); 0
    // lifts it.
    void limitRate(double bytesPerSecond);
    // Waits until everything sent so far has gone out (the system carried it on); false when
    // `timeout` passed first.
    bool waitUntilSent(std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    struct Impl;
    explicit UnitPorts(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

}  // namespace platform::midi::system
