// Puts a simulated unit behind real MIDI ports. The unit itself lives on this process's virtual
// bus, as in every test; the bridge carries what it sends to a source port of the system's MIDI
// and what reaches the destination port to the unit, in order.
#pragma once

#include <memory>
#include <string>

#include "platform/midi/midi.h"
#include "platform/midi/system_ports.h"
#include "sim/simulated_unit.h"

namespace simunit {

// What the system lists for a unit called "Norvane Pelko 1": "Norvane Pelko 1:MIDI out" and
// "Norvane Pelko 1:MIDI in" (JACK may add "-01" to the client of the second).
inline constexpr const char* kSourcePortName = "MIDI out";
inline constexpr const char* kDestinationPortName = "MIDI in";

class Bridge {
public:
    // Opens the ports on `kind`'s MIDI for the unit called `name`; nothing and `error` when the
    // MIDI system cannot be reached. The process's own MIDI calls must stay on the virtual bus.
    static std::unique_ptr<Bridge> open(sim::SimulatedUnit& unit, platform::midi::BackendKind kind,
                                        const std::string& name, std::string* error);
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // No faster than a DIN cable.
    void limitToDin();
    // Waits until what the unit sent so far has gone out.
    bool waitUntilSent();

private:
    Bridge(sim::SimulatedUnit& unit, platform::midi::BackendKind kind);
    void fromUnit(const platform::midi::PacketList& packets);  // the bus's thread
    void toUnit(std::span<const std::uint8_t> bytes);          // the MIDI library's thread

    sim::SimulatedUnit& mUnit;
    const platform::midi::BackendKind mKind;
    std::unique_ptr<platform::midi::system::UnitPorts> mPorts;
    platform::midi::ClientRef mClient = 0;
    platform::midi::PortRef mInput = 0;
};

}  // namespace simunit
