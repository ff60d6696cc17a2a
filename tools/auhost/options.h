// Command line of qv-auhost, the command-line Audio Unit host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace auhost {

struct Options {
    bool list = false;
    std::string componentName = "NORVANE: Pelko";
    std::optional<std::string> componentCodes;     // "aufx:PkoD:Nrvn"
    std::vector<std::string> simulate;             // models of simulated units to attach
    std::optional<int> deviceIndex;                // property 95014
    std::optional<double> waitSeconds;             // until connected and names loaded
    int runMilliseconds = 0;                       // extra main-loop time
    std::vector<std::pair<unsigned, float>> sets;  // parameter id, value
    std::optional<int> preset;                     // property 70005
    std::vector<std::uint32_t> commands;           // view command words (property 70001)
    std::optional<std::string> restoreFile;
    std::optional<std::string> saveFile;
    std::optional<std::string> midi;  // a MIDI backend's name (platform::midi::backendName) or auto
    bool show = false;
    bool view = false;                   // open the unit's editor view in a window
    bool compositing = false;            // ... a compositing window
    std::optional<std::string> pngFile;  // screenshot of the view's window
    std::string display;                 // x11, headless, auto; empty: the environment decides
    bool virtualTime = false;
    bool trace = false;
    bool help = false;
};

// Parses the arguments; nothing (and `error` set) when they are not understood.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);
std::string usageText();

}  // namespace auhost
