// The console's commands on a simulated unit of the virtual bus: what they change and what they
// answer.
#include "tools/simunit/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/midi/virtual_bus.h"
#include "sim/personality.h"

namespace {

class Console : public ::testing::Test {
protected:
    Console() : mOut(std::tmpfile()), mConsole(mUnit, mOut) {}
    ~Console() override { std::fclose(mOut); }

    // Every line the console wrote since the last call.
    std::vector<std::string> answers() {
        std::fflush(mOut);
        std::vector<std::string> lines;
        std::fseek(mOut, mRead, SEEK_SET);
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, mOut)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n') line.pop_back();
            lines.push_back(line);
        }
        mRead = std::ftell(mOut);
        return lines;
    }

    std::string ask(const std::string& command) {
        EXPECT_TRUE(mConsole.handle(command));
        const auto lines = answers();
        return lines.empty() ? "" : lines.back();
    }

    sim::SimulatedUnit mUnit{sim::pelkoPersonality()};
    std::FILE* mOut;
    simunit::Console mConsole;
    long mRead = 0;
};

TEST_F(Console, TheFrontPanelChangesTheUnitAndReportsIt) {
    EXPECT_EQ(ask("get 0xC42 2"), "value 0xc42 2 20");
    EXPECT_EQ(ask("knob 0xC42 2 77"), "knob 0xc42 2 77");
    EXPECT_EQ(mUnit.parameter({0xC42, 2}), 77);
    EXPECT_EQ(ask("get 3138 2"), "value 0xc42 2 77");  // decimal as well
    EXPECT_EQ(ask("load 1 5"), "loaded 1 5");
    EXPECT_EQ(mUnit.currentBank(), 1);
    EXPECT_EQ(mUnit.currentPreset(), 5);
    EXPECT_EQ(ask("state"), "state gui=0 download=0 bank=1 preset=5");
    EXPECT_EQ(ask("get 0x1234 0"), "value 0x1234 0 none");
    EXPECT_EQ(ask("received 0x21"), "received 0x21 0");
    EXPECT_TRUE(mConsole.handle(""));
    EXPECT_FALSE(mConsole.handle("quit"));
}

TEST_F(Console, DumpWritesTheWholeMemoryAsTheUnitSendsIt) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("qv-console-dump-" + std::to_string(::getpid()) + ".syx");
    EXPECT_EQ(ask("dump " + file.string()), "dumped " + file.string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    std::vector<std::uint8_t> expected;
    for (const sim::Bytes& frame : mUnit.bulkDumpFrames())
        expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(bytes, expected);
    std::filesystem::remove(file);
    EXPECT_EQ(ask("dump /nonexistent-dir/x.syx"), "error: cannot write /nonexistent-dir/x.syx");

    // The file is replaced, never written into: another name for its data keeps what it held.
    const auto other = std::filesystem::path(file).replace_extension(".other");
    { std::ofstream(other) << "old"; }
    std::filesystem::create_hard_link(other, file);
    EXPECT_EQ(ask("dump " + file.string()), "dumped " + file.string());
    EXPECT_EQ(std::filesystem::file_size(file), expected.size());
    std::ifstream kept(other);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
    std::filesystem::remove(file);
    std::filesystem::remove(other);
}

// The unit switched off and on again as another model or mode, under the same endpoints: it
// answers who-am-I as the new one and starts from its presets.
TEST_F(Console, RestartTurnsTheUnitIntoAnotherModelOrMode) {
    const platform::midi::EndpointRef source = mUnit.source();
    EXPECT_EQ(ask("restart vanta-stereo"), "restarted vanta-stereo");
    EXPECT_EQ(mUnit.personality().identities.at(0).product, kProductID_VantaStereo);
    EXPECT_EQ(mUnit.source(), source);
    EXPECT_EQ(ask("state"), "state gui=0 download=0 bank=0 preset=0");
    EXPECT_EQ(ask("restart pelko"), "restarted pelko");
    EXPECT_EQ(mUnit.personality().identities.at(0).product, kProductID_Pelko);
}

// Console lines are outside input: anything malformed is refused with a reason and changes
// nothing.
TEST_F(Console, RefusesMalformedCommands) {
    const auto before = mUnit.editBuffer();
    for (const char* line :
         {"knob 0xC42 2", "knob 0xC42 4 1", "knob 0x10000 2 1", "knob a b c", "load 1 999",
          "load 9 0", "get 0xC42", "received 0x80", "dance", "quit now", "state please", "restart",
          "restart vanta", "restart pelko now"}) {
        const std::string answer = ask(line);
        EXPECT_EQ(answer.rfind("error:", 0), 0u) << line << " -> " << answer;
    }
    EXPECT_EQ(mUnit.editBuffer(), before);
}

}  // namespace
