// The frames on their way to one unit.
//
// A host automating flat out, or a user turning a knob, changes parameters far faster than a MIDI
// cable carries them (3,125 bytes a second). So at most kMaxSendsInFlight sends are with the MIDI
// system at a time; later frames wait here, in order, and a parameter's frame that still waits
// gives way to a newer value of the same parameter, which waits behind the frames sent before it.
// What waits is then at most one frame
// per parameter besides the requests, memory stays flat, and the unit ends with the latest value
// of each parameter.
//
// Threads: frames are sent and waiting frames moved on from the main loop. Sends complete on the
// MIDI thread, which counts them and posts the next move to the loop; one completing after the
// window went does nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "platform/midi/midi.h"

class SendWindow {
public:
    static constexpr int kMaxSendsInFlight = 32;

    // `onFailure` (when given) hears of a send that did not go out whole, on the MIDI thread.
    explicit SendWindow(platform::midi::SendFailureProc onFailure = nullptr);
    ~SendWindow();
    SendWindow(const SendWindow&) = delete;
    SendWindow& operator=(const SendWindow&) = delete;

    // Sends a copy of the bytes to `destination` now, or queues it behind the frames that wait.
    // `key` non-zero: the frame sets the parameter with that key, and a waiting frame of the same
    // key is dropped.
    void send(platform::midi::EndpointRef destination, std::span<const std::uint8_t> bytes,
              std::uint64_t key = 0);
    // Forgets the waiting frames (their unit was disconnected).
    void dropWaiting();

    std::size_t waiting() const { return mWaiting.size(); }
    int inFlight() const;

private:
    struct Shared;
    struct Frame {
        platform::midi::EndpointRef destination;
        std::vector<std::uint8_t> bytes;
        std::uint64_t key;
    };

    // Hands waiting frames to the MIDI system while the window has room.
    void moveOn();
    void sendNow(platform::midi::EndpointRef destination, std::span<const std::uint8_t> bytes);

    std::shared_ptr<Shared> mShared;
    std::deque<Frame> mWaiting;
};
