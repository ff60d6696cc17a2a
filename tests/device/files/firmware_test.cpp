// Firmware update: the file reader, and the download exchange against the simulated unit with its
// faults (refusal, NACKs, silence, a bad or unasked-for sector order, no final acknowledgement).
#include <gmock/gmock.h>

#include <functional>

#include "files_test_support.h"
#include "sim/frame_codec.h"

namespace files_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Short aliases for the library's update states, which the expectations below compare with
// GetOSUpdateState().
constexpr int kStateFailed = XDeviceLibVanta::kOSUpdateState_Failed;
constexpr int kStateSucceeded = XDeviceLibVanta::kOSUpdateState_Succeeded;
constexpr int kStateSentSectorData = XDeviceLibVanta::kOSUpdateState_SentSectorData;
constexpr int kStateSectorOrderRequested = XDeviceLibVanta::kOSUpdateState_SectorOrderRequested;

// One record as FirmwareFile lays it out: address and size as little-endian 32-bit fields, then
// the data. The size is written as given, not taken from data.size(), so a case can make the two
// disagree, such as a size of 0x7FFFFFFF with only 16 data bytes.
struct Record {
    std::int32_t address;
    std::int32_t size;
    Bytes data;
};

// Going through uint32_t keeps a negative value as its two's-complement bits, so -1 is written as
// FF FF FF FF. This lets the cases put negative addresses and sizes into a file.
void PutLE32(Bytes& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(u >> shift));
}

// Builds a 4-byte header followed by, for each record, 8 bytes of address and size and then its
// data. The cases below expect any four bytes to pass as the header: Bytes{1, 2, 3, 4} gets past
// the header check.
Bytes FirmwareFile(const std::vector<Record>& records) {
    Bytes file = {0x51, 0x56, 0x01, 0x00};  // header, not used
    for (const Record& r : records) {
        PutLE32(file, r.address);
        PutLE32(file, r.size);
        file.insert(file.end(), r.data.begin(), r.data.end());
    }
    return file;
}

// Byte i is (seed * 31 + i * 7) truncated to 8 bits, so seed 1 gives 31, 38, 45, … A different
// seed per record makes a record that lands at the wrong address show up.
Bytes Pattern(std::size_t n, int seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(seed * 31 + i * 7);
    return b;
}

// Six records spread over the first eight 64 kB sectors.
std::vector<Record> GoodRecords() {
    std::vector<Record> records;
    for (int r = 0; r < 6; ++r) {
        // This gives addresses 0, 90000, 180000, 270000, 360000 and 450000, each with 3000 bytes.
        // The last record ends at 453000, well inside the image.
        const std::int32_t address = r * 90000;
        records.push_back({address, 3000, Pattern(3000, r)});
    }
    return records;
}

// --- the file ---

TEST(FirmwareFile, RecordsLandAtTheirAddresses) {
    platform::ScopedTraceCapture quiet;
    const auto image = XDeviceLibVanta::ReadOSImage(FirmwareFile(GoodRecords()));
    ASSERT_TRUE(image);
    // The image is always the full kOSImageSize, not cut to the last record's end. Going by the
    // cases below, that size is 600000, since a record at 599990 may hold 10 bytes but not 11.
    ASSERT_EQ(image->size(), XDeviceLibVanta::kOSImageSize);
    for (const Record& r : GoodRecords()) {
        EXPECT_EQ(Bytes(image->begin() + r.address, image->begin() + r.address + r.size), r.data);
    }
    // Byte 3000 is the first byte after record 0 and before record 1 at 90000, so the gaps between
    // records must read as zero.
    EXPECT_EQ((*image)[3000], 0);
}

TEST(FirmwareFile, ShortOrStrayRecordsAreRefused) {
    platform::ScopedTraceCapture quiet;
    // Replaces only the record at `index` and keeps the other five good records, so each case
    // differs from a good file in just one record.
    auto with = [](int index, Record r) {
        std::vector<Record> records = GoodRecords();
        records[static_cast<std::size_t>(index)] = std::move(r);
        return FirmwareFile(records);
    };
    // Drops the last data byte, so the sixth record is one byte short.
    Bytes lastCut = FirmwareFile(GoodRecords());
    lastCut.pop_back();
    Bytes fiveRecords = FirmwareFile(GoodRecords());
    // Removes the sixth record's 8-byte header and its 3000 data bytes, so the file ends exactly
    // on the fifth record's boundary. It is still refused, so the reader needs six records. Yet
    // one stray byte after the sixth record is accepted, so anything after the sixth record is
    // ignored.
    fiveRecords.resize(fiveRecords.size() - 8 - 3000);
    Bytes withTail = FirmwareFile(GoodRecords());
    withTail.push_back(0x55);

    using device::Status;
    struct Case {
        const char* name;
        Bytes file;
        Status status;
    };
    // The range checks come before the length checks. A size of 0x7FFFFFFF with only 16 bytes
    // behind it is reported as outside the image, not as cut short. Also, 0x7FFFFFF0 + 0x20
    // overflows int32 and must still be caught. "Record header cut short" keeps the 4 header bytes
    // and 6 of the first record's 8.
    const Case cases[] = {
        {"a good file", FirmwareFile(GoodRecords()), Status::ok},
        {"bytes after the last record", withTail, Status::ok},
        {"empty records", with(2, {0, 0, {}}), Status::ok},
        {"a record that ends at the image's end", with(5, {599990, 10, Pattern(10, 1)}),
         Status::ok},
        {"empty", {}, Status::noHeader},
        {"header cut short", Bytes{1, 2, 3}, Status::noHeader},
        {"header only", Bytes{1, 2, 3, 4}, Status::recordCutShort},
        {"five records", fiveRecords, Status::recordCutShort},
        {"last record cut short", lastCut, Status::recordCutShort},
        {"record header cut short", Bytes(lastCut.begin(), lastCut.begin() + 10),
         Status::recordCutShort},
        {"record past the image's end", with(5, {599990, 11, Pattern(11, 1)}),
         Status::recordOutsideImage},
        {"negative address", with(1, {-4, 4, Pattern(4, 1)}), Status::recordOutsideImage},
        {"negative size", with(1, {0, -1, {}}), Status::recordOutsideImage},
        {"sum that would wrap", with(1, {0x7FFFFFF0, 0x20, Pattern(0x20, 1)}),
         Status::recordOutsideImage},
        {"size larger than the file", with(5, {0, 0x7FFFFFFF, Pattern(16, 1)}),
         Status::recordOutsideImage},
    };
    // A case passes only if the status matches and an image exists exactly when the status is ok.
    // result.text is printed on a mismatch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = XDeviceLibVanta::ReadOSImage(c.file);
        EXPECT_EQ(image.result.status, c.status) << image.result.text;
        EXPECT_EQ(image.value.has_value(), c.status == Status::ok);
    }
}

// --- the download ---

struct Chunk {
    // Decoded from a chunk frame's payload, which holds a 32-bit address and then a 16-bit byte
    // count.
    int address;
    int count;
    bool operator==(const Chunk&) const = default;
};

class Firmware : public FilesTest {
protected:
    // The library is built connected in the initializer, so the start-up traffic has already been
    // cleared. `image` is the reference copy decoded from the same bytes that are written to
    // `file`. It is dereferenced unchecked because GoodRecords always reads.
    Firmware() : lib(ConnectedLibrary(unit)) {
        image = *XDeviceLibVanta::ReadOSImage(FirmwareFile(GoodRecords()));
        WriteFile(file, FirmwareFile(GoodRecords()));
    }

    // With `settle`, the whole exchange runs until it next waits on the manual clock.
    void Update(bool settle = true) {
        lib->OSUpdate(platform::cf::FileRef(file));
        if (settle) Settle();
    }

    // The chunks the unit received, in order.
    std::vector<Chunk> Chunks() const {
        std::vector<Chunk> chunks;
        // Only frames with proc 0x7A, the chunk sends, are collected.
        for (const auto& f : unit.received(0x7A)) {
            sim::PayloadReader in(f.payload);
            const int address = in.i32();
            chunks.push_back({address, in.u16()});
        }
        return chunks;
    }
    // Counts every send at `address`, resends included.
    int SendsOf(int address) const {
        int n = 0;
        for (const Chunk& c : Chunks())
            n += c.address == address;
        return n;
    }

    // `unit` must stay declared before `lib`, because members are built in declaration order and
    // `lib`'s initializer hands `unit` to ConnectedLibrary.
    sim::SimulatedUnit unit;
    std::unique_ptr<XDeviceLibVanta> lib;
    fs::path file = folder / "pelko.fw";
    std::vector<std::uint8_t> image;
};

// The image buffer exists only while an update runs. With the unit silent, 11 s is past the 10 s
// wait that the refusal cases show, so the update fails and the buffer is freed.
TEST_F(Firmware, NoImageBufferUntilAnUpdateNeedsOne) {
    EXPECT_FALSE(lib->HasOSImage());
    unit.setSilent(true);
    Update();
    EXPECT_TRUE(lib->HasOSImage());
    Advance(11s);
    EXPECT_EQ(lib->GetOSUpdateState(), kStateFailed);
    EXPECT_FALSE(lib->HasOSImage());
}

// Each sector is split into chunks of at most maxData bytes, with the last chunk taking the rest.
// For example, 250 bytes by 100 gives 100, 100 and 50, and 65536 by 256 gives 256 full chunks.
TEST_F(Firmware, ChunkPlan) {
    struct Case {
        const char* name;
        int maxData;
        std::vector<sim::Sector> sectors;
        std::vector<Chunk> chunks;
    };
    std::vector<Chunk> whole;
    for (int i = 0; i < 256; ++i)
        whole.push_back({i * 256, 256});
    std::vector<Chunk> eight;
    std::vector<sim::Sector> eightSectors;
    // Eight sectors of 100 bytes at 64 per chunk split into 64 + 36 each.
    for (int s = 0; s < 8; ++s) {
        eightSectors.push_back({s * 65536, 100});
        if (s == 5 || s == 6) continue;  // never sent
        eight.push_back({s * 65536, 64});
        eight.push_back({s * 65536 + 64, 36});
    }
    const Case cases[] = {
        {"250 bytes by 100",
         100,
         {{0, 250}, {65536, 100}},
         {{0, 100}, {100, 100}, {200, 50}, {65536, 100}}},
        {"64 kB by 256", 256, {{0, 65536}}, whole},
        {"eight sectors", 64, eightSectors, eight},
    };
    // The cases share one unit and one library. Each update must succeed and free its buffer, or
    // the next one would not start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.clearReceived();
        unit.setSectorLayout(c.maxData, c.sectors);
        Update();
        EXPECT_EQ(Chunks(), c.chunks);
        EXPECT_EQ(lib->GetOSUpdateState(), kStateSucceeded);
        EXPECT_EQ(lib->GetOSUpdateSuccessFlag(), 1);
        EXPECT_FALSE(lib->HasOSImage());
        // Every chunk carried the image's bytes at its address.
        for (const auto& [address, data] : unit.firmwareChunks()) {
            EXPECT_EQ(data, Bytes(image.begin() + address, image.begin() + address + data.size()));
        }
    }
    // This value comes from the last case only.
    EXPECT_EQ(lib->OSUpdate_GetPercentComplete(), 1.0f);  // eight sectors done
    // 0x7B is the frame whose NACK ends the "download refused" case with no chunks sent.
    EXPECT_THAT(Procs(unit), ::testing::Contains(0x7B));
}

TEST_F(Firmware, NacksAreAnsweredByResending) {
    struct Case {
        const char* name;
        int nacks;
        int state;
        int sendsOfFirst;
        std::size_t chunks;
    };
    // There are two sectors of 100 bytes, so two chunks. One NACK gives 2 sends of chunk 0 plus 1
    // of chunk 1, which makes 3. Five NACKs give 6 + 1 = 7. A sixth NACK makes the library give up
    // after six sends, before chunk 1.
    const Case cases[] = {
        {"one NACK, then ACK", 1, kStateSucceeded, 2, 3},
        {"five NACKs, then ACK", 5, kStateSucceeded, 6, 7},
        {"six NACKs", 6, kStateFailed, 6, 6},
    };
    unit.setSectorLayout(100, {{0, 100}, {65536, 100}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.clearReceived();
        unit.answerNack(0x7A, c.nacks);
        Update();
        EXPECT_EQ(lib->GetOSUpdateState(), c.state);
        EXPECT_EQ(SendsOf(0), c.sendsOfFirst);
        EXPECT_EQ(Chunks().size(), c.chunks);
        // The unit and library carry over between cases, so the NACK count is reset.
        unit.answerNack(0x7A, 0);
    }
}

TEST_F(Firmware, RefusalAndSilenceEndInFailure) {
    struct Case {
        const char* name;
        std::function<void(sim::SimulatedUnit&)> fault;
        runloop::Duration wait;
        int state;
        std::size_t chunks;
    };
    // A case with a wait must still be waiting 50 ms before the wait ends and be decided at the
    // wait itself, so each wait is exactly the time-out. "The unit stops answering" takes 60 s:
    // six sends of chunk 0, 10 s apart, then failure. "One chunk lost" resends chunk 0 after 10 s,
    // which gives 3 chunks.
    const Case cases[] = {
        {"download refused",
         [](sim::SimulatedUnit& u) { u.answerNack(0x7B, 1); },
         {},
         kStateFailed,
         0},
        {"sector order refused",
         [](sim::SimulatedUnit& u) { u.answerNack(0x78, 1); },
         {},
         kStateFailed,
         0},
        {"no sector order", [](sim::SimulatedUnit& u) { u.setSilentTo(0x78, 1); }, 10s,
         kStateFailed, 0},
        {"one chunk lost", [](sim::SimulatedUnit& u) { u.setSilentTo(0x7A, 1); }, 10s,
         kStateSucceeded, 3},
        {"the unit stops answering", [](sim::SimulatedUnit& u) { u.setSilentTo(0x7A, -1); }, 60s,
         kStateFailed, 6},
        {"no final acknowledgement", [](sim::SimulatedUnit& u) { u.setFirmwareFinalAck(false); },
         10s, kStateFailed, 2},
    };
    unit.setSectorLayout(100, {{0, 100}, {65536, 100}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.clearReceived();
        c.fault(unit);
        Update();
        if (c.wait > 0s) {
            // Still waiting for the unit until the time-out is up.
            Advance(c.wait - 50ms);
            EXPECT_THAT(lib->GetOSUpdateState(), ::testing::AnyOf(3, kStateSentSectorData));
            Advance(50ms);
        }
        EXPECT_EQ(lib->GetOSUpdateState(), c.state);
        EXPECT_EQ(Chunks().size(), c.chunks);
        // The faults persist on the shared unit, so each one is undone before the next case.
        unit.setSilentTo(0x7A, 0);
        unit.setSilentTo(0x78, 0);
        unit.setFirmwareFinalAck(true);
    }
}

TEST_F(Firmware, UnusableSectorOrdersFailTheUpdate) {
    struct Case {
        const char* name;
        int maxData;
        std::vector<sim::Sector> sectors;
        int state;
    };
    std::vector<sim::Sector> wildSkipped;
    for (int s = 0; s < 8; ++s)
        wildSkipped.push_back({s * 65536, 16});
    wildSkipped[5] = {0x7FFFFFF0, 0x7FFFFFF0};  // never sent, so never checked
    // A negative address and a zero size, on a sector that is skipped anyway.
    wildSkipped[6] = {-1, 0};
    // The whole sector order is checked before any chunk goes out. Even when only the second
    // sector is bad, nothing is sent. The last case shows that only the sectors to be sent are
    // checked.
    const Case cases[] = {
        {"past the image", 100, {{599990, 100}}, kStateFailed},
        {"wrapping around", 100, {{0x7FFFFFF0, 0x20}}, kStateFailed},
        {"negative address", 100, {{-16, 100}}, kStateFailed},
        {"empty sector", 100, {{0, 100}, {65536, 0}}, kStateFailed},
        {"no chunk size", 0, {{0, 100}}, kStateFailed},
        {"negative chunk size", -5, {{0, 100}}, kStateFailed},
        {"no sectors", 100, {}, kStateFailed},
        {"skipped sectors are not looked at", 16, wildSkipped, kStateSucceeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.clearReceived();
        unit.setSectorLayout(c.maxData, c.sectors);
        Update();
        EXPECT_EQ(lib->GetOSUpdateState(), c.state);
        if (c.state == kStateFailed) {
            EXPECT_THAT(Chunks(), IsEmpty());
        }
    }
}

TEST_F(Firmware, ASectorOrderNobodyAskedForIsIgnored) {
    sim::PayloadWriter order;
    // An order frame sent while no update has asked for one.
    order.u8(1).i16(100).u8(1).i32(0).i32(100);
    unit.emitFrame(0x79, order.data());
    Settle();
    EXPECT_EQ(lib->GetOSUpdateState(), 0);
    EXPECT_THAT(unit.received(), IsEmpty());

    // Nor one that comes again in the middle of an update.
    unit.setSectorLayout(100, {{0, 100}, {65536, 100}});
    // The first chunk's answer is held back, so the update stays waiting with one chunk sent when
    // the second order arrives.
    unit.setSilentTo(0x7A, 1);
    Update();
    ASSERT_EQ(Chunks(), (std::vector<Chunk>{{0, 100}}));
    unit.emitFrame(0x79, order.data());
    Settle();
    EXPECT_EQ(Chunks(), (std::vector<Chunk>{{0, 100}}));
    EXPECT_EQ(lib->GetOSUpdateState(), kStateSentSectorData);
}

TEST_F(Firmware, ALateAnswerIsNotCountedForTheNextChunk) {
    // Two chunks in sector 0, one in sector 1. The unit is busy with the first chunk: its answer
    // comes only after the editor has sent the chunk again (the time-out). The second chunk's
    // first send is lost. The late duplicate answer must not pass for the second chunk's.
    unit.setSectorLayout(100, {{0, 200}, {65536, 100}});
    unit.answerLate(0x7A, 1);
    unit.setSilentTo(0x7A, 1, 2);
    Update();
    Advance(XDeviceLibVanta::kOSAnswerTimeout);
    EXPECT_EQ(lib->GetOSUpdateState(), kStateSentSectorData);
    Advance(XDeviceLibVanta::kOSAnswerTimeout);  // the lost chunk goes again
    EXPECT_EQ(lib->GetOSUpdateState(), kStateSucceeded);
    // Chunks 0 and 100 each go twice, and 65536 goes once. Each address is still stored once on
    // the unit.
    EXPECT_EQ(SendsOf(0), 2);
    EXPECT_EQ(SendsOf(100), 2);
    EXPECT_EQ(SendsOf(65536), 1);
    std::vector<int> stored;
    for (const auto& [address, data] : unit.firmwareChunks())
        stored.push_back(address);
    EXPECT_THAT(stored, ElementsAre(0, 100, 65536));
}

// A refused update must overwrite the earlier Succeeded state, and a NACK arriving afterwards must
// not revive the old exchange.
TEST_F(Firmware, ARefusedUpdateSaysSoRatherThanTheLastResult) {
    Update();
    ASSERT_EQ(lib->GetOSUpdateState(), kStateSucceeded);
    lib->OSUpdate(platform::cf::FileRef(folder / "missing.fw"));
    EXPECT_EQ(lib->GetOSUpdateState(), XDeviceLibVanta::kOSUpdateState_Refused);
    // A NACK that comes now changes nothing.
    lib->HandleMsg_NACK(0x7A, 1);
    EXPECT_EQ(lib->GetOSUpdateState(), XDeviceLibVanta::kOSUpdateState_Refused);
}

TEST_F(Firmware, ASecondUpdateWaitsForTheFirst) {
    struct Case {
        const char* name;
        std::uint8_t unanswered;
        int state;
    };
    const Case cases[] = {
        {"waiting for the sector order", 0x78, kStateSectorOrderRequested},
        {"a chunk in flight", 0x7A, kStateSentSectorData},
    };
    unit.setSectorLayout(100, {{0, 100}, {65536, 100}});
    // A second OSUpdate while the first one waits must send nothing and leave the state alone. The
    // closing Advance lets the first update end before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.setSilentTo(c.unanswered, 1);
        Update();
        ASSERT_EQ(lib->GetOSUpdateState(), c.state);
        unit.clearReceived();
        Update();
        EXPECT_THAT(unit.received(), IsEmpty());
        EXPECT_EQ(lib->GetOSUpdateState(), c.state);
        Advance(XDeviceLibVanta::kOSAnswerTimeout);  // the first update ends one way or the other
    }
}

TEST_F(Firmware, ProgressCountsSixtyFourKilobytesPerSector) {
    std::vector<sim::Sector> sectors;
    // Half-full sectors: progress still counts each as 64 kB.
    for (int s = 0; s < 8; ++s)
        sectors.push_back({s * 65536, 32768});
    // Each 32 kB sector takes two 16 kB chunks, while progress counts 64 kB out of 8 × 64 kB. One
    // chunk gives 16384 / 524288 = 0.03125, and a finished sector jumps to 0.125. After sector 4
    // the value goes from 0.53125 to 0.875, counting the two unsent sectors as done. The
    // thirteenth ACK arrives after the twelfth and last chunk, while the state still reads
    // SentSectorData, and it ends the update.
    unit.setSectorLayout(16384, sectors);
    unit.setSilentTo(0x7A, -1);  // the test answers for the unit
    Update();
    EXPECT_EQ(lib->OSUpdate_GetPercentComplete(), 0.0f);
    std::vector<float> progress;
    // The limit of 20 stops the loop if the state never leaves SentSectorData.
    while (lib->GetOSUpdateState() == kStateSentSectorData && progress.size() < 20) {
        lib->HandleMsg_ACK(0x7A, 0);
        progress.push_back(lib->OSUpdate_GetPercentComplete());
    }
    EXPECT_THAT(progress,
                ElementsAreArray<float>({0.03125f, 0.125f, 0.15625f, 0.25f, 0.28125f, 0.375f,
                                         0.40625f, 0.5f, 0.53125f, 0.875f, 0.90625f, 1.0f, 1.0f}));
    EXPECT_EQ(lib->GetOSUpdateState(), kStateSucceeded);
}

TEST_F(Firmware, UnusableFilesAndUnitsStartNothing) {
    Bytes cut = FirmwareFile(GoodRecords());
    // Cutting the file to 100 bytes leaves the first record short.
    cut.resize(100);
    WriteFile(folder / "short.fw", cut);
    for (const char* name : {"short.fw", "missing.fw"}) {
        SCOPED_TRACE(name);
        lib->OSUpdate(platform::cf::FileRef(folder / name));
        Settle();
        EXPECT_EQ(lib->GetOSUpdateState(), XDeviceLibVanta::kOSUpdateState_Refused);
        EXPECT_FALSE(lib->HasOSImage());
        EXPECT_THAT(unit.received(), IsEmpty());
    }
}

TEST_F(FilesTest, FirmwareNeedsAConnectedUnitNotInGuiMode) {
    WriteFile(folder / "pelko.fw", FirmwareFile(GoodRecords()));
    {
        auto lib = NewLibrary();  // no unit at all
        // Lets the library run its clock-driven start-up with nothing on the bus.
        Advance(200ms);
        lib->OSUpdate(platform::cf::FileRef(folder / "pelko.fw"));
        EXPECT_EQ(lib->GetOSUpdateState(), XDeviceLibVanta::kOSUpdateState_Refused);
        EXPECT_FALSE(lib->HasOSImage());
    }
    sim::SimulatedUnit unit;
    unit.setGuiMode(true);
    auto lib = ConnectedLibrary(unit);
    // A unit in GUI mode still connects, but it must get no download request.
    ASSERT_EQ(lib->GetMIDIConnState(), kMIDIConnState_GUIMode);
    lib->OSUpdate(platform::cf::FileRef(folder / "pelko.fw"));
    Settle();
    EXPECT_EQ(lib->GetOSUpdateState(), XDeviceLibVanta::kOSUpdateState_Refused);
    EXPECT_THAT(unit.received(0x7B), IsEmpty());
}

}  // namespace
}  // namespace files_test
