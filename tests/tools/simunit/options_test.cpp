/*
 * Checks simunit::parseOptions, which turns the simulator's argument list into an optional set of
 * options and fills the error string when it refuses, and simunit::parseNumber, which reads one
 * integer. Fault options such as --silent-to, --nack and --late each add one entry with proc,
 * times and after fields, and a repeated option adds its entries in order. The --model and --midi
 * tests take their accepted names from sim::unitModelNames and midi::backendKinds. They check each
 * name against the matching usage-text section cut out by tools_test::usageOfOption, so those
 * lists and the usage text must stay in step.
 */
#include "tools/simunit/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/midi/midi.h"
#include "sim/unit_models.h"
#include "tests/tools/usage_text.h"

namespace {

namespace midi = platform::midi;
using Args = std::vector<std::string>;

TEST(SimunitOptions, ReadsEveryOption) {
    std::string error;
    // Every option at once; --silent-to appears twice, so both entries must be kept in the order
    // given.
    const auto o = simunit::parseOptions({"--midi",
                                          "jack",
                                          "--model",
                                          "pelko",
                                          "--name",
                                          "Norvane Pelko 7",
                                          "--gui-mode",
                                          "--download-mode",
                                          "--silent",
                                          "--silent-to",
                                          "0x21",
                                          "--silent-to",
                                          "8:2:5",
                                          "--nack",
                                          "0x2A:3",
                                          "--late",
                                          "0x40",
                                          "--split",
                                          "4",
                                          "--real-time-bytes",
                                          "--bulk-silent-after",
                                          "10",
                                          "--bulk-nack-after",
                                          "0x10",
                                          "--bulk-knob-after",
                                          "3",
                                          "--no-firmware-ack",
                                          "--din"},
                                         &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->midi, midi::BackendKind::jack);
    EXPECT_EQ(o->name, "Norvane Pelko 7");
    EXPECT_TRUE(o->guiMode && o->downloadMode && o->silent && o->realTimeBytes && o->din);
    EXPECT_FALSE(o->firmwareFinalAck);
    // '0x21' alone leaves times at -1, while '8:2:5' fills proc, times and after from its three
    // colon-separated fields.
    ASSERT_EQ(o->silentTo.size(), 2u);
    EXPECT_EQ(o->silentTo[0].proc, 0x21);
    EXPECT_EQ(o->silentTo[0].times, -1);
    EXPECT_EQ(o->silentTo[1].proc, 8);
    EXPECT_EQ(o->silentTo[1].times, 2);
    EXPECT_EQ(o->silentTo[1].after, 5);
    ASSERT_EQ(o->late.size(), 1u);
    EXPECT_EQ(o->late[0].proc, 0x40);
    EXPECT_EQ(o->late[0].times, -1);
    // '0x2A:3' gives proc 42 and times 3, with the proc read as hexadecimal.
    ASSERT_EQ(o->nack.size(), 1u);
    EXPECT_EQ(o->nack[0].proc, 0x2A);
    EXPECT_EQ(o->nack[0].times, 3);
    EXPECT_EQ(o->splitPackets, 4);
    EXPECT_EQ(o->bulkDumpFaults.silentAfter, 10);
    // Hexadecimal is accepted for the bulk counts too: 0x10 gives 16.
    EXPECT_EQ(o->bulkDumpFaults.nackAfter, 16);
    EXPECT_EQ(o->bulkDumpFaults.knobAfter, 3);

    // An empty argument list is accepted, and the defaults are checked for the fields the first
    // case overrides.
    const auto defaults = simunit::parseOptions({}, &error);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->midi);  // auto
    EXPECT_FALSE(defaults->name);
    EXPECT_EQ(defaults->splitPackets, 1);
    EXPECT_TRUE(defaults->firmwareFinalAck);
    EXPECT_EQ(defaults->bulkDumpFaults.silentAfter, -1);
}

TEST(SimunitOptions, SimulatesATarnoToo) {
    std::string error;
    const auto o = simunit::parseOptions({"--model", "tarno"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->model, "tarno");
}

// The models are the simulator's: every one is taken and shown, the Vanta unit in each mode.
TEST(SimunitOptions, SimulatesEveryModelTheSimulatorHas) {
    const std::string usage = tools_test::usageOfOption(simunit::usageText(), "--model");
    // The three Vanta names must be in the simulator's list, so the loop below cannot pass because
    // the list has lost them.
    for (const char* model : {"vanta-dual", "vanta-stereo", "vanta-surround"})
        EXPECT_NE(std::find(sim::unitModelNames().begin(), sim::unitModelNames().end(), model),
                  sim::unitModelNames().end())
            << model;
    // Each model name the simulator reports must be accepted, stored as given, and written
    // verbatim into the --model usage section.
    for (const std::string_view model : sim::unitModelNames()) {
        std::string error;
        const auto o = simunit::parseOptions({"--model", std::string(model)}, &error);
        ASSERT_TRUE(o) << model << ": " << error;
        EXPECT_EQ(o->model, model);
        EXPECT_NE(usage.find(model), std::string::npos) << model << " in " << usage;
    }
}

// The MIDI systems are the platform's: every backend of the system's MIDI it names is taken and
// shown by that name, so a backend the platform adds needs nothing here. The virtual bus is no
// way out of the process.
TEST(SimunitOptions, TheMidiOptionTakesAndShowsEverySystemByThePlatformsName) {
    const std::string usage = tools_test::usageOfOption(simunit::usageText(), "--midi");
    ASSERT_FALSE(usage.empty());
    for (const midi::BackendKind kind : midi::backendKinds()) {
        const std::string name = midi::backendName(kind);
        std::string error;
        const auto o = simunit::parseOptions({"--midi", name}, &error);
        // The virtual bus is the one backend that --midi refuses, and its name is left out of the
        // usage text.
        if (kind == midi::BackendKind::virtualBus) {
            EXPECT_FALSE(o) << name;
            EXPECT_EQ(usage.find(name), std::string::npos) << usage;
            continue;
        }
        ASSERT_TRUE(o) << name << ": " << error;
        EXPECT_EQ(o->midi, kind);
        EXPECT_NE(usage.find(name), std::string::npos) << name << " in " << usage;
    }
    std::string error;
    // 'auto' is accepted and leaves midi empty, the same as giving no --midi at all.
    const auto automatic = simunit::parseOptions({"--midi", "auto"}, &error);
    ASSERT_TRUE(automatic) << error;
    EXPECT_FALSE(automatic->midi);
    EXPECT_NE(usage.find("auto"), std::string::npos);
}

// A command line is outside input: anything not understood is refused with a reason.
TEST(SimunitOptions, RefusesWhatItDoesNotUnderstand) {
    // Each row must be refused with a non-empty error. The rows include 0x80 as a proc, a count of
    // 0 or an empty count after the colon, and split values 0 and 65 on either side of the
    // accepted 4. They also include -1 for a bulk count, though -1 is that field's default,
    // exponent notation, a third field on --nack, a fourth on --silent-to, and options whose value
    // is missing.
    const Args refused[] = {
        {"--bogus"},
        {"--midi", "virtual"},
        {"--midi"},
        {"--model", "vanta"},
        {"--name", ""},
        {"--silent-to", "0x80"},
        {"--nack", "x"},
        {"--nack", "5:0"},
        {"--silent-to", "5:"},
        {"--split", "0"},
        {"--split", "65"},
        {"--bulk-silent-after", "-1"},
        {"--name"},
        {"--bulk-knob-after", "1e3"},
        {"--nack", "5:1:1"},
        {"--late", "0x40:"},
        {"--silent-to", "1:2:3:4"},
    };
    for (const Args& args : refused) {
        std::string error;
        EXPECT_FALSE(simunit::parseOptions(args, &error)) << args.front();
        EXPECT_FALSE(error.empty()) << args.front();
    }
}

TEST(SimunitOptions, NumbersInDecimalOrHexadecimal) {
    EXPECT_EQ(simunit::parseNumber("42"), 42);
    EXPECT_EQ(simunit::parseNumber("0x2A"), 42);
    EXPECT_EQ(simunit::parseNumber("0XC42"), 0xC42);
    EXPECT_EQ(simunit::parseNumber("-3"), -3);
    // Rejected are empty text, a bare prefix, a letter without prefix, trailing characters after
    // decimal or hex digits, and a leading space, so only a string that is wholly a number is
    // taken.
    for (const char* bad : {"", "0x", "x2", "12a", "0x1g", " 1"})
        EXPECT_FALSE(simunit::parseNumber(bad)) << bad;
}

}  // namespace
