// QV-Edit's command line for the display, and which display a start opens: the option first, then
// QV_DISPLAY, then DISPLAY; X11 asked for by name must open, auto goes on without it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/program/display_session.h"
#include "host/program/options.h"
#include "platform/ui/input.h"
#include "sim/unit_models.h"

namespace {

using Args = std::vector<std::string>;

TEST(QvEditOptions, TheDisplayOptionTakesX11HeadlessOrAuto) {
    struct Row {
        Args args;
        std::optional<std::string> display;  // nothing: refused
    };
    const Row rows[] = {
        {{}, ""},
        {{"--display", "x11"}, "x11"},
        {{"--display", "headless"}, "headless"},
        {{"--display", "auto"}, "auto"},
        {{"--script", "out", "--display", "headless"}, "headless"},
        {{"--display"}, std::nullopt},
        {{"--display", ""}, std::nullopt},
        {{"--display", "X11"}, std::nullopt},
        {{"--display", "wayland"}, std::nullopt},
        // The scripted session draws offscreen on its own clock.
        {{"--script", "out", "--display", "x11"}, std::nullopt},
    };
    for (const Row& row : rows) {
        std::string line;
        for (const auto& a : row.args)
            line += a + " ";
        SCOPED_TRACE(line);
        std::string error;
        const auto options = qvedit::parseOptions(row.args, &error);
        ASSERT_EQ(options.has_value(), row.display.has_value()) << error;
        if (options)
            EXPECT_EQ(options->display, *row.display);
        else
            EXPECT_FALSE(error.empty());
    }
}

// The models are the simulator's: --simulate takes every one, in a list too, and the usage shows
// every one.
TEST(QvEditOptions, TheSimulateOptionTakesAndShowsEveryModelTheSimulatorHas) {
    const std::string usage = qvedit::usage();
    std::string all;
    for (const std::string_view model : sim::unitModelNames()) {
        std::string error;
        const auto options = qvedit::parseOptions({"--simulate", std::string(model)}, &error);
        ASSERT_TRUE(options) << model << ": " << error;
        EXPECT_EQ(options->simulate, Args{std::string(model)});
        EXPECT_NE(usage.find(model), std::string::npos) << model;
        all += (all.empty() ? "" : ",") + std::string(model);
    }
    std::string error;
    const auto options = qvedit::parseOptions({"--simulate", all}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->simulate.size(), sim::unitModelNames().size());
    for (const char* refused : {"vanta", "pelko,", "Pelko"})
        EXPECT_FALSE(qvedit::parseOptions({"--simulate", refused}, &error)) << refused;
}

// Sets or clears an environment variable for its lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (mOld)
            ::setenv(mName, mOld->c_str(), 1);
        else
            ::unsetenv(mName);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mName;
    std::optional<std::string> mOld;
};

TEST(QvEditOptions, AnX11DisplayAskedForByNameMustOpenAndAutoGoesOnWithoutIt) {
    // No X server answers here: the name cannot even be read as a display.
    constexpr const char* kNowhere = "no-x-server-here";
    enum class Outcome { noDisplay, noteAndNoDisplay, error };
    struct Row {
        const char* option;
        const char* qvDisplay;  // null: unset
        const char* display;    // null: unset
        Outcome outcome;
    };
    const Row rows[] = {
        {"headless", nullptr, kNowhere, Outcome::noDisplay},
        {"auto", nullptr, nullptr, Outcome::noDisplay},
        {"", nullptr, nullptr, Outcome::noDisplay},
        {"auto", nullptr, kNowhere, Outcome::noteAndNoDisplay},
        {"", nullptr, kNowhere, Outcome::noteAndNoDisplay},
        {"x11", nullptr, nullptr, Outcome::error},
        {"x11", nullptr, kNowhere, Outcome::error},
        {"", "x11", nullptr, Outcome::error},
        {"", "headless", kNowhere, Outcome::noDisplay},
        {"", "auto", kNowhere, Outcome::noteAndNoDisplay},
        {"", "bogus", kNowhere, Outcome::error},
        // The option wins over the environment.
        {"headless", "x11", kNowhere, Outcome::noDisplay},
        {"auto", "x11", kNowhere, Outcome::noteAndNoDisplay},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("option \"") + row.option + "\" QV_DISPLAY " +
                     (row.qvDisplay ? row.qvDisplay : "unset") + " DISPLAY " +
                     (row.display ? row.display : "unset"));
        const ScopedEnv qv("QV_DISPLAY", row.qvDisplay);
        const ScopedEnv display("DISPLAY", row.display);
        const qvedit::DisplayStart start = qvedit::openDisplay(row.option);
        EXPECT_EQ(start.display, nullptr);
        EXPECT_EQ(platform::ui::displayBackend(), nullptr);
        EXPECT_EQ(!start.error.empty(), row.outcome == Outcome::error) << start.error;
        EXPECT_EQ(!start.note.empty(), row.outcome == Outcome::noteAndNoDisplay) << start.note;
    }
}

}  // namespace
