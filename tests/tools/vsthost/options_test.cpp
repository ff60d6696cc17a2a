/*
 * Checks vsthost::parseOptions, which reads the host tool's arguments into an optional set of
 * options and gives no error text. Exactly one bare argument names the plug-in. Repeated
 * --simulate and --set options accumulate in the order given, and --set takes index=value pairs.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/vsthost/options.h"

namespace {

using Args = std::vector<std::string>;

TEST(VsthostOptions, ReadsEveryOption) {
    // '-1=1' follows --set and is taken as its value rather than as an option, giving index -1.
    const auto o = vsthost::parseOptions(
        {"ATarno", "--simulate",   "tarno",    "--simulate", "pelko-busy", "--virtual-time",
         "--wait", "2.5",          "--list",   "--set",      "3=0.25",     "--set",
         "-1=1",   "--program",    "4",        "--process",  "512",        "--run",
         "250",    "--editor-png", "shot.png", "--window",   "0.5",        "--trace"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->plugin, "ATarno");
    EXPECT_EQ(o->simulate, (Args{"tarno", "pelko-busy"}));
    EXPECT_TRUE(o->virtualTime && o->list && o->trace);
    EXPECT_EQ(o->waitSeconds, 2.5);
    EXPECT_EQ(o->sets, (std::vector<std::pair<int, float>>{{3, 0.25f}, {-1, 1.0f}}));
    EXPECT_EQ(o->program, 4);
    EXPECT_EQ(o->processFrames, 512);
    EXPECT_EQ(o->runMs, 250);
    EXPECT_EQ(o->editorPng, "shot.png");
    EXPECT_EQ(o->windowSeconds, 0.5);
}

TEST(VsthostOptions, DefaultsLeaveEverythingOff) {
    const auto o = vsthost::parseOptions({"/some/Plugin.so"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->plugin, "/some/Plugin.so");
    EXPECT_FALSE(o->virtualTime || o->list || o->trace);
    // These four are unset rather than zero when their options are absent, while processFrames and
    // runMs below default to 0.
    EXPECT_FALSE(o->waitSeconds || o->program || o->editorPng || o->windowSeconds);
    EXPECT_TRUE(o->simulate.empty() && o->sets.empty());
    EXPECT_EQ(o->processFrames, 0);
    EXPECT_EQ(o->runMs, 0);
}

// Whatever is not understood ends in the usage, before anything is loaded or run: a missing or
// second plug-in, a value missing or with trailing text, and times the loop cannot run for
// (not numbers, negative, or too long to count in milliseconds).
TEST(VsthostOptions, RefusesWhatItDoesNotUnderstand) {
    // Each row must return no options; --set needs both sides of '=' to be numbers, and an empty
    // --process value is refused like any other non-number.
    const std::vector<Args> bad = {
        {},
        {"--list"},
        {"APelko", "ATarno"},
        {"APelko", "--bogus"},
        {"APelko", "--simulate"},
        {"APelko", "--wait"},
        {"APelko", "--wait", "3s"},
        {"APelko", "--wait", "nan"},
        {"APelko", "--wait", "inf"},
        {"APelko", "--wait", "-1"},
        {"APelko", "--wait", "1e300"},
        {"APelko", "--window", "nan"},
        {"APelko", "--window", "1e300"},
        {"APelko", "--set", "3"},
        {"APelko", "--set", "x=0.5"},
        {"APelko", "--set", "3=half"},
        {"APelko", "--program", "2x"},
        {"APelko", "--process", ""},
        {"APelko", "--run", "99999999999"},
        {"APelko", "--editor-png"},
    };
    for (const Args& args : bad) {
        std::string line;
        // The whole command line is joined for the failure message, since many rows share their
        // first argument.
        for (const std::string& a : args)
            line += a + " ";
        EXPECT_FALSE(vsthost::parseOptions(args)) << line;
    }
}

}  // namespace
