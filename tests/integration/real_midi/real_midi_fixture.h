// PelkoEditor, opened through the registry as any host opens it, against qv-simunit (a simulated
// Pelko unit in a process of its own) on the JACK server of the test run: the real MIDI path end
// to end, on the real clock.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "boundary/EditorAUProperties.h"
#include "device/library/XDeviceLibVanta.h"
#include "device/protocol/XDeviceMsgIDs.h"
#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/cf/file_ref.h"
#include "platform/midi/midi.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "tests/integration/program_runner.h"
#include "tests/support/open_editor.h"
#include "tools/simunit/unit_process.h"

namespace real_midi_test {

namespace au = platform::au;
namespace midi = platform::midi;
using namespace std::chrono_literals;

// What the name of every endpoint of a Pelko unit begins with (the editor's own prefix).
inline constexpr const char* kUnitPrefix = PelkoNamePrefix;

class EditorOnJack : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv(au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_TESTS, 1);
        au::rescanComponents();
        // The test run's own server (QV_TEST_JACK_SERVER), for this process and qv-simunit.
        const char* server = std::getenv("QV_TEST_JACK_SERVER");
        if (server && *server) ::setenv("JACK_DEFAULT_SERVER", server, 1);
        const midi::BackendChoice choice = midi::chooseBackend("jack");
        if (choice.status != midi::Status::ok) {
            if (server && *server) FAIL() << choice.line;
            GTEST_SKIP() << choice.line << ": skipped";
        }
        mDirectory =
            std::filesystem::temp_directory_path() / ("qv-real-midi-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDirectory);
        // A unit of an earlier test may still be on its way out.
        ASSERT_TRUE(noUnitListed()) << "units of an earlier test are still listed";
    }

    void TearDown() override {
        mInstances.clear();
        platform::runloop::runPending();
        mUnits.clear();
        EXPECT_TRUE(noUnitListed());
        midi::chooseBackend("virtual");
        std::error_code ec;
        std::filesystem::remove_all(mDirectory, ec);
    }

    // The environment of a program of ours started beside the test: on the test run's JACK
    // server, on the X display `display` (nothing else chooses one), its state kept in the test's
    // folder.
    std::vector<program_test::EnvSetting> programEnvironment(const std::string& display) const {
        const char* jack = std::getenv("JACK_DEFAULT_SERVER");
        return {
            {"DISPLAY", display},
            {"QV_DISPLAY", std::nullopt},
            {"QV_MIDI_BACKEND", "jack"},
            {"JACK_DEFAULT_SERVER", jack ? std::optional<std::string>(jack) : std::nullopt},
            {"XDG_STATE_HOME", mDirectory.string()},
        };
    }

    // Starts a simulated Pelko unit on JACK, with extra qv-simunit options.
    simunit::UnitProcess& startUnit(std::vector<std::string> options = {}) {
        return startUnitNamed(kUnitPrefix, std::move(options));
    }
    // ... a unit whose name begins with `prefix` (its model's, matching --model in `options`).
    simunit::UnitProcess& startUnitNamed(const std::string& prefix,
                                         std::vector<std::string> options) {
        std::vector<std::string> args{"--midi", "jack", "--name",
                                      prefix + " " + std::to_string(::getpid())};
        args.insert(args.end(), options.begin(), options.end());
        std::string error;
        auto unit = simunit::UnitProcess::start(QV_SIMUNIT_PROGRAM, args, &error);
        if (!unit) {
            ADD_FAILURE() << error;
            throw std::runtime_error("qv-simunit did not start");
        }
        mUnits.push_back(std::move(unit));
        return *mUnits.back();
    }

    au::ComponentInstance open(const char* editor = "NORVANE: Pelko") {
        mInstances.push_back(test_editors::openEditorNamed(editor));
        return mInstances.back().get();
    }

    static std::int32_t word(au::ComponentInstance unit, au::PropertyId id) {
        return au::getPropertyValue<std::int32_t>(unit, id).value_or(-999);
    }

    static float parameter(au::ComponentInstance unit, au::ParameterId id) {
        float value = -1;
        au::getParameter(unit, id, au::kScopeGlobal, 0, &value);
        return value;
    }

    static XDeviceLibVanta* library(au::ComponentInstance unit) {
        return au::getPropertyValue<XDeviceLibVanta*>(unit, kQovProperty_LibPtr).value_or(nullptr);
    }

    // Runs the main loop (MIDI input, the library's timer) until `done`, on the real clock.
    template <class F>
    static bool runUntil(F&& done, std::chrono::milliseconds limit = 30s) {
        return platform::runloop::runUntil(std::forward<F>(done), limit);
    }

    // Connected, names in, and the unit's edit buffer arrived (its values raise the flag).
    bool ready(au::ComponentInstance unit) {
        bool valuesSeen = false;
        return runUntil([&] {
            if (word(unit, kQovProperty_ParamsChangedFlag) == 1) valuesSeen = true;
            const std::int32_t state = word(unit, kQovProperty_MIDIConnState);
            return valuesSeen && (state == 3 || state == 5) &&
                   word(unit, kQovProperty_NamesLoadedFlag) == 1;
        });
    }

    // Asks the unit until its answer to `command` is `expected` (the loop runs meanwhile).
    bool unitSays(simunit::UnitProcess& unit, const std::string& command,
                  const std::string& expected, std::chrono::milliseconds limit = 30s) {
        const std::string prefix = expected.substr(0, expected.find(' '));
        std::string last;
        const bool ok = runUntil(
            [&] {
                last = unit.ask(command, prefix).value_or("(no answer)");
                return last == expected;
            },
            limit);
        if (!ok) ADD_FAILURE() << command << " answered \"" << last << "\"";
        return ok;
    }

    static bool noUnitListed() {
        return platform::runloop::runUntil(
            [] {
                for (bool sources : {true, false}) {
                    const std::size_t n =
                        sources ? midi::numberOfSources() : midi::numberOfDestinations();
                    for (std::size_t i = 0; i < n; ++i) {
                        const auto ref = sources ? midi::sourceAt(i) : midi::destinationAt(i);
                        const auto name = midi::stringProperty(ref, midi::Property::name);
                        for (const char* prefix :
                             {PelkoNamePrefix, VantaNamePrefix, TarnoNamePrefix})
                            if (name && name->rfind(prefix, 0) == 0) return false;
                    }
                }
                return true;
            },
            10s);
    }

    static std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    platform::ScopedTraceCapture mTrace;
    std::filesystem::path mDirectory;
    std::vector<std::unique_ptr<simunit::UnitProcess>> mUnits;
    std::vector<au::ScopedInstance> mInstances;
};

}  // namespace real_midi_test
