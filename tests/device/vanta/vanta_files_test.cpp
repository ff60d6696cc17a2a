// The Vanta editors' preset files: what each build writes, a file applied value by value to the
// unit, round trips that bring every control back, files of earlier editors that hold only the
// first three controls, and what an incomplete entry or an empty name gives.
#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string_view>

#include "device/files/XMLPresetHelper.h"
#include "platform/cf/file_ref.h"
#include "tests/device/files/files_test_support.h"
#include "tests/device/vanta/vanta_test_support.h"

namespace vanta_test {
namespace {

using files_test::ScratchFolder;

int ParamElements(const std::string& xml) {
    int n = 0;
    for (std::size_t at = xml.find("<Param>"); at != std::string::npos;
         at = xml.find("<Param>", at + 1))
        ++n;
    return n;
}

// The number at `at` up to `end`, which must follow it at once; `at` moves past `end`.
std::optional<int> NumberBefore(std::string_view text, std::size_t& at, std::string_view end) {
    int value = 0;
    const char* first = text.data() + at;
    const auto [last, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || last == first || !text.substr(last - text.data()).starts_with(end))
        return std::nullopt;
    at = static_cast<std::size_t>(last - text.data()) + end.size();
    return value;
}

// The (ID, position) pairs a file's text lists, in order: each "<ID>n</ID>" followed at once by
// " \n<Position>m</Position>".
std::vector<std::pair<int, int>> Entries(const std::string& xml) {
    std::vector<std::pair<int, int>> entries;
    constexpr std::string_view kId = "<ID>";
    for (std::size_t at = xml.find(kId); at != std::string::npos; at = xml.find(kId, at)) {
        at += kId.size();
        const std::optional<int> id = NumberBefore(xml, at, "</ID> \n<Position>");
        if (!id) continue;
        const std::optional<int> position = NumberBefore(xml, at, "</Position>");
        if (position && *position >= 0) entries.emplace_back(*id, *position);
    }
    return entries;
}

class VantaFilesTest : public VantaLibraryTest {
protected:
    ScratchFolder folder;
    RecordingOwner owner;

    std::unique_ptr<XDeviceLibVantaMode> Connected(const Editor& e, sim::SimulatedUnit& unit) {
        auto lib = NewLibrary(e, &owner);
        Start(*lib);
        EXPECT_FALSE(lib->GetConfigFlag());
        unit.clearReceived();
        owner.notified.clear();
        return lib;
    }
    std::string Save(XDeviceLibVanta& lib, const std::string& name) {
        const platform::cf::FileRef file(folder / name);
        EXPECT_TRUE(lib.SavePresetFile(file));
        return files_test::Text(files_test::ReadFile(file.path()));
    }
    // What the unit holds for every parameter the view edits that stands for a device parameter
    // now, by slot: the type ID of a selector, else the value as the unit takes it. Processor 2
    // has no controls while one effect runs over the whole unit, nor in Surround mode.
    static std::map<int, int> Edited(XDeviceLibVanta& lib, bool secondProcessor) {
        std::map<int, int> values;
        for (int slot = 1; slot <= 33; ++slot) {
            const bool proc2 = slot >= kSlotControl1_2 || slot == kSlotType2;
            if (proc2 && !secondProcessor) continue;
            XParamVanta* p = lib.GetParamObj(slot);
            if (p && p->GetQELParamID() != 0) values[slot] = p->GetValueOrID();
        }
        return values;
    }
};

TEST_F(VantaFilesTest, EachBuildWritesItsRootAndItsList) {
    struct Case {
        Editor editor;
        const char* root;
        float routing;
        float type1;
        float type2;
        int params;
    };
    const Case cases[] = {
        // Reverbs in two-engine routing: 1 2 6 7 8 19 4 3 20 21 22 33 5.
        {kDualStereoA, "VantaDualStereoPreset", 0, 0, 0, 13},
        // Delays on both: the tempos too, and the fourth control the view shows for a delay.
        {kDualStereoB, "VantaDualStereoPreset", 0, 17, 16, 17},
        // One effect over the whole unit (Small Hall, twelve controls): all of processor 1's.
        {kDualStereoA, "VantaDualStereoPreset", 4, 0, 0, 22},
        // Stereo: both engines with every control of their effect (Small Hall, Chorus).
        {kStereo, "VantaStereoPreset", 0, 0, 21, 13 + 9 + 3},
        // Surround: processor 1 only, its twelve controls and both mixes.
        {kSurround, "VantaSurroundPreset", 0, 0, 0, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.editor.name) + " routing " + std::to_string(int(c.routing)));
        units.clear();
        sim::SimulatedUnit& unit = AddUnit(c.editor.unitMode);
        auto lib = Connected(c.editor, unit);
        // The current preset's name has blanks at both ends.
        unit.setPresetName(lib->GetCurrentBank(), lib->GetCurrentPreset(), "  Padded Hall ");
        lib->UpdatePresetNames();
        Settle();
        lib->SetParamFromPlugin(kSlotRouting, c.routing, 4);
        lib->SetParamFromPlugin(kSlotType1, c.type1, 31);
        lib->SetParamFromPlugin(kSlotType2, c.type2, 31);
        const std::string xml = Save(*lib, "p.x");
        EXPECT_NE(xml.find(std::string("<") + c.root + " SchemaVersion=\"1.2\""),
                  std::string::npos);
        // The name is written as it is, blanks and all.
        EXPECT_NE(xml.find("<Name>  Padded Hall </Name>  \n"), std::string::npos) << xml;
        EXPECT_EQ(ParamElements(xml), c.params) << xml;
        const auto entries = Entries(xml);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.front(), std::make_pair(int(kParamID_Routing), int(kPosition_Global)));
        if (c.editor.mode == VantaMode::surround) {
            for (const auto& [id, position] : entries) {
                EXPECT_NE(position, kPosition_Proc2) << id;
            }
        }
    }
}

TEST_F(VantaFilesTest, EveryControlComesBackFromASavedPreset) {
    for (const Editor& e : kEditors) {
        SCOPED_TRACE(e.name);
        units.clear();
        sim::SimulatedUnit& unit = AddUnit(e.unitMode);
        auto lib = Connected(e, unit);
        // Whole-processor Small Hall on processor 1 (twelve controls), Chorus on processor 2.
        lib->SetParamFromPlugin(kSlotRouting, e.mode == VantaMode::dualStereo ? 4 : 1, 4);
        lib->SetParamFromPlugin(kSlotType1, 0, 31);
        if (e.mode == VantaMode::stereo) lib->SetParamFromPlugin(kSlotType2, 21, 31);
        for (int c = 0; c < kNumControls; ++c) {
            lib->SetParamFromPlugin(kSlotControl1_1 + c, float(10 + 7 * c), 99);
            if (e.mode == VantaMode::stereo)
                lib->SetParamFromPlugin(kSlotControl1_2 + c, float(90 - 6 * c), 99);
        }
        Settle();
        const bool secondProcessor = e.mode == VantaMode::stereo;
        const std::map<int, int> saved = Edited(*lib, secondProcessor);
        const std::string xml = Save(*lib, std::string(e.name) + ".preset");

        // Everything moved away, then the file opened.
        for (int c = 0; c < kNumControls; ++c) {
            lib->SetParamFromPlugin(kSlotControl1_1 + c, 1, 99);
            lib->SetParamFromPlugin(kSlotControl1_2 + c, 1, 99);
        }
        Settle();
        unit.clearReceived();
        ASSERT_TRUE(
            lib->OpenPresetFile(platform::cf::FileRef(folder / (std::string(e.name) + ".preset"))));
        Settle();
        EXPECT_EQ(Edited(*lib, secondProcessor), saved) << xml;
        // Applied value by value (the entries the reader kept), then the edit buffer asked for.
        EXPECT_EQ(static_cast<int>(unit.received(sim::proc::kParamValue).size()),
                  lib->GetXMLPresetHelper()->GetParamCount());
        EXPECT_GE(lib->GetXMLPresetHelper()->GetParamCount(), 17);
        EXPECT_EQ(unit.received(sim::proc::kPresetRequest).size(), 1u);
        for (int c = 0; c < kNumControls; ++c) {
            XParamVanta* p = lib->GetParamObj(kSlotControl1_1 + c);
            if (p->GetQELParamID() == 0) continue;
            EXPECT_EQ(
                unit.parameter({static_cast<std::uint16_t>(p->GetQELParamID()), kPosition_Proc1},
                               e.device),
                p->GetValueOrID())
                << "control " << c + 1;
        }
    }
}

TEST_F(VantaFilesTest, AFileThatChangesTheRoutingStillBringsItsControls) {
    sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::dualStereo);
    auto lib = Connected(kDualStereoA, unit);
    lib->SetParamFromPlugin(kSlotRouting, 4, 4);
    lib->SetParamFromPlugin(kSlotType1, 0, 31);
    lib->SetParamFromPlugin(kSlotControl1_1 + 10, 50, 99);  // control 11, whole routing only
    const int control11 = lib->GetParamObj(kSlotControl1_1 + 10)->GetValueOrID();
    Save(*lib, "whole.vantadsp");
    lib->SetParamFromPlugin(kSlotRouting, 0, 4);
    ASSERT_EQ(lib->GetParamObj(kSlotControl1_1 + 10)->GetQELParamID(), 0);
    const auto before = runloop::now();
    ASSERT_TRUE(lib->OpenPresetFile(platform::cf::FileRef(folder / "whole.vantadsp")));
    // The unit had its time to rebuild its path after the file's routing.
    EXPECT_GE(runloop::now() - before, 1500ms);
    EXPECT_TRUE(lib->IsRoutingWholeDNA());
    EXPECT_EQ(lib->GetParamObj(kSlotControl1_1 + 10)->GetValueOrID(), control11);
}

TEST_F(VantaFilesTest, FilesOfEarlierEditorsAndIncompleteEntriesOpen) {
    sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::stereo);
    auto lib = Connected(kStereo, unit);
    lib->SetParamFromPlugin(kSlotType1, 0, 31);  // Small Hall: 0x789 0x78B 0x79D ...
    Settle();
    const float control4 = lib->GetParamValue(static_cast<unsigned long>(kSlotControl1_1 + 3));
    unit.clearReceived();
    // Controls 1 to 3 of processor 1, an entry without its value and one without its ID, and an
    // empty name.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<VantaStereoPreset SchemaVersion=\"1.2\" "
        "xmlns=\"http://www.norvane.example/xml/preset\">\n"
        "<Name/>\n<Params>\n"
        "<Param><ID>1929</ID><Position>2</Position><Value>40</Value></Param>\n"
        "<Param><ID>1931</ID><Position>2</Position><Value>41</Value></Param>\n"
        "<Param><ID>1949</ID><Position>2</Position><Value>5</Value></Param>\n"
        "<Param><ID>3138</ID><Position>2</Position></Param>\n"
        "<Param><Position>2</Position><Value>7</Value></Param>\n"
        "</Params>\n</VantaStereoPreset>\n";
    files_test::WriteFile(folder / "old.vntstp", xml);
    ASSERT_TRUE(lib->OpenPresetFile(platform::cf::FileRef(folder / "old.vntstp")));
    Settle();
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotControl1_1)), 40.0f);
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotControl1_1 + 1)), 41.0f);
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotControl1_1 + 2)), 5.0f);
    EXPECT_EQ(lib->GetParamValue(static_cast<unsigned long>(kSlotControl1_1 + 3)), control4);
    // Three parameter messages, one edit-buffer request; the mix entry without a value sent
    // nothing.
    EXPECT_EQ(unit.received(sim::proc::kParamValue).size(), 3u);
    EXPECT_EQ(unit.received(sim::proc::kPresetRequest).size(), 1u);
    EXPECT_EQ(*lib->GetToneName(), "");
}

TEST_F(VantaFilesTest, AnotherModesFileIsRefusedAndNothingReachesTheUnit) {
    sim::SimulatedUnit& unit = AddUnit(sim::VantaMode::surround);
    auto lib = Connected(kSurround, unit);
    files_test::WriteFile(folder / "ds.vantadsp",
                          "<VantaDualStereoPreset SchemaVersion=\"1.2\"><Params><Param><ID>3138"
                          "</ID><Position>2</Position><Value>5</Value></Param></Params>"
                          "</VantaDualStereoPreset>");
    EXPECT_FALSE(lib->OpenPresetFile(platform::cf::FileRef(folder / "ds.vantadsp")));
    Settle();
    EXPECT_TRUE(unit.received().empty());
}

// The unit takes back only a dump of the mode it is in (the frames carry the mode's product): its
// own backups go back whole, another mode's is refused naming that mode, and nothing reaches it.
TEST_F(VantaFilesTest, ARestoreTakesTheBackupsOfTheUnitsModeAndNamesTheModeOfAnother) {
    auto dumpOf = [](sim::VantaMode mode) {
        sim::SimulatedUnit other(sim::vantaPersonality(mode),
                                 sim::EndpointNames::named("elsewhere"));
        return files_test::Concat(other.bulkDumpFrames());
    };
    files_test::WriteFile(folder / "Dual Stereo.syx", dumpOf(sim::VantaMode::dualStereo));
    files_test::WriteFile(folder / "Stereo.syx", dumpOf(sim::VantaMode::stereo));
    files_test::WriteFile(folder / "Surround.syx", dumpOf(sim::VantaMode::surround));
    {
        sim::SimulatedUnit pelko(sim::pelkoPersonality(), sim::EndpointNames::named("elsewhere"));
        files_test::WriteFile(folder / "pelko.syx", files_test::Concat(pelko.bulkDumpFrames()));
    }
    const std::pair<Editor, const char*> editors[] = {{kDualStereoA, "Dual Stereo"},
                                                      {kDualStereoB, "Dual Stereo"},
                                                      {kStereo, "Stereo"},
                                                      {kSurround, "Surround"}};
    for (const auto& [editor, modeName] : editors) {
        SCOPED_TRACE(editor.name);
        units.clear();
        sim::SimulatedUnit& unit = AddUnit(editor.unitMode);
        auto lib = Connected(editor, unit);
        // A backup this editor wrote goes back whole.
        lib->SaveBulkDumpFile(platform::cf::FileRef(folder / "backup.syx"));
        Settle();
        ASSERT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::succeeded);
        unit.clearReceived();
        lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "backup.syx"));
        Settle();
        EXPECT_EQ(lib->GetBulkDumpResult().outcome, BulkDumpResult::Outcome::succeeded)
            << lib->GetBulkDumpResult().why.text;
        EXPECT_EQ(unit.received(sim::proc::kBulkEnd).size(), 1u);
        for (const char* other : {"Dual Stereo", "Stereo", "Surround"}) {
            if (std::string_view(other) == modeName) continue;
            SCOPED_TRACE(other);
            unit.clearReceived();
            lib->OpenBulkDumpFile(platform::cf::FileRef(folder / (std::string(other) + ".syx")));
            Settle();
            const BulkDumpResult& result = lib->GetBulkDumpResult();
            EXPECT_EQ(result.outcome, BulkDumpResult::Outcome::refused);
            EXPECT_EQ(result.why.status, device::Status::otherMode) << result.why.text;
            EXPECT_NE(result.why.text.find(std::string("from the unit's ") + other + " mode"),
                      std::string::npos)
                << result.why.text;
            EXPECT_TRUE(unit.received().empty());
        }
        unit.clearReceived();
        lib->OpenBulkDumpFile(platform::cf::FileRef(folder / "pelko.syx"));
        Settle();
        EXPECT_EQ(lib->GetBulkDumpResult().why.status, device::Status::otherModel)
            << lib->GetBulkDumpResult().why.text;
        EXPECT_TRUE(unit.received().empty());
    }
}

}  // namespace
}  // namespace vanta_test
