/*
 * Turns the argument list into Options in one pass: each option is matched by its exact spelling
 * and, where it takes a value, the next argument is read as that value. The first argument that
 * does not start with '-' is the plug-in. Any other argument, a value that fails to parse, or a
 * missing plug-in without --help makes the whole parse return nothing, and main then prints the
 * usage text. Repeatable options append, and single-valued ones keep the last value given.
 */
#include "tools/vsthost/options.h"

#include "tools/common/command_line.h"

namespace vsthost {
namespace {

// Seconds the loop may run for: a finite number, at most an hour.
bool parseSeconds(const std::string& text, std::optional<double>* out) {
    double s = 0;
    // Zero is allowed; a negative value or one above 3600 is refused.
    if (!cmdline::parseDouble(text, &s) || s < 0 || s > 3600) return false;
    *out = s;
    return true;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args) {
    Options o;
    cmdline::ArgReader reader(args);
    while (const std::string* option = reader.next()) {
        const std::string& a = *option;
        std::string v;
        bool understood = true;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--simulate") {
            understood = reader.value(&v);
            o.simulate.push_back(v);
        } else if (a == "--virtual-time") {
            o.virtualTime = true;
        } else if (a == "--wait") {
            understood = reader.value(&v) && parseSeconds(v, &o.waitSeconds);
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--set") {
            // A missing value leaves eq as npos, so understood is false without parsing; "3=0.5"
            // splits at the '=' into index 3 and value 0.5.
            const auto eq = reader.value(&v) ? v.find('=') : std::string::npos;
            int index = 0;
            double value = 0;
            understood = eq != std::string::npos && cmdline::parseInt(v.substr(0, eq), &index) &&
                         cmdline::parseDouble(v.substr(eq + 1), &value);
            // The value is stored as float; its range is not checked here.
            o.sets.emplace_back(index, static_cast<float>(value));
        } else if (a == "--program") {
            int n = 0;
            understood = reader.value(&v) && cmdline::parseInt(v, &n);
            o.program = n;
        } else if (a == "--process") {
            understood = reader.value(&v) && cmdline::parseInt(v, &o.processFrames);
        } else if (a == "--run") {
            understood = reader.value(&v) && cmdline::parseInt(v, &o.runMs);
        } else if (a == "--editor-png") {
            understood = reader.value(&v);
            o.editorPng = v;
        } else if (a == "--window") {
            understood = reader.value(&v) && parseSeconds(v, &o.windowSeconds);
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--libraries") {
            o.libraries = true;
        } else if (!a.empty() && a[0] != '-' && o.plugin.empty()) {
            // Only the first such argument is the plug-in; a second one falls through to the else
            // and fails the parse.
            o.plugin = a;
        } else {
            understood = false;
        }
        // One bad option rejects the whole command line, so the program never runs with only part
        // of the request.
        if (!understood) return std::nullopt;
    }
    // --help alone is enough; otherwise a plug-in is required.
    if (o.plugin.empty() && !o.help) return std::nullopt;
    return o;
}

// The text is a single string literal, so the returned pointer stays valid for the whole program.
const char* usageText() {
    return "usage: qv-vsthost PLUGIN [options]\n"
           "  PLUGIN              a VST library, or APelko / ATarno (installed beside this\n"
           "                      program, else of this build)\n"
           "  --simulate MODEL    attach a simulated unit (pelko, tarno; pelko-busy, tarno-busy:\n"
           "                      held by another editor); repeatable\n"
           "  --virtual-time      run on the manual clock (nothing waits on the wall clock)\n"
           "  --wait SECONDS      run until the unit's values arrived (the first automation call)\n"
           "  --list              identity, parameters (name, display, label, value) and programs\n"
           "  --set I=V           set parameter I to V (0..1); repeatable\n"
           "  --program N         select program N\n"
           "  --process FRAMES    run one stereo block through the plug-in\n"
           "  --run MS            run the loop for MS milliseconds before listing\n"
           "  --editor-png FILE   open the editor offscreen and write it as a PNG\n"
           "  --window SECONDS    show the editor in a window of this host on the display "
           "(DISPLAY)\n"
           "                      for that long, as a host embeds it\n"
           "  --trace             show the plug-in's trace lines\n"
           "  --libraries         the shared libraries loaded in this process at the end (which\n"
           "                      platform library, which editor Audio Unit)\n"
           "  --help              this text\n";
}

}  // namespace vsthost
