// PelkoEditor against qv-simunit on JACK: found by name, the start-up exchange, the traffic both
// ways, frames in pieces with real-time bytes inside, the bulk dump both ways, a unit lost in the
// middle of a dump or a restore, a unit that comes after the editor, one that goes and comes
// back, and a JACK server that ends and comes back under both.
#include "tests/integration/real_midi/real_midi_fixture.h"

#include <filesystem>
#include <fstream>

#include "sysex/QelSysex.h"
#include "tests/support/jack_server.h"

namespace real_midi_test {
namespace {

// Audio Unit parameter 4 is the mix of processor 1: device parameter 0xC42 at position 2, whose
// range 0 to 99 the parameter shows as it is.
constexpr au::ParameterId kMixParameter = 65004;
constexpr const char* kMixKey = "0xC42 2";
constexpr au::ParameterId kMix2Parameter = 65005;
constexpr const char* kMix2Key = "0xC42 3";

// A restore file of about a megabyte (some seconds on the way): a bulk start, kRecords records of
// presets of a bank the unit has not (it keeps nothing of them), a bulk end.
constexpr int kRecords = 450;

class LargeRestore : public EditorOnJack {
protected:
    std::filesystem::path WriteLargeDump() {
        std::vector<std::uint8_t> dump;
        auto add = [&](unsigned char proc, const std::vector<std::uint8_t>& payload) {
            qel::CZizez7TxSysexMsg m(kQelManufacturerID, false, 0x00, kQelFamilyID,
                                     kProductID_Pelko, proc);
            if (!payload.empty()) m.AddData(payload.data(), payload.size());
            m.Terminate();
            dump.insert(dump.end(), m.GetData(), m.GetData() + m.GetLength());
        };
        add(kProcBulkStart, {});
        for (int i = 0; i < kRecords; ++i) {
            std::vector<std::uint8_t> payload(2000, static_cast<std::uint8_t>(i));
            payload[0] = 0x7E;
            add(kProcPresetStart, payload);
        }
        add(kProcBulkEnd, {});
        const auto file = mDirectory / "large.syx";
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(dump.data()),
                  static_cast<std::streamsize>(dump.size()));
        return file;
    }
    // How many frames with `proc` the unit has received.
    static int Received(simunit::UnitProcess& unit, const char* proc) {
        const std::string said = unit.ask(std::string("received ") + proc, "received").value_or("");
        return said.size() > 14 ? std::stoi(said.substr(14)) : -1;
    }
};

TEST_F(EditorOnJack, FindsTheUnitByNameAndCompletesTheStartUpExchange) {
    simunit::UnitProcess& pelko = startUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit)) << "state " << word(unit, kQovProperty_MIDIConnState) << "\n"
                             << pelko.output();
    EXPECT_EQ(word(unit, kQovProperty_MIDIConnState), 3);
    // The unit was switched into GUI mode and asked for both banks' names.
    EXPECT_EQ(pelko.ask("state", "state"), "state gui=1 download=0 bank=0 preset=0");
    EXPECT_EQ(pelko.ask("received 0x21", "received"), "received 0x21 2");
    const auto user = au::getNameArrayProperty(unit, kQovProperty_UserPresetNames);
    const auto factory = au::getNameArrayProperty(unit, kQovProperty_FactoryPresetNames);
    ASSERT_TRUE(user && factory);
    EXPECT_EQ(user->size(), 99u);
    EXPECT_EQ(factory->size(), 99u);
    EXPECT_EQ(word(unit, kQovProperty_CombinedNamesCount), 198);
    // The edit buffer: the editor shows the unit's mix.
    const std::string mix = pelko.ask(std::string("get ") + kMixKey, "value").value_or("");
    EXPECT_EQ(mix,
              "value 0xc42 2 " + std::to_string(static_cast<int>(parameter(unit, kMixParameter))));
}

TEST_F(EditorOnJack, AKnobReachesTheUnitAndTheFrontPanelReachesTheEditor) {
    simunit::UnitProcess& pelko = startUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    ASSERT_EQ(au::setParameter(unit, kMixParameter, au::kScopeGlobal, 0, 55.0f), au::noErr);
    unitSays(pelko, std::string("get ") + kMixKey, "value 0xc42 2 55");

    ASSERT_EQ(pelko.ask(std::string("knob ") + kMixKey + " 77", "knob"), "knob 0xc42 2 77");
    EXPECT_TRUE(runUntil([&] { return parameter(unit, kMixParameter) == 77.0f; }))
        << parameter(unit, kMixParameter);
    EXPECT_EQ(word(unit, kQovProperty_ParamsChangedFlag), 1);
}

// Every frame the unit sends comes in seven pieces, each later piece led by a clock byte, and
// active sensing after it: MIDI lets real-time bytes stand anywhere, inside a frame too.
TEST_F(EditorOnJack, FramesInPiecesWithClockBytesInsideArriveWhole) {
    simunit::UnitProcess& pelko = startUnit({"--split", "7", "--real-time-bytes"});
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit)) << "state " << word(unit, kQovProperty_MIDIConnState) << "\n"
                             << pelko.output();
    EXPECT_EQ(word(unit, kQovProperty_MIDIConnState), 3);
    const auto user = au::getNameArrayProperty(unit, kQovProperty_UserPresetNames);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->size(), 99u);

    ASSERT_EQ(pelko.ask(std::string("knob ") + kMixKey + " 31", "knob"), "knob 0xc42 2 31");
    EXPECT_TRUE(runUntil([&] { return parameter(unit, kMixParameter) == 31.0f; }))
        << parameter(unit, kMixParameter);
}

TEST_F(EditorOnJack, ABulkDumpOfTheWholeMemoryArrivesIntactBothWays) {
    simunit::UnitProcess& pelko = startUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    XDeviceLibVanta* lib = library(unit);
    ASSERT_NE(lib, nullptr);

    const auto backup = mDirectory / "backup.syx";
    const auto expected = mDirectory / "expected.syx";
    lib->SaveBulkDumpFile(platform::cf::FileRef(backup));
    ASSERT_TRUE(
        runUntil([&] { return lib->InBulkDumpMode() == 0 && std::filesystem::exists(backup); }));
    ASSERT_EQ(pelko.ask("dump " + expected.string(), "dumped"), "dumped " + expected.string());
    const auto saved = readFile(backup);
    EXPECT_GT(saved.size(), 8000u);
    EXPECT_EQ(saved, readFile(expected));

    // The restore goes out in chunks of whole frames, paced; the unit takes each record: the
    // unit-wide settings and the 99 user presets.
    lib->OpenBulkDumpFile(platform::cf::FileRef(backup));
    unitSays(pelko, "received 0x11", "received 0x11 1");
    unitSays(pelko, "received 0x2C", "received 0x2c 99");
    unitSays(pelko, "received 0x1B", "received 0x1b 1");
}

TEST_F(EditorOnJack, AUnitLostInTheMiddleOfADumpEndsItAsFailedAndLeavesTheEarlierBackup) {
    // At a DIN cable's pace the dump takes seconds: time to pull the plug in the middle of it.
    simunit::UnitProcess& pelko = startUnit({"--din"});
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    XDeviceLibVanta* lib = library(unit);
    ASSERT_NE(lib, nullptr);

    const auto backup = mDirectory / "backup.syx";
    const std::vector<std::uint8_t> earlier{0xF0, 0x7D, 0x00, 0x1A, 0x05, 0x19, 0x00, 0xF7};
    {
        std::ofstream out(backup, std::ios::binary);
        out.write(reinterpret_cast<const char*>(earlier.data()),
                  static_cast<std::streamsize>(earlier.size()));
    }
    lib->SaveBulkDumpFile(platform::cf::FileRef(backup));
    ASSERT_TRUE(runUntil([&] { return lib->InBulkDumpMode() > 5; }))
        << "records so far: " << lib->InBulkDumpMode();
    pelko.terminate();
    // No frame comes any more: the dump ends as failed once the unit has been silent too long.
    ASSERT_TRUE(runUntil([&] { return lib->InBulkDumpMode() == 0; }, 30s));
    EXPECT_EQ(readFile(backup), earlier);
    for (const auto& entry : std::filesystem::directory_iterator(mDirectory))
        EXPECT_EQ(entry.path(), backup) << "left behind: " << entry.path();
    // The editor goes on without its unit: a send to it completes and is freed.
    EXPECT_EQ(au::setParameter(unit, kMixParameter, au::kScopeGlobal, 0, 12.0f), au::noErr);
    platform::runloop::runUntil([] { return false; }, 200ms);
}

TEST_F(EditorOnJack, AUnitAppearingAfterStartUpIsFoundOnTheNextSearch) {
    au::ComponentInstance unit = open();
    // No unit: the first connection attempt fails.
    ASSERT_TRUE(runUntil([&] { return word(unit, kQovProperty_MIDIConnState) == 4; }));
    XDeviceLibVanta* lib = library(unit);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->GetDeviceCount(), 0);

    simunit::UnitProcess& pelko = startUnit();
    EXPECT_EQ(lib->GetDeviceCount(), 1);
    ASSERT_EQ(au::setPropertyValue<std::int32_t>(unit, kQovProperty_MIDIDeviceIndex, 1), au::noErr);
    ASSERT_TRUE(ready(unit)) << pelko.output();
    EXPECT_EQ(pelko.ask("state", "state"), "state gui=1 download=0 bank=0 preset=0");
}

TEST_F(EditorOnJack, AUnitAppearingAfterStartUpIsFoundByItself) {
    au::ComponentInstance unit = open();
    ASSERT_TRUE(runUntil([&] { return word(unit, kQovProperty_MIDIConnState) == 4; }));
    simunit::UnitProcess& pelko = startUnit();
    // Nobody chooses it: the editor hears of it and connects.
    ASSERT_TRUE(ready(unit)) << "state " << word(unit, kQovProperty_MIDIConnState) << "\n"
                             << pelko.output();
    EXPECT_EQ(pelko.ask("state", "state"), "state gui=1 download=0 bank=0 preset=0");
}

TEST_F(EditorOnJack, AUnitStoppedAndStartedAgainIsTheSameUnit) {
    simunit::UnitProcess& first = startUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    first.terminate();
    // The editor notices that its unit went.
    ASSERT_TRUE(runUntil([&] { return word(unit, kQovProperty_MIDIConnState) == 4; }))
        << "state " << word(unit, kQovProperty_MIDIConnState);
    // A knob turned meanwhile goes nowhere, and is not even tried.
    mTrace.clear();
    ASSERT_EQ(au::setParameter(unit, kMixParameter, au::kScopeGlobal, 0, 20.0f), au::noErr);
    platform::runloop::runUntil([] { return false; }, 300ms);
    EXPECT_FALSE(mTrace.contains("not sent")) << mTrace.text();

    // The unit comes back under its name, its second mix at 77: the editor connects again by
    // itself, the knob turned meanwhile reaches the unit, and the rest of the unit's edit buffer
    // is the editor's.
    simunit::UnitProcess& second = startUnit();
    ASSERT_EQ(second.ask(std::string("knob ") + kMix2Key + " 77", "knob"), "knob 0xc42 3 77");
    ASSERT_TRUE(ready(unit)) << "state " << word(unit, kQovProperty_MIDIConnState) << "\n"
                             << second.output();
    EXPECT_TRUE(runUntil([&] { return parameter(unit, kMix2Parameter) == 77.0f; }))
        << parameter(unit, kMix2Parameter);
    unitSays(second, std::string("get ") + kMixKey, "value 0xc42 2 20");
    EXPECT_EQ(parameter(unit, kMixParameter), 20.0f);
    EXPECT_EQ(second.ask("state", "state"), "state gui=1 download=0 bank=0 preset=0");
    // What the editor sends reaches it.
    ASSERT_EQ(au::setParameter(unit, kMixParameter, au::kScopeGlobal, 0, 41.0f), au::noErr);
    unitSays(second, std::string("get ") + kMixKey, "value 0xc42 2 41");
    EXPECT_FALSE(mTrace.contains("unknown endpoint")) << mTrace.text();
}

TEST_F(LargeRestore, ARestoreToAUnitThatGoesAThirdOfTheWayThroughFails) {
    simunit::UnitProcess& pelko = startUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    XDeviceLibVanta* lib = library(unit);
    ASSERT_NE(lib, nullptr);

    const auto file = WriteLargeDump();
    lib->OpenBulkDumpFile(platform::cf::FileRef(file));
    ASSERT_TRUE(lib->IsRestoreRunning()) << lib->GetBulkDumpResult().why.text;
    ASSERT_TRUE(runUntil([&] { return Received(pelko, "0x2B") >= kRecords / 3; }))
        << pelko.output();
    pelko.terminate();
    ASSERT_TRUE(runUntil([&] { return !lib->IsRestoreRunning(); }, 60s));
    EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::failed);
    EXPECT_EQ(lib->GetBulkDumpResult().why.status, device::Status::unitGone)
        << lib->GetBulkDumpResult().why.text;
    // The connection state follows.
    EXPECT_TRUE(runUntil([&] { return word(unit, kQovProperty_MIDIConnState) == 4; }));
}

// QV-Edit quitting while a restore goes out: it asks the editor to take the unit out of GUI mode
// and closes it. The restore stops after the frames already on their way, so the GUI-off frame
// reaches the unit at once, not after the rest of the restore (which the end of the process would
// cut off).
TEST_F(LargeRestore, AQuitDuringARestoreStopsItAndTheUnitLeavesGuiModeAtOnce) {
    simunit::UnitProcess& pelko = startUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    XDeviceLibVanta* lib = library(unit);
    ASSERT_NE(lib, nullptr);
    ASSERT_EQ(pelko.ask("state", "state"), "state gui=1 download=0 bank=0 preset=0");

    lib->OpenBulkDumpFile(platform::cf::FileRef(WriteLargeDump()));
    ASSERT_TRUE(lib->IsRestoreRunning()) << lib->GetBulkDumpResult().why.text;
    ASSERT_TRUE(runUntil([&] { return Received(pelko, "0x2B") >= 10; })) << pelko.output();
    ASSERT_EQ(au::setPropertyValue<std::int32_t>(unit, kQovProperty_GUIModeOff, 0), au::noErr);
    mInstances.clear();
    // Nothing of the editor is left to wake the loop: a timer looks again every 50 ms.
    const platform::runloop::Timer again(50ms, 50ms, [] {});
    EXPECT_TRUE(unitSays(pelko, "state", "state gui=0 download=0 bank=0 preset=0", 5s));
    // Nothing of the restore followed: its end never came, and most records never went.
    EXPECT_EQ(Received(pelko, "0x1B"), 0);
    EXPECT_LT(Received(pelko, "0x2B"), kRecords / 2);
}

// The editor and qv-simunit on a JACK server of the test's own, which the test stops and starts
// again under the same name while both run.
class EditorOnARestartedServer : public EditorOnJack {
protected:
    void SetUp() override {
        ASSERT_EQ(mServer.start(), "");
        // The fixture takes its server from here; qv-simunit takes this process's.
        if (const char* run = std::getenv("QV_TEST_JACK_SERVER")) mRunServer = run;
        ::setenv("QV_TEST_JACK_SERVER", QV_JACK_RESTART_SERVER, 1);
        EditorOnJack::SetUp();
    }
    void TearDown() override {
        EditorOnJack::TearDown();
        if (mRunServer)
            ::setenv("QV_TEST_JACK_SERVER", mRunServer->c_str(), 1);
        else
            ::unsetenv("QV_TEST_JACK_SERVER");
    }

    test_support::RestartableJackServer mServer;
    std::optional<std::string> mRunServer;
};

TEST_F(EditorOnARestartedServer, TheEditorFollowsItsUnitAcrossTheServersEndAndReturn) {
    simunit::UnitProcess& pelko = startUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit)) << "state " << word(unit, kQovProperty_MIDIConnState) << "\n"
                             << pelko.output();

    // The server ends: the unit is lost with it, and the editor says so.
    ASSERT_EQ(mServer.stop(), "");
    ASSERT_TRUE(runUntil([&] { return word(unit, kQovProperty_MIDIConnState) == 4; }))
        << "state " << word(unit, kQovProperty_MIDIConnState);

    // It comes back, and qv-simunit with it, its mix turned to 77 meanwhile: the editor finds
    // the same unit by itself and takes its edit buffer.
    ASSERT_EQ(pelko.ask(std::string("knob ") + kMixKey + " 77", "knob"), "knob 0xc42 2 77");
    ASSERT_EQ(mServer.start(), "");
    ASSERT_TRUE(ready(unit)) << "state " << word(unit, kQovProperty_MIDIConnState) << "\n"
                             << pelko.output();
    EXPECT_TRUE(runUntil([&] { return parameter(unit, kMixParameter) == 77.0f; }))
        << parameter(unit, kMixParameter);
    // What the editor sends reaches it.
    ASSERT_EQ(au::setParameter(unit, kMixParameter, au::kScopeGlobal, 0, 41.0f), au::noErr);
    unitSays(pelko, std::string("get ") + kMixKey, "value 0xc42 2 41");
    EXPECT_TRUE(pelko.running());
}

}  // namespace
}  // namespace real_midi_test
