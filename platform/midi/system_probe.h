// What the system backends ask the MIDI system itself about its ports: which there are, which are
// connected, whether a port is still the one that was opened, and how fast a port takes bytes
// (internal to platform/midi).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/midi/system_ports.h"

namespace platform::midi::system {

// How bytes are handed to one port: a rate with a burst allowance, the longest message the way
// there carries, and how long a way that is full may stay full before a send gives up.
struct Pacing {
    double bytesPerSecond = 0;  // 0: no limit
    double burstBytes = 0;
    std::size_t maxMessageBytes = 0;  // 0: no limit
    std::chrono::milliseconds fullFor{2000};
    // Each real-time byte goes as a message of its own, a frame around it cut in two: a JACK
    // event holds one message, never a real-time byte amid another (a receiving program's MIDI
    // library would wait for the frame's end for ever). ALSA's coder takes one inside a frame as
    // it comes.
    bool realTimeApart = false;
};

// JACK: a message is one event in a port buffer of about 32 kB, which the server hands to the
// receivers once per cycle; receivers built on the common MIDI library keep a message in a ring
// of 16 kB. Half a buffer per cycle and port leaves room for a late cycle.
inline constexpr std::size_t kJackMaxMessageBytes = 16384 - 4 - 1;
inline constexpr std::size_t kJackBytesPerCycle = 8192;

// ALSA: the sequencer's kernel clients (numbers below 128) are the sound cards' ports, which end
// on a wire: a DIN cable carries kMidiWireBytesPerSecond (system_ports.h) and the card buffers only
// a few kB, so bytes go out at the wire's pace. Programs (128 and up) read from a pool of a few kB.
inline constexpr int kAlsaFirstProgramClient = 128;
inline constexpr double kAlsaWireBurstBytes = 1024;
inline constexpr double kAlsaProgramBytesPerSecond = 32768;
inline constexpr double kAlsaProgramBurstBytes = 4096;
// The sequencer carries one System Exclusive event in the client's output pool (about 14 kB).
inline constexpr std::size_t kAlsaMaxMessageBytes = 12000;

// A port as the system lists it.
struct ListedPort {
    std::string systemName;  // as the system names it: what opens and connects the port
    std::string portName;    // the port's own name, without its client's
};

class SystemProbe {
public:
    virtual ~SystemProbe() = default;

    // The ports the system lists now: the sources (ports other programs send on) or the
    // destinations, in the system's order. Nothing while the system is away.
    virtual std::vector<ListedPort> list(bool sources) = 0;

    // Connects the port `from` (one of the sources) to the port `to` (one of the destinations),
    // both named as listed; true when they are connected afterwards.
    virtual bool connect(const std::string& from, const std::string& to) = 0;
    virtual bool connected(const std::string& from, const std::string& to) = 0;

    // An identity of the port listed as `systemName` now: the same while that port lives, another
    // for a port made later under the same name; 0 when there is no such port.
    virtual std::uint64_t portIdentity(const std::string& systemName) = 0;
    // How to send to the port listed as `systemName`.
    virtual Pacing pacingTo(const std::string& systemName) = 0;
    // How a port of this process's own sends (other programs read it).
    virtual Pacing pacingOfOwnPorts() = 0;

    // A number that changes whenever the system's ports or connections change (or the system
    // goes or comes back); 0 when the system does not say, and every question must be asked
    // afresh.
    virtual std::uint64_t generation() { return 0; }
};

// ALSA lists a port as "client:port C:P"; the client and port numbers of such a name.
struct AlsaAddress {
    int client = -1;
    int port = -1;
};
bool parseAlsaAddress(std::string_view systemName, AlsaAddress* address,
                      std::string_view* withoutAddress = nullptr);

}  // namespace platform::midi::system
