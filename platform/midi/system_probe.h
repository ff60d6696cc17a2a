// What the system backends ask the MIDI system itself, beside the MIDI library: whether it can be
// reached, whether a port is still the one that was opened, and how fast a port takes bytes
// (internal to platform/midi).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/midi/system_rtmidi.h"

namespace platform::midi::system {

// How bytes are handed to one port: a rate with a burst allowance, the longest message the way
// there carries, and whether a refusal means "full, try again shortly".
struct Pacing {
    double bytesPerSecond = 0;        // 0: no limit
    double burstBytes = 0;
    std::size_t maxMessageBytes = 0;  // 0: no limit
    bool retryRefused = false;
};

// JACK: the library queues a message in a ring of 16384 bytes (one 4-byte length and one byte
// kept free), which the server empties into a port buffer of about 32 kB once per cycle; a longer
// message, or more than a buffer in one cycle, is dropped without a word. Half a buffer per cycle
// leaves room for a late cycle.
inline constexpr std::size_t kJackMaxMessageBytes = 16384 - 4 - 1;
inline constexpr double kJackBytesPerCycle = 8192;

// ALSA: the sequencer's kernel clients (numbers below 128) are the sound cards' ports, which end
// on a wire: a DIN cable carries 3125 bytes a second and the card buffers only a few kB, so bytes
// go out at the wire's pace. Programs (128 and up) read from a pool of a few kB.
inline constexpr int kAlsaFirstProgramClient = 128;
inline constexpr double kMidiWireBytesPerSecond = 3125;
inline constexpr double kAlsaWireBurstBytes = 1024;
inline constexpr double kAlsaProgramBytesPerSecond = 32768;
inline constexpr double kAlsaProgramBurstBytes = 4096;
// The sequencer carries one System Exclusive event in the client's output pool (about 14 kB).
inline constexpr std::size_t kAlsaMaxMessageBytes = 12000;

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

}  // namespace platform::midi::system
