// Presets, banks and names against the simulated unit.
#include "tests/device/library/library_test_support.h"

namespace library_test {
namespace {

namespace proc = sim::proc;

// Fixture for tests against the simulated unit: after three ticks the library must report 198
// combined names, and a failed assert here stops the test before its body runs, so every test can
// rely on a full name list.
class ConnectedLibraryTest : public LibraryTest {
protected:
    sim::SimulatedUnit unit;
    std::unique_ptr<XDeviceLibVanta> lib;

    void SetUp() override {
        lib = NewLibrary();
        Tick(3);
        ASSERT_EQ(lib->GetCombinedNamesCount(), 198);
        // Clearing the unit's received log and the owner's notifications after setup means later
        // checks count only the traffic and notices caused by the test itself.
        unit.clearReceived();
        owner.notified.clear();
    }
};

// User names fill combined positions 0..98 and factory names 99..197, each shown with a 1-based
// "User n:  " or "Fact n:  " prefix.
TEST_F(ConnectedLibraryTest, NamesMakeTheCombinedListUserPresetsFirst) {
    std::vector<std::string> combined;
    ASSERT_TRUE(lib->GetCombinedPresetNames(&combined));
    ASSERT_EQ(combined.size(), 198u);
    EXPECT_EQ(combined[0], "User 1:  User 1");
    EXPECT_EQ(combined[98], "User 99:  User 99");
    EXPECT_EQ(combined[99], "Fact 1:  Large Hall 1");
    EXPECT_EQ(combined[197], "Fact 99:  Chorus 10");

    std::vector<std::string> factory, user;
    ASSERT_TRUE(lib->GetFactoryNames(&factory));
    ASSERT_TRUE(lib->GetUserNames(&user));
    EXPECT_EQ(factory.size(), 99u);
    EXPECT_EQ(factory[1], "Small Hall 1");
    EXPECT_EQ(user[0], "User 1");

    struct Case {
        int combined;
        bool ok;
        int bank;
        int index;
    };
    // Combined 0..98 maps to bank 1 at the same index, and 99..197 maps to bank 0 at combined
    // minus 99, so 197 gives bank 0, index 98; 198 and -1 lie outside both ranges and are refused.
    for (const Case& c : {Case{0, true, 1, 0}, Case{98, true, 1, 98}, Case{99, true, 0, 0},
                          Case{197, true, 0, 98}, Case{198, false, 0, 0}, Case{-1, false, 0, 0}}) {
        // The -7 sentinels show whether the call wrote its outputs, which the refused branch
        // checks.
        int bank = -7, index = -7;
        EXPECT_EQ(lib->ConvertCombinedIndexToBankIndex(c.combined, &bank, &index), c.ok)
            << c.combined;
        if (c.ok) {
            EXPECT_EQ(bank, c.bank) << c.combined;
            EXPECT_EQ(index, c.index) << c.combined;
        } else {
            EXPECT_EQ(bank, -7);  // untouched when refused
        }
    }

    // Each populate call refills the same menu, and its maximum equals its item count.
    FakeMenu menu;
    lib->PopulateAPresetMenu_CombinedNames(&menu);
    EXPECT_EQ(menu.items.size(), 198u);
    EXPECT_EQ(menu.maximum, 198);
    EXPECT_EQ(menu.items[99], "Fact 1:  Large Hall 1");
    lib->PopulateAPresetMenu_UserNames(&menu);
    EXPECT_EQ(menu.items.size(), 99u);
    EXPECT_EQ(menu.maximum, 99);
}

TEST_F(ConnectedLibraryTest, SelectingACombinedIndexLoadsThatPresetIntoTheEditBuffer) {
    // 105 = 99 + 6, so this selects bank 0, index 6, and the library reports the same combined
    // index back.
    lib->SetPresetIndex_Combined(99 + 6);  // factory preset 6
    Settle();
    EXPECT_EQ(unit.currentBank(), 0);
    EXPECT_EQ(unit.currentPreset(), 6);
    EXPECT_EQ(lib->GetCurrentBank(), 0);
    EXPECT_EQ(lib->GetCurrentPreset(), 6);
    EXPECT_EQ(lib->GetPresetIndex_Combined(), 105);
    EXPECT_TRUE(lib->GetInLoadPreseteModeFlag());
    // The editor now holds factory preset 6's program.
    EXPECT_EQ(lib->GetParamValue(4ul),
              static_cast<float>(*unit.parameter({kParamID_EffectMix, kPosition_Proc1})));
    // Slot 2 is the first processor's effect-type object, so its type ID must equal the effect
    // type the unit holds for processor 1.
    XParamVanta* type1 = lib->GetParamObj(2);
    ASSERT_NE(type1, nullptr);
    EXPECT_EQ(static_cast<int>(type1->GetTypeID()),
              *unit.parameter({kParamID_EffectType, kPosition_Proc1}));

    // Selecting the current preset again sends nothing.
    unit.clearReceived();
    // 105 repeats the current selection and 198 is past the last combined index, so neither call
    // should produce any traffic.
    lib->SetPresetIndex_Combined(105);
    lib->SetPresetIndex_Combined(198);  // refused
    Settle();
    EXPECT_TRUE(unit.received().empty());
}

TEST_F(ConnectedLibraryTest, StoreAndRenameWriteOnlyExistingUserSlots) {
    lib->SetPresetIndex_Combined(99 + 2);
    Settle();
    unit.clearReceived();

    // User slot 5 shows as "User 6" in the combined list, and the stored parameters must equal the
    // unit's edit buffer, here loaded from factory preset 2.
    lib->DoStore(5, "Hall");
    Settle();
    const auto stored = unit.preset(1, 5);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->name, "Hall");
    EXPECT_EQ(stored->params, unit.editBuffer());
    EXPECT_EQ(lib->GetCurrentBank(), 1);
    EXPECT_EQ(lib->GetCurrentPreset(), 5);
    EXPECT_EQ(lib->GetPresetName(1, 5), "Hall");
    std::vector<std::string> combined;
    lib->GetCombinedPresetNames(&combined);
    EXPECT_EQ(combined[5], "User 6:  Hall");

    lib->DoRenamePreset(7, "Plate Ünd");
    Settle();
    EXPECT_EQ(lib->GetPresetName(1, 7), "Plate Ünd");
    EXPECT_EQ(unit.preset(1, 7)->name, "Plate \x86nd");  // Mac Roman on the unit

    unit.clearReceived();
    // -1, 99 and 250 all lie outside the user slots 0..98, so both calls refuse each of them, send
    // nothing and leave an error trace naming the value.
    for (int bad : {-1, 99, 250}) {
        lib->DoStore(bad, "x");
        lib->DoRenamePreset(bad, "x");
    }
    Settle();
    EXPECT_TRUE(unit.received().empty());
    EXPECT_TRUE(traces.contains("ERROR   DoStore   v= -1"));
    EXPECT_TRUE(traces.contains("ERROR   DoRenamePreset   v= 99"));
}

TEST_F(ConnectedLibraryTest, APresetLoadedOnTheUnitIsFollowed) {
    // A load made on the unit must reach the library: bank and preset follow it, the new-preset
    // flag is raised, and exactly one preset request goes out.
    unit.frontPanelLoadPreset(1, 3);
    Settle();
    EXPECT_EQ(lib->GetCurrentBank(), 1);
    EXPECT_EQ(lib->GetCurrentPreset(), 3);
    EXPECT_TRUE(lib->GetNewPresetLoadedFlag());
    EXPECT_FALSE(lib->GetNewPresetLoadedFlag());  // read and cleared
    EXPECT_EQ(Count(unit, proc::kPresetRequest), 1);
    // Slot 5 is the second processor's mix, read back from the requested preset.
    EXPECT_EQ(lib->GetParamValue(5ul),
              static_cast<float>(*unit.parameter({kParamID_EffectMix, kPosition_Proc2})));
}

// The tone name is the current preset's name while one is known, and otherwise the name set with
// SetToneName.
TEST_F(ConnectedLibraryTest, ToneNameForAFileIsThePresetsNameWhenKnown) {
    std::string name;
    lib->FillInToneNameForFile(name);
    EXPECT_EQ(name, "Large Hall 1");  // the unit starts on factory preset 0
    lib->SetToneName("From File");
    lib->SetPresetIndex_Combined(250);  // refused: stays on factory preset 0
    lib->DoLoadPreset(4, 0);            // the edit buffer has no name
    lib->FillInToneNameForFile(name);
    EXPECT_EQ(name, "From File");
}

// A library that has never connected gives no combined or factory names and leaves the output
// vector as it was, while the user list comes back as a successful empty list.
TEST(LibraryNames, MissingNamesAreToleratedEverywhere) {
    platform::ScopedTraceCapture quiet;
    RecordingOwner owner;
    XDeviceLibVanta lib(&owner);
    std::vector<std::string> names{"untouched"};
    EXPECT_FALSE(lib.GetCombinedPresetNames(&names));
    EXPECT_EQ(names, std::vector<std::string>{"untouched"});
    EXPECT_FALSE(lib.GetFactoryNames(&names));
    EXPECT_TRUE(lib.GetUserNames(&names));
    EXPECT_TRUE(names.empty());

    // Bank 0 gets three slots with a name only at index 1, and bank 1 gets two unnamed slots. The
    // combined list keeps the empty names, but the factory list below holds only the non-empty
    // one.
    lib.SetPresetNameCount(0, 3);
    lib.SetPresetName(0, 1, "Only");
    lib.SetPresetNameCount(1, 2);
    lib.CreateCombinedPresetNames();
    ASSERT_TRUE(lib.GetCombinedPresetNames(&names));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "User 1:  ", "User 2:  ", "Fact 1:  ", "Fact 2:  Only", "Fact 3:  "}));
    ASSERT_TRUE(lib.GetFactoryNames(&names));
    EXPECT_EQ(names, std::vector<std::string>{"Only"});
    EXPECT_FALSE(lib.GetNamesLoadedFlag());
    std::string tone;
    // With the names-loaded flag still false, the tone name falls back to the fixed default text
    // expected here.
    lib.FillInToneNameForFile(tone);
    EXPECT_EQ(tone, "Pelko");
}

}  // namespace
}  // namespace library_test
