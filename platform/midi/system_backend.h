// The backend of the system's MIDI, the ALSA sequencer or a JACK server (internal to
// platform/midi).
//
// Clients and ports are ours. While a client of ours exists (or a send is going out, or the lists
// were read a moment ago), the backend holds a session on the system (system_session.h): each
// connection of a source to an input port is a port of ours on it, and sends go to one output
// pump per destination (system_output.h), each with a port of ours. On JACK the process has one
// client of the server per direction, which holds every port of that direction. The endpoint lists
// are read from the system when asked for, and once a second while a client wants to hear of
// changes (at once when the system says something changed); a change is told to every client with a
// notification procedure, on the backend's own thread. Once the last client is gone and the sends
// went out, the session closes: nothing of the backend is left on the system, and no thread of it
// runs, until it is needed again.
#pragma once

#include <string>

#include "platform/midi/backend.h"

namespace platform::midi::detail {

// The backend for `kind` (alsa or jack), made on first use and kept for the life of the process;
// nothing (and `why`) when that MIDI system cannot be reached now.
Backend* openSystemBackend(BackendKind kind, std::string* why);
// The one made before, or nothing.
Backend* systemBackendIfOpen(BackendKind kind);

}  // namespace platform::midi::detail
