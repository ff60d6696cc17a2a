// Bulk dump: the backup written frame by frame by the protocol layer, the whole exchange against
// the simulated unit (with its faults), and the restore that sends a file back.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "device/params/param_bindings.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "files_test_support.h"
#include "sim/frame_codec.h"
#include "sim/tarno_personality.h"
#include "sim/vanta_personality.h"
#include "sysex/QelManufacturer.h"
#include "tests/support/held_bus.h"

namespace files_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Pair;

Bytes UnitFrame(std::uint8_t proc, const Bytes& payload = {}) {
    return sim::buildFrame(sim::FrameHeader{0x00, kQelFamilyID, 0x05, proc}, payload);
}

// --- the protocol layer writing a dump ---

// A library that keeps how each dump ended.
class EndingsLibrary : public XDeviceLibBase {
public:
    void HandleBulkDumpEnded(const device::Result& outcome) override {
        endings.push_back(outcome.status);
    }
    std::vector<device::Status> endings;
};

class DumpWriter : public FilesTest {
protected:
    DumpWriter() {
        msg.SetIDs(0x00, kQelFamilyID, 0x05);
        msg.SetMIDIEnableFlag(true);
    }
    void Receive(const Bytes& frame) { msg.ProcessMIDIPacket(platform::midi::Packet{0, frame}); }

    EndingsLibrary library;
    XDeviceMsgVanta msg{&library, nullptr};
    fs::path file = folder / "backup.syx";
};

TEST_F(DumpWriter, FramesGoToTheFileBackToBackAndTheCounterFollows) {
    ASSERT_TRUE(msg.StartBulkDumpToFile(platform::cf::FileRef(file)));
    const std::vector<Bytes> frames = {UnitFrame(0x19), UnitFrame(0x1A, {1, 0, 'A', 0}),
                                       UnitFrame(0x41, {0x0C, 0x42, 0x02, 0x05}),
                                       UnitFrame(0x1A, {1, 1, 'B', 0}), UnitFrame(0x1B)};
    std::vector<int> counter = {msg.GetBulkDumpCounter()};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Receive(frames[i]);
        if (i == 2) Receive(UnitFrame(0x7E, {0x18, 0x00}));  // an ACK is not part of the dump
        counter.push_back(msg.GetBulkDumpCounter());
    }
    EXPECT_THAT(counter, ElementsAre(1, 1, 2, 3, 4, 0));
    EXPECT_EQ(ReadFile(file), Concat(frames));
    EXPECT_THAT(folder.Files(), ElementsAre("backup.syx"));
}

TEST_F(DumpWriter, AnUnfinishedDumpLeavesTheChosenFileAsItWas) {
    struct Case {
        const char* name;
        std::vector<Bytes> frames;
        runloop::Duration wait;
    };
    const Case cases[] = {
        {"refused at once", {UnitFrame(0x7F, {0x18, 0x01})}, {}},
        {"refused midway",
         {UnitFrame(0x19), UnitFrame(0x1A, {1, 0, 0}), UnitFrame(0x7F, {0x18, 0x01})},
         {}},
        {"the unit falls silent", {UnitFrame(0x19), UnitFrame(0x1A, {1, 0, 0})}, 5s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(file, std::string("an earlier backup"));
        ASSERT_TRUE(msg.StartBulkDumpToFile(platform::cf::FileRef(file)));
        for (const Bytes& f : c.frames)
            Receive(f);
        runloop::advance(c.wait);
        EXPECT_EQ(msg.GetBulkDumpCounter(), 0);
        EXPECT_FALSE(msg.IsBulkDumpFileOpen());
        EXPECT_EQ(Text(ReadFile(file)), "an earlier backup");
        EXPECT_THAT(folder.Files(), ElementsAre("backup.syx"));  // no temporary file left
    }
}

TEST_F(DumpWriter, ACancelledDumpEndsAsFailedAndKeepsTheEarlierFile) {
    WriteFile(file, std::string("an earlier backup"));
    EXPECT_FALSE(msg.CancelBulkDumpToFile());  // nothing to cancel
    ASSERT_TRUE(msg.StartBulkDumpToFile(platform::cf::FileRef(file)));
    Receive(UnitFrame(0x19));
    Receive(UnitFrame(0x1A, {1, 0, 'A', 0}));
    EXPECT_TRUE(msg.CancelBulkDumpToFile());
    EXPECT_EQ(msg.GetBulkDumpCounter(), 0);
    EXPECT_THAT(library.endings, ElementsAre(device::Status::cancelled));
    // What the unit still sends is no longer written anywhere.
    Receive(UnitFrame(0x1A, {1, 1, 'B', 0}));
    Receive(UnitFrame(0x1B));
    EXPECT_EQ(Text(ReadFile(file)), "an earlier backup");
    EXPECT_THAT(folder.Files(), ElementsAre("backup.syx"));
    EXPECT_THAT(library.endings, ElementsAre(device::Status::cancelled));
}

TEST_F(DumpWriter, EveryFrameRestartsTheTimeOut) {
    ASSERT_TRUE(msg.StartBulkDumpToFile(platform::cf::FileRef(file)));
    runloop::advance(4900ms);
    Receive(UnitFrame(0x19));
    runloop::advance(4900ms);
    Receive(UnitFrame(0x1A, {1, 0, 0}));
    runloop::advance(4900ms);
    EXPECT_EQ(msg.GetBulkDumpCounter(), 2);
    runloop::advance(100ms);
    EXPECT_EQ(msg.GetBulkDumpCounter(), 0);
    EXPECT_FALSE(fs::exists(file));
    // The diversion has stopped: frames are the library's again and a new dump may start.
    EXPECT_TRUE(msg.StartBulkDumpToFile(platform::cf::FileRef(file)));
}

TEST_F(DumpWriter, ASecondBulkStartBeginsTheFileAnew) {
    ASSERT_TRUE(msg.StartBulkDumpToFile(platform::cf::FileRef(file)));
    Receive(UnitFrame(0x19));
    Receive(UnitFrame(0x1A, {1, 0, 'A', 0}));
    Receive(UnitFrame(0x19));
    EXPECT_EQ(msg.GetBulkDumpCounter(), 1);
    Receive(UnitFrame(0x1A, {1, 0, 'B', 0}));
    Receive(UnitFrame(0x1B));
    EXPECT_EQ(ReadFile(file),
              Concat({UnitFrame(0x19), UnitFrame(0x1A, {1, 0, 'B', 0}), UnitFrame(0x1B)}));
}

TEST_F(DumpWriter, OneDumpAtATimeAndOnlyIntoAWritableFolder) {
    EXPECT_FALSE(msg.StartBulkDumpToFile(platform::cf::FileRef(folder / "no" / "such.syx")));
    EXPECT_EQ(msg.GetBulkDumpCounter(), 0);
    ASSERT_TRUE(msg.StartBulkDumpToFile(platform::cf::FileRef(file)));
    EXPECT_FALSE(msg.StartBulkDumpToFile(platform::cf::FileRef(folder / "second.syx")));
    EXPECT_EQ(msg.GetBulkDumpCounter(), 1);
}

TEST_F(DumpWriter, ACompleteDumpThatCannotReplaceTheChosenFileLeavesNoTemporaryFile) {
    // A folder stands where the backup should go: the finished dump cannot be renamed over it.
    fs::create_directory(file);
    ASSERT_TRUE(msg.StartBulkDumpToFile(platform::cf::FileRef(file)));
    for (const Bytes& f : {UnitFrame(0x19), UnitFrame(0x1A, {1, 0, 0}), UnitFrame(0x1B)})
        Receive(f);
    EXPECT_EQ(msg.GetBulkDumpCounter(), 0);
    EXPECT_FALSE(msg.IsBulkDumpFileOpen());
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_THAT(folder.Files(), ElementsAre("backup.syx"));
}

TEST_F(DumpWriter, GoingAwayMidDumpLeavesNoTemporaryFile) {
    {
        XDeviceMsgVanta other(&library, nullptr);
        ASSERT_TRUE(other.StartBulkDumpToFile(platform::cf::FileRef(folder / "gone.syx")));
        EXPECT_EQ(folder.Files().size(), 1u);
    }
    EXPECT_THAT(folder.Files(), IsEmpty());
    runloop::advance(10s);  // its time-out went with it
}

// The same writer, with the faults a dump can meet on the way.
using DamagedDump = DumpWriter;

TEST_F(DamagedDump, AFrameLostOnTheWayFailsTheDumpAndKeepsTheEarlierBackup) {
    Bytes badSum = UnitFrame(0x1A, {1, 1, 'B', 0});
    badSum[badSum.size() - 2] ^= 0x01;
    Bytes tooLong = {0xF0, kQelManufacturerID, 0x00, kQelFamilyID, 0x05, 0x1A};
    tooLong.resize(3100, 0x01);
    tooLong.push_back(0xF7);
    const Bytes record = UnitFrame(0x1A, {1, 0, 'A', 0});
    const Bytes cutShort(record.begin(), record.end() - 4);  // its end lost; the next start follows
    struct Case {
        const char* name;
        Bytes damaged;
    };
    const Case cases[] = {
        {"bad checksum", badSum},
        {"over 3000 bytes", tooLong},
        {"cut short by the next frame", cutShort},
        {"a start lost: bytes and an end outside any frame",
         Bytes(record.begin() + 1, record.end())},
        {"seven bytes", {0xF0, kQelManufacturerID, 0x00, kQelFamilyID, 0x05, 0x1A, 0xF7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library.endings.clear();
        WriteFile(file, std::string("an earlier backup"));
        ASSERT_TRUE(msg.StartBulkDumpToFile(platform::cf::FileRef(file)));
        Receive(UnitFrame(0x19));
        Receive(record);
        Receive(c.damaged);
        Receive(UnitFrame(0x1A, {1, 2, 'C', 0}));
        EXPECT_EQ(msg.GetBulkDumpCounter(), 0);
        // The rest of the dump reaches no file.
        Receive(UnitFrame(0x1B));
        EXPECT_EQ(Text(ReadFile(file)), "an earlier backup");
        EXPECT_THAT(folder.Files(), ElementsAre("backup.syx"));
        EXPECT_THAT(library.endings, ElementsAre(device::Status::frameLost));
    }
    // Outside a dump a lost frame is only reported.
    Receive(badSum);
    EXPECT_EQ(library.endings.size(), 1u);
}

TEST_F(DamagedDump, ADumpPastTheLargestBackupFailsAndKeepsTheEarlierOne) {
    WriteFile(file, std::string("an earlier backup"));
    ASSERT_TRUE(msg.StartBulkDumpToFile(platform::cf::FileRef(file)));
    Receive(UnitFrame(0x19));
    const Bytes record = UnitFrame(0x1A, Bytes(2500, 0x11));
    std::size_t written = UnitFrame(0x19).size();
    while (written + record.size() <= kMaxBulkDumpFileSize) {
        Receive(record);
        written += record.size();
    }
    ASSERT_GT(msg.GetBulkDumpCounter(), 1);
    Receive(record);  // one frame past the limit
    EXPECT_EQ(msg.GetBulkDumpCounter(), 0);
    Receive(UnitFrame(0x1B));
    EXPECT_EQ(Text(ReadFile(file)), "an earlier backup");
    EXPECT_THAT(folder.Files(), ElementsAre("backup.syx"));
    EXPECT_THAT(library.endings, ElementsAre(device::Status::dumpTooLarge));
}

TEST_F(DamagedDump, OrdinaryTrafficDoesNotKeepAStalledDumpAlive) {
    ASSERT_TRUE(msg.StartBulkDumpToFile(platform::cf::FileRef(file)));
    Receive(UnitFrame(0x19));
    Receive(UnitFrame(0x1A, {1, 0, 0}));
    // The unit stalls; a parameter report every 4 s and a preset-loaded notification still come.
    runloop::advance(4s);
    Receive(UnitFrame(0x41, {0x0C, 0x42, 0x02, 0x05}));
    runloop::advance(900ms);
    Receive(UnitFrame(0x70, {0x00, 0x01, 0x02}));
    EXPECT_EQ(msg.GetBulkDumpCounter(), 4);
    runloop::advance(100ms);  // 5 s after the last frame of the dump
    EXPECT_EQ(msg.GetBulkDumpCounter(), 0);
    EXPECT_THAT(library.endings, ElementsAre(device::Status::unitSilent));
    EXPECT_FALSE(fs::exists(file));
}

// --- backup against the unit ---

class Backup : public FilesTest {
protected:
    fs::path file = folder / "untitled.syx";

    static int Count(const sim::SimulatedUnit& unit, std::uint8_t proc) {
        return static_cast<int>(unit.received(proc).size());
    }
};

TEST_F(Backup, TheFileHoldsEveryFrameOfTheDump) {
    sim::SimulatedUnit unit;
    unit.frontPanelSetParameter({kParamID_MSorBPM, kPosition_Unit}, 1);
    auto lib = ConnectedLibrary(unit);
    WriteFile(file, Bytes{});  // the view creates the file first
    lib->SaveBulkDumpFile(platform::cf::FileRef(file));
    EXPECT_EQ(lib->InBulkDumpMode(), 1);
    Settle();
    EXPECT_EQ(lib->InBulkDumpMode(), 0);
    EXPECT_THAT(Procs(unit), ElementsAre(0x18));
    const std::vector<Bytes> dump = unit.bulkDumpFrames();
    ASSERT_EQ(dump.size(), 1u + 1u + 3u * 99u + 1u);
    EXPECT_EQ(ReadFile(file), Concat(dump));
    EXPECT_THAT(owner.notified, IsEmpty());
}

TEST_F(Backup, AKnobTurnedDuringTheDumpGoesIntoTheFile) {
    sim::SimulatedUnit unit;
    unit.setBulkDumpFaults({.knobAfter = 2});
    auto lib = ConnectedLibrary(unit);
    lib->SaveBulkDumpFile(platform::cf::FileRef(file));
    Settle();
    std::vector<Bytes> expected = unit.bulkDumpFrames();
    const Bytes knob =
        UnitFrame(0x41, sim::PayloadWriter()
                            .entry({kParamID_EffectMix, kPosition_Proc1},
                                   *unit.parameter({kParamID_EffectMix, kPosition_Proc1}))
                            .data());
    expected.insert(expected.begin() + 3, knob);
    EXPECT_EQ(ReadFile(file), Concat(expected));
    // The library did not see it.
    EXPECT_THAT(owner.notified, IsEmpty());
}

TEST_F(Backup, ARefusedDumpEndsAndTheFileIsLeftAlone) {
    sim::SimulatedUnit unit;
    unit.setBulkDumpFaults({.nackAfter = 10});
    auto lib = ConnectedLibrary(unit);
    WriteFile(file, std::string("before"));
    lib->SaveBulkDumpFile(platform::cf::FileRef(file));
    Settle();
    EXPECT_EQ(lib->InBulkDumpMode(), 0);
    EXPECT_EQ(Text(ReadFile(file)), "before");
    EXPECT_THAT(folder.Files(), ElementsAre("untitled.syx"));
}

TEST_F(Backup, AUnitThatFallsSilentTimesOutAndTheEditorGoesOn) {
    sim::SimulatedUnit unit;
    unit.setBulkDumpFaults({.silentAfter = 3});
    auto lib = ConnectedLibrary(unit);
    lib->SaveBulkDumpFile(platform::cf::FileRef(file));
    Settle();
    EXPECT_EQ(lib->InBulkDumpMode(), 4);  // the start, then three records
    Advance(4900ms);
    EXPECT_EQ(lib->InBulkDumpMode(), 4);
    Advance(100ms);
    EXPECT_EQ(lib->InBulkDumpMode(), 0);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_THAT(folder.Files(), IsEmpty());
    // Frames reach the library again.
    unit.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc1}, 11);
    Settle();
    EXPECT_EQ(lib->GetParamValue(4ul), 11.0f);
}

TEST_F(Backup, TheViewLearnsHowEachBackupEnded) {
    using Outcome = BulkDumpResult::Outcome;
    using device::Status;
    struct Case {
        const char* name;
        sim::BulkDumpFaults faults;
        Outcome outcome;
        Status status;
    };
    const Case cases[] = {
        {"complete", {}, Outcome::succeeded, Status::ok},
        {"refused by the unit", {.nackAfter = 3}, Outcome::failed, Status::refusedByUnit},
        {"the unit falls silent", {.silentAfter = 3}, Outcome::failed, Status::unitSilent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimulatedUnit unit;
        unit.setBulkDumpFaults(c.faults);
        auto lib = ConnectedLibrary(unit);
        EXPECT_EQ(lib->GetBulkDumpResult().outcome, Outcome::none);
        lib->SaveBulkDumpFile(platform::cf::FileRef(file));
        EXPECT_EQ(lib->GetBulkDumpResult().outcome, Outcome::running);
        Settle();
        Advance(5s);
        EXPECT_EQ(lib->GetBulkDumpResult().outcome, c.outcome);
        EXPECT_EQ(lib->GetBulkDumpResult().why.status, c.status)
            << lib->GetBulkDumpResult().why.text;
    }
}

TEST_F(Backup, ABackupThatCannotStartIsRefusedWithItsReason) {
    using Outcome = BulkDumpResult::Outcome;
    sim::SimulatedUnit unit;
    unit.setBulkDumpFaults({.silentAfter = 3});
    auto off = NewLibrary();  // MIDI not on yet
    off->SaveBulkDumpFile(platform::cf::FileRef(file));
    EXPECT_EQ(off->GetBulkDumpResult().outcome, Outcome::refused);
    EXPECT_EQ(off->GetBulkDumpResult().why.status, device::Status::notConnected);
    off.reset();

    auto lib = ConnectedLibrary(unit);
    lib->SaveBulkDumpFile(platform::cf::FileRef(file));
    Settle();
    lib->SaveBulkDumpFile(platform::cf::FileRef(folder / "second.syx"));
    EXPECT_EQ(lib->GetBulkDumpResult().outcome, Outcome::refused);
    EXPECT_EQ(lib->GetBulkDumpResult().why.status, device::Status::busy);
    lib->OpenBulkDumpFile(platform::cf::FileRef(file));
    EXPECT_EQ(lib->GetBulkDumpResult().why.status, device::Status::busy);
}

TEST_F(Backup, WhatTheUnitReportedDuringTheDumpReachesTheEditorAfterIt) {
    for (const sim::BulkDumpFaults faults : {sim::BulkDumpFaults{.knobAfter = 2},
                                             sim::BulkDumpFaults{.nackAfter = 5, .knobAfter = 2}}) {
        sim::SimulatedUnit unit;
        unit.setBulkDumpFaults(faults);
        auto lib = ConnectedLibrary(unit);
        const int before = *unit.parameter({kParamID_EffectMix, kPosition_Proc1});
        ASSERT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix1)), before);
        lib->SaveBulkDumpFile(platform::cf::FileRef(file));
        Settle();
        const int turned = *unit.parameter({kParamID_EffectMix, kPosition_Proc1});
        ASSERT_NE(turned, before);
        ASSERT_EQ(lib->InBulkDumpMode(), 0);
        // The dump is over either way: the edit buffer is asked for again.
        Advance(100ms);
        EXPECT_EQ(Count(unit, sim::proc::kPresetRequest), 1);
        EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotMix1)), turned);
    }
}

TEST_F(Backup, AFileTheUserMayNotChangeIsRefusedBeforeTheDump) {
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    WriteFile(file, std::string("an earlier backup"));
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    lib->SaveBulkDumpFile(platform::cf::FileRef(file));
    EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::refused);
    EXPECT_EQ(lib->GetBulkDumpResult().why.status, device::Status::notWritable);
    Settle();
    EXPECT_THAT(unit.received(), IsEmpty());
    EXPECT_EQ(Text(ReadFile(file)), "an earlier backup");

    // A backup over a private file, through a link: the file the link names gets the dump and
    // keeps its permissions.
    const fs::path real = folder / "private.syx";
    WriteFile(real, std::string("older"));
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real.filename(), folder / "link.syx");
    lib->SaveBulkDumpFile(platform::cf::FileRef(folder / "link.syx"));
    Settle();
    EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::succeeded);
    EXPECT_TRUE(fs::is_symlink(folder / "link.syx"));
    EXPECT_EQ(ReadFile(real), Concat(unit.bulkDumpFrames()));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Backup, NothingHappensWhileMidiIsOff) {
    sim::SimulatedUnit unit;
    auto lib = NewLibrary();  // not connected yet
    lib->SaveBulkDumpFile(platform::cf::FileRef(file));
    EXPECT_EQ(lib->InBulkDumpMode(), 0);
    EXPECT_FALSE(fs::exists(file));
}

// --- restore ---

// A frame of the family built byte by byte: F0, the one-byte manufacturer, `body` (device,
// family, product, proc, data), the checksum and F7.
Bytes RawFrame(std::initializer_list<std::uint8_t> body) {
    Bytes f = {0xF0, kQelManufacturerID};
    f.insert(f.end(), body.begin(), body.end());
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i < f.size(); ++i)
        sum ^= f[i];
    f.push_back(sum & 0x7F);
    f.push_back(0xF7);
    return f;
}

// The frame with its header's `at`-th ID byte (0 device, 2 product) set to `value`, its checksum
// made right again: only that byte tells it from the frame it was.
Bytes WithID(Bytes frame, std::size_t at, std::uint8_t value) {
    std::uint8_t& id = frame[2 + at];
    frame[frame.size() - 2] ^= static_cast<std::uint8_t>(id ^ value);
    id = value;
    return frame;
}

// A whole dump with every frame's ID byte changed so.
Bytes DumpWithID(const std::vector<Bytes>& frames, std::size_t at, std::uint8_t value) {
    Bytes all;
    for (const Bytes& f : frames) {
        const Bytes changed = WithID(f, at, value);
        all.insert(all.end(), changed.begin(), changed.end());
    }
    return all;
}

// The proc ID of each frame (one-byte manufacturer form) of bytes that are frames back to back.
std::vector<std::uint8_t> ProcsIn(const Bytes& bytes) {
    std::vector<std::uint8_t> procs;
    for (std::size_t i = 0; i + 5 < bytes.size(); ++i)
        if (bytes[i] == 0xF0) procs.push_back(bytes[i + 5]);
    return procs;
}

std::size_t FramesIn(const Bytes& bytes) {
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), 0xF7));
}

std::vector<Bytes> RawOf(const std::vector<sim::ReceivedFrame>& frames, std::size_t from,
                         std::size_t to) {
    std::vector<Bytes> raw;
    for (std::size_t i = from; i < to && i < frames.size(); ++i)
        raw.push_back(frames[i].raw);
    return raw;
}

std::vector<std::pair<int, Bytes>> ProcsAndPayloads(const std::vector<sim::ReceivedFrame>& frames,
                                                    std::size_t from, std::size_t to) {
    std::vector<std::pair<int, Bytes>> out;
    for (std::size_t i = from; i < to && i < frames.size(); ++i)
        out.emplace_back(frames[i].proc, frames[i].payload);
    return out;
}

// What follows a restore: user preset 1 loaded, the names and the edit buffer asked for again.
const std::pair<int, Bytes> kRefreshAfterRestore[] = {
    {0x39, {1, 0, 4, 0, 0, 1}}, {0x2A, {4, 0}}, {0x21, {0}}, {0x21, {1}}, {0x2A, {4, 0}}};

TEST(BulkDumpData, OnlyABulkDumpOfThisModelPasses) {
    const Bytes start = UnitFrame(0x19);
    const Bytes end = UnitFrame(0x1B);
    const Bytes good = UnitFrame(0x1A, {1, 2, 3});
    Bytes badSum = good;
    badSum[badSum.size() - 2] ^= 0x01;
    Bytes highByte = good;
    highByte[7] = 0x90;
    Bytes foreign = good;
    foreign[1] = 0x43;
    Bytes otherFamily = good;
    otherFamily[3] = 0x1B;
    otherFamily[otherFamily.size() - 2] ^= 0x1B ^ 0x1A;  // checksum still sound
    // The three-byte manufacturer form of the family (00 00 id).
    Bytes extended = {0xF0, 0x00, 0x00, kQelManufacturerID, 0x00, kQelFamilyID, 0x05, 0x1A, 0x01};
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i < extended.size(); ++i)
        sum ^= extended[i];
    extended.push_back(sum & 0x7F);
    extended.push_back(0xF7);
    // The start of a firmware download, as the editor sends it: nine bytes.
    const Bytes firmwareStart = RawFrame({0x00, kQelFamilyID, 0x05, 0x7B, 0x00});
    ASSERT_EQ(firmwareStart.size(), 9u);
    // What the unit reports of its own accord, which a backup keeps.
    const Bytes knob = UnitFrame(0x41, {0x0C, 0x42, 0x02, 0x05});
    const Bytes loaded = UnitFrame(0x70, {0x00, 0x01, 0x02});
    const Bytes otherModelsRecord =
        sim::buildFrame(sim::FrameHeader{0x00, kQelFamilyID, 0x01, 0x1A}, {1, 2, 3});
    // What the unit sends in a dump of its memory, and for an editor that asks meanwhile.
    const Bytes settings = UnitFrame(0x11, {0x00, 0x01, 0x30, 0x31, 0x00, 0x01});
    const Bytes presetStart = UnitFrame(0x2B, {1, 7, 'K', 0, 0, 2, 0, 2});
    const Bytes presetList = UnitFrame(0x2D, {0x00, 0x01, 0x0C, 0x42, 0x02, 0x05});
    const Bytes presetEnd = UnitFrame(0x2C);
    const Bytes names = UnitFrame(0x22, {1, 2, 'A', 0, 'B', 0});
    const Bytes whoAmI = UnitFrame(0x02, {0x00, kQelFamilyID, 0x05, 0x00});
    // The longest frame the unit takes, and one byte of payload more.
    const Bytes longest = UnitFrame(0x2B, Bytes(2618, 0x01));
    ASSERT_EQ(longest.size(), 3000u);
    const Bytes tooLong = UnitFrame(0x2B, Bytes(2619, 0x01));

    using device::Status;
    struct Case {
        const char* name;
        Bytes bytes;
        Status status;
    };
    const Case cases[] = {
        {"a whole dump", Concat({start, good, good, end}), Status::ok},
        {"a dump with the unit's reports kept by the backup",
         Concat({start, good, knob, loaded, good, end}), Status::ok},
        {"three-byte manufacturer form", Concat({start, extended, end}), Status::ok},
        {"empty", {}, Status::empty},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, Status::notAFrame},
        {"no end", Bytes(good.begin(), good.end() - 1), Status::frameNotEnded},
        {"junk after the frames", Concat({start, good, end, Bytes{0x00}}), Status::notAFrame},
        {"junk between the frames", Concat({start, good, Bytes{0x7F}, good, end}),
         Status::notAFrame},
        {"too short", Bytes{0xF0, kQelManufacturerID, 0x00, kQelFamilyID, 0x05, 0xF7},
         Status::frameTooShort},
        {"another maker", foreign, Status::otherMaker},
        {"another family", otherFamily, Status::otherFamily},
        {"a byte with bit 7 inside", highByte, Status::notADataByte},
        {"damaged checksum", badSum, Status::frameDamaged},
        {"frame inside a frame", Concat({Bytes(good.begin(), good.end() - 3), good}),
         Status::notADataByte},
        // Sound frames of the family that are no restore.
        {"a firmware download start alone", firmwareStart, Status::notADumpFrame},
        {"a firmware download start inside a dump", Concat({start, good, firmwareStart, end}),
         Status::notADumpFrame},
        {"a request to move a preset inside a dump",
         Concat({start, UnitFrame(0x39, {1, 0, 4, 0, 0, 1}), end}), Status::notADumpFrame},
        {"an ACK", UnitFrame(0x7E, {0x18, 0x00}), Status::notADumpFrame},
        {"another model's dump", Concat({start, otherModelsRecord, end}), Status::otherModel},
        {"the records of the unit's memory",
         Concat({start, settings, presetStart, presetList, presetEnd, end}), Status::ok},
        {"the unit's answers to an editor that asked during the dump",
         Concat({start, good, names, whoAmI, good, end}), Status::ok},
        {"the longest frame the unit takes", Concat({start, longest, end}), Status::ok},
        {"a frame longer than the unit takes", Concat({start, tooLong, end}), Status::frameTooLong},
        {"a frame for another device", Concat({start, WithID(good, 0, 0x01), end}),
         Status::otherDevice},
        {"a frame for every unit on the cable", Concat({start, WithID(good, 0, 0x7F), end}),
         Status::otherDevice},
        {"the Tarno unit's dump", DumpWithID({start, good, end}, 0, 0x7E), Status::otherDevice},
        // What the editor sends to make the unit do something: a request, a rename, a delete, a
        // user-preset table, a firmware chunk.
        {"a request for a preset inside a dump", Concat({start, UnitFrame(0x2A, {4, 0}), end}),
         Status::notADumpFrame},
        {"a rename inside a dump", Concat({start, UnitFrame(0x29, {1, 0, 'X', 0}), end}),
         Status::notADumpFrame},
        {"a delete inside a dump", Concat({start, UnitFrame(0x57, {1, 0, 0, 0}), end}),
         Status::notADumpFrame},
        {"a user-preset table inside a dump", Concat({start, UnitFrame(0x20, {1, 1, 0}), end}),
         Status::notADumpFrame},
        {"a firmware chunk inside a dump",
         Concat({start, UnitFrame(0x7A, {0, 0, 0, 0, 0, 1, 0x55}), end}), Status::notADumpFrame},
        {"a request for the configuration inside a dump", Concat({start, UnitFrame(0x08), end}),
         Status::notADumpFrame},
        {"a request for a bulk dump inside a dump", Concat({start, UnitFrame(0x18, {0}), end}),
         Status::notADumpFrame},
        {"a NACK inside a dump", Concat({start, UnitFrame(0x7F, {0x18, 0x01}), end}),
         Status::notADumpFrame},
        // The unit's records need not be messages the catalogue names: the editor never reads them.
        {"a record of a code the catalogue does not name",
         Concat({start, UnitFrame(0x60, {1}), end}), Status::ok},
        {"records without a bulk start", Concat({good, end}), Status::dumpOutOfOrder},
        {"a dump without its bulk end", Concat({start, good}), Status::dumpOutOfOrder},
        {"a second bulk start", Concat({start, good, start, good, end}), Status::dumpOutOfOrder},
        {"a frame after the bulk end", Concat({start, good, end, good}), Status::dumpOutOfOrder},
        {"a damaged frame comes before the order", Concat({good, badSum}), Status::frameDamaged},
    };
    const BulkDumpTarget kPelko{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const device::Result result = IsBulkDumpData(c.bytes, kPelko);
        EXPECT_EQ(result.status, c.status) << result.text;
        EXPECT_EQ(result.text.empty(), c.status == Status::ok);
    }
}

class Restore : public FilesTest {};

TEST_F(Restore, SendsTheFileAsItIsThenRefreshes) {
    // A dump of one unit, with changes, restored into another.
    sim::Bytes dump;
    {
        sim::SimulatedUnit source;
        source.setPresetName(1, 4, "Restored");
        source.setParameter({kParamID_MSorBPM, kPosition_Unit}, 1);
        dump = Concat(source.bulkDumpFrames());
    }
    WriteFile(folder / "restore.syx", dump);

    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "restore.syx"));
    Settle();

    // What the unit's answers set off comes later; the restore's own frames come first.
    const std::size_t frames = FramesIn(dump);
    const auto received = unit.received();
    ASSERT_GE(received.size(), frames + 5u);
    EXPECT_EQ(Concat(RawOf(received, 0, frames)), dump);
    // Then user preset 1 is loaded, the names and the edit buffer are asked for again.
    EXPECT_THAT(ProcsAndPayloads(received, frames, frames + 5),
                ElementsAreArray(kRefreshAfterRestore));
    EXPECT_EQ(unit.preset(1, 4)->name, "Restored");
    EXPECT_EQ(unit.parameter({kParamID_MSorBPM, kPosition_Unit}), 1);
    EXPECT_EQ(lib->GetPresetName(1, 4), "Restored");
}

TEST_F(Restore, ABackupDuringWhichTheUnitAnsweredANamesRequestGoesByteForByteOntoAnotherUnit) {
    const fs::path file = folder / "backup.syx";
    std::vector<sim::Preset> taken;
    {
        sim::SimulatedUnit source;
        source.setPresetName(1, 7, "Kept");
        source.setParameter({kParamID_MSorBPM, kPosition_Unit}, 1);
        source.setBulkDumpFaults({.namesAfter = 4});
        auto lib = ConnectedLibrary(source);
        lib->SaveBulkDumpFile(platform::cf::FileRef(file));
        Settle();
        ASSERT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::succeeded);
        for (int i = 0; i < 99; ++i)
            taken.push_back(*source.preset(1, i));
    }
    const Bytes backup = ReadFile(file);
    const std::vector<std::uint8_t> procs = ProcsIn(backup);
    ASSERT_EQ(std::count(procs.begin(), procs.end(), 0x22), 1) << "the names answer is in it";

    sim::SimulatedUnit other;
    ASSERT_NE(other.preset(1, 7)->name, "Kept");
    auto lib = ConnectedLibrary(other);
    lib->OpenBulkDumpFile(platform::cf::FileRef(file));
    Settle();
    EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::succeeded)
        << lib->GetBulkDumpResult().why.text;
    EXPECT_EQ(Concat(RawOf(other.received(), 0, FramesIn(backup))), backup);
    for (int i = 0; i < 99; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(other.preset(1, i)->name, taken[static_cast<std::size_t>(i)].name);
        EXPECT_EQ(other.preset(1, i)->params, taken[static_cast<std::size_t>(i)].params);
    }
    EXPECT_EQ(other.parameter({kParamID_MSorBPM, kPosition_Unit}), 1);
}

TEST_F(Restore, WhatTheUnitWouldNotTakeWhollyIsRefusedBeforeAByteGoesOut) {
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    const std::vector<Bytes> own = unit.bulkDumpFrames();
    // A frame of 20 kB among the unit's own: the way to the unit would carry half the restore.
    std::vector<Bytes> withLongFrame = own;
    withLongFrame.insert(withLongFrame.begin() + static_cast<std::ptrdiff_t>(own.size() / 2),
                         UnitFrame(0x2B, Bytes(17500, 0x01)));
    auto dumpOf = [](sim::Personality personality) {
        sim::SimulatedUnit other(std::move(personality), sim::EndpointNames::named("elsewhere"));
        return other.bulkDumpFrames();
    };
    using device::Status;
    struct Case {
        const char* name;
        Bytes bytes;
        Status status;
    };
    const Case cases[] = {
        {"a frame of 20 kB", Concat(withLongFrame), Status::frameTooLong},
        {"the unit's dump for device 1", DumpWithID(own, 0, 0x01), Status::otherDevice},
        {"the unit's dump for every unit on the cable", DumpWithID(own, 0, 0x7F),
         Status::otherDevice},
        // Another model or family shows in the frames' own bytes (another mode: vanta_files_test).
        {"a Vanta Surround dump", Concat(dumpOf(sim::vantaPersonality(sim::VantaMode::surround))),
         Status::otherModel},
        {"a Tarno dump labelled as this model's",
         DumpWithID(dumpOf(sim::tarnoPersonality()), 2, kProductID_Pelko), Status::otherDevice},
        {"the unit's dump with another family's ID", DumpWithID(own, 1, 0x1B), Status::otherFamily},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(folder / "restore.syx", c.bytes);
        lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "restore.syx"));
        Settle();
        EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::refused);
        EXPECT_EQ(lib->GetBulkDumpResult().why.status, c.status)
            << lib->GetBulkDumpResult().why.text;
        EXPECT_THAT(unit.received(), IsEmpty());
    }
    // The unit's own dump, as it is, goes out.
    WriteFile(folder / "restore.syx", Concat(own));
    lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "restore.syx"));
    Settle();
    EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::succeeded)
        << lib->GetBulkDumpResult().why.text;
}

// A backup holds what the unit keeps, whether the editor knows it or not: parameters its tables
// have no row for, values past their range, a value in none of the forms the editor reads. All of
// it goes back to the unit byte for byte. So does a dump relabelled by hand: a person who changed
// its frames' bytes chose to.
TEST_F(Restore, EveryBackupGoesBackWhateverItsRecordsHold) {
    const sim::ParamKey unknown{0x2FFE, kPosition_Proc1};  // no row of the editor's tables
    const sim::ParamKey mix{kParamID_EffectMix, kPosition_Proc1};
    // A backup the editor wrote of a unit whose user preset 6 holds both.
    const fs::path written = folder / "written.syx";
    {
        sim::SimulatedUnit source;
        source.setParameter(unknown, 7);
        source.setParameter(mix, 1000);  // the editor's table ends at 99
        auto lib = ConnectedLibrary(source);
        lib->DoStore(5, "Odd");
        Settle();
        ASSERT_EQ(source.preset(kBankUser, 5)->params.at(unknown), 7);
        lib->SaveBulkDumpFile(platform::cf::FileRef(written));
        Settle();
        ASSERT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::succeeded);
    }
    // A preset record whose first entry carries a byte of no value form (the protocol layer reads
    // it as one byte and goes on), then an entry the editor does not know.
    std::vector<Bytes> withFormByte = sim::SimulatedUnit().bulkDumpFrames();
    const auto list = std::find_if(withFormByte.begin(), withFormByte.end(),
                                   [](const Bytes& f) { return f[5] == kProcParamList; });
    ASSERT_NE(list, withFormByte.end());
    *list = UnitFrame(kProcParamList, sim::PayloadWriter()
                                          .i16(2)
                                          .i16(kParamID_EffectMix)
                                          .u8(kPosition_Proc1)
                                          .u8(0xFF)
                                          .entry(unknown, 9)
                                          .data());
    sim::Bytes surround;
    {
        sim::SimulatedUnit vanta(sim::vantaPersonality(sim::VantaMode::surround),
                                 sim::EndpointNames::named("elsewhere"));
        surround = DumpWithID(vanta.bulkDumpFrames(), 2, kProductID_Pelko);
    }
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"a backup of a preset with a parameter the editor does not know", ReadFile(written)},
        {"an entry after a byte of no value form", Concat(withFormByte)},
        {"a Vanta Surround dump relabelled as this model's", surround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimulatedUnit unit;
        auto lib = ConnectedLibrary(unit);
        WriteFile(folder / "restore.syx", c.bytes);
        lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "restore.syx"));
        Settle();
        EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::succeeded)
            << lib->GetBulkDumpResult().why.text;
        EXPECT_EQ(Concat(RawOf(unit.received(), 0, FramesIn(c.bytes))), c.bytes);
        if (&c == &cases[0]) {
            // The unit took the preset back with what the editor does not know.
            const std::optional<sim::Preset> odd = unit.preset(kBankUser, 5);
            ASSERT_TRUE(odd);
            EXPECT_THAT(odd->params, Contains(Pair(unknown, 7)));
            EXPECT_THAT(odd->params, Contains(Pair(mix, 1000)));
        }
    }
}

TEST_F(Restore, AnEmptyFileIsAnEmptyTransferAfterWhichTheUnitIsAskedAgain) {
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    WriteFile(folder / "empty.syx", Bytes{});
    lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "empty.syx"));
    Settle();
    // Nothing went out but the requests that follow every restore.
    EXPECT_THAT(ProcsAndPayloads(unit.received(), 0, 5), ElementsAreArray(kRefreshAfterRestore));
    EXPECT_FALSE(lib->IsRestoreRunning());
    EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::succeeded);
    // ... and the outcome says the file held nothing.
    EXPECT_EQ(lib->GetBulkDumpResult().why.status, device::Status::empty);
}

TEST_F(Restore, AFileThatIsNotADumpNeverReachesTheUnit) {
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    Bytes damaged = Concat(unit.bulkDumpFrames());
    damaged[damaged.size() / 2] = 0xFF;
    WriteFile(folder / "text.syx", std::string("SYSTEM EXCLUSIVE?"));
    WriteFile(folder / "damaged.syx", damaged);
    // Sound frames of the family, but a firmware download's start: the unit would wait for one.
    WriteFile(folder / "firmware.syx", RawFrame({0x00, kQelFamilyID, 0x05, 0x7B, 0x00}));
    for (const char* name : {"text.syx", "damaged.syx", "missing.syx", "firmware.syx"}) {
        SCOPED_TRACE(name);
        traces.clear();
        lib->OpenBulkDumpFile(platform::cf::FileRef(folder / name));
        Settle();
        EXPECT_THAT(unit.received(), IsEmpty());
        EXPECT_FALSE(unit.downloadMode());
        EXPECT_TRUE(traces.contains("ERROR XDeviceLibVanta::OpenBulkDumpFile"));
        EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::refused);
    }
    EXPECT_TRUE(traces.contains("not a bulk dump of this unit"));
}

TEST_F(Restore, TheViewLearnsHowARestoreWent) {
    using Outcome = BulkDumpResult::Outcome;
    using device::Status;
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    WriteFile(folder / "good.syx", Concat(unit.bulkDumpFrames()));
    WriteFile(folder / "text.syx", std::string("not a dump"));
    WriteFile(folder / "firmware.syx", RawFrame({0x00, kQelFamilyID, 0x05, 0x7B, 0x00}));
    struct Case {
        const char* name;
        Outcome outcome;
        Status status;
    };
    const Case cases[] = {
        {"good.syx", Outcome::succeeded, Status::ok},
        {"text.syx", Outcome::refused, Status::notAFrame},
        {"missing.syx", Outcome::refused, Status::cannotRead},
        {"firmware.syx", Outcome::refused, Status::notADumpFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib->OpenBulkDumpFile(platform::cf::FileRef(folder / c.name));
        EXPECT_EQ(lib->GetBulkDumpResult().operation, BulkDumpResult::Operation::restore);
        // Handing the bytes over is not the restore: it has happened once they have gone out.
        if (c.outcome == Outcome::succeeded) {
            EXPECT_EQ(lib->GetBulkDumpResult().outcome, Outcome::running);
        }
        Settle();
        EXPECT_EQ(lib->GetBulkDumpResult().outcome, c.outcome);
        EXPECT_EQ(lib->GetBulkDumpResult().why.status, c.status)
            << lib->GetBulkDumpResult().why.text;
    }
}

using test_support::HeldBus;

TEST_F(Restore, AUnitThatGoesBeforeTheLastFrameFailsTheRestoreAndTheConnectionStateFollows) {
    using Outcome = BulkDumpResult::Outcome;
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    WriteFile(folder / "restore.syx", Concat(unit.bulkDumpFrames()));
    {
        // The unit goes before the restore is on the wire.
        HeldBus held([&unit] { unit.unplug(); });
        lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "restore.syx"));
        EXPECT_EQ(lib->GetBulkDumpResult().outcome, Outcome::running);
    }
    Settle();
    EXPECT_EQ(lib->GetBulkDumpResult().outcome, Outcome::failed);
    EXPECT_EQ(lib->GetBulkDumpResult().why.status, device::Status::unitGone)
        << lib->GetBulkDumpResult().why.text;
    EXPECT_TRUE(traces.contains("ERROR XDeviceLibVanta::OpenBulkDumpFile"));
    runloop::advance(50ms);
    Settle();
    EXPECT_EQ(lib->GetMIDIConnState(), kMIDIConnState_Failed);
    // Nothing the restore would have set off went out (names, edit buffer).
    unit.plugIn();
    EXPECT_THAT(unit.received(), IsEmpty());
}

// The frame that takes the unit out of GUI mode.
bool IsGuiOff(const sim::ReceivedFrame& f) {
    return f.proc == kProcParamValue && f.payload == Bytes{0x30, 0x0A, 0x00, 0x00};
}

TEST_F(Restore, AStoppedRestoreEndsAtAFrameBoundaryAndTheGuiOffFrameFollowsTheChunkInFlight) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<XDeviceLibVanta>&)> stop;
    };
    const Case cases[] = {
        {"the host asks for GUI mode off (its quit)", [](auto& lib) { lib->SendGUIFlag(false); }},
        {"the editor closes", [](auto& lib) { lib.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimulatedUnit unit;
        auto lib = ConnectedLibrary(unit);
        ASSERT_TRUE(unit.guiMode());
        const Bytes dump = Concat(unit.bulkDumpFrames());
        WriteFile(folder / "restore.syx", dump);
        // Stopped before the main loop hears that the first chunk went out.
        lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "restore.syx"));
        ASSERT_TRUE(lib->IsRestoreRunning());
        c.stop(lib);
        Settle();
        const std::vector<sim::ReceivedFrame> received = unit.received();
        for (const sim::ReceivedFrame& f : received)
            EXPECT_TRUE(f.valid) << "a frame cut: " << f.error;
        const auto guiOff = std::find_if(received.begin(), received.end(), IsGuiOff);
        ASSERT_NE(guiOff, received.end());
        const auto restored = static_cast<std::size_t>(guiOff - received.begin());
        // Whole frames from the start of the file, one chunk's worth, then the GUI-off frame.
        const Bytes gone = Concat(RawOf(received, 0, restored));
        EXPECT_GT(restored, 0u);
        EXPECT_LE(gone.size(), XDeviceLibVanta::kRestoreChunkBytes);
        EXPECT_TRUE(std::equal(gone.begin(), gone.end(), dump.begin()));
        EXPECT_THAT(unit.received(sim::proc::kBulkEnd), IsEmpty());
        EXPECT_FALSE(unit.guiMode());
        if (lib) {
            EXPECT_FALSE(lib->IsRestoreRunning());
            EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::failed);
            EXPECT_EQ(lib->GetBulkDumpResult().why.status, device::Status::stopped);
        }
    }
}

TEST_F(Restore, ARestoreStartedAfterAStoppedOneGoesOutWhole) {
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    const Bytes dump = Concat(unit.bulkDumpFrames());
    WriteFile(folder / "restore.syx", dump);
    lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "restore.syx"));
    lib->StopRestore();
    // The stopped restore's chunk is still on its way; its outcome is not the new one's.
    lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "restore.syx"));
    EXPECT_TRUE(lib->IsRestoreRunning());
    Settle();
    EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::succeeded)
        << lib->GetBulkDumpResult().why.text;
    EXPECT_EQ(unit.received(sim::proc::kBulkStart).size(), 2u);
    EXPECT_EQ(unit.received(sim::proc::kBulkEnd).size(), 1u);
    const std::vector<sim::ReceivedFrame> received = unit.received();
    const auto second = std::find_if(received.begin() + 1, received.end(),
                                     [](const auto& f) { return f.proc == sim::proc::kBulkStart; });
    EXPECT_EQ(Concat(RawOf(received, static_cast<std::size_t>(second - received.begin()),
                           static_cast<std::size_t>(second - received.begin()) + FramesIn(dump))),
              dump);
}

TEST_F(Restore, OneRestoreAtATimeAndNoBackupWhileItGoesOut) {
    using Outcome = BulkDumpResult::Outcome;
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    WriteFile(folder / "restore.syx", Concat(unit.bulkDumpFrames()));
    {
        HeldBus held;
        lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "restore.syx"));
        lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "restore.syx"));
        EXPECT_EQ(lib->GetBulkDumpResult().outcome, Outcome::refused);
        EXPECT_EQ(lib->GetBulkDumpResult().why.status, device::Status::restoreRunning);
        EXPECT_TRUE(lib->IsRestoreRunning());
        // Nor does a backup start while it goes out.
        lib->SaveBulkDumpFile(platform::cf::FileRef(folder / "backup.syx"));
        EXPECT_EQ(lib->GetBulkDumpResult().outcome, Outcome::refused);
        EXPECT_EQ(lib->GetBulkDumpResult().why.status, device::Status::restoreRunning);
        EXPECT_EQ(lib->InBulkDumpMode(), 0);
    }
    Settle();
    // The first one goes out alone and says how it ended.
    EXPECT_FALSE(lib->IsRestoreRunning());
    EXPECT_EQ(lib->GetBulkDumpResult().outcome, Outcome::succeeded);
    EXPECT_EQ(unit.received(sim::proc::kBulkEnd).size(), 1u);
}

TEST_F(Restore, WaitsWhileABackupRuns) {
    // The restore's frames and the unit's answers would end up in the backup.
    sim::SimulatedUnit unit;
    unit.setBulkDumpFaults({.silentAfter = 3});
    auto lib = ConnectedLibrary(unit);
    WriteFile(folder / "restore.syx", Concat(unit.bulkDumpFrames()));
    lib->SaveBulkDumpFile(platform::cf::FileRef(folder / "untitled.syx"));
    Settle();
    ASSERT_EQ(lib->InBulkDumpMode(), 4);
    unit.clearReceived();
    lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "restore.syx"));
    Settle();
    EXPECT_THAT(unit.received(), IsEmpty());
    EXPECT_EQ(lib->InBulkDumpMode(), 4);
}

}  // namespace
}  // namespace files_test
