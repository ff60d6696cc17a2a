// Command line of qv-simunit, a simulated unit behind real MIDI ports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi/midi.h"
#include "sim/simulated_unit.h"
#include "tools/common/command_line.h"

namespace simunit {

// Requests with this proc ID are ignored (refused, answered late) `times` times, or always (-1),
// once `after` of them have been answered as usual.
struct ProcRule {
    std::uint8_t proc = 0;
    int times = -1;
    int after = 0;
};

struct Options {
    // The system's MIDI to appear on; nothing: "auto", the one the machine has.
    std::optional<platform::midi::BackendKind> midi;
    std::string model = "pelko";      // the personality
    std::optional<std::string> name;  // the unit's name on MIDI; the model's prefix + " 1"
    bool guiMode = false;
    bool downloadMode = false;
    bool silent = false;
    std::vector<ProcRule> silentTo;
    std::vector<ProcRule> nack;
    std::vector<ProcRule> late;
    int splitPackets = 1;
    bool realTimeBytes = false;
    sim::BulkDumpFaults bulkDumpFaults;
    bool firmwareFinalAck = true;
    bool din = false;  // no faster than a DIN cable
    bool help = false;
};

// Parses the arguments; nothing (and `error` set) when they are not understood.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);
std::string usageText();

// A number as the console and the options take it: decimal, or hexadecimal after "0x".
using cmdline::parseNumber;

}  // namespace simunit
