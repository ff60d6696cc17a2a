// Command line of qv-vsthost, the command-line VST 2.4 host.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vsthost {

struct Options {
    std::string plugin;
    std::vector<std::string> simulate;
    bool virtualTime = false;
    std::optional<double> waitSeconds;
    bool list = false;
    std::vector<std::pair<int, float>> sets;
    std::optional<int> program;
    int processFrames = 0;
    int runMs = 0;
    std::optional<std::string> editorPng;
    std::optional<double> windowSeconds;
    bool trace = false;
    bool libraries = false;
    bool help = false;  // --help: the usage, and nothing else
};

// Parses the arguments (without the program's name); nothing when they are not understood.
std::optional<Options> parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace vsthost
