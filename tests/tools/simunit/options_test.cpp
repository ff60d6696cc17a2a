#include "tools/simunit/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(SimunitOptions, ReadsEveryOption) {
    std::string error;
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
    EXPECT_EQ(o->midi, "jack");
    EXPECT_EQ(o->name, "Norvane Pelko 7");
    EXPECT_TRUE(o->guiMode && o->downloadMode && o->silent && o->realTimeBytes && o->din);
    EXPECT_FALSE(o->firmwareFinalAck);
    ASSERT_EQ(o->silentTo.size(), 2u);
    EXPECT_EQ(o->silentTo[0].proc, 0x21);
    EXPECT_EQ(o->silentTo[0].times, -1);
    EXPECT_EQ(o->silentTo[1].proc, 8);
    EXPECT_EQ(o->silentTo[1].times, 2);
    EXPECT_EQ(o->silentTo[1].after, 5);
    ASSERT_EQ(o->late.size(), 1u);
    EXPECT_EQ(o->late[0].proc, 0x40);
    EXPECT_EQ(o->late[0].times, -1);
    ASSERT_EQ(o->nack.size(), 1u);
    EXPECT_EQ(o->nack[0].proc, 0x2A);
    EXPECT_EQ(o->nack[0].times, 3);
    EXPECT_EQ(o->splitPackets, 4);
    EXPECT_EQ(o->bulkDumpFaults.silentAfter, 10);
    EXPECT_EQ(o->bulkDumpFaults.nackAfter, 16);
    EXPECT_EQ(o->bulkDumpFaults.knobAfter, 3);

    const auto defaults = simunit::parseOptions({}, &error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->midi, "auto");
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

TEST(SimunitOptions, SimulatesTheVantaUnitInEachOfItsModes) {
    for (const char* model : {"vanta-dual", "vanta-stereo", "vanta-surround"}) {
        std::string error;
        const auto o = simunit::parseOptions({"--model", model}, &error);
        ASSERT_TRUE(o) << model << ": " << error;
        EXPECT_EQ(o->model, model);
    }
}

// A command line is outside input: anything not understood is refused with a reason.
TEST(SimunitOptions, RefusesWhatItDoesNotUnderstand) {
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
    for (const char* bad : {"", "0x", "x2", "12a", "0x1g", " 1"})
        EXPECT_FALSE(simunit::parseNumber(bad)) << bad;
}

}  // namespace
