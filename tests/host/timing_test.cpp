// The host's timer, tick by tick, against simulated units and the recording plug-ins: when the
// toolbar is built, the editor opened, the names read, the control-menu request written and the
// browser's selection set; nothing while the main window is hidden; quitting.
#include "boundary/EditorAUProperties.h"
#include "tests/host/host_fixture.h"
#include "tests/host/recording_plugins.h"

namespace host_test {
namespace {

class Timing : public RecordingHostFixture {
protected:
    void SetUp() override {
        RecordingHostFixture::SetUp();
        recorder().script.userNames = names("User", 99);
        recorder().script.factoryNames = names("Factory", 99);
        recorder().script.currentPreset = 7;
    }
    // Stamps calls with the host's own tick count (a pause in the timer's callback, the poof's,
    // makes the next callback come twice within one tick of the test).
    void stampWithHostTicks() {
        recorder().tickSource = [this] { return mController ? mController->timerTicks() : 0; };
    }

    static std::vector<std::string> names(const std::string& stem, int n) {
        return numberedNames(stem, n);
    }

    // The tick each milestone was reached at (-1: never), watched over `ticks` ticks.
    struct Milestones {
        int toolbar = -1;
        int editor = -1;
        int names = -1;
        int hideMenu = -1;
        int selection = -1;
        std::string opened;
    };
    Milestones watch(int ticks) {
        stampWithHostTicks();
        Milestones m;
        for (int i = 0; i < ticks; ++i) {
            tick();
            const int host = mController->timerTicks();
            if (m.toolbar < 0 && !mController->isWaitingForMIDIReady()) m.toolbar = host;
            if (m.editor < 0 && mController->currentEditor()) {
                m.editor = host;
                m.opened =
                    platform::au::instanceRecord(mController->currentAudioUnitInstance())->name;
            }
            if (m.selection < 0 && mController->presetTable()->selectedRow() >= 0)
                m.selection = host;
        }
        m.names = recorder().firstTick(kQovProperty_UserPresetNames, false);
        m.hideMenu = recorder().firstTick(kQovProperty_HideControlMenu, true);
        return m;
    }
};

TEST_F(Timing, MilestonesOfEachStart) {
    struct Case {
        const char* what;
        std::function<void(Timing&)> units;
        Milestones expected;
    };
    // The splash ends at tick 33 and shows the windows; tick 4 of the property cycle marks the
    // unit's current preset (tick 36), and the names come at its first tick 0, 8 counted ticks
    // after the splash (tick 41).
    const Case cases[] = {
        {"one Pelko", [](Timing& t) { t.addPelko(); }, {1, 2, 41, 41, 36, "NORVANE: Pelko"}},
        {"no unit", [](Timing&) {}, {1, -1, -1, -1, -1, ""}},
        {"a silent Vanta, then a Pelko",
         [](Timing& t) {
             t.addVanta(sim::VantaMode::stereo).setSilent(true);
             t.addPelko();
         },
         // Given up 3 s after it was asked at tick 1.
         {31, 32, 41, 41, 36, "NORVANE: Pelko"}},
        {"Vanta Stereo and Vanta Dual Stereo",
         [](Timing& t) {
             t.addVanta(sim::VantaMode::stereo);
             t.addVanta(sim::VantaMode::dualStereo);
         },
         // Unit 0 asked at tick 1, unit 1 at tick 2, ready at tick 3.
         {3, 4, 41, 41, 36, "NORVANE: VantaStereo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder().reset();
        recorder().script.userNames = names("User", 99);
        recorder().script.factoryNames = names("Factory", 99);
        recorder().script.currentPreset = 7;
        mTick = 0;
        c.units(*this);
        ASSERT_NE(start(), nullptr);
        const Milestones m = watch(50);
        EXPECT_EQ(m.toolbar, c.expected.toolbar);
        EXPECT_EQ(m.editor, c.expected.editor);
        EXPECT_EQ(m.opened, c.expected.opened);
        EXPECT_EQ(m.names, c.expected.names);
        EXPECT_EQ(m.hideMenu, c.expected.hideMenu);
        EXPECT_EQ(m.selection, c.expected.selection);
        if (c.expected.selection > 0) {
            EXPECT_EQ(mController->presetTable()->selectedRow(), 7);
        }
        app::Application::shared().reset();
        platform::midi::bus::settle();
        mUnits.clear();
    }
}

TEST_F(Timing, NoPropertyTrafficWhileTheMainWindowIsHidden) {
    addPelko();
    ASSERT_NE(start(), nullptr);
    tick(32);  // the editor is open, the splash still shows
    ASSERT_NE(mController->currentEditor(), nullptr);
    for (const Call& c : recorder().calls)  // only the opening's unit position
        EXPECT_TRUE(c.set && c.id == kQovProperty_MIDIDeviceIndex) << c.id << " at " << c.tick;

    pastSplash();
    tick(20);
    ASSERT_TRUE(mController->namesLoaded());
    const std::size_t before = recorder().calls.size();
    const int counter = mController->propertyCounter();
    mController->mainWindow()->hide();
    tick(30);
    EXPECT_EQ(recorder().calls.size(), before);
    EXPECT_EQ(mController->propertyCounter(), counter);
    mController->showAllWindows();
    tick(9);
    EXPECT_GT(recorder().calls.size(), before);
}

TEST_F(Timing, NewNamesFlagReloadsOncePerFlag) {
    addPelko();
    ASSERT_NE(start(), nullptr);
    stampWithHostTicks();
    pastSplash();
    tick(30);
    EXPECT_EQ(recorder().of(kQovProperty_UserPresetNames, false).size(), 1u);
    // One tick 0 sees the flag, the next one reloads; without another flag nothing more.
    recorder().script.userNames = names("Renamed", 99);
    recorder().script.hostNewNames = true;
    tick(9 * 6);
    EXPECT_EQ(recorder().of(kQovProperty_UserPresetNames, false).size(), 2u);
    EXPECT_EQ(mController->userNames().front(), "Renamed 1");
    // The 95016 request goes out once a cycle, whatever happens.
    const auto hides = recorder().of(kQovProperty_HideControlMenu, true);
    ASSERT_GE(hides.size(), 2u);
    EXPECT_EQ(hides[1].tick - hides[0].tick, 9);
}

TEST_F(Timing, QuitWithAnEditorTakesTheUnitOutOfGuiModeFirstAndClosesItOnce) {
    addPelko();
    ASSERT_NE(start(), nullptr);
    pastSplash();
    recorder().calls.clear();
    recorder().events.clear();
    app::Application::shared().terminate();
    ASSERT_FALSE(recorder().calls.empty());
    EXPECT_TRUE(recorder().calls.front().set);
    EXPECT_EQ(recorder().calls.front().id, kQovProperty_GUIModeOff);
    EXPECT_EQ(recorder().events, (std::vector<std::string>{"close NORVANE: Pelko"}));
    EXPECT_EQ(mController->currentEditor(), nullptr);
    EXPECT_TRUE(mController->midiPort()->IsClosing());
    EXPECT_FALSE(mController->pollTimer());
    // The controller going away closes nothing again.
    app::Application::shared().reset();
    EXPECT_EQ(recorder().count("close"), 1);
}

TEST_F(Timing, QuitWithoutAnEditorStillClosesTheMidiInput) {
    ASSERT_NE(start(), nullptr);
    tick(3);
    app::Application::shared().terminate();
    EXPECT_TRUE(recorder().calls.empty());  // the GUI-mode write found no plug-in
    EXPECT_TRUE(mController->midiPort()->IsClosing());
    EXPECT_EQ(recorder().count("close"), 0);
}

TEST_F(Timing, NoUnitKeepsCheckingTheUnchangedCountEverySecondTick) {
    ASSERT_NE(start(), nullptr);
    tick();  // toolbar
    std::vector<bool> tried;
    for (int i = 0; i < 6; ++i) {
        tick();
        tried.push_back(mController->hasTriedAutoLaunch());
    }
    EXPECT_EQ(tried, (std::vector<bool>{false, false, false, false, false, false}));
    EXPECT_EQ(mController->count(), 3);  // the separator and the two spaces
    EXPECT_EQ(recorder().count("open"), 0);
}

}  // namespace
}  // namespace host_test
