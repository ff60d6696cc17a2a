/*
 * Tests of auhost's command-line parser, parseOptions, which takes the arguments as strings and
 * either returns the options read or returns nothing and leaves a reason in the error string it is
 * given. One test reads every option at once and checks the defaults of an empty line; another
 * feeds it malformed or unknown lines one at a time. The MIDI and simulate options are checked
 * against lists that the platform and the simulator give, so a backend or model they add is
 * covered without edits here. The display option is checked to need a view.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/four_char_code.h"
#include "platform/midi/midi.h"
#include "sim/unit_models.h"
#include "tests/tools/usage_text.h"
#include "tools/auhost/options.h"

namespace {

using Args = std::vector<std::string>;

TEST(AuhostOptions, ReadsEveryOption) {
    std::string error;
    // --simulate is given twice and both values are kept in order, so the option collects rather
    // than replaces; --command values are four-character codes, trailing spaces included as in "ok
    // ".
    const auto o = auhost::parseOptions({"--list",
                                         "--open",
                                         "NORVANE: Vanta",
                                         "--component",
                                         "aufx:PkoD:Nrvn",
                                         "--simulate",
                                         "pelko",
                                         "--simulate",
                                         "pelko",
                                         "--device",
                                         "2",
                                         "--wait",
                                         "1.5",
                                         "--run",
                                         "250",
                                         "--set",
                                         "65004=50",
                                         "--set",
                                         "6=-1.25",
                                         "--preset",
                                         "3",
                                         "--command",
                                         "xsps",
                                         "--command",
                                         "ok  ",
                                         "--restore",
                                         "in.plist",
                                         "--save",
                                         "out.plist",
                                         "--show",
                                         "--virtual-time",
                                         "--trace",
                                         "--view",
                                         "--compositing",
                                         "--png",
                                         "shot.png",
                                         "--midi",
                                         "jack"},
                                        &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->list && o->show && o->virtualTime && o->trace);
    EXPECT_FALSE(o->help);
    EXPECT_EQ(o->componentName, "NORVANE: Vanta");
    EXPECT_EQ(o->componentCodes, "aufx:PkoD:Nrvn");
    EXPECT_EQ(o->simulate, (Args{"pelko", "pelko"}));
    EXPECT_EQ(o->deviceIndex, 2);
    EXPECT_EQ(o->waitSeconds, 1.5);
    EXPECT_EQ(o->runMilliseconds, 250);
    // Each --set is split at "=" into a parameter number and a value; a negative fractional value
    // such as -1.25 is kept, and the pairs follow the command line's order.
    EXPECT_EQ(o->sets, (std::vector<std::pair<unsigned, float>>{{65004, 50.0f}, {6, -1.25f}}));
    EXPECT_EQ(o->preset, 3);
    EXPECT_EQ(o->commands, (std::vector<std::uint32_t>{platform::fourCharCode("xsps"),
                                                       platform::fourCharCode("ok  ")}));
    EXPECT_EQ(o->restoreFile, "in.plist");
    EXPECT_EQ(o->saveFile, "out.plist");
    EXPECT_TRUE(o->view && o->compositing);
    EXPECT_EQ(o->pngFile, "shot.png");
    EXPECT_EQ(o->midi, "jack");

    // An empty line parses: componentCodes, waitSeconds and deviceIndex stay unset, while
    // componentName takes a default.
    const auto defaults = auhost::parseOptions({}, &error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->componentName, "NORVANE: Pelko");
    EXPECT_FALSE(defaults->componentCodes || defaults->waitSeconds || defaults->deviceIndex);
    EXPECT_FALSE(defaults->midi);
}

// A command line is outside input: anything not understood is refused with a reason.
TEST(AuhostOptions, RefusesWhatItDoesNotUnderstand) {
    // The cases cover a missing value, a wrong separator or number of codes, trailing text after a
    // number, values out of range (a wait over 3600 seconds, a run over 3600000 milliseconds,
    // negatives), non-finite numbers, codes not of four characters, and a --png without --view.
    const Args refused[] = {
        {"--bogus"},
        {"--open"},
        {"--component", "aufx-PkoD-Nrvn"},
        {"--component", "aufx:PkoD"},
        {"--simulate"},
        {"--device", "two"},
        {"--device", "2x"},
        {"--wait", "-1"},
        {"--wait", "3601"},
        {"--wait", "nan"},
        {"--run", "-5"},
        {"--run", "3600001"},
        {"--set", "65004"},
        {"--set", "=5"},
        {"--set", "-1=5"},
        {"--set", "4=inf"},
        {"--set"},
        {"--preset", "3.5"},
        {"--command"},
        {"--command", "xsp"},
        {"--command", "xspss"},
        {"--command", "x\tps"},
        {"--restore"},
        {"--save"},
        {"--png"},
        {"--png", "shot.png"},  // a screenshot needs the view
        {"--midi"},
        {"--midi", "coremidi"},
    };
    // Each line is parsed alone with a fresh error string, so a reason left by an earlier case
    // cannot let this one pass the non-empty check.
    for (const Args& args : refused) {
        std::string error;
        EXPECT_FALSE(auhost::parseOptions(args, &error)) << args.front();
        EXPECT_FALSE(error.empty()) << args.front();
    }
}

// The MIDI systems are the platform's: every backend it names is taken and shown by that name,
// so a backend the platform adds needs nothing here.
TEST(AuhostOptions, TheMidiOptionTakesAndShowsEveryBackendByThePlatformsName) {
    // usageOfOption picks the part of the usage text about --midi; requiring it non-empty stops
    // the test before the find checks below, which would each fail on an empty text with a less
    // clear message.
    const std::string usage = tools_test::usageOfOption(auhost::usageText(), "--midi");
    ASSERT_FALSE(usage.empty());
    // "auto" is accepted beside the backend names the platform lists, so the list starts with it.
    std::vector<std::string> names{"auto"};
    for (const platform::midi::BackendKind kind : platform::midi::backendKinds())
        names.emplace_back(platform::midi::backendName(kind));
    for (const std::string& name : names) {
        std::string error;
        const auto o = auhost::parseOptions({"--midi", name}, &error);
        ASSERT_TRUE(o) << name << ": " << error;
        EXPECT_EQ(o->midi, name);
        EXPECT_NE(usage.find(name), std::string::npos) << name << " in " << usage;
    }
    std::string error;
    // A name outside the list is refused, and the reason given is checked to name every accepted
    // choice, auto included.
    EXPECT_FALSE(auhost::parseOptions({"--midi", "virtual bus"}, &error));
    for (const std::string& name : names)
        EXPECT_NE(error.find(name), std::string::npos) << name << " in " << error;
}

// The simulated units' models are the simulator's: the usage shows every one.
TEST(AuhostOptions, TheUsageShowsEverySimulatedModel) {
    // The names come from sim::unitModelNames, so any model the simulator adds must appear in the
    // usage text of --simulate for this to pass.
    const std::string usage = tools_test::usageOfOption(auhost::usageText(), "--simulate");
    for (const std::string_view model : sim::unitModelNames())
        EXPECT_NE(usage.find(model), std::string::npos) << model << " in " << usage;
}

// Where the view's window goes: only a view has one.
TEST(AuhostOptions, TheDisplayOptionTakesX11HeadlessOrAutoWithAView) {
    struct Row {
        Args args;
        // An empty string means --view without --display: the option is then stored empty, not as
        // "auto".
        std::optional<std::string> display;  // nothing: refused
    };
    // Names are matched case by case ("X11" is refused), and --display without --view is refused
    // even with a valid name; the order of options does not matter, as the auto row gives
    // --display first.
    const Row rows[] = {
        {{"--view"}, ""},
        {{"--view", "--display", "x11"}, "x11"},
        {{"--view", "--display", "headless"}, "headless"},
        {{"--display", "auto", "--view", "--png", "shot.png"}, "auto"},
        {{"--display", "x11"}, std::nullopt},
        {{"--view", "--display"}, std::nullopt},
        {{"--view", "--display", "X11"}, std::nullopt},
        {{"--view", "--display", "none"}, std::nullopt},
    };
    for (const Row& row : rows) {
        std::string error;
        const auto o = auhost::parseOptions(row.args, &error);
        // Whether the line parsed must match whether the row expects a display; the row's last
        // argument names it in a failure.
        ASSERT_EQ(o.has_value(), row.display.has_value()) << row.args.back() << " " << error;
        if (o)
            EXPECT_EQ(o->display, *row.display);
        else
            EXPECT_FALSE(error.empty());
    }
}

}  // namespace
