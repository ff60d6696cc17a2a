// What this process opens on the system's MIDI (internal to platform/midi): a session of the
// system's client(s), ports of our own on it (ways in and ways out), and the probe that looks at
// the system's ports. The system backend keeps one session for all the clients of the neutral
// interface; a unit's ports (system_ports.h) keep one of their own.
//
//  - JACK (system_jack.h): one client of the server per direction for the whole session,
//    whatever number of ports it holds (a unit's: one client); it follows a server that ends and
//    comes back.
//  - ALSA (system_alsa.cpp): each way is an object of the MIDI library with a sequencer client
//    of its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/midi/system_probe.h"
#include "platform/midi/system_rtmidi.h"

namespace platform::midi::system {

// A port of ours that other programs send to (the system lists it as a destination).
class InputWay {
public:
    // The messages that reached the port, in order (those that came together, at once), on a MIDI
    // thread of the session.
    using Messages = std::span<const std::span<const std::uint8_t>>;
    using Receive = std::function<void(Messages messages)>;
    // Once gone, its receive is not running (unless on this very thread) and never runs again.
    virtual ~InputWay() = default;
    // The port's name as the system lists it now (what connects it); "" while the system is away.
    virtual std::string systemName() = 0;
};

// A port of ours that other programs read (the system lists it as a source). One thread sends
// through it.
class OutputWay {
public:
    enum class Take {
        taken,
        full,    // no room now: try again once it has passed some on
        failed,  // the way refused it (`why`)
    };
    virtual ~OutputWay() = default;
    virtual std::string systemName() = 0;
    // Hands one message over.
    virtual Take send(std::span<const std::uint8_t> message, std::string* why) = 0;
    // After the messages of a send: has the system take what the way kept back.
    virtual void flush() {}
    // How many of the bytes taken so far it has passed on to the system; nothing when it cannot
    // tell (then the pacing says).
    virtual std::optional<std::uint64_t> carried() { return std::nullopt; }
    // Waits (up to `limit`) for the way to pass on more of what it took.
    virtual void waitForProgress(std::chrono::milliseconds limit) = 0;
    // Ends a waitForProgress early (any thread).
    virtual void wake() {}
};

class Session {
public:
    virtual ~Session() = default;
    virtual SystemProbe& probe() = 0;
    // A port of ours called `portName`, for the client of ours called `owner`. Nothing, and
    // `why`, when the system refused it.
    virtual std::unique_ptr<InputWay> openInput(const std::string& owner,
                                                const std::string& portName,
                                                InputWay::Receive receive, std::string* why) = 0;
    virtual std::unique_ptr<OutputWay> openOutput(const std::string& owner,
                                                  const std::string& portName,
                                                  std::string* why) = 0;
    // Closes the system's clients and stops the session's threads; afterwards its ways carry
    // nothing and its probe lists nothing. Once is enough; not from a thread of the session.
    virtual void close() = 0;
};

// The session of the neutral interface's clients on `api`, known to the system as `clientName`
// where it has one client for all. `changed` is told, on a thread of the session, when the
// system's ports or connections change or the system goes or comes back (where it says so).
// Nothing, and `why`, when the system cannot be reached now.
std::shared_ptr<Session> openSession(Api api, const std::string& clientName,
                                     std::function<void()> changed, std::string* why);
// The session of one unit's ports, which appear under `clientName` exactly as their own names.
std::shared_ptr<Session> openUnitSession(Api api, const std::string& clientName, std::string* why);
// Whether `api`'s MIDI system can be reached now (nothing of it is kept open).
bool systemReachable(Api api, std::string* why);

// Per system (system_jack.cpp, system_alsa.cpp).
// `directionsApart`: the neutral interface's session, with a client of the server for what comes
// in and one for what goes out ("<clientName> in", "<clientName> out"), each port named after its
// owner; otherwise a unit's, one client with the ports named as asked.
std::shared_ptr<Session> openJackSession(const std::string& clientName, bool directionsApart,
                                         std::function<void()> changed, std::string* why);
bool jackReachable(std::string* why);
std::shared_ptr<Session> openAlsaSession(std::optional<std::string> unitName, std::string* why);
bool alsaReachable(std::string* why);

}  // namespace platform::midi::system
