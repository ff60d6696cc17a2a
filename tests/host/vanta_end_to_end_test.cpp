// QV-Edit against simulated Vanta units through the real Vanta editor bundles and their views: a
// Stereo unit and a Dual Stereo unit identified by their modes, the toolbar's items and tags, each
// item opening its editor on its unit (and engine), the browser following that editor.
#include <algorithm>

#include "boundary/EditorAUProperties.h"
#include "boundary/connection_states.h"
#include "platform/au/audio_unit.h"
#include "platform/four_char_code.h"
#include "platform/ui/input.h"
#include "tests/host/host_fixture.h"

using platform::operator""_4cc;

namespace host_test {
namespace {

class VantaEndToEnd : public HostFixture {
protected:
    // Started, the splash gone, the first unit's editor open with its names.
    void startUp() {
        ASSERT_NE(start(), nullptr);
        ASSERT_GE(tickUntil([&] {
                      return mController->poofCount() == -1 && mController->namesLoaded() &&
                             mController->currentEditor() != nullptr;
                  }),
                  0);
    }
    // Opens the editor of a toolbar item as a person's click does, and waits for its names.
    void open(const std::string& item) {
        ASSERT_TRUE(mController->mainToolbar()->clickItem(item)) << item;
        ASSERT_GE(tickUntil([&] {
                      return mController->namesLoaded() && mController->currentEditor() != nullptr;
                  }),
                  0)
            << item;
    }
    std::string editorName() const {
        const auto record = platform::au::instanceRecord(mController->currentAudioUnitInstance());
        return record ? record->name : "";
    }
    std::uint32_t viewSubtype() const {
        return mController->currentEditor()->viewDescription().componentSubType;
    }
    std::vector<std::string> identifiers() const {
        std::vector<std::string> ids;
        for (const auto& item : mController->mainToolbar()->items())
            ids.push_back(item->itemIdentifier());
        return ids;
    }
    void clickBank(TreeNode* node) {
        app::OutlineView* o = mController->outline();
        ui::input::click(*mController->mainWindow(),
                         o->convertToWindow(o->rectOfRow(o->rowForItem(node)).center()));
        mClock.clock().advanceTo(mClock.clock().now() + std::chrono::seconds(1));
    }
};

TEST_F(VantaEndToEnd, AStereoAndADualStereoUnitEachOpenTheirEditors) {
    sim::SimulatedUnit& stereo = addVanta(sim::VantaMode::stereo);
    sim::SimulatedUnit& dual = addVanta(sim::VantaMode::dualStereo);
    startUp();
    // One item for the Stereo unit, one per engine of the Dual Stereo unit; the tags name the
    // editor and the unit's place among the Vanta units.
    const std::vector<std::string> items{"Vanta-0", "Vanta(A)-1", "Vanta(B)-1"};
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(identifiers()[i], items[i]);
    EXPECT_EQ(mController->tags(), (std::vector<int>{4001, 2002, 3002}));

    // The first unit's editor opens by itself.
    EXPECT_EQ(editorName(), "NORVANE: VantaStereo");
    EXPECT_EQ(viewSubtype(), "VnSV"_4cc);
    EXPECT_TRUE(stereo.guiMode());
    EXPECT_EQ(mController->factoryNames()[0], stereo.preset(sim::kBankFactory, 0)->name);

    struct Engine {
        const char* item;
        const char* editor;
        std::uint32_t view;
        int device;
    };
    for (const Engine& e : {Engine{"Vanta(B)-1", "NORVANE: VantaDualStereoB", "VnBV"_4cc, 1},
                            Engine{"Vanta(A)-1", "NORVANE: VantaDualStereoA", "VnDV"_4cc, 0}}) {
        SCOPED_TRACE(e.item);
        open(e.item);
        EXPECT_EQ(editorName(), e.editor);
        EXPECT_EQ(viewSubtype(), e.view);
        // The editor talks to the second Vanta unit, and to its own engine.
        EXPECT_GE(tickUntil([&] { return dual.guiMode(e.device); }), 0);
        clickBank(mController->userBankNode());
        clickTableRow(6);
        EXPECT_GE(tickUntil([&] {
                      return dual.currentBank(e.device) == sim::kBankUser &&
                             dual.currentPreset(e.device) == 6;
                  }),
                  0);
    }
    // Each engine kept what was chosen for it; the Stereo unit was left alone.
    EXPECT_EQ(dual.currentPreset(0), 6);
    EXPECT_EQ(dual.currentPreset(1), 6);
    EXPECT_EQ(stereo.currentBank(), sim::kBankFactory);
    // Nothing went wrong on the way.
    EXPECT_FALSE(mTrace.contains("ERROR")) << mTrace.text();
}

TEST_F(VantaEndToEnd, AnItemsEditorTalksToItsUnitWhenAUnitWithoutAnEditorStandsBeforeIt) {
    struct Case {
        const char* what;
        sim::Personality first;  // a Vanta unit that gets no item
        bool firstSilent;
        sim::VantaMode second;
        std::vector<std::pair<std::string, int>> items;  // item, engine (device) of the unit
    };
    sim::Personality fifthMode = sim::vantaPersonality(sim::VantaMode::stereo);
    fifthMode.identities = {sim::Identity{0x00, 5}};
    const Case cases[] = {
        {"a silent unit, then a Stereo one",
         sim::vantaPersonality(sim::VantaMode::stereo),
         true,
         sim::VantaMode::stereo,
         {{"Vanta-1", 0}}},
        {"a unit in mode 5, then a Dual Stereo one",
         fifthMode,
         false,
         sim::VantaMode::dualStereo,
         {{"Vanta(A)-1", 0}, {"Vanta(B)-1", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimulatedUnit& first = addUnit(c.first);
        first.setSilent(c.firstSilent);
        sim::SimulatedUnit& second = addVanta(c.second);
        startUp();
        for (const auto& [item, device] : c.items) {
            SCOPED_TRACE(item);
            open(item);
            EXPECT_TRUE(second.guiMode(device));
            EXPECT_EQ(mController->factoryNames()[0], second.preset(sim::kBankFactory, 0)->name);
            // A preset chosen in the browser is loaded on that unit, and on no other.
            clickBank(mController->userBankNode());
            clickTableRow(3);
            EXPECT_GE(tickUntil([&] {
                          return second.currentBank(device) == sim::kBankUser &&
                                 second.currentPreset(device) == 3;
                      }),
                      0);
        }
        EXPECT_FALSE(first.guiMode());
        EXPECT_EQ(first.currentBank(), sim::kBankFactory);
        app::Application::shared().reset();
        platform::midi::bus::settle();
        mUnits.clear();
    }
}

TEST_F(VantaEndToEnd, TheSurroundUnitsTwentyFivePresetBanksInTheBrowser) {
    sim::SimulatedUnit& surround = addVanta(sim::VantaMode::surround);
    startUp();
    EXPECT_EQ(identifiers().front(), "Vanta");
    EXPECT_EQ(mController->tags().front(), 5001);
    EXPECT_EQ(editorName(), "NORVANE: VantaSurround");
    EXPECT_EQ(viewSubtype(), "VnRV"_4cc);
    EXPECT_EQ(mController->userNames().size(), 25u);
    EXPECT_EQ(mController->factoryNames().size(), 25u);
    EXPECT_EQ(mController->factoryNames()[24], surround.preset(sim::kBankFactory, 24)->name);
    // The last factory preset picked in the browser is loaded on the unit; one loaded on the
    // unit's panel is followed by the browser.
    clickBank(mController->factoryBankNode());
    clickTableRow(24);
    EXPECT_GE(tickUntil([&] {
                  return surround.currentBank() == sim::kBankFactory &&
                         surround.currentPreset() == 24;
              }),
              0);
    surround.frontPanelLoadPreset(sim::kBankUser, 20);
    EXPECT_GE(tickUntil([&] {
                  return mController->currentBank() == AppController::kUserBank &&
                         mController->presetTable()->selectedRow() == 20;
              }),
              0);
    // Quitting takes the unit out of GUI mode.
    app::Application::shared().terminate();
    tick(5);
    EXPECT_FALSE(surround.guiMode());
}

// A Vanta unit switched off and on again in another mode, under the same endpoint names: the
// editor open loses its unit, QV-Edit's toolbar takes the items of the unit's new mode, and they
// open that mode's editor on it. Switched back, the toolbar follows again.
TEST_F(VantaEndToEnd, TheToolbarFollowsAUnitRestartedInAnotherMode) {
    sim::SimulatedUnit& vanta = addVanta(sim::VantaMode::dualStereo);
    startUp();
    auto has = [&](const std::string& id) {
        const std::vector<std::string> ids = identifiers();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    ASSERT_TRUE(has("Vanta(A)") && has("Vanta(B)"));
    ASSERT_EQ(editorName(), "NORVANE: VantaDualStereoA");
    const platform::au::ComponentInstance dual = mController->currentAudioUnitInstance();

    auto restart = [&](sim::VantaMode mode) {
        vanta.unplug();
        tick(5);
        vanta.restartAs(sim::vantaPersonality(mode));
    };
    restart(sim::VantaMode::stereo);
    ASSERT_GE(tickUntil([&] { return has("Vanta") && !has("Vanta(A)") && !has("Vanta(B)"); }), 0)
        << identifiers().size() << " items";
    EXPECT_EQ(mController->tags(), (std::vector<int>{4001}));
    // The Dual Stereo editor is still open and says it has no unit.
    EXPECT_EQ(mController->currentAudioUnitInstance(), dual);
    EXPECT_EQ(platform::au::getPropertyValue<std::int32_t>(dual, kQovProperty_MIDIConnState),
              kMIDIConnState_Failed);
    open("Vanta");
    EXPECT_EQ(editorName(), "NORVANE: VantaStereo");
    EXPECT_TRUE(vanta.guiMode());

    restart(sim::VantaMode::dualStereo);
    ASSERT_GE(tickUntil([&] { return has("Vanta(A)") && has("Vanta(B)") && !has("Vanta"); }), 0);
    EXPECT_EQ(mController->tags(), (std::vector<int>{2001, 3001}));
    open("Vanta(B)");
    EXPECT_EQ(editorName(), "NORVANE: VantaDualStereoB");
    EXPECT_TRUE(vanta.guiMode(1));
}

}  // namespace
}  // namespace host_test
