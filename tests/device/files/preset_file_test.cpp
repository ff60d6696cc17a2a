// The XML preset file: the writer's exact text, the reader's handling of good and bad files, and
// opening a file against the simulated unit (one program on the wire, then the edit buffer).
#include <gmock/gmock.h>

#include <cstdlib>

#include "device/files/XMLPresetHelper.h"
#include "device/params/XParamVanta.h"
#include "device/params/param_bindings.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "files_test_support.h"
#include "sim/frame_codec.h"

namespace files_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Triple = XMLPresetHelper::ParamTriple;

const fs::path kData = QV_FILES_TEST_DATA;

// --- writer ---

class PresetWriter : public FilesTest {
protected:
    PresetWriter() : lib(NewLibrary()) { lib->SetMIDIEnableFlag(true); }

    // Values in device units (list positions for the selectors), in the order given.
    void Set(std::initializer_list<std::pair<int, float>> values) {
        for (const auto& [index, value] : values)
            lib->SetParamFromPlugin(index, value, 0.0f);
    }

    // Writes the preset file and compares it with the golden file `name` (QV_UPDATE_GOLDEN=1
    // writes the golden file instead).
    void ExpectGolden(const std::string& name) {
        const fs::path file = folder / name;
        ASSERT_TRUE(lib->SavePresetFile(platform::cf::FileRef(file)));
        const Bytes written = ReadFile(file);
        if (std::getenv("QV_UPDATE_GOLDEN")) WriteFile(kData / name, written);
        EXPECT_EQ(Text(written), Text(ReadFile(kData / name)));
    }

    std::unique_ptr<XDeviceLibVanta> lib;
};

TEST_F(PresetWriter, HalfRoutingGolden) {
    // Processor 1 on a delay with a tempo, processor 2 on a reverb.
    Set({{1, 1},
         {2, 16},
         {3, 3},
         {6, 400},
         {7, 35},
         {8, 60},
         {9, 2},
         {18, 400},
         {4, 70},
         {5, 40},
         {19, 1},
         {33, 0},
         {20, 25},
         {21, 12}});
    lib->SetToneNameFromCombo("  Vocal Plate  ");
    ExpectGolden("half_routing.pelkp");
}

TEST_F(PresetWriter, WholeRoutingGoldenHasNoProcessor2) {
    // Both processors run one effect, which has no tempo.
    Set({{1, 4}, {2, 0}, {3, 5}, {6, 30}, {7, 45}, {4, 55}, {5, 90}, {19, 1}});
    lib->SetToneNameFromCombo("Big Room");
    ExpectGolden("whole_routing.pelkp");
    const std::string text = Text(ReadFile(folder / "whole_routing.pelkp"));
    // Processor 2 (position 3) and a tempo entry never appear.
    EXPECT_THAT(text, ::testing::Not(HasSubstr("<Position>3</Position>")));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("<ID>1875</ID>")));
}

TEST_F(PresetWriter, FileListsTheMappedParametersInOrder) {
    Set({{1, 1}, {2, 16}, {3, 3}});
    // The reader is built with a null argument because it is only used to parse the file; it never
    // needs the library that saved it.
    ASSERT_TRUE(lib->SavePresetFile(platform::cf::FileRef(folder / "p.pelkp")));
    XMLPresetHelper reader(nullptr);
    ASSERT_TRUE(reader.OpenPresetFileXML(platform::cf::FileRef(folder / "p.pelkp")));
    // What each listed slot stands for now, in the file's order, unmapped slots left out.
    std::vector<Triple> expected;
    // This is the slot order the writer follows for these values. The expected list is built from
    // the library's live slots, not from fixed IDs, so a slot whose parameter ID is 0 under the
    // current routing and types is skipped, just as the writer leaves it out.
    const int order[] = {1,  2,  18, 6,  7, 8, 9,  10, 11, 12, 13, 14,
                         15, 16, 17, 19, 4, 3, 20, 21, 22, 23, 33, 5};
    for (int slot : order) {
        XParamVanta* p = lib->GetParamObj(slot);
        if (p->GetQELParamID() == 0) continue;
        expected.push_back({p->GetQELParamID(), p->GetPosition(), p->GetValueOrID()});
    }
    EXPECT_EQ(reader.GetParams(), expected);
    // No tone name was set in this test, so the file carries the name the writer falls back to.
    EXPECT_EQ(reader.GetPresetName(), "Pelko");
}

// A save that writes the file says nothing went wrong, in every routing and with or without the
// tempos: the file holds the routing, processor 1 (its tempo only while it stands for a delay
// time), then, with two engines, processor 2, and nothing else.
TEST_F(PresetWriter, ASuccessfulSaveListsItsParametersAndReportsNoError) {
    // Each case gives the values to set and the slot order the file must follow under them.
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> values;
        std::vector<int> order;  // the slots listed, those not mapped now left out
    };
    // The cases run in order on one library, so each case's values are set on top of the state the
    // previous case left. Slot 32 is listed only while processor 2 stands for a delay, and the
    // whole-unit case stops after slot 4.
    const Case cases[] = {
        {"two engines, both delays",
         {{1, 1}, {2, 16}, {3, 17}},
         {1,  2,  18, 6, 7, 8,  9,  10, 11, 12, 13, 14, 15,
          16, 17, 19, 4, 3, 32, 20, 21, 22, 23, 33, 5}},
        {"two engines, both reverbs",
         {{1, 0}, {2, 0}, {3, 1}},
         {1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 4, 3, 20, 21, 22, 23, 33, 5}},
        {"the whole unit",
         {{1, 4}, {2, 0}},
         {1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [index, value] : c.values)
            lib->SetParamFromPlugin(index, value, 0.0f);
        // Traces are cleared before each save, so the ERROR check below covers only this save and
        // not an earlier case.
        traces.clear();
        ASSERT_TRUE(lib->SavePresetFile(platform::cf::FileRef(folder / "p.pelkp")));
        EXPECT_FALSE(traces.contains("ERROR")) << traces.text();
        XMLPresetHelper reader(nullptr);
        ASSERT_TRUE(reader.OpenPresetFileXML(platform::cf::FileRef(folder / "p.pelkp")));
        std::vector<Triple> expected;
        for (int slot : c.order) {
            XParamVanta* p = lib->GetParamObj(slot);
            if (p->GetQELParamID() == 0) continue;
            expected.push_back({p->GetQELParamID(), p->GetPosition(), p->GetValueOrID()});
        }
        EXPECT_EQ(reader.GetParams(), expected);
    }
}

TEST_F(PresetWriter, NameIsEscapedTrimmedAndRealUtf8) {
    // The name starts with a space and a tab and ends with two spaces; the writer trims both ends.
    // The characters &, <, >, " and ' become entities, the valid two-byte é is kept as is, and the
    // bytes \x01\xFF leave a single '?'.
    lib->SetToneNameFromCombo(" \tRock & <Roll> \"Caf\xC3\xA9\" 'n'\x01\xFF  ");
    ASSERT_TRUE(lib->SavePresetFile(platform::cf::FileRef(folder / "n.pelkp")));
    const std::string text = Text(ReadFile(folder / "n.pelkp"));
    EXPECT_THAT(text, HasSubstr("<Name>Rock &amp; &lt;Roll&gt; &quot;Caf\xC3\xA9&quot; "
                                "&apos;n&apos;?</Name>  \n"));
    XMLPresetHelper reader(nullptr);
    // Parsing the written text directly shows that the entities decode back to the trimmed name.
    ASSERT_TRUE(reader.ReadPresetXML(text));
    EXPECT_EQ(reader.GetPresetName(), "Rock & <Roll> \"Caf\xC3\xA9\" 'n'?");
}

TEST_F(PresetWriter, LongNameIsWrittenWhole) {
    // Far more than any fixed buffer of the past could hold: nothing is cut off.
    const std::string name(6000, 'x');
    lib->SetToneNameFromCombo(name);
    ASSERT_TRUE(lib->SavePresetFile(platform::cf::FileRef(folder / "long.pelkp")));
    const std::string text = Text(ReadFile(folder / "long.pelkp"));
    EXPECT_THAT(text, HasSubstr("<Name>" + name + "</Name>"));
    EXPECT_THAT(text, ::testing::EndsWith("</PelkoPreset>  \n"));
}

TEST_F(PresetWriter, FailedWriteKeepsTheEarlierFile) {
    // The temporary file cannot be created: a name that long leaves no room for its tag.
    const fs::path file = folder / (std::string(244, 'k') + ".pelkp");
    WriteFile(file, std::string("earlier preset"));
    EXPECT_FALSE(lib->SavePresetFile(platform::cf::FileRef(file)));
    EXPECT_EQ(Text(ReadFile(file)), "earlier preset");
    EXPECT_TRUE(traces.contains("ERROR XMLPresetHelper::WritePresetFileXML"));
}

TEST_F(PresetWriter, SavingOverAFileKeepsWhatTheUserSetOnIt) {
    const fs::path readOnly = folder / "locked.pelkp";
    WriteFile(readOnly, std::string("a locked preset"));
    // Owner-read only: the save must fail and leave both the content and the ERROR trace, as with
    // the long name above.
    fs::permissions(readOnly, fs::perms::owner_read);
    EXPECT_FALSE(lib->SavePresetFile(platform::cf::FileRef(readOnly)));
    EXPECT_EQ(Text(ReadFile(readOnly)), "a locked preset");
    EXPECT_TRUE(traces.contains("ERROR XMLPresetHelper::WritePresetFileXML"));

    const fs::path mine = folder / "mine.pelkp";
    WriteFile(mine, std::string("older"));
    fs::permissions(mine, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path link = folder / "link.pelkp";
    // The link points at the target by its bare file name, so it is a relative symlink in the same
    // folder.
    fs::create_symlink(mine.filename(), link);
    // Saving through the link writes into the file it points at. The link stays a symlink, and the
    // target keeps its 0600 owner read/write bits; masking with perms::all drops any special bits
    // before comparing.
    ASSERT_TRUE(lib->SavePresetFile(platform::cf::FileRef(link)));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_THAT(Text(ReadFile(mine)), HasSubstr("<PelkoPreset"));
    EXPECT_EQ(fs::status(mine).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PresetWriter, NothingIsWrittenWhileMidiIsOff) {
    // With MIDI off the save returns false, and no file is created, not even an empty one.
    lib->SetMIDIEnableFlag(false);
    EXPECT_FALSE(lib->SavePresetFile(platform::cf::FileRef(folder / "off.pelkp")));
    EXPECT_FALSE(fs::exists(folder / "off.pelkp"));
}

// --- reader ---

std::string Preset(const std::string& body, const std::string& root = "PelkoPreset") {
    // This builds the same header and root layout the writer uses, including its trailing spaces
    // and newlines. The root name can be swapped to test which roots the reader accepts.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>  \n<" + root +
           " SchemaVersion=\"1.2\" xmlns=\"http://www.norvane.example/xml/preset\">   \n" + body +
           "</" + root + ">  \n";
}

// Each field is passed as raw text, so tests can put non-numbers, empty text or out-of-range
// numbers in it.
std::string Param(const std::string& id, const std::string& position, const std::string& value) {
    return "<Param> \n<ID>" + id + "</ID> \n<Position>" + position + "</Position> \n<Value>" +
           value + "</Value> \n</Param> \n";
}

struct ReaderCase {
    const char* name;
    std::string xml;
    device::Status status;
    std::string presetName;
    std::vector<Triple> params;
};

TEST(PresetReader, ReadsWhatItCanTrustAndDropsTheRest) {
    platform::ScopedTraceCapture quiet;
    // The cases pin down these rules. An entry is kept only if ID, Position and Value are all
    // present and parse as decimal integers; surrounding spaces and a '+' are accepted, so " +9 "
    // gives 9. IDs must be within 1..65535 and positions within 1..3, and a value too large such
    // as 99999999999 is dropped. A root is accepted if it starts with the expected name. Mac Roman
    // \x8E is read as é. A 100-byte name ending in é comes back as its first 98 bytes, never half
    // a character.
    const ReaderCase cases[] = {
        {"two entries",
         Preset("<Name>Hall</Name>\n<Params>" + Param("3140", "1", "1537") +
                Param("3138", "2", "-3") + "</Params>"),
         device::Status::ok,
         "Hall",
         {{3140, 1, 1537}, {3138, 2, -3}}},
        {"no Params element", Preset("<Name>Empty</Name>"), device::Status::ok, "Empty", {}},
        {"not numbers",
         Preset("<Params>" + Param("abc", "1", "5") + Param("12", "2", "7x") +
                Param("12", "2", "") + Param("3138", "2", " +9 ") + "</Params>"),
         device::Status::ok,
         "",
         {{3138, 2, 9}}},
        {"missing fields",
         Preset("<Params><Param><ID>5</ID><Position>2</Position></Param>"
                "<Param><ID>5</ID><Value>1</Value></Param>"
                "<Param><Position>2</Position><Value>1</Value></Param>"
                "<Param><ID/><Position>2</Position><Value>1</Value></Param>"
                "<Param><ID>6</ID><Position>2</Position><Value>1</Value></Param></Params>"),
         device::Status::ok,
         "",
         {{6, 2, 1}}},
        {"out of range",
         Preset("<Params>" + Param("0", "2", "1") + Param("65536", "2", "1") +
                Param("7", "0", "1") + Param("7", "4", "1") + Param("7", "3", "99999999999") +
                Param("7", "3", "65535") + "</Params>"),
         device::Status::ok,
         "",
         {{7, 3, 65535}}},
        {"root matched by its start",
         Preset("<Name>X</Name>", "PelkoPresetV2"),
         device::Status::ok,
         "X",
         {}},
        {"another build's root",
         Preset("<Name>X</Name><Params>" + Param("1", "1", "1") + "</Params>", "VantaStereoPreset"),
         device::Status::notThisEditorsPreset,
         "",
         {}},
        {"not XML", "this is not a preset <", device::Status::notXml, "", {}},
        {"empty file", "", device::Status::notXml, "", {}},
        {"escaped name",
         Preset("<Name>A &amp; B &lt;C&gt;</Name>"),
         device::Status::ok,
         "A & B <C>",
         {}},
        {"UTF-8 name",
         Preset("<Name>Caf\xC3\xA9 \xE2\x80\x93 1</Name>"),
         device::Status::ok,
         "Caf\xC3\xA9 \xE2\x80\x93 1",
         {}},
        {"Mac Roman name of an old file",
         Preset("<Name>Caf\x8E</Name>"),
         device::Status::ok,
         "Caf\xC3\xA9",
         {}},
        {"empty name", Preset("<Name></Name><Name/>"), device::Status::ok, "", {}},
        {"long name cut between characters",
         Preset("<Name>" + std::string(98, 'x') + "\xC3\xA9</Name>"),
         device::Status::ok,
         std::string(98, 'x'),
         {}},
        {"larger than any preset file",
         Preset("<Name>Big</Name>" + std::string(XMLPresetHelper::kMaxFileSize, ' ')),
         device::Status::tooLarge,
         "",
         {}},
        {"unknown children skipped",
         Preset("<Comment>x</Comment><Params><Other/>" + Param("8", "1", "2") + "</Params>"),
         device::Status::ok,
         "",
         {{8, 1, 2}}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        XMLPresetHelper reader(nullptr);
        // Even when the status is not ok, the name must stay empty and no entries may be kept.
        const device::Result result = reader.ReadPresetXML(c.xml);
        EXPECT_EQ(result.status, c.status) << result.text;
        EXPECT_EQ(reader.GetPresetName(), c.presetName);
        EXPECT_EQ(reader.GetParams(), c.params);
    }
}

TEST(PresetReader, KeepsAtMost500Entries) {
    platform::ScopedTraceCapture quiet;
    std::string body = "<Params>";
    // Entries 1..501 share position 2, with each value equal to its ID.
    for (int i = 1; i <= 501; ++i)
        body += Param(std::to_string(i), "2", std::to_string(i));
    body += "</Params>";
    XMLPresetHelper reader(nullptr);
    ASSERT_TRUE(reader.ReadPresetXML(Preset(body)));
    ASSERT_EQ(reader.GetParamCount(), 500);
    // The 500th entry is the last one kept, so the cap drops the extra entry from the end, not
    // from the start.
    EXPECT_EQ(reader.GetParams().back(), (Triple{500, 2, 500}));
}

TEST(PresetReader, EachFileStartsAfresh) {
    platform::ScopedTraceCapture quiet;
    XMLPresetHelper reader(nullptr);
    // The first file sets a name and two entries, so the reads below can show that nothing carries
    // over.
    ASSERT_TRUE(reader.ReadPresetXML(Preset("<Name>First</Name><Params>" + Param("1", "1", "1") +
                                            Param("2", "2", "2") + "</Params>")));
    // The second file's entry lacks its Value: it must not borrow the first file's.
    ASSERT_TRUE(
        reader.ReadPresetXML(Preset("<Params><Param><ID>3</ID><Position>3</Position>"
                                    "</Param>" +
                                    Param("4", "3", "4") + "</Params>")));
    // The second file has no Name element, so the first file's name must not survive.
    EXPECT_EQ(reader.GetPresetName(), "");
    EXPECT_THAT(reader.GetParams(), ElementsAre(Triple{4, 3, 4}));
    // A failed parse also empties the entry list. The result converts to false for a status other
    // than ok.
    EXPECT_FALSE(reader.ReadPresetXML("<broken"));
    EXPECT_TRUE(reader.GetParams().empty());
}

// --- opening a file against the unit ---

using Entry = sim::ListEntry;

// The entries of a parameter-list (0x2D) payload, which must be exactly such a list.
std::vector<Entry> ListEntries(const Bytes& payload) {
    // readParamList yields nothing when the payload is not a well-formed list. The EXPECT then
    // fails, and the empty vector makes the caller's comparison fail instead of touching a missing
    // value.
    const auto entries = sim::readParamList(payload);
    EXPECT_TRUE(entries.has_value());
    return entries.value_or(std::vector<Entry>{});
}

class PresetOpen : public FilesTest {};

TEST_F(PresetOpen, SendsOneProgramThenAsksForTheEditBuffer) {
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    WriteFile(folder / "a.pelkp",
              Preset("<Name>Night</Name><Params>" + Param("3140", "1", "1537") +
                     Param("3138", "2", "77") + Param("3138", "3", "30") + "</Params>"));
    ASSERT_TRUE(lib->OpenPresetFile(platform::cf::FileRef(folder / "a.pelkp")));
    Settle();
    // The four frames must arrive in this order, and nothing else may be sent. Frame 1 is the
    // list, and frame 3 carries the same {4, 0} payload as the edit-buffer request of the start-up
    // exchange.
    EXPECT_THAT(Procs(unit), ElementsAre(0x2B, 0x2D, 0x2C, 0x2A));
    const auto frames = unit.received();
    // After the leading 4, 0 comes the name from the file, then a 0 byte and the rest of the
    // header.
    EXPECT_EQ(frames[0].payload, (Bytes{4, 0, 'N', 'i', 'g', 'h', 't', 0, 0, 2, 0, 2}));
    EXPECT_THAT(ListEntries(frames[1].payload),
                ElementsAre(Entry{3140, 1, 1537}, Entry{3138, 2, 77}, Entry{3138, 3, 30}));
    EXPECT_EQ(frames[3].payload, (Bytes{4, 0}));
    // The unit now holds the file's values; Settle let it also answer the edit-buffer request.
    EXPECT_EQ(unit.parameter({3138, 2}), 77);
    EXPECT_EQ(unit.parameter({3138, 3}), 30);
    // The unit's answer, not the file, updated the editor; the file's name is the tone name.
    EXPECT_EQ(lib->GetParamValue(4ul), 77.0f);
    EXPECT_EQ(*lib->GetToneName(), "Night");

    // A second file sends only its own entries.
    unit.clearReceived();
    WriteFile(folder / "b.pelkp", Preset("<Params>" + Param("3138", "2", "5") + "</Params>"));
    ASSERT_TRUE(lib->OpenPresetFile(platform::cf::FileRef(folder / "b.pelkp")));
    Settle();
    ASSERT_THAT(Procs(unit), ElementsAre(0x2B, 0x2D, 0x2C, 0x2A));
    // A file without a Name element goes out under the name "UserPreset".
    EXPECT_EQ(unit.received()[0].payload,
              (Bytes{4, 0, 'U', 's', 'e', 'r', 'P', 'r', 'e', 's', 'e', 't', 0, 0, 2, 0, 2}));
    EXPECT_THAT(ListEntries(unit.received()[1].payload), ElementsAre(Entry{3138, 2, 5}));
}

TEST_F(PresetOpen, AFileOfAnotherRoutingShowsItsTypesAndValuesTheFirstTime) {
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    // This returns the slot's value as display text. That text depends on the effect type's scale,
    // so matching it checks both the type and the value.
    auto text = [&](int slot) {
        std::string t;
        lib->GetParamValueString(slot, t);
        return t;
    };
    constexpr int kMidRT2 = kSlotControl1_2 + 1;  // processor 2's decay on a reverb
    // Dual Mono, processor 2 on Large Plate (position 3) with its decay at 40.
    lib->SetParamFromPlugin(kSlotRouting, 0, 0);
    lib->SetParamFromPlugin(kSlotType2, 3, 0);
    lib->SetParamFromPlugin(kMidRT2, 40, 0);
    // Settle lets the unit's replies arrive, so midRT is read after the editor holds the unit's
    // own answer.
    Settle();
    const std::string midRT = text(kMidRT2);
    ASSERT_TRUE(lib->SavePresetFile(platform::cf::FileRef(folder / "dual.pelkp")));
    // The unit goes to Stereo: one effect over the whole unit.
    lib->SetParamFromPlugin(kSlotRouting, 4, 0);
    lib->SetParamFromPlugin(kSlotType1, 0, 0);
    Settle();
    // The unit is now on one effect over the whole unit, so processor 2's slots do not stand for
    // the file's entries until the routing changes back.
    ASSERT_TRUE(lib->IsRoutingWholeDNA());

    ASSERT_TRUE(lib->OpenPresetFile(platform::cf::FileRef(folder / "dual.pelkp")));
    Settle();
    EXPECT_FALSE(lib->IsRoutingWholeDNA());
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotType2)), 3.0f);
    // The decay must show as it did before the save on the first open, without a second open to
    // set the type first.
    EXPECT_EQ(text(kMidRT2), midRT);
}

TEST_F(PresetOpen, ValuesTheParametersDoNotTakeAreDroppedAndTheRestArrivesIntact) {
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    // This is a snapshot of the edit buffer, so the check below can prove that only one value
    // changed.
    const sim::ParamMap before = unit.editBuffer();
    const std::string mix = std::to_string(kParamID_EffectMix);
    const std::string type = std::to_string(kParamID_EffectType);
    WriteFile(folder / "hostile.pelkp",
              Preset("<Params>" + Param(mix, "2", "-126") +  // one byte 0x82 on the wire
                     Param(mix, "2", "100") +                // above the mix's 99
                     Param(type, "2", "4660") +              // no such effect type
                     Param("4660", "2", "1") +               // no such parameter
                     Param(mix, "3", "42") + "</Params>"));
    // The four bad entries are dropped by the time the file is opened, so they are missing from
    // the helper's list as well as from the wire.
    ASSERT_TRUE(lib->OpenPresetFile(platform::cf::FileRef(folder / "hostile.pelkp")));
    Settle();
    EXPECT_THAT(lib->GetXMLPresetHelper()->GetParams(),
                ElementsAre(Triple{kParamID_EffectMix, kPosition_Proc2, 42}));
    ASSERT_THAT(Procs(unit), ElementsAre(0x2B, 0x2D, 0x2C, 0x2A));
    EXPECT_THAT(ListEntries(unit.received()[1].payload),
                ElementsAre(Entry{kParamID_EffectMix, kPosition_Proc2, 42}));
    // The unit's edit buffer changed in that one value and gained no parameter.
    sim::ParamMap expected = before;
    // Position "3" in the file arrives as kPosition_Proc2, and the unit gained no new key.
    expected[{kParamID_EffectMix, kPosition_Proc2}] = 42;
    EXPECT_EQ(unit.editBuffer(), expected);
}

TEST_F(PresetOpen, RefusedFilesSendNothing) {
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    WriteFile(folder / "other.pelkp",
              Preset("<Params>" + Param("3138", "2", "5") + "</Params>", "TarnoPreset"));
    // The length 6 is given because the literal starts with a NUL byte, which would otherwise end
    // the string at once.
    WriteFile(folder / "junk.pelkp", std::string("\x00\x01junk", 6));
    EXPECT_FALSE(lib->OpenPresetFile(platform::cf::FileRef(folder / "other.pelkp")));
    EXPECT_FALSE(lib->OpenPresetFile(platform::cf::FileRef(folder / "junk.pelkp")));
    EXPECT_FALSE(lib->OpenPresetFile(platform::cf::FileRef(folder / "missing.pelkp")));
    Settle();
    // A foreign root, bytes that are not XML and a missing file all return false before any frame
    // goes out.
    EXPECT_TRUE(unit.received().empty());
}

TEST_F(PresetOpen, SavedFileSendsBackWhatTheUnitHad) {
    sim::SimulatedUnit unit;
    auto lib = ConnectedLibrary(unit);
    // The received frames are cleared after the start-up exchange, so the later Procs check shows
    // the save sent nothing and the open sent only its four frames.
    unit.clearReceived();
    const sim::ParamMap before = unit.editBuffer();
    ASSERT_TRUE(lib->SavePresetFile(platform::cf::FileRef(folder / "rt.pelkp")));
    XMLPresetHelper reader(nullptr);
    ASSERT_TRUE(reader.OpenPresetFileXML(platform::cf::FileRef(folder / "rt.pelkp")));
    // More than 10 entries guarantees the round trip covers many parameters, not a nearly empty
    // file.
    ASSERT_GT(reader.GetParamCount(), 10);

    ASSERT_TRUE(lib->OpenPresetFile(platform::cf::FileRef(folder / "rt.pelkp")));
    Settle();
    ASSERT_THAT(Procs(unit), ElementsAre(0x2B, 0x2D, 0x2C, 0x2A));
    std::vector<Entry> fromFile;
    for (const Triple& t : reader.GetParams()) {
        // The file's entries are collected in file order, to compare with the list frame the open
        // sends.
        fromFile.push_back({t.id, t.position, t.value});
        // Every value in the file is the one the unit holds.
        EXPECT_EQ(
            before.at({static_cast<std::uint16_t>(t.id), static_cast<std::uint8_t>(t.position)}),
            t.value)
            << "id " << t.id << " position " << t.position;
    }
    EXPECT_EQ(ListEntries(unit.received()[1].payload), fromFile);
    // The values sent back equal what the unit held, so its edit buffer ends unchanged.
    EXPECT_EQ(unit.editBuffer(), before);
}

}  // namespace
}  // namespace files_test
