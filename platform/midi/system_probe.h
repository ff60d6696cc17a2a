// What the system backends ask the MIDI system itself, beside the MIDI library: whether it can be
// reached, whether a port is still the one that was opened, and how fast a port takes bytes
// (internal to platform/midi).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/midi/system_ports.h"
#include "platform/midi/system_rtmidi.h"

namespace platform::midi::system {

// How bytes are handed to one port: a rate with a burst allowance, the longest message the way
// there carries, and whether a refusal means "full, try again shortly".
struct Pacing {
    double bytesPerSecond = 0;  // 0: no limit
    double burstBytes = 0;
    std::size_t maxMessageBytes = 0;  // 0: no limit
    bool retryRefused = false;
    // Each real-time byte goes as a message of its own, a frame around it cut in two: a JACK
    // event holds one message, never a real-time byte amid another (the receiving library would
    // wait for the frame's end for ever). ALSA's coder takes one inside a frame as it comes.
    bool realTimeApart = false;
    // The clock the rate runs on, in seconds; none: the steady clock. JACK's counts the
    // server's cycles, so a server that falls behind slows the sending with it.
    std::function<double()> clock;
};

// JACK: the library queues a message in a ring of 16384 bytes (one 4-byte length and one byte
// kept free), which the server empties into a port buffer of about 32 kB once per cycle; a longer
// message, or more than a buffer in one cycle, is dropped without a word. Half a buffer per cycle
// leaves room for a late cycle.
inline constexpr std::size_t kJackMaxMessageBytes = 16384 - 4 - 1;
inline constexpr double kJackBytesPerCycle = 8192;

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
    std::string systemName;  // as the MIDI library names it: what opens and connects the port
    std::string portName;    // the port's own name, without its client's
};

class SystemProbe {
public:
    virtual ~SystemProbe() = default;

    // The probe of `api`, opened once per process and kept; nothing (and `why`) when that MIDI
    // system cannot be reached now (the next call tries again).
    static SystemProbe* shared(Api api, std::string* why);

    // Closes the probes' connections to their MIDI systems as the process ends: a JACK server
    // waits for a client that vanished without closing (its timeout, half a second by default)
    // before it serves anyone else.
    static void closeAll();

    // The ports the system lists now, as the MIDI library lists (and opens) them: the sources
    // (ports other programs send on) or the destinations, in the system's order.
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

protected:
    virtual void close() = 0;
};

// ALSA lists a port as "client:port C:P"; the client and port numbers of such a name.
struct AlsaAddress {
    int client = -1;
    int port = -1;
};
bool parseAlsaAddress(std::string_view systemName, AlsaAddress* address,
                      std::string_view* withoutAddress = nullptr);

// Gives a new input (or output) object of the MIDI library a port of its own called `portName`,
// which other programs list as a destination (or a source), and answers the port's name as the
// system lists it; "" (and `why`) when that failed. The library opens a port by its position in
// a list that other programs change at any time; so the object gets a port of its own, found by a
// name unique to this process, renamed, and connected by name (SystemProbe::connect).
std::string openOwnPort(RtMidiIn& in, SystemProbe& probe, const std::string& portName,
                        ErrorLatch& errors, std::string* why);
std::string openOwnPort(RtMidiOut& out, SystemProbe& probe, const std::string& portName,
                        ErrorLatch& errors, std::string* why);

}  // namespace platform::midi::system
