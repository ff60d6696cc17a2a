// PelkoEditor's sheets and file dialogs end to end: the bundle loaded through the registry as a
// host loads it, its view in a window, QV-Edit's command words through property 70001, a person
// answering the sheets and dialogs, against a simulated Pelko unit on the manual clock. The test
// sees the unit, the Audio Unit's properties and the windows, never the view's inside.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "device/protocol/XDeviceMsgIDs.h"
#include "platform/au/carbon_view_base.h"
#include "platform/ui/ui.h"
#include "tests/editor/sheet_e2e_fixture.h"

namespace editor_test {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using platform::fourCharCode;

constexpr sim::ParamKey kTimeDisplay{kParamID_MSorBPM, 0};

class EditorSheets : public SheetFixture {
protected:
    // PelkoEditor's view in a window, as a host makes it; the view's creation status.
    au::OSStatus OpenView(au::ComponentInstance unit) { return OpenViewOfWidth(unit, 640); }
    // Connected, names in, and the view shows the unit's program (the view, not the test, reads
    // the changed flag): its preset popup is filled, the first knob shows its parameter.
    bool ViewReady(au::ComponentInstance unit) {
        return runUntil([&] {
                   ui::View* presets = mPane->findByID({fourCharCode("Pres"), 0});
                   ui::View* knob = mPane->findByID({fourCharCode("AUid"), 65006});
                   float v = 0;
                   au::getParameter(unit, 6, au::kScopeGlobal, 0, &v);
                   return connected(unit) && presets && presets->maximum() > 150 && knob &&
                          v != 0 && knob->value() == std::lround(v);
               }) &&
               (settle(20), true);
    }
    std::string SheetText() { return TextOf(kBulkDumpText); }
};

TEST_F(EditorSheets, StoreAndRenameChangeTheUnitsPresetsAndTheEditorsNames) {
    sim::SimulatedUnit& sim = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_EQ(OpenView(unit), au::noErr);
    ASSERT_TRUE(ViewReady(unit));
    // Store the edit buffer in slot 5 under a new name.
    const sim::ParamMap program = sim.editBuffer();
    ASSERT_NE(sim.preset(sim::kBankUser, 4)->params, program);
    Command(unit, "xsps");
    FillAndOK(5, "Bright Room");
    EXPECT_EQ(sim.preset(sim::kBankUser, 4)->name, "Bright Room");
    EXPECT_EQ(sim.preset(sim::kBankUser, 4)->params, program);
    EXPECT_TRUE(runUntil(
        [&] { return UserNames(unit).size() > 4 && UserNames(unit)[4] == "Bright Room"; }));
    // Rename slot 2.
    const sim::ParamMap second = sim.preset(sim::kBankUser, 1)->params;
    Command(unit, "xrps");
    FillAndOK(2, "Renamed");
    EXPECT_EQ(sim.preset(sim::kBankUser, 1)->name, "Renamed");
    EXPECT_EQ(sim.preset(sim::kBankUser, 1)->params, second);
    EXPECT_TRUE(
        runUntil([&] { return UserNames(unit).size() > 1 && UserNames(unit)[1] == "Renamed"; }));
}

TEST_F(EditorSheets, APresetSavedToAFileOpensAgainAndGoesIntoAnotherSlot) {
    sim::SimulatedUnit& sim = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_EQ(OpenView(unit), au::noErr);
    ASSERT_TRUE(ViewReady(unit));
    // The program's own values (position 0 holds the unit-wide settings).
    auto program = [&] {
        sim::ParamMap values = sim.editBuffer();
        std::erase_if(values, [](const auto& entry) { return entry.first.position == 0; });
        return values;
    };
    const sim::ParamMap saved = program();
    // Every value of the saved program is in `values` (a program sent to the unit lands in its
    // edit buffer over what was there).
    auto holdsSaved = [&](const sim::ParamMap& values) {
        return std::all_of(saved.begin(), saved.end(), [&](const auto& entry) {
            const auto it = values.find(entry.first);
            return it != values.end() && it->second == entry.second;
        });
    };
    mPerson.Answer(ui::FileDialogAnswer::save(mFolder, "Saved.pelkp"));
    Command(unit, "save");
    ASSERT_TRUE(fs::exists(mFolder / "Saved.pelkp"));
    // Another program on the unit.
    ASSERT_EQ(au::setPropertyValue<std::int32_t>(unit, kQovProperty_LoadPreset, 120), au::noErr);
    ASSERT_TRUE(runUntil([&] { return !holdsSaved(program()); }));
    settle(20);
    // The file opens into the edit buffer, then goes into slot 7.
    mPerson.Answer(ui::FileDialogAnswer::open(mFolder / "Saved.pelkp"));
    Command(unit, "open");
    EXPECT_TRUE(runUntil([&] { return holdsSaved(program()); }));
    settle(20);
    Command(unit, "xsps");
    FillAndOK(7, "From File");
    EXPECT_EQ(sim.preset(sim::kBankUser, 6)->name, "From File");
    EXPECT_TRUE(holdsSaved(sim.preset(sim::kBankUser, 6)->params));
    EXPECT_TRUE(mPerson.alerts.empty());
}

TEST_F(EditorSheets, TheUnitsMemoryBackedUpAndRestoredIsWhatItWas) {
    sim::SimulatedUnit& sim = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_EQ(OpenView(unit), au::noErr);
    ASSERT_TRUE(ViewReady(unit));
    const std::vector<sim::Bytes> memory = sim.bulkDumpFrames();
    const std::vector<std::string> names = UserNames(unit);
    // Back up.
    mPerson.Answer(ui::FileDialogAnswer::save(mFolder, "unit.syx"));
    Command(unit, "xbkp");
    ASSERT_TRUE(runUntil([&] { return SheetText() == "The backup is complete."; }));
    ASSERT_TRUE(Click(kOK));
    EXPECT_EQ(Sheet(), nullptr);
    sim::Bytes file;
    {
        std::ifstream in(mFolder / "unit.syx", std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    sim::Bytes expected;
    for (const sim::Bytes& f : memory)
        expected.insert(expected.end(), f.begin(), f.end());
    EXPECT_EQ(file, expected);
    // The memory changes: presets stored and renamed, a unit-wide setting.
    Command(unit, "xsps");
    FillAndOK(3, "Overwritten");
    Command(unit, "xrps");
    FillAndOK(9, "Renamed too");
    sim.setParameter(kTimeDisplay, 1 - sim.parameter(kTimeDisplay).value_or(0));
    ASSERT_NE(sim.bulkDumpFrames(), memory);
    // Restore: the unit's memory is what it was, and the editor's names follow.
    mPerson.Answer(ui::FileDialogAnswer::open(mFolder / "unit.syx"));
    Command(unit, "xres");
    settle(50);
    EXPECT_TRUE(mPerson.alerts.empty());
    // Once the last frame has gone out, not before.
    EXPECT_EQ(SheetText(), "The restore is complete: every frame went out to the unit.");
    EXPECT_EQ(sim.bulkDumpFrames(), memory);
    EXPECT_TRUE(runUntil([&] { return UserNames(unit) == names; }));
}

// --- a nib that lacks what a sheet needs

class BrokenNib : public EditorSheets {
protected:
    void TearDown() override {
        EditorSheets::TearDown();
        au::rescanComponents();
    }
    // A copy of the PelkoEditor bundle, found first on the plug-in path, whose nib lost the control
    // with `attribute` inside window `window` (or, given a `replacement`, has the attribute's text
    // replaced there).
    void UseBundleWithout(const std::string& window, const std::string& attribute,
                          const std::string& replacement = "") {
        const fs::path copy = mFolder / "plugins" / "PelkoEditor";
        fs::remove_all(copy);
        fs::create_directories(copy.parent_path());
        fs::copy(fs::path(QV_PLUGIN_DIR_FOR_TESTS) / "PelkoEditor", copy,
                 fs::copy_options::recursive);
        const fs::path nib = copy / "Resources" / "window.nib";
        std::ifstream in(nib);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const auto start = text.find("<window name=\"" + window + "\"");
        ASSERT_NE(start, std::string::npos);
        const auto end = text.find("</window>", start);
        const auto at = text.find(attribute, start);
        ASSERT_LT(at, end);
        if (!replacement.empty()) {
            text.replace(at, attribute.size(), replacement);
        } else {
            const auto from = text.rfind("<control", at);
            const auto to = text.find("/>", at) + 2;
            text.erase(from, to - from);
        }
        std::ofstream(nib) << text;
        ::setenv(au::kPluginPathVariable, copy.parent_path().c_str(), 1);
        au::rescanComponents();
    }
};

TEST_F(BrokenNib, ASheetMadeWithTheViewFailsTheViewsCreationWithTheLookupsStatus) {
    struct Case {
        const char* window;
        const char* attribute;
        const char* replacement;
        au::OSStatus status;
    };
    const Case cases[] = {
        {"sheetRename", R"(id="edtx/1")", "", -30584},
        {"sheetUpdate", R"(id="succ/1")", "", -30584},
        // The window under another name: the code finds no "sheetDevSelect".
        {"sheetDevSelect", R"(name="sheetDevSelect")", R"(name="sheetElsewhere")", -5600},
    };
    addUnit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        UseBundleWithout(c.window, c.attribute, c.replacement);
        mTrace.clear();
        au::ComponentInstance unit = open();
        EXPECT_EQ(OpenView(unit), c.status);
        EXPECT_EQ(mPane, nullptr);
        EXPECT_TRUE(mTrace.contains("ERROR"));
        mViewInstance.reset();
        mWindow.reset();
        mInstances.clear();
        platform::runloop::runPending();
    }
}

TEST_F(BrokenNib, AStoreSheetThatCannotBeMadeIsNotShownAndTheViewRunsOn) {
    addUnit();
    UseBundleWithout("sheetStore", R"(id="POPB/1")");
    au::ComponentInstance unit = open();
    ASSERT_EQ(OpenView(unit), au::noErr);
    ASSERT_TRUE(ViewReady(unit));
    mTrace.clear();
    Command(unit, "xsps");
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_TRUE(mTrace.contains("ERROR"));
    // The view runs on: another sheet shows.
    Command(unit, "xrps");
    EXPECT_NE(Sheet(), nullptr);
}

}  // namespace
}  // namespace editor_test
