/*
 * Console::handle splits a line into words and picks a command by its first word together with the
 * exact word count. It checks each number against that command's range through
 * cmdline::parseNumberIn, which takes decimal or 0x hexadecimal. It then acts on the SimulatedUnit
 * and answers with one line through say. A bad argument answers "error: ..." and still returns
 * true, so only "quit" tells the caller to stop reading.
 */
#include "tools/simunit/console.h"

#include <cstdarg>
#include <sstream>
#include <vector>

#include "platform/cf/file_ref.h"
#include "sim/unit_models.h"
#include "tools/simunit/options.h"

namespace simunit {
namespace {

// The >> extraction splits on any run of whitespace, so leading, trailing or doubled spaces yield
// no empty words. A blank line gives an empty vector.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// A number within [low, high], or nothing.
std::optional<int> number(const std::string& text, long low, long high) {
    // Every caller's range fits in an int, the widest being -0x800000 to 0xFFFFFF, so the cast
    // below keeps the value.
    const auto n = cmdline::parseNumberIn(text, low, high);
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
}

}  // namespace

// Each answer gets its own newline and a flush, so a process reading mOut through a pipe sees it
// at once instead of when the buffer fills.
void Console::say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(mOut, format, args);
    va_end(args);
    std::fputc('\n', mOut);
    std::fflush(mOut);
}

bool Console::handle(const std::string& line) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) return true;
    const std::string& command = w[0];
    // Reads the words at `at` and `at + 1` as ID 0 to 0xFFFF and position 0 to 3. Callers check
    // the word count first, so both indexes exist. For example, "get 0x12 2" gives ID 0x12 and
    // position 2.
    auto key = [&](std::size_t at) -> std::optional<sim::ParamKey> {
        const auto id = number(w[at], 0, 0xFFFF);
        const auto position = number(w[at + 1], 0, 3);
        if (!id || !position) return std::nullopt;
        return sim::ParamKey{static_cast<std::uint16_t>(*id), static_cast<std::uint8_t>(*position)};
    };
    // With any extra word, as in "quit now", the line falls through to the unknown-command answer.
    if (command == "quit" && w.size() == 1) return false;
    if (command == "knob" && w.size() == 4) {
        const auto k = key(1);
        const auto value = number(w[3], -0x800000, 0xFFFFFF);
        if (!k || !value) {
            say("error: knob ID POS VALUE (position 0 to 3)");
            return true;
        }
        mUnit.frontPanelSetParameter(*k, *value);
        say("knob %#x %d %d", k->id, k->position, *value);
        return true;
    }
    if (command == "load" && w.size() == 3) {
        const auto bank = number(w[1], 0, 4);
        const auto index = number(w[2], 0, 255);
        // The preset is looked up first so that a missing one gets an error answer instead of
        // reaching frontPanelLoadPreset.
        if (!bank || !index || !mUnit.preset(*bank, *index)) {
            say("error: load BANK INDEX (no such preset)");
            return true;
        }
        mUnit.frontPanelLoadPreset(*bank, *index);
        say("loaded %d %d", *bank, *index);
        return true;
    }
    if (command == "get" && w.size() == 3) {
        const auto k = key(1);
        if (!k) {
            say("error: get ID POS (position 0 to 3)");
            return true;
        }
        const auto value = mUnit.parameter(*k);
        if (value)
            say("value %#x %d %d", k->id, k->position, *value);
        else
            say("value %#x %d none", k->id, k->position);
        return true;
    }
    if (command == "received" && w.size() == 2) {
        const auto proc = number(w[1], 0, 0x7F);
        if (!proc) {
            say("error: received PROC (0 to 0x7F)");
            return true;
        }
        // The count comes from the unit's record of received frames, which main switches on with
        // setRecording.
        say("received %#x %zu", *proc, mUnit.received(static_cast<std::uint8_t>(*proc)).size());
        return true;
    }
    if (command == "dump" && w.size() == 2) {
        sim::Bytes all;
        // The frames are joined back to back, with nothing between them.
        for (const sim::Bytes& frame : mUnit.bulkDumpFrames())
            all.insert(all.end(), frame.begin(), frame.end());
        // As every file the system writes: a new temporary file, put in place when whole.
        if (!platform::cf::FileRef(w[1]).writeData(all))
            say("error: cannot write %s", w[1].c_str());
        else
            say("dumped %s", w[1].c_str());
        return true;
    }
    if (command == "restart" && w.size() == 2) {
        auto personality = sim::personalityOfModel(w[1]);
        if (!personality) {
            say("error: restart MODEL (%s)", sim::unitModelList().c_str());
            return true;
        }
        // main passes a restart that also closes and reopens the MIDI ports. Without one, only the
        // unit restarts.
        if (mRestart)
            mRestart(std::move(*personality));
        else
            mUnit.restartAs(std::move(*personality));
        say("restarted %s", w[1].c_str());
        return true;
    }
    if (command == "state" && w.size() == 1) {
        say("state gui=%d download=%d bank=%d preset=%d", mUnit.guiMode() ? 1 : 0,
            mUnit.downloadMode() ? 1 : 0, mUnit.currentBank(), mUnit.currentPreset());
        return true;
    }
    // Also reached when a known command has the wrong number of words, as with "get 5".
    say("error: unknown command (knob, load, get, received, dump, restart, state, quit)");
    return true;
}

}  // namespace simunit
