// TarnoEditor's files against the simulated Tarno unit: the preset file written and opened (one
// value per parameter, then the edit buffer), a restore, and the firmware download with every
// sector sent and checked.
#include <gmock/gmock.h>

#include "platform/cf/file_ref.h"
#include "sim/frame_codec.h"
#include "tarno/files/XMLPresetHelper.h"
#include "tarno_test_support.h"
#include "tests/device/files/files_test_support.h"

namespace tarno_test {
namespace {

namespace proc = sim::proc;
using files_test::ReadFile;
using files_test::ScratchFolder;
using files_test::Text;
using files_test::WriteFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class TarnoFiles : public TarnoTest {
protected:
    // Members are built in declaration order, so the folder and unit exist before Started() runs;
    // clearing the unit's received frames and the owner's notifications afterwards leaves each
    // test only the traffic it causes.
    TarnoFiles() : unit(AddUnit()), lib(Started()) {
        unit.clearReceived();
        owner.notified.clear();
    }
    platform::cf::FileRef File(const std::string& name) const {
        return platform::cf::FileRef(folder / name);
    }
    // The (ID, position) of every Param element of a written file, in order.
    static std::vector<std::pair<int, int>> Entries(const std::string& xml) {
        // The reader gets no library and expects the TarnoPreset root at schema 1.1, as the saved
        // files carry it; a failed read is recorded without stopping the test.
        tarno::XMLPresetHelper reader(nullptr,
                                      tarno::XMLPresetHelper::TarnoFormat("TarnoPreset", "1.1"));
        EXPECT_TRUE(reader.ReadPresetXML(xml));
        std::vector<std::pair<int, int>> entries;
        for (const auto& p : reader.GetParams())
            entries.emplace_back(p.id, p.position);
        return entries;
    }

    ScratchFolder folder;
    sim::SimulatedUnit& unit;
    std::unique_ptr<XDeviceLibTarno> lib;
};

TEST_F(TarnoFiles, AFileHoldsProcessorTwosTempoOnlyOnADelay) {
    // Processor 1 sits on list position 0, which is not a delay, so neither pass expects a tempo
    // entry at position 2.
    lib->SetParamFromPlugin(slot::kType1, 0.0f);
    // Type 18 is paired with the tempo ID expected in the file; type 2 with 0, which here means no
    // tempo entry, and the tempo then comes before processor 2's controls.
    for (const auto& [type2, tempo] : {std::pair{18, 0x74C}, std::pair{2, 0}}) {
        SCOPED_TRACE("processor 2 type " + std::to_string(type2));
        lib->SetParamFromPlugin(slot::kType2, static_cast<float>(type2));
        ASSERT_TRUE(lib->SavePresetFile(File("a.tnp")));
        const std::string xml = Text(ReadFile(folder / "a.tnp"));
        EXPECT_THAT(xml, HasSubstr("<TarnoPreset SchemaVersion=\"1.1\" xmlns="));
        // Mode at position 1, then processor 1 at position 2 (type, three controls, 0xC41, 0xC42),
        // then processor 2's type at position 3; the rest of position 3 depends on the pass.
        std::vector<std::pair<int, int>> expected = {{0xC43, 1}, {0xC40, 2}, {0x789, 2},
                                                     {0x78B, 2}, {0x78D, 2}, {0xC41, 2},
                                                     {0xC42, 2}, {0xC40, 3}};
        if (tempo) expected.emplace_back(tempo, 3);
        const auto controls =
            tempo ? std::vector<int>{0x74D, 0x752, 0x74F} : std::vector<int>{0x789, 0x78B, 0x78D};
        for (int id : controls)
            expected.emplace_back(id, 3);
        expected.emplace_back(0xC41, 3);
        expected.emplace_back(0xC42, 3);
        EXPECT_EQ(Entries(xml), expected);
    }
}

TEST_F(TarnoFiles, TheNameIsWrittenAsItIs) {
    lib->SetToneName("  Big Room  ");
    ASSERT_TRUE(lib->SavePresetFile(File("n.tnp")));
    EXPECT_THAT(Text(ReadFile(folder / "n.tnp")), HasSubstr("<Name>  Big Room  </Name>"));
}

TEST_F(TarnoFiles, OpeningAFileSendsEachValueThenAsksForTheEditBuffer) {
    // In hex the IDs are 3139 = 0xC43, 3138 = 0xC42 and 3136 = 0xC40, and 1033 = 0x409; the third,
    // fourth and fifth entries lack a value, lack an ID, and carry 500, so only the first, second
    // and sixth are sent.
    WriteFile(folder / "in.tnp", std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<TarnoPresetOld SchemaVersion="1.1">
<Name>Opened</Name>
<Params>
<Param><ID>3139</ID><Position>1</Position><Value>3</Value></Param>
<Param><ID>3138</ID><Position>2</Position><Value>61</Value></Param>
<Param><ID>3138</ID><Position>3</Position></Param>
<Param><Position>2</Position><Value>5</Value></Param>
<Param><ID>3138</ID><Position>3</Position><Value>500</Value></Param>
<Param><ID>3136</ID><Position>3</Position><Value>1033</Value></Param>
</Params>
</TarnoPresetOld>
)"));
    ASSERT_TRUE(lib->OpenPresetFile(File("in.tnp")));
    Settle();
    // The root is taken by its prefix; entries lacking a field or a value the parameter takes
    // are left out; the rest go out one by one, in file order.
    std::vector<std::uint8_t> procs;
    for (const auto& f : unit.received())
        procs.push_back(f.proc);
    EXPECT_THAT(procs, ElementsAre(proc::kParamValue, proc::kParamValue, proc::kParamValue,
                                   proc::kPresetRequest));
    EXPECT_EQ(unit.parameter({0xC43, 1}), 3);
    EXPECT_EQ(unit.parameter({0xC42, 2}), 61);
    EXPECT_EQ(unit.parameter({0xC40, 3}), 0x409);
    // The library shows processor 2's type as a list position, and the type ID 0x409 sits at
    // position 17.
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(slot::kType2)), 17.0f);
    std::string name;
    lib->FillInToneNameForFile(name);
    EXPECT_EQ(name, "Opened");
}

TEST_F(TarnoFiles, AnEmptyNameIsAnEmptyName) {
    // The root has no SchemaVersion and the Name element is empty, yet the file still opens.
    WriteFile(folder / "e.tnp",
              std::string("<TarnoPreset><Name/><Params><Param><ID>3138</ID><Position>2</Position>"
                          "<Value>9</Value></Param></Params></TarnoPreset>"));
    ASSERT_TRUE(lib->OpenPresetFile(File("e.tnp")));
    // Starting non-empty shows the name is overwritten rather than left alone.
    std::string name = "x";
    lib->FillInToneNameForFile(name);
    EXPECT_EQ(name, "");
}

TEST_F(TarnoFiles, AnotherEditorsFileSendsNothing) {
    WriteFile(folder / "p.pelkp",
              std::string("<PelkoPreset><Name>P</Name><Params><Param><ID>3138</ID><Position>2"
                          "</Position><Value>9</Value></Param></Params></PelkoPreset>"));
    // A root other than the Tarno one is refused before anything is sent.
    EXPECT_FALSE(lib->OpenPresetFile(File("p.pelkp")));
    Settle();
    EXPECT_THAT(unit.received(), IsEmpty());
}

TEST_F(TarnoFiles, ARestoreReloadsTheNamesAndTheEditBufferButNoPreset) {
    WriteFile(folder / "dump.syx", files_test::Concat(unit.bulkDumpFrames()));
    lib->OpenBulkDumpFile(File("dump.syx"));
    Settle();
    EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::succeeded);
    // A restore moves to no preset, asks for both name lists and asks once for the edit buffer.
    EXPECT_EQ(Count(unit, proc::kMovePreset), 0);
    EXPECT_EQ(Count(unit, proc::kNamesRequest), 2);
    EXPECT_EQ(Count(unit, proc::kPresetRequest), 1);
}

// --- firmware ---

void PutLE32(std::vector<std::uint8_t>& out, std::int32_t v) {
    // Casting to unsigned first keeps the shifts well defined for negative input; bytes go out low
    // first, so 65536 becomes 00 00 01 00.
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(u >> shift));
}

// Six records, one in each of sectors 0, 1, 3, 5, 6 and 7 (of 64 kB each).
std::vector<std::uint8_t> FirmwareFile() {
    // Four header bytes, then one record per sector: its start address, its length, then that many
    // data bytes.
    std::vector<std::uint8_t> file = {0x54, 0x4E, 0x01, 0x00};
    for (int sector : {0, 1, 3, 5, 6, 7}) {
        PutLE32(file, sector * 65536);
        PutLE32(file, 64);
        for (int i = 0; i < 64; ++i)
            file.push_back(static_cast<std::uint8_t>(sector * 16 + i));
    }
    return file;
}

class TarnoFirmware : public TarnoFiles {
protected:
    TarnoFirmware() { WriteFile(folder / "tarno.fw", FirmwareFile()); }
    std::vector<int> ChunkAddresses() const {
        std::vector<int> addresses;
        // Each sector-data payload begins with the 32-bit start address of its chunk, read here in
        // send order; every such frame must use the 0x7F wildcard device and product.
        for (const auto& f : unit.received(proc::kSectorData)) {
            sim::PayloadReader in(f.payload);
            addresses.push_back(in.i32());
            EXPECT_EQ(f.device, 0x7F);
            EXPECT_EQ(f.product, 0x7F);
        }
        return addresses;
    }
};

TEST_F(TarnoFirmware, EverySectorIsSentSectorsFiveAndSixToo) {
    std::vector<sim::Sector> sectors;
    // Eight sectors of 64 bytes at 64 kB steps, so the layout includes sectors 2 and 4, which the
    // file has no record for; all eight addresses are still expected below.
    for (int s = 0; s < 8; ++s)
        sectors.push_back({s * 65536, 64});
    unit.setSectorLayout(64, sectors);
    lib->OSUpdate(File("tarno.fw"));
    Settle();
    EXPECT_THAT(ChunkAddresses(),
                ElementsAre(0, 65536, 131072, 196608, 262144, 327680, 393216, 458752));
    EXPECT_EQ(lib->GetOSUpdateState(), XDeviceLibVanta::kOSUpdateState_Succeeded);
    for (const int proc : {proc::kStartDownload, proc::kSectorOrderRequest}) {
        const auto frames = unit.received(static_cast<std::uint8_t>(proc));
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].device, 0x7F);
    }
}

TEST_F(TarnoFirmware, ASectorOrderIsTakenOnlyForARunningUpdateAndOnlyInsideTheImage) {
    // Unasked: ignored.
    sim::PayloadWriter order;
    order.u8(1).i16(64).u8(1).i32(0).i32(64);
    unit.emitFrame(proc::kSectorOrderAnswer, order.data());
    Settle();
    EXPECT_EQ(lib->GetOSUpdateState(), XDeviceLibVanta::kOSUpdateState_Off);
    EXPECT_THAT(unit.received(), IsEmpty());
    // Sector 5 outside the image: no sector is skipped here, so it is checked and refused.
    std::vector<sim::Sector> sectors;
    for (int s = 0; s < 8; ++s)
        sectors.push_back({s * 65536, 64});
    // Sector 5 is placed and sized far past the image, whose last record starts at 458752 and is
    // 64 bytes long.
    sectors[5] = {0x7FFFFFF0, 0x7FFFFFF0};
    unit.setSectorLayout(64, sectors);
    lib->OSUpdate(File("tarno.fw"));
    Settle();
    EXPECT_EQ(lib->GetOSUpdateState(), XDeviceLibVanta::kOSUpdateState_Failed);
    // The check comes before any data is sent, so not even sectors 0 to 4 go out.
    EXPECT_THAT(ChunkAddresses(), IsEmpty());
}

}  // namespace
}  // namespace tarno_test
