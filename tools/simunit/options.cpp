/*
 * parseOptions walks the arguments with cmdline::ArgReader: a flag sets its field, and any other
 * option takes the next argument as its value, checks it and stores it. The first bad argument
 * returns nothing with an error text, which takeCommandLine prints with usageText before the exit
 * code 64. parseRule reads the PROC:TIMES:AFTER values that three of the options take. usageText
 * lists the MIDI systems and models from the same calls the parser checks against, so the help and
 * the accepted values agree.
 */
#include "tools/simunit/options.h"

#include "sim/unit_models.h"
#include "tools/common/command_line.h"
#include "tools/common/midi_systems.h"

namespace simunit {
namespace {

// "PROC", "PROC:TIMES" or, with `withAfter`, "PROC:TIMES:AFTER".
std::optional<ProcRule> parseRule(const std::string& text, bool withAfter) {
    // Splits at every colon. With no colon there is one part, since substr with npos as the end
    // takes the rest. "0x21:3:2" gives "0x21", "3" and "2", and a trailing colon leaves an empty
    // last part that parseNumberIn rejects.
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // Too many parts fail: "5:1:2" is refused for --nack, which takes no AFTER.
    if (parts.size() > (withAfter ? 3u : 2u)) return std::nullopt;
    const auto proc = cmdline::parseNumberIn(parts[0], 0, 0x7F);
    if (!proc) return std::nullopt;
    // Parts that are not given leave ProcRule's own defaults in place.
    ProcRule rule;
    rule.proc = static_cast<std::uint8_t>(*proc);
    if (parts.size() > 1) {
        // TIMES must be at least 1, while AFTER below may be 0.
        const auto times = cmdline::parseNumberIn(parts[1], 1, 1'000'000);
        if (!times) return std::nullopt;
        rule.times = static_cast<int>(*times);
    }
    if (parts.size() > 2) {
        const auto after = cmdline::parseNumberIn(parts[2], 0, 1'000'000);
        if (!after) return std::nullopt;
        rule.after = static_cast<int>(*after);
    }
    return rule;
}

}  // namespace

std::string usageText() {
    using cmdline::MidiBackends;
    // systemOnly leaves the virtual bus out of the listed systems, matching what --midi accepts.
    return "usage: qv-simunit [options]\n"
           "A simulated unit behind real MIDI ports, named as a unit's, answering the editors\n"
           "as the unit does. Commands on standard input turn its knobs and show its state.\n"
           "  --midi SYSTEM          the MIDI system to appear on: " +
           cmdline::midiSystemNames(MidiBackends::systemOnly) +
           "\n"
           "                         (default auto: the system's MIDI the machine has)\n"
           "  --model MODEL          the unit (default pelko; vanta-dual is the Vanta unit in\n"
           "                         Dual Stereo mode, two engines with an editor each):\n"
           "                         " +
           sim::unitModelList() +
           "\n"
           "  --name NAME            its name on MIDI (default the model's, as \"Norvane Pelko\n"
           "                         1\" or \"Norvane Vanta 1\")\n"
           "  --gui-mode             start in GUI mode, as another editor may leave it\n"
           "  --download-mode        wait for firmware (who-am-I says so)\n"
           "  --silent               answer nothing\n"
           "  --silent-to PROC[:N[:A]] ignore requests with this proc ID (N of them, after A\n"
           "                         answered ones); repeatable\n"
           "  --nack PROC[:N]        refuse requests with this proc ID (N of them); repeatable\n"
           "  --late PROC[:N]        answer requests with this proc ID late, just before the\n"
           "                         answer to the next request (N of them); repeatable\n"
           "  --split N              send each frame in N pieces (JACK keeps them apart)\n"
           "  --real-time-bytes      clock bytes inside frames, active sensing after them\n"
           "  --bulk-silent-after N  fall silent after N records of a bulk dump\n"
           "  --bulk-nack-after N    refuse the rest of a bulk dump after N records\n"
           "  --bulk-knob-after N    report a knob in the middle of a bulk dump after N records\n"
           "  --no-firmware-ack      leave out the last ACK of a firmware download\n"
           "  --din                  send no faster than a DIN cable (3125 bytes a second)\n"
           "Commands (one a line; IDs in decimal or 0x hexadecimal):\n"
           "  knob ID POS VALUE      turn a knob on the front panel (the unit reports it)\n"
           "  load BANK INDEX        load a preset on the front panel (the unit reports it)\n"
           "  get ID POS             show a value: \"value ID POS VALUE\" (or \"none\")\n"
           "  received PROC          \"received PROC COUNT\": frames with that proc ID so far\n"
           "  dump FILE              write the frames of a dump of the whole memory to FILE\n"
           "  restart MODEL          switch off and on again as MODEL (a Vanta unit in another\n"
           "                         mode) under the same name: the ports go and come back\n"
           "  state                  \"state gui=G download=D bank=B preset=P\"\n"
           "  quit                   close the ports and end (so does the end of the input)\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](const std::string& text) { return cmdline::fail<Options>(error, text); };
    cmdline::ArgReader reader(args);
    while (const std::string* option = reader.next()) {
        const std::string& a = *option;
        // Reads the next argument as a number from 0 to `most`. On a missing or out-of-range value
        // it returns false before writing to `out`.
        auto count = [&](int* out, long most) {
            std::string v;
            if (!reader.value(&v)) return false;
            const auto n = cmdline::parseNumberIn(v, 0, most);
            if (!n) return false;
            *out = static_cast<int>(*n);
            return true;
        };
        std::string v;
        // Parsing goes on after --help, so a later bad option still ends in the usage error, exit
        // 64, instead of help.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--midi") {
            using cmdline::MidiBackends;
            // "auto" passes this check but matches no backend, so midiBackendNamed returns nothing
            // and o.midi is cleared. After "--midi alsa --midi auto", main picks the system
            // itself.
            if (!reader.value(&v) || !cmdline::takesMidiSystem(v, MidiBackends::systemOnly))
                return fail("--midi needs " + cmdline::midiSystemNames(MidiBackends::systemOnly));
            o.midi = cmdline::midiBackendNamed(v, MidiBackends::systemOnly);
        } else if (a == "--model") {
            // Only models that personalityOfModel knows are kept, so main's fallback personality
            // is used only when --model is not given.
            if (!reader.value(&v) || !sim::personalityOfModel(v))
                return fail("--model needs one of " + sim::unitModelList());
            o.model = v;
        } else if (a == "--name") {
            if (!reader.value(&v) || v.empty()) return fail("--name needs a name");
            o.name = v;
        } else if (a == "--gui-mode") {
            o.guiMode = true;
        } else if (a == "--download-mode") {
            o.downloadMode = true;
        } else if (a == "--silent") {
            o.silent = true;
        } else if (a == "--silent-to") {
            // A missing value and a malformed rule get the same message.
            const auto rule = reader.value(&v) ? parseRule(v, true) : std::nullopt;
            if (!rule)
                return fail(a + " needs PROC, PROC:TIMES or PROC:TIMES:AFTER (proc ID 0 to 0x7F)");
            o.silentTo.push_back(*rule);
        } else if (a == "--nack" || a == "--late") {
            const auto rule = reader.value(&v) ? parseRule(v, false) : std::nullopt;
            if (!rule) return fail(a + " needs PROC or PROC:TIMES (proc ID 0 to 0x7F)");
            (a == "--nack" ? o.nack : o.late).push_back(*rule);
        } else if (a == "--split") {
            // count accepts 0 to 64, and the check after it refuses 0, which leaves 1 to 64
            // pieces.
            if (!count(&o.splitPackets, 64) || o.splitPackets < 1)
                return fail("--split needs 1 to 64 pieces");
        } else if (a == "--real-time-bytes") {
            o.realTimeBytes = true;
        } else if (a == "--bulk-silent-after") {
            // Each bulk-dump count takes 0 to 10000 records. A repeated option keeps the last
            // value.
            if (!count(&o.bulkDumpFaults.silentAfter, 10000))
                return fail("--bulk-silent-after needs a number of records");
        } else if (a == "--bulk-nack-after") {
            if (!count(&o.bulkDumpFaults.nackAfter, 10000))
                return fail("--bulk-nack-after needs a number of records");
        } else if (a == "--bulk-knob-after") {
            if (!count(&o.bulkDumpFaults.knobAfter, 10000))
                return fail("--bulk-knob-after needs a number of records");
        } else if (a == "--no-firmware-ack") {
            o.firmwareFinalAck = false;
        } else if (a == "--din") {
            o.din = true;
        } else {
            // Any other word, including one without dashes, is refused.
            return fail("unknown option " + a);
        }
    }
    // Reached only when every argument was understood. Repeated rule options add up in their
    // vectors.
    return o;
}

}  // namespace simunit
