// The backend of the system's MIDI, the ALSA sequencer or a JACK server (internal to
// platform/midi).
//
// Clients and ports are ours; each connection of a source to an input port is an input object of
// the MIDI library, whose thread calls the port's read callback (for JACK, the server's process
// thread). Sends go to one output object per destination, on a thread of its own, paced
// (system_output.h). The endpoint lists are read from the system when asked for, and once a second
// while a client wants to hear of changes (or sends are under way); a change is told to every
// client with a notification procedure, on the backend's own thread.
#pragma once

#include <string>

#include "platform/midi/backend.h"

namespace platform::midi::detail {

// The backend for `kind` (alsa or jack), opened on first use and kept for the life of the
// process; nothing (and `why`) when that MIDI system cannot be reached.
Backend* openSystemBackend(BackendKind kind, std::string* why);
// The one opened before, or nothing.
Backend* systemBackendIfOpen(BackendKind kind);
// Closes the opened backends and the system connections behind them (midi.h, shutDown).
void shutDownSystemBackends();

}  // namespace platform::midi::detail
