// Choosing the MIDI system: by name, or "auto" (the ALSA sequencer where there is one, else a
// running JACK server, else the virtual bus), with one line saying which.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/midi/midi.h"
#include "platform/midi/system_backend.h"
#include "platform/midi/system_ports.h"
#include "tests/platform/midi/midi_test_support.h"

namespace {

namespace midi = platform::midi;

bool haveAlsa() {
    return ::access("/dev/snd/seq", F_OK) == 0;
}

class BackendChoice : public ::testing::Test {
protected:
    void SetUp() override { mJackOfTheTestRun = midi_test::useTestRunJackServer(); }
    void TearDown() override { midi::chooseBackend("virtual"); }
    bool mJackOfTheTestRun = false;
};

// The list programs take the backends' names from holds every kind, in order: a kind past the
// last one listed has no name.
TEST_F(BackendChoice, EveryKindIsListedAndChosenByItsName) {
    const auto kinds = midi::backendKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kinds[i]), i);
        const char* name = midi::backendName(kinds[i]);
        EXPECT_NE(midi::chooseBackend(name).status, midi::Status::invalidArgument) << name;
    }
    EXPECT_STREQ(midi::backendName(static_cast<midi::BackendKind>(kinds.size())), "?");
}

TEST_F(BackendChoice, AnUnknownNameChangesNothing) {
    ASSERT_EQ(midi::chooseBackend("virtual").status, midi::Status::ok);
    for (const char* name : {"", "ALSA", "coremidi", "jack "}) {
        const midi::BackendChoice choice = midi::chooseBackend(name);
        EXPECT_EQ(choice.status, midi::Status::invalidArgument) << name;
        EXPECT_EQ(choice.kind, midi::BackendKind::virtualBus) << name;
        EXPECT_NE(choice.line.find("virtual, alsa, jack or auto"), std::string::npos) << name;
        // What went wrong, for a program that stops: without what happens next.
        EXPECT_NE(choice.problem.find("virtual, alsa, jack or auto"), std::string::npos) << name;
        EXPECT_EQ(choice.problem.find("staying"), std::string::npos) << name;
    }
    EXPECT_EQ(midi::currentBackend(), midi::BackendKind::virtualBus);
}

TEST_F(BackendChoice, AMissingSequencerIsSaidPlainlyAndLeavesTheChoiceAsItWas) {
    if (haveAlsa()) GTEST_SKIP() << "this machine has an ALSA sequencer: skipped";
    const midi::BackendChoice choice = midi::chooseBackend("alsa");
    EXPECT_EQ(choice.status, midi::Status::backendUnavailable);
    EXPECT_EQ(choice.kind, midi::BackendKind::virtualBus);
    EXPECT_NE(choice.line.find("/dev/snd/seq is missing"), std::string::npos) << choice.line;
    EXPECT_EQ(choice.problem,
              "cannot use the ALSA sequencer: no ALSA sequencer here (/dev/snd/seq is missing)");
    EXPECT_EQ(midi::currentBackend(), midi::BackendKind::virtualBus);
}

TEST_F(BackendChoice, AutoTakesTheSequencerElseARunningJackServer) {
    const midi::BackendChoice choice = midi::chooseBackend("auto");
    EXPECT_EQ(choice.status, midi::Status::ok);
    EXPECT_EQ(midi::currentBackend(), choice.kind);
    if (haveAlsa()) {
        EXPECT_EQ(choice.kind, midi::BackendKind::alsa) << choice.line;
        return;
    }
    if (mJackOfTheTestRun) {
        EXPECT_EQ(choice.kind, midi::BackendKind::jack) << choice.line;
        EXPECT_EQ(choice.line,
                  "MIDI: using the JACK server (auto: no ALSA sequencer here (/dev/snd/seq is "
                  "missing))");
    }
}

TEST_F(BackendChoice, WithoutAnyMidiSystemAutoStaysOnTheVirtualBus) {
    if (haveAlsa()) GTEST_SKIP() << "this machine has an ALSA sequencer: skipped";
    // A server name nobody runs: no JACK either (the server of the test run is left alone).
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    const std::string saved = server ? server : "";
    ::setenv("JACK_DEFAULT_SERVER", "qv-nobody-runs-this", 1);
    const midi::BackendChoice choice = midi::chooseBackend("auto");
    if (server)
        ::setenv("JACK_DEFAULT_SERVER", saved.c_str(), 1);
    else
        ::unsetenv("JACK_DEFAULT_SERVER");
    if (choice.kind == midi::BackendKind::jack) {
        GTEST_SKIP() << "a JACK server was opened earlier in this process: skipped";
    }
    EXPECT_EQ(choice.status, midi::Status::ok);
    EXPECT_EQ(choice.kind, midi::BackendKind::virtualBus);
    EXPECT_EQ(choice.line,
              "MIDI: using the virtual MIDI bus (auto: no ALSA sequencer here (/dev/snd/seq is "
              "missing); no JACK server \"qv-nobody-runs-this\" is running)");
}

TEST_F(BackendChoice, JackByNameWhenTheServerRuns) {
    if (!mJackOfTheTestRun) GTEST_SKIP() << "no JACK server of the test run: skipped";
    const midi::BackendChoice choice = midi::chooseBackend("jack");
    EXPECT_EQ(choice.status, midi::Status::ok) << choice.line;
    EXPECT_EQ(choice.kind, midi::BackendKind::jack);
    EXPECT_EQ(choice.line, "MIDI: using the JACK server");
    EXPECT_STREQ(midi::backendName(midi::currentBackend()), "jack");
}

// A MIDI system this build does not know (a kind added later, or a damaged value) is refused
// wherever a kind chooses what to open: it never ends up on one of the systems there are.
TEST_F(BackendChoice, AKindThisBuildDoesNotKnowOpensNothing) {
    if (!mJackOfTheTestRun) GTEST_SKIP() << "no JACK server of the test run: skipped";
    const auto unknown = static_cast<midi::BackendKind>(3);
    std::string why;
    EXPECT_EQ(midi::detail::openSystemBackend(unknown, &why), nullptr);
    EXPECT_EQ(midi::detail::systemBackendIfOpen(unknown), nullptr);
    std::string error;
    EXPECT_EQ(midi::system::UnitPorts::open(unknown, "QV unknown kind", "out", "in", {}, &error),
              nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
