/*
 * Turns the program's arguments into Options and builds the usage text. Each option's value is the
 * argument after it. --simulate collects model names across repeats, while a repeated --display,
 * --script, --screenshots or --bundle keeps its last value. An unknown word, a missing value or an
 * unknown model stops parsing with the reason in error, and --script with --display x11 is refused
 * once every argument has been read.
 */
#include "host/program/options.h"

#include <algorithm>

#include "sim/unit_models.h"

namespace qvedit {

std::string usage() {
    // The model list comes from sim::unitModelList, so the text follows the models the simulator
    // knows.
    return "usage: QV-Edit [--simulate MODEL[,MODEL...]] [--display x11|headless|auto]\n"
           "               [--script FOLDER] [--screenshots FOLDER] [--bundle FOLDER]\n"
           "  --simulate     attach simulated units:\n"
           "                 " +
           sim::unitModelList() +
           "\n"
           "  --display      show the windows on the X display (x11), on none (headless), or\n"
           "                 on X11 when DISPLAY is set (auto); default: QV_DISPLAY, else auto\n"
           "  --script       run the scripted session without a display, screenshots in FOLDER\n"
           "  --screenshots  where the scripted session writes when there is no display\n"
           "  --bundle       use this application bundle\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](const std::string& why) -> std::optional<Options> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            // A value is taken only when a next argument exists and is not empty, and taking it
            // moves the loop past it; one beginning with -- is still taken, so --script --help
            // names a folder called --help.
            if (i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--simulate") {
            const auto list = value();
            if (!list) return fail("--simulate needs a model");
            std::size_t start = 0;
            // Splits at commas: for "a,b" the pieces are "a" (start 0, comma 1) and "b" (start 2,
            // comma clamped to 3), and start 4 ends the loop; a trailing comma leaves an empty
            // last piece, which must also be a known model.
            while (start <= list->size()) {
                const std::size_t comma = std::min(list->find(',', start), list->size());
                const std::string model = list->substr(start, comma - start);
                const auto known = sim::unitModelNames();
                if (std::find(known.begin(), known.end(), model) == known.end())
                    return fail("no simulated unit of model \"" + model + "\"");
                o.simulate.push_back(model);
                start = comma + 1;
            }
        } else if (a == "--display") {
            const auto word = value();
            if (!word || (*word != "x11" && *word != "headless" && *word != "auto"))
                return fail("--display needs x11, headless or auto");
            o.display = *word;
        } else if (a == "--script") {
            const auto folder = value();
            if (!folder) return fail("--script needs a folder");
            o.scriptFolder = *folder;
        } else if (a == "--screenshots") {
            const auto folder = value();
            if (!folder) return fail("--screenshots needs a folder");
            o.screenshotFolder = *folder;
        } else if (a == "--bundle") {
            const auto folder = value();
            if (!folder) return fail("--bundle needs a folder");
            o.bundle = *folder;
        } else {
            return fail("unknown argument \"" + a + "\"");
        }
    }
    // The scripted session runs on its own clock and draws offscreen.
    if (o.scriptFolder && o.display == "x11") return fail("--script runs without a display");
    return o;
}

}  // namespace qvedit
