// The MIDI library behind the system backends (RtMidi, for the ALSA sequencer and JACK): opening
// its input and output objects with every error it reports kept as a value instead of printed or
// thrown (internal to platform/midi).
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi/midi.h"

class RtMidiIn;
class RtMidiOut;

namespace platform::midi::system {

// Which MIDI system: the ALSA sequencer or a JACK server.
enum class Api { alsa, jack };

// The MIDI system of a backend kind; nothing for the virtual bus (or a kind this build does not
// know).
std::optional<Api> apiOf(BackendKind kind);
const char* apiLabel(Api api);  // "ALSA", "JACK"

// What the library reported about one of its objects, kept for the code that called it. The
// library calls in on whatever thread met the error.
class ErrorLatch {
public:
    void clear();
    // The messages since the last clear (or take), oldest first; empties the latch.
    std::vector<std::string> take();
    bool empty() const;

    void add(const std::string& text);

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mMessages;
};

// Stands between a callback of the library and the code that closes what it calls: once closed,
// the callback does nothing, and closing waits for a callback that is running (a callback may
// close its own gate).
struct CallbackGate {
    std::recursive_mutex mutex;
    bool open = true;
    void close() {
        std::lock_guard lock(mutex);
        open = false;
    }
};

// A new input or output object of the library for `api`, as client `clientName`, reporting to
// `errors`; nothing (and `why` set) when the library cannot open one.
std::unique_ptr<RtMidiIn> openInput(Api api, const std::string& clientName, ErrorLatch& errors,
                                    std::string* why);
std::unique_ptr<RtMidiOut> openOutput(Api api, const std::string& clientName, ErrorLatch& errors,
                                      std::string* why);

}  // namespace platform::midi::system
