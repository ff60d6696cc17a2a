// The Vanta and Tarno editors' sheets, drawer and error sheet end to end: each bundle loaded
// through the registry as a host loads it, its view in a window, QV-Edit's command words through
// property 70001, a person answering the sheets and dialogs, against the simulated unit of the
// build on the manual clock. The builds are a table; where they differ the table says how.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/au/carbon_view_base.h"
#include "platform/ui/ui.h"
#include "sim/tarno_personality.h"
#include "sim/vanta_personality.h"
#include "tests/editor/sheet_e2e_fixture.h"
#include "tests/support/open_editor.h"

namespace editor_test {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using platform::fourCharCode;

constexpr ui::ControlID kMessage{fourCharCode("Emsg"), 0};
constexpr ui::ControlID kSendGain{fourCharCode("hwpi"), 1};
constexpr int kBlockSendGain = 3;

constexpr const char* kVantaNoUnit =
    " A QV device cannot be found. Please close the editor and check connections before "
    "relaunch.";

struct Build {
    const char* name;
    const char* component;
    sim::Personality (*unit)();
    const char* noUnitText;
    const char* twoUnitsText;
    // The drawer stays open while its faders move (each step applied), else the first change
    // closes it.
    bool drawerStaysOpen;
    double drawerOffset;
    int engine = 0;  // of the unit the editor edits
};

const Build kBuilds[] = {
    {"VantaDualStereoA", "NORVANE: VantaDualStereoA",
     [] { return sim::vantaPersonality(sim::VantaMode::dualStereo); }, kVantaNoUnit,
     " Multiple QV devices are not supported. Please close the editor and relaunch again.", false,
     20},
    {"VantaDualStereoB", "NORVANE: VantaDualStereoB",
     [] { return sim::vantaPersonality(sim::VantaMode::dualStereo); }, kVantaNoUnit,
     " Multiple QV devices are not supported. Please close the editor and relaunch again.", false,
     20, 1},
    {"VantaStereo", "NORVANE: VantaStereo",
     [] { return sim::vantaPersonality(sim::VantaMode::stereo); }, kVantaNoUnit,
     " Multiple QV devices are not supported. Please close the editor and relaunch again.", false,
     20},
    {"VantaSurround", "NORVANE: VantaSurround",
     [] { return sim::vantaPersonality(sim::VantaMode::surround); }, kVantaNoUnit,
     " Multiple QV devices are not supported. Please close the editor and relaunch again.", false,
     20},
    {"Tarno", "NORVANE: Tarno", [] { return sim::tarnoPersonality(); }, kVantaNoUnit,
     " Muliple QV devices found. Please use menu 'Select Device' to choose one.", true, 60},
};

class BuildSheets : public SheetFixture, public ::testing::WithParamInterface<Build> {
protected:
    sim::SimulatedUnit& AddUnit() {
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(GetParam().unit()));
        return *mUnits.back();
    }
    au::ComponentInstance OpenUnit() {
        mInstances.push_back(test_editors::openEditorNamed(GetParam().component));
        return mInstances.back().get();
    }
    // The unit's view in a window wide enough for every build, as a host makes it.
    void OpenView(au::ComponentInstance unit) { ASSERT_EQ(OpenViewOfWidth(unit, 840), au::noErr); }
    // Connected with the names in, and the view has run a while on them.
    bool ViewReady(au::ComponentInstance unit) {
        return runUntil([&] { return connected(unit) && !UserNames(unit).empty(); }) &&
               (settle(40), true);
    }
};

std::string BuildName(const ::testing::TestParamInfo<Build>& info) {
    return info.param.name;
}

TEST_P(BuildSheets, StoreAndRenameReachTheUnit) {
    AddUnit();
    au::ComponentInstance unit = OpenUnit();
    OpenView(unit);
    ASSERT_TRUE(ViewReady(unit));
    EXPECT_EQ(Sheet(), nullptr);  // a connected unit: no error sheet
    Command(unit, "xsps");
    FillAndOK(5, "Bright Room");
    EXPECT_TRUE(runUntil([&] {
        const auto names = UserNames(unit);
        return names.size() > 4 && names[4] == "Bright Room";
    }));
    Command(unit, "xrps");
    FillAndOK(2, "Renamed");
    EXPECT_TRUE(runUntil([&] {
        const auto names = UserNames(unit);
        return names.size() > 1 && names[1] == "Renamed";
    }));
    EXPECT_EQ(Sheet(), nullptr);
}

TEST_P(BuildSheets, TheErrorSheetSaysOnceWhenNoUnitOrTwoAreThere) {
    struct Case {
        int units;
        std::string text;
    };
    for (const Case& c : {Case{0, GetParam().noUnitText}, Case{2, GetParam().twoUnitsText}}) {
        SCOPED_TRACE(c.units);
        for (int i = 0; i < c.units; ++i)
            AddUnit();
        au::ComponentInstance unit = OpenUnit();
        OpenView(unit);
        ASSERT_TRUE(runUntil([&] { return Sheet() != nullptr; }, 600));
        EXPECT_EQ(Sheet()->name(), "sheetError");
        EXPECT_EQ(TextOf(kMessage), c.text);
        // OK hides it; the view never shows it again.
        ASSERT_TRUE(Click(kOK));
        EXPECT_EQ(Sheet(), nullptr);
        settle(200);
        EXPECT_EQ(Sheet(), nullptr);
        mViewInstance.reset();
        mWindow.reset();
        mInstances.clear();
        platform::runloop::runPending();
        mUnits.clear();
    }
}

TEST_P(BuildSheets, TheDeviceSelectSheetConnectsTheChosenOfTwoUnits) {
    AddUnit();
    sim::SimulatedUnit& second = AddUnit();
    au::ComponentInstance unit = OpenUnit();
    OpenView(unit);
    ASSERT_TRUE(runUntil([&] { return Sheet() != nullptr; }, 600));
    ASSERT_TRUE(Click(kOK));
    Command(unit, "xdsl");
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(Sheet()->findByID(kPopup)->maximum(), 2);
    FillAndOK(2, "");
    EXPECT_TRUE(runUntil([&] { return connected(unit); }));
    EXPECT_EQ(word(unit, kQovProperty_MIDIDeviceIndex), 2);
    EXPECT_TRUE(runUntil([&] { return second.guiMode(GetParam().engine); }));
}

TEST_P(BuildSheets, TheUnitsMemoryBackedUpAndRestoredThroughTheSheets) {
    sim::SimulatedUnit& sim = AddUnit();
    au::ComponentInstance unit = OpenUnit();
    OpenView(unit);
    ASSERT_TRUE(ViewReady(unit));
    const std::vector<sim::Bytes> memory = sim.bulkDumpFrames();
    const std::vector<std::string> names = UserNames(unit);
    mPerson.Answer(ui::FileDialogAnswer::save(mFolder, "unit.syx"));
    Command(unit, "xbkp");
    ASSERT_TRUE(runUntil([&] { return TextOf(kBulkDumpText) == "The backup is complete."; }));
    ASSERT_TRUE(Click(kOK));
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_TRUE(fs::file_size(mFolder / "unit.syx") > 0);
    // The memory changes, then the backup goes back.
    Command(unit, "xrps");
    FillAndOK(3, "Renamed too");
    ASSERT_NE(sim.bulkDumpFrames(), memory);
    mPerson.Answer(ui::FileDialogAnswer::open(mFolder / "unit.syx"));
    Command(unit, "xres");
    settle(50);
    EXPECT_TRUE(mPerson.alerts.empty());
    // Once the last frame has gone out, not before.
    EXPECT_EQ(TextOf(kBulkDumpText), "The restore is complete: every frame went out to the unit.");
    EXPECT_EQ(sim.bulkDumpFrames(), memory);
    EXPECT_TRUE(runUntil([&] { return UserNames(unit) == names; }));
}

TEST_P(BuildSheets, TheDrawersFaderReachesTheAudioUnit) {
    AddUnit();
    au::ComponentInstance unit = OpenUnit();
    OpenView(unit);
    ASSERT_TRUE(ViewReady(unit));
    Command(unit, "Stup");
    settle(30);  // the drawer's animation
    ASSERT_EQ(mWindow->attachedDrawers().size(), 1u);
    ui::Window& drawer = *mWindow->attachedDrawers().front();
    ASSERT_EQ(drawer.drawerState(), ui::DrawerState::open);
    EXPECT_EQ(drawer.drawerLeadingOffset(), GetParam().drawerOffset);
    EXPECT_EQ(drawer.drawerTrailingOffset(), GetParam().drawerOffset);
    float* block = nullptr;
    std::uint32_t size = sizeof block;
    ASSERT_EQ(
        au::getProperty(unit, kQovProperty_HardwareInsertBlock, au::kScopeGlobal, 1, &block, &size),
        au::noErr);
    ASSERT_NE(block, nullptr);
    ui::View* fader = drawer.findByID(kSendGain);
    ASSERT_NE(fader, nullptr);
    // A drag in steps: each step's value is in the block at once.
    const double width = fader->bounds().width();
    ui::Point at = fader->convertToWindow(fader->bounds().center());
    ASSERT_TRUE(ui::input::mouseDown(drawer, at));
    int applied = 0;
    for (int step = 0; step < 4; ++step) {
        at.x += width / 10;
        const std::int32_t before = fader->value();
        ui::input::mouseDragged(drawer, at);
        if (fader->value() == before) continue;
        ++applied;
        if (GetParam().drawerStaysOpen || applied == 1) {
            EXPECT_EQ(block[kBlockSendGain], float(fader->value())) << "step " << step;
        }
    }
    ui::input::mouseUp(drawer, at);
    EXPECT_GE(applied, 2);
    settle(30);
    if (GetParam().drawerStaysOpen) {
        EXPECT_EQ(drawer.drawerState(), ui::DrawerState::open);
        EXPECT_EQ(block[kBlockSendGain], float(fader->value()));
    } else {
        EXPECT_EQ(drawer.drawerState(), ui::DrawerState::closed);
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, BuildSheets, ::testing::ValuesIn(kBuilds), BuildName);

}  // namespace
}  // namespace editor_test
