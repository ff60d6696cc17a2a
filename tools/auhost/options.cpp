/*
 * Builds the usage text and turns the argument list into an Options value. parseOptions walks the
 * arguments with an ArgReader: flags set a bool, and valued options pull their value with
 * reader.value and check it. The first option that is unknown or badly formed ends parsing, and
 * cmdline::fail returns nothing with the error text set. Repeatable options (--simulate, --set,
 * --command) append to a list. Other valued options keep the last value given. Rules that involve
 * two options are checked only after the whole list is read.
 */
#include "tools/auhost/options.h"

#include "platform/four_char_code.h"
#include "sim/unit_models.h"
#include "tools/common/command_line.h"
#include "tools/common/midi_systems.h"

namespace auhost {

using cmdline::parseDouble;
using cmdline::parseInt;

// The MIDI system names and the simulated models are built when this is called, so the text always
// matches what --midi and --simulate accept.
std::string usageText() {
    return "usage: qv-auhost [options]\n"
           "  --list                 list the installed components\n"
           "  --open NAME            open the component with this name (default \"NORVANE: "
           "Pelko\")\n"
           "  --component T:S:M      open the first component of type, subtype and maker\n"
           "  --midi SYSTEM          the MIDI system: " +
           cmdline::midiSystemNames(cmdline::MidiBackends::every) +
           "\n"
           "                         (default virtual: the simulated units only; auto: the\n"
           "                         system's MIDI the machine has); also QV_MIDI_BACKEND\n"
           "  --simulate MODEL       attach a simulated unit (on the virtual bus; repeatable):\n"
           "                         " +
           sim::unitModelList() +
           "\n"
           "  --device N             talk to the N-th unit of the model (property 95014)\n"
           "  --wait SECONDS         run the main loop until the unit is connected and its\n"
           "                         preset names are loaded, at most SECONDS (on a display\n"
           "                         also the longest the view's window stays open)\n"
           "  --run MS               run the main loop MS milliseconds more\n"
           "  --set ID=VALUE         set a parameter (65000 + index or the index); repeatable\n"
           "  --preset N             select combined preset N (property 70005)\n"
           "  --command WORD         send the editor view a four-character command word\n"
           "                         (property 70001), as QV-Edit's menus do; repeatable\n"
           "  --restore FILE         restore the saved state from a property-list file\n"
           "  --save FILE            save the state to a property-list file\n"
           "  --show                 print the connection, the presets and every parameter\n"
           "  --view                 open the unit's editor view in a window (headless without a\n"
           "                         display)\n"
           "  --compositing          ... in a compositing window\n"
           "  --png FILE             with --view: write a screenshot of the window once the\n"
           "                         exchange with the unit has settled (drawn offscreen, also\n"
           "                         on a display)\n"
           "  --display MODE         with --view: x11 (a real window, shown until it is closed\n"
           "                         or --wait SECONDS pass), headless, or auto (x11 when\n"
           "                         DISPLAY is set); default: QV_DISPLAY, else auto\n"
           "  --virtual-time         run timers on a virtual clock (no waiting on the wall clock)\n"
           "  --trace                print the system's diagnostic lines\n";
}

// --help only sets a flag and parsing goes on, so a bad option later on still fails.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](const std::string& text) { return cmdline::fail<Options>(error, text); };
    cmdline::ArgReader reader(args);
    // next() gives null once the arguments run out, which ends the loop.
    while (const std::string* option = reader.next()) {
        const std::string& a = *option;
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--show") {
            o.show = true;
        } else if (a == "--view") {
            o.view = true;
        } else if (a == "--compositing") {
            o.compositing = true;
        } else if (a == "--png") {
            // An empty file name is refused here; the other file options accept whatever value
            // follows.
            if (!reader.value(&v) || v.empty()) return fail("--png needs a file");
            o.pngFile = v;
        } else if (a == "--display") {
            if (!reader.value(&v) || (v != "x11" && v != "headless" && v != "auto"))
                return fail("--display needs x11, headless or auto");
            o.display = v;
        } else if (a == "--virtual-time") {
            o.virtualTime = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--open") {
            // Writes straight into componentName, replacing the default; any value is taken,
            // including an empty one.
            if (!reader.value(&o.componentName)) return fail("--open needs a name");
        } else if (a == "--component") {
            // The shape TYPE:SUBT:MANU is 4+1+4+1+4 = 14 characters, with colons at 4 and 9, e.g.
            // "aufx:PkoD:Nrvn". openUnit relies on this when it takes substr(0,4), (5,4) and
            // (10,4). The codes themselves are only parsed there, and one that does not parse
            // becomes 0.
            if (!reader.value(&v) || v.size() != 14 || v[4] != ':' || v[9] != ':')
                return fail("--component needs TYPE:SUBT:MANU");
            o.componentCodes = v;
        } else if (a == "--midi") {
            using cmdline::MidiBackends;
            if (!reader.value(&v) || !cmdline::takesMidiSystem(v, MidiBackends::every))
                return fail("--midi needs " + cmdline::midiSystemNames(MidiBackends::every));
            o.midi = v;
        } else if (a == "--simulate") {
            if (!reader.value(&v)) return fail("--simulate needs a model");
            o.simulate.push_back(v);
        } else if (a == "--device") {
            int n = 0;
            // Any integer passes, negatives included; the unit decides when the property is set.
            if (!reader.value(&v) || !parseInt(v, &n)) return fail("--device needs a number");
            o.deviceIndex = n;
        } else if (a == "--wait") {
            double s = 0;
            // Between 0 and 3600 seconds inclusive. Zero is allowed and still counts as given,
            // because the field is an optional.
            if (!reader.value(&v) || !parseDouble(v, &s) || s < 0 || s > 3600)
                return fail("--wait needs seconds (0 to 3600)");
            o.waitSeconds = s;
        } else if (a == "--run") {
            int ms = 0;
            // The cap of 3600000 ms is one hour, the same as --wait's.
            if (!reader.value(&v) || !parseInt(v, &ms) || ms < 0 || ms > 3600000)
                return fail("--run needs milliseconds");
            o.runMilliseconds = ms;
        } else if (a == "--set") {
            // With no value, eq stays npos and the check below fails. For "65003=0.5", eq is 5,
            // the id is 65003 and the value is 0.5.
            const auto eq = reader.value(&v) ? v.find('=') : std::string::npos;
            int id = 0;
            double x = 0;
            // A negative id is refused because it is stored as unsigned. The value is narrowed to
            // float, the parameter type.
            if (eq == std::string::npos || !parseInt(v.substr(0, eq), &id) || id < 0 ||
                !parseDouble(v.substr(eq + 1), &x))
                return fail("--set needs ID=VALUE");
            o.sets.emplace_back(static_cast<unsigned>(id), static_cast<float>(x));
        } else if (a == "--preset") {
            int n = 0;
            // Any integer; main compares it with the unit's reported preset number after
            // requesting it.
            if (!reader.value(&v) || !parseInt(v, &n)) return fail("--preset needs a number");
            o.preset = n;
        } else if (a == "--command") {
            // Exactly four characters that make a printable four-char code, so the word can be
            // printed back as text when it is sent.
            if (!reader.value(&v) || v.size() != 4 ||
                !platform::isPrintableFourCharCode(platform::fourCharCode(v)))
                return fail("--command needs a four-character word");
            o.commands.push_back(platform::fourCharCode(v));
        } else if (a == "--restore") {
            if (!reader.value(&v)) return fail("--restore needs a file");
            o.restoreFile = v;
        } else if (a == "--save") {
            if (!reader.value(&v)) return fail("--save needs a file");
            o.saveFile = v;
        } else {
            return fail("unknown option " + a);
        }
    }
    // These checks run after the loop, so --view may come before or after --png and --display.
    if (o.pngFile && !o.view) return fail("--png needs --view");
    // An empty display means --display was not given, and main then leaves the choice to the
    // environment.
    if (!o.display.empty() && !o.view) return fail("--display needs --view");
    return o;
}

}  // namespace auhost
