// QV-Edit's command line.
//
//   QV-Edit [--simulate MODEL[,MODEL...]] [--display x11|headless|auto] [--script FOLDER]
//           [--screenshots FOLDER] [--bundle FOLDER] [--help]
//
//   --simulate     attach simulated units on the virtual MIDI bus before start, of the models
//                  sim::unitModelNames names (repeatable)
//   --display      where the windows go: x11, headless or auto (X11 when DISPLAY is set);
//                  without it QV_DISPLAY decides, else auto
//   --script       run the scripted session (never on a display), screenshots in FOLDER
//   --screenshots  where the scripted session writes when there is no display
//   --bundle       the application bundle to use instead of the program's own folder
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qvedit {

struct Options {
    std::vector<std::string> simulate;
    std::string display;  // "x11", "headless", "auto"; empty: the environment decides
    std::optional<std::filesystem::path> scriptFolder;
    std::optional<std::filesystem::path> screenshotFolder;
    std::optional<std::filesystem::path> bundle;
    bool help = false;
};

// Nothing (and `error` set) when the arguments are not understood.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);
std::string usage();

}  // namespace qvedit
