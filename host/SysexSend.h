// An asynchronous System Exclusive send of a copy of the caller's bytes: one block holds the
// send request and the copy, and the send's completion frees it, so the caller never waits and
// keeps its own bytes.
#pragma once

#include <cstdint>
#include <span>

#include "platform/midi/midi.h"

// The MIDI system's status; a refused send frees its block at once (no completion will come).
platform::midi::Status SendSysexCopy(platform::midi::EndpointRef destination,
                                     std::span<const std::uint8_t> bytes);
