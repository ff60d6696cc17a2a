// The device toolbar: identifiers and tags per unit and mode, finding the editor plug-ins by
// name, what a click opens and closes, and the editor window.
#include "boundary/EditorAUProperties.h"
#include "host/AUEditController.h"
#include "platform/four_char_code.h"
#include "tests/host/host_fixture.h"
#include "tests/host/recording_plugins.h"

using platform::operator""_4cc;

namespace host_test {
namespace {

class Toolbar : public RecordingHostFixture {
protected:
    struct Item {
        std::string identifier;
        int tag;
        int unit;  // what the item's plug-in is told: its unit's place among its model's sources
        bool operator==(const Item&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& os, const Item& i) {
        return os << i.identifier << "/" << i.tag << "/unit " << i.unit;
    }
    std::vector<Item> items() {
        std::vector<Item> out;
        for (const auto& item : mController->mainToolbar()->items())
            if (!item->isStandardItem())
                out.push_back(
                    {item->itemIdentifier(), item->tag(), mController->unitOfTag(item->tag())});
        return out;
    }
    std::string openName() {
        const auto record = platform::au::instanceRecord(mController->currentAudioUnitInstance());
        return record ? record->name : "";
    }
    void click(const std::string& id) {
        ASSERT_TRUE(mController->mainToolbar()->clickItem(id)) << id;
    }
};

TEST_F(Toolbar, IdentifiersAndTagsPerUnitAndMode) {
    struct Case {
        const char* what;
        std::function<void(Toolbar&)> units;
        std::vector<Item> expected;
    };
    auto vantaWithMode = [](std::uint8_t product) {
        sim::Personality p = sim::vantaPersonality(sim::VantaMode::stereo);
        p.identities = {sim::Identity{0x00, product}};
        return p;
    };
    const Case cases[] = {
        {"one Tarno, two Pelko, one Vanta in Dual Stereo",
         [](Toolbar& t) {
             t.addSourceNamed("Norvane Tarno");
             t.addPelko();
             t.addPelko();
             t.addVanta(sim::VantaMode::dualStereo);
         },
         {{"Tarno", 1001, 1},
          {"Pelko-0", 6001, 1},
          {"Pelko-1", 6002, 2},
          {"Vanta(A)", 2001, 1},
          {"Vanta(B)", 3001, 1}}},
        {"Vanta 0 Stereo, Vanta 1 Dual Stereo",
         [](Toolbar& t) {
             t.addVanta(sim::VantaMode::stereo);
             t.addVanta(sim::VantaMode::dualStereo);
         },
         {{"Vanta-0", 4001, 1}, {"Vanta(A)-1", 2002, 2}, {"Vanta(B)-1", 3002, 2}}},
        {"one Vanta in Surround",
         [](Toolbar& t) { t.addVanta(sim::VantaMode::surround); },
         {{"Vanta", 5001, 1}}},
        {"a Vanta that reports mode 5, then a Stereo one",
         [&](Toolbar& t) {
             t.addUnit(vantaWithMode(5));
             t.addVanta(sim::VantaMode::stereo);
         },
         // No item for the unknown mode, and it takes no position; the item's unit is the
         // second all the same.
         {{"Vanta-1", 4001, 2}}},
        {"a Vanta that reports mode 5, then a Dual Stereo one",
         [&](Toolbar& t) {
             t.addUnit(vantaWithMode(5));
             t.addVanta(sim::VantaMode::dualStereo);
         },
         {{"Vanta(A)-1", 2001, 2}, {"Vanta(B)-1", 3001, 2}}},
        {"a silent Vanta, then a Stereo one",
         [](Toolbar& t) {
             t.addVanta(sim::VantaMode::stereo).setSilent(true);
             t.addVanta(sim::VantaMode::stereo);
         },
         {{"Vanta-1", 4001, 2}}},
        {"a silent Vanta and a Pelko",
         [](Toolbar& t) {
             t.addVanta(sim::VantaMode::stereo).setSilent(true);
             t.addPelko();
         },
         {{"Pelko", 6001, 1}}},
        {"no unit", [](Toolbar&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.units(*this);
        ASSERT_NE(start(), nullptr);
        tickUntil([&] { return !mController->isWaitingForMIDIReady(); });
        EXPECT_EQ(items(), c.expected);
        EXPECT_EQ(mController->tags().size(), c.expected.size());  // one tag per identifier
        app::Application::shared().reset();
        platform::midi::bus::settle();
        mUnits.clear();
        mRawEndpoints.clear();
    }
}

TEST_F(Toolbar, ItemsShowTheirLabelToolTipAndIcon) {
    addVanta(sim::VantaMode::dualStereo);
    ASSERT_NE(start(), nullptr);
    tick(3);
    const auto item = mController->mainToolbar()->item("Vanta(A)");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->label(), "Vanta A");  // from the string table
    EXPECT_EQ(item->paletteLabel(), "Vanta A");
    EXPECT_EQ(item->toolTip(), "Vanta(A)");
    ASSERT_TRUE(item->image());
    EXPECT_EQ(item->image()->width(), 32);
    const app::Toolbar& bar = *mController->mainToolbar();
    EXPECT_EQ(bar.identifier(), "SS_IBS_MainWin_Toolbar_ID");
    EXPECT_FALSE(bar.allowsUserCustomization());
    EXPECT_FALSE(bar.autosavesConfiguration());
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.window(), mController->mainWindow());
}

TEST_F(Toolbar, FindsEditorsByTheirExactNamesAndALaterDuplicateWins) {
    ASSERT_NE(start(), nullptr);
    const auto& list = mController->effectsComponents();
    auto indexOf = [&](int base) { return mController->pluginIndex(base); };
    ASSERT_GE(indexOf(kTagBase_Pelko), 0);
    EXPECT_EQ(list[static_cast<std::size_t>(indexOf(kTagBase_Pelko))].info(), laterPelkoInfo());
    // The music effect named as Tarno's editor is listed, never taken.
    EXPECT_EQ(indexOf(kTagBase_Tarno), -1);
    EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                            [](const AUComponent& c) { return c.info() == "a music effect"; }));
    for (const int base :
         {kTagBase_DualStereoA, kTagBase_DualStereoB, kTagBase_Stereo, kTagBase_Surround})
        EXPECT_GE(indexOf(base), 0) << base;
    // The wrong case is never matched (the later "NORVANE: Pelko" is).
    EXPECT_NE(list[static_cast<std::size_t>(indexOf(kTagBase_Pelko))].info(), "wrong case");
    // The component list the framework keeps without a caller finds no Tarno effect either.
    EXPECT_EQ(mController->_findTarno(mController->_getListOfAudioUnits()), -1);
}

TEST_F(Toolbar, ClicksOpenCloseAndTellThePluginItsUnit) {
    addVanta(sim::VantaMode::stereo);
    addVanta(sim::VantaMode::dualStereo);
    addSourceNamed("Norvane Tarno");
    ASSERT_NE(start(), nullptr);
    pastSplash();
    // The first item is the Tarno's, whose editor is not installed: nothing opened.
    EXPECT_EQ(openName(), "");
    EXPECT_EQ(mController->mainToolbar()->selectedItemIdentifier(), "Tarno");
    EXPECT_EQ(recorder().count("open"), 0);
    click("Vanta-0");
    ASSERT_EQ(openName(), "NORVANE: VantaStereo");

    // The same item again: nothing happens.
    recorder().events.clear();
    click("Vanta-0");
    EXPECT_TRUE(recorder().events.empty());

    // Another item: the open editor closes before the new one opens; it learns its position.
    click("Vanta(B)-1");
    EXPECT_EQ(recorder().events, (std::vector<std::string>{"close NORVANE: VantaStereo",
                                                           "open NORVANE: VantaDualStereoB"}));
    const auto positions = recorder().of(kQovProperty_MIDIDeviceIndex, true);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back().value, 2);
    EXPECT_EQ(positions.back().unit, "NORVANE: VantaDualStereoB");
    EXPECT_EQ(mController->mainToolbar()->selectedItemIdentifier(), "Vanta(B)-1");
    EXPECT_EQ(mController->propertyCounter(), 1);
    EXPECT_FALSE(mController->namesLoaded());
    EXPECT_TRUE(mController->currentEditor()->window()->isVisible());

    // An item whose editor is not installed: the open one closes, none opens, nothing is
    // launched, the selection stays on the item.
    recorder().events.clear();
    click("Tarno");
    EXPECT_EQ(recorder().events, (std::vector<std::string>{"close NORVANE: VantaDualStereoB"}));
    EXPECT_EQ(mController->currentEditor(), nullptr);
    EXPECT_EQ(mController->currentAudioUnitInstance(), nullptr);
    EXPECT_EQ(mController->mainToolbar()->selectedItemIdentifier(), "Tarno");
    EXPECT_FALSE(mController->getAppForProtocol("Tarno"));
    EXPECT_TRUE(mAlertTexts.empty());
    // Quit closes nothing twice.
    app::Application::shared().terminate();
    EXPECT_EQ(recorder().count("close"), 1);
}

TEST_F(Toolbar, ThePoofHidesAnEditorOpenedDuringTheSplash) {
    addPelko();
    ASSERT_NE(start(), nullptr);
    tick(2);
    ASSERT_NE(mController->currentEditor(), nullptr);
    EXPECT_FALSE(mController->currentEditor()->window()->isVisible());
    EXPECT_FALSE(mController->mainWindow()->isVisible());
    pastSplash();
    EXPECT_TRUE(mController->currentEditor()->window()->isVisible());
    EXPECT_TRUE(mController->mainWindow()->isVisible());
}

TEST_F(Toolbar, AFailedOpeningIsReportedAndTheHostGoesOn) {
    addPelko();
    recorder().script.failInitialize = true;
    ASSERT_NE(start(), nullptr);
    pastSplash();
    EXPECT_EQ(mController->currentEditor(), nullptr);
    ASSERT_EQ(mAlertTexts.size(), 1u);
    EXPECT_NE(mAlertTexts[0].find("The editor could not be opened."), std::string::npos);
    // The instance stays until the next click or quit closes it, once.
    EXPECT_EQ(recorder().count("open"), 1);
    EXPECT_EQ(recorder().count("close"), 0);
    tick(20);
    app::Application::shared().terminate();
    EXPECT_EQ(recorder().count("close"), 1);
}

TEST_F(Toolbar, AViewThatCannotBeOpenedIsCaughtAtTheClick) {
    addPelko();
    recorder().script.partialViewList = true;  // the generic view, which is not installed here
    ASSERT_NE(start(), nullptr);
    pastSplash();
    EXPECT_EQ(mController->currentEditor(), nullptr);
    ASSERT_EQ(mAlertTexts.size(), 1u);
    EXPECT_NE(mAlertTexts[0].find("could not open audio unit editor component"), std::string::npos);
    tick(30);  // the timer goes on
    EXPECT_TRUE(mController->mainWindow()->isVisible());
}

TEST_F(Toolbar, APersonClosingTheEditorWindowClosesTheEditor) {
    addPelko();
    ASSERT_NE(start(), nullptr);
    pastSplash();
    ASSERT_NE(mController->currentEditor(), nullptr);
    recorder().events.clear();
    mController->currentEditor()->window()->close();
    EXPECT_EQ(recorder().events, (std::vector<std::string>{"close NORVANE: Pelko"}));
    EXPECT_EQ(mController->currentEditor(), nullptr);
    EXPECT_EQ(mController->mainToolbar()->selectedItemIdentifier(), "");
    tick(20);  // no property traffic to a closed plug-in, no crash
    // The same item opens it again.
    click("Pelko");
    EXPECT_EQ(openName(), "NORVANE: Pelko");
    app::Application::shared().terminate();
    EXPECT_EQ(recorder().count("close"), 2);
}

// ---- the editor window

class EditorWindow : public Toolbar, public AUEditControllerDelegate {
protected:
    void auEditwindowClosed(AUEditController& c) override { mClosed = &c; }
    platform::au::ScopedInstance openPelko() {
        platform::au::ComponentInstance unit = nullptr;
        const auto found =
            platform::au::findComponents({platform::au::kTypeEffect, "RcP1"_4cc, 0, 0, 0});
        EXPECT_EQ(found.size(), 1u);
        EXPECT_EQ(platform::au::openComponent(found.front(), &unit), platform::au::noErr);
        return platform::au::ScopedInstance(unit);
    }
    AUEditController* mClosed = nullptr;
};

TEST_F(EditorWindow, IsSizedToTheViewAndPlacedAtItsPosition) {
    auto unit = openPelko();
    auto editor = AUEditController::editorForAudioUnit(unit.get(), false, this);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->viewDescription(), kRecordingView);
    EXPECT_EQ(editor->editUnit(), unit.get());
    ui::Window* w = editor->window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    // The view's bounds, each + 0.5 and truncated.
    EXPECT_EQ(w->bounds(), ui::Rect::make(420, 45, 300, 201));
    EXPECT_EQ(editor->getWindowPosition(), w->bounds());
    editor->setVisibility(true);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isActive());
    editor->setVisibility(false);
    EXPECT_FALSE(w->isVisible());
    w->close();
    EXPECT_EQ(mClosed, editor.get());
    const platform::au::ComponentInstance view = editor->editView();
    editor.reset();
    EXPECT_EQ(platform::au::componentObject(view), nullptr);  // the view closed with it
}

TEST_F(EditorWindow, AListWithoutAWholeDescriptionGetsTheGenericView) {
    auto unit = openPelko();
    recorder().script.partialViewList = true;
    EXPECT_THROW(AUEditController::editorForAudioUnit(unit.get(), false, this),
                 AUEditorComponentError);
    // Once a generic view is installed, that is what opens; and what a caller forces.
    registerGenericView();
    auto generic = AUEditController::editorForAudioUnit(unit.get(), false, this);
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->viewDescription(), AUEditController::kGenericViewDescription);
    recorder().script.partialViewList = false;
    generic.reset();
    auto forced = AUEditController::editorForAudioUnit(unit.get(), true, this);
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->viewDescription(), AUEditController::kGenericViewDescription);
}

}  // namespace
}  // namespace host_test
