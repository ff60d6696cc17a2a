// TarnoEditor's Audio Unit opened through the registry against simulated Tarno units: its 16
// parameters and their texts, the custom properties as the Tarno build serves them, the 96-byte
// saved state, the factory presets, the unit a restored document connects, a program from a host
// that has no view, and the Audio Unit closed while its unit talks.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/cf/property_list.h"
#include "sim/frame_codec.h"
#include "tarno_editor_fixture.h"

namespace tarno_editor_test {
namespace {

namespace cf = platform::cf;
namespace proc = sim::proc;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TarnoEditor = TarnoEditorFixture;

// Keys of the saved-state dictionary: the 96-byte data block and the index of the connected unit.
constexpr const char* kDataKey = "TarnoEditor-DATA-KEY";
constexpr const char* kIndexKey = "TarnoEditor-MIDIDeviceIndex";

std::string TextProperty(au::ComponentInstance unit, au::PropertyId id) {
    // Starts with a marker, so a test can tell a property that wrote nothing from one that wrote
    // an empty text.
    std::string text = "(unchanged)";
    au::getTextProperty(unit, id, text);
    return text;
}

TEST_F(TarnoEditor, PublishesSixteenParametersUnderBothIDForms) {
    addUnit();
    au::ComponentInstance unit = open();
    // Sixteen ids, 65000 to 65015. The plain indexes 0 to 15 reach the same parameters, which is
    // how the other tests read them.
    const std::vector<au::ParameterId> ids = au::getParameterList(unit);
    ASSERT_EQ(ids.size(), 16u);
    EXPECT_EQ(ids.front(), 65000u);
    EXPECT_EQ(ids.back(), 65015u);
    const auto info = au::getParameterInfo(unit, 65015);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "Processor_Mode");
    EXPECT_EQ(info->maxValue, 3.0f);
    // 65016 is past the list, and both index 16 and id 65016 fail.
    EXPECT_FALSE(au::getParameterInfo(unit, 65016));
    float v = 0;
    EXPECT_NE(au::getParameter(unit, 16, au::kScopeGlobal, 0, &v), au::noErr);
    EXPECT_NE(au::setParameter(unit, 65016, au::kScopeGlobal, 0, 1.0f), au::noErr);

    // 65001 offers 32 value strings, for positions 0 to 31.
    EXPECT_EQ(au::getParameterValueStrings(unit, 65001)->size(), 32u);
    EXPECT_THAT(*au::getParameterValueStrings(unit, 65015),
                ElementsAre("  Mono", "  Cascade", "  Dual Stereo", "  Mono Split"));
    // The plain index has no list here.
    const auto plain = au::getParameterValueStrings(unit, 1);
    EXPECT_TRUE(!plain || plain->empty());
}

TEST_F(TarnoEditor, ServesTheTarnoBuildsProperties) {
    sim::SimulatedUnit& tarno = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    // 90000 plus a parameter's index gives its row label, and 90015 matches parameter 15, the
    // processor mode. 80015 gives a single space, and 80000 writes nothing.
    EXPECT_EQ(TextProperty(unit, 90015), "");  // the processor mode's row has no label
    EXPECT_EQ(TextProperty(unit, 90003), "Mix 1 ");
    EXPECT_EQ(TextProperty(unit, 80015), " ");
    EXPECT_EQ(TextProperty(unit, 80000), "(unchanged)");
    std::string text;
    // 90016, one past the last row, is an invalid property.
    EXPECT_EQ(au::getTextProperty(unit, 90016, text), au::kAudioUnitErr_InvalidProperty);
    std::vector<std::string>* names = nullptr;
    std::uint32_t pointerSize = sizeof names;
    // The effect-names property is not served, and the caller's pointer stays null.
    EXPECT_EQ(
        au::getProperty(unit, kQovProperty_EffectNames, au::kScopeGlobal, 0, &names, &pointerSize),
        au::kAudioUnitErr_InvalidProperty);
    EXPECT_EQ(names, nullptr);
    // Quitting hosts ask for GUI mode off: accepted, and the unit stays in GUI mode.
    EXPECT_EQ(au::setPropertyValue(unit, kQovProperty_GUIModeOff, std::int32_t{0}), au::noErr);
    settle();
    EXPECT_TRUE(tarno.guiMode());
    // The control-menu flag is a 4-byte writable property and accepts 0.
    std::uint32_t size = 0;
    bool writable = false;
    ASSERT_EQ(au::getPropertyInfo(unit, kQovProperty_HideControlMenu, au::kScopeGlobal, 0, &size,
                                  &writable),
              au::noErr);
    EXPECT_EQ(size, 4u);
    EXPECT_TRUE(writable);
    EXPECT_EQ(au::setPropertyValue(unit, kQovProperty_HideControlMenu, std::int32_t{0}), au::noErr);
    // Device index 1 names the first unit, counting from 1.
    EXPECT_EQ(word(unit, kQovProperty_MIDIDeviceIndex), 1);
    EXPECT_EQ(word(unit, kQovProperty_CombinedNamesCount), 198);
}

TEST_F(TarnoEditor, TypeSelectorsTakeOnlyPositionsOfTheList) {
    sim::SimulatedUnit& tarno = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    // Sets a known value, 4, and clears the traffic it caused. Any accepted bad value would then
    // show as traffic or as a changed value.
    ASSERT_EQ(au::setParameter(unit, 65001, au::kScopeGlobal, 0, 4.0f), au::noErr);
    settle();
    tarno.clearReceived();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The values tried are past the top position 31, negative, NaN, or far out of range. Each goes
    // through both id forms of parameters 1 and 2.
    for (const float value : {32.0f, 99.0f, -1.0f, nan, 1e9f, -1e9f}) {
        SCOPED_TRACE(value);
        for (const au::ParameterId id : {1u, 65001u, 2u, 65002u})
            EXPECT_EQ(au::setParameter(unit, id, au::kScopeGlobal, 0, value),
                      au::kAudioUnitErr_InvalidPropertyValue);
    }
    settle();
    EXPECT_THAT(tarno.received(), IsEmpty());
    EXPECT_EQ(param(unit, 1), 4.0f);
    // 31, the last position, is accepted and reaches the unit.
    ASSERT_EQ(au::setParameter(unit, 65001, au::kScopeGlobal, 0, 31.0f), au::noErr);
    settle();
    EXPECT_EQ(tarno.parameter({kParamID_EffectType, kPosition_Proc1}), 0x36F);
}

TEST_F(TarnoEditor, SavedStateIsNinetySixBytesAndRoundTrips) {
    sim::SimulatedUnit& tarno = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    ASSERT_EQ(au::setParameter(unit, 65003, au::kScopeGlobal, 0, 33.0f), au::noErr);
    ASSERT_EQ(au::setParameter(unit, 65002, au::kScopeGlobal, 0, 17.0f), au::noErr);
    settle();
    const auto state = au::saveState(unit);
    ASSERT_TRUE(state);
    const cf::Data* block = cf::findData(*state, kDataKey);
    ASSERT_NE(block, nullptr);
    // The block is 96 bytes and begins with the NUL-terminated program name, "default".
    ASSERT_EQ(block->size(), 96u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->data())), "default");
    EXPECT_EQ(cf::findInt32(*state, kIndexKey), 1);
    // The other editor's data key is not written.
    EXPECT_EQ(cf::findData(*state, "PelkoEditor-DATA-KEY"), nullptr);

    // Both values are changed so that the restore has something to undo.
    au::setParameter(unit, 65003, au::kScopeGlobal, 0, 10.0f);
    au::setParameter(unit, 65002, au::kScopeGlobal, 0, 2.0f);
    settle();
    tarno.clearReceived();
    ASSERT_EQ(au::restoreState(unit, *state), au::noErr);
    EXPECT_EQ(param(unit, 65003), 33.0f);
    EXPECT_EQ(param(unit, 65002), 17.0f);
    settle();
    // Each value went out on its own while restored, and then the whole program once.
    EXPECT_GE(tarno.received(proc::kParamValue).size(), 2u);
    EXPECT_EQ(tarno.received(proc::kParamList).size(), 1u);
    EXPECT_EQ(tarno.parameter({kParamID_EffectType, kPosition_Proc2}), 0x409);
}

TEST_F(TarnoEditor, DamagedStateIsRefusedBeforeAnythingChanges) {
    sim::SimulatedUnit& tarno = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    au::setParameter(unit, 65003, au::kScopeGlobal, 0, 21.0f);
    settle();
    const cf::Dictionary good = *au::saveState(unit);
    const cf::Data block = *cf::findData(good, kDataKey);
    // Overwrites one parameter's float in a copy of the good block. The floats start at byte 32,
    // four bytes each, so 16 of them end exactly at byte 96.
    auto withValue = [&](int index, float value) {
        cf::Data data = block;
        std::memcpy(data.data() + 32 + 4 * index, &value, 4);
        return data;
    };
    struct Case {
        const char* what;
        std::optional<cf::Data> data;
    };
    // Each case damages only the data block. It is absent, one byte short, 168 zero bytes, a NaN,
    // a type with no list position, or a negative type.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"short", cf::Data(block.begin(), block.begin() + 95)},
        {"the Pelko editor's 168 bytes", cf::Data(168, 0)},
        {"not a number", withValue(5, std::numeric_limits<float>::quiet_NaN())},
        {"no effect type", withValue(1, 99.0f)},
        {"a negative effect type", withValue(2, -3.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cf::Dictionary state = good;
        // Removed first, so the missing case has no key at all.
        state.erase(kDataKey);
        if (c.data) state[kDataKey] = cf::Value(*c.data);
        // Settled and cleared before each restore, so only traffic from the refused restore could
        // show.
        settle();
        tarno.clearReceived();
        EXPECT_EQ(au::restoreState(unit, state), au::kAudioUnitErr_InvalidPropertyValue);
        settle();
        EXPECT_THAT(tarno.received(), IsEmpty());
        // The value set before saving, 21, remains.
        EXPECT_EQ(param(unit, 65003), 21.0f);
    }
}

TEST_F(TarnoEditor, FactoryPresetsZeroToNine) {
    sim::SimulatedUnit& tarno = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    for (std::int32_t n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        // Set to 50 first, so that each preset's reset of parameter 3 is visible.
        ASSERT_EQ(au::setParameter(unit, 65003, au::kScopeGlobal, 0, 50.0f), au::noErr);
        ASSERT_EQ(au::setPresentPreset(unit, {n, "Preset " + std::to_string(n + 1)}), au::noErr);
        // Every preset gives the same values: parameters 0 and 1 at 1, and the other 14 at 0.
        EXPECT_EQ(param(unit, 0), 1.0f);
        EXPECT_EQ(param(unit, 1), 1.0f);  // processor 1 on the Large Hall
        for (au::ParameterId id = 2; id < 16; ++id)
            EXPECT_EQ(param(unit, id), 0.0f) << id;
        const auto state = au::saveState(unit);
        const cf::Data* block = cf::findData(*state, kDataKey);
        // The state's name is the preset name passed in, for example "Preset 1" for preset 0.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->data())),
                  "Preset " + std::to_string(n + 1));
    }
    settle();
    EXPECT_EQ(tarno.parameter({kParamID_EffectType, kPosition_Proc1}), 0x45E);
    // Only numbers 0 to 9 are accepted.
    for (const std::int32_t n : {10, 1000})
        EXPECT_EQ(au::setPresentPreset(unit, {n, "x"}), au::kAudioUnitErr_InvalidPropertyValue);
    au::OSStatus status = au::noErr;
    // No factory preset list is served, even though presets 0 to 9 can be chosen.
    EXPECT_FALSE(au::getFactoryPresets(unit, &status));
    EXPECT_EQ(status, au::kAudioUnitErr_InvalidProperty);
}

TEST_F(TarnoEditor, ARestoredDocumentConnectsTheUnitItNamesOrTheFirst) {
    struct Case {
        const char* what;
        int units;
        std::int32_t saved;
        int connected;
    };
    // Saved indexes count from 1. An index of 0, -1 or past the last unit falls back to the first.
    // A single unit is chosen whatever was saved, and with no unit the index reads -1.
    const Case cases[] = {
        {"the second of two", 2, 2, 2}, {"one unit, whatever was saved", 1, 2, 1},
        {"none saved", 2, -1, 1},       {"position 0", 2, 0, 1},
        {"past the units", 2, 5, 1},    {"no unit at all", 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are emptied, so each case starts with only its own units.
        mInstances.clear();
        mUnits.clear();
        for (int i = 0; i < c.units; ++i)
            addUnit();
        au::ComponentInstance unit = open();
        settle();
        cf::Dictionary state = *au::saveState(unit);
        // Overwrites only the index key of a state saved from this same instance.
        state[kIndexKey] = cf::Value(c.saved);
        ASSERT_EQ(au::restoreState(unit, state), au::noErr);
        EXPECT_EQ(word(unit, kQovProperty_MIDIDeviceIndex), c.connected);
        if (c.connected > 0) {
            // The start-up exchange runs with the chosen unit (its edit buffer is the host's
            // document now, so no values come back).
            ASSERT_TRUE(runUntil([&] { return word(unit, kQovProperty_NamesLoadedFlag) == 1; }));
            settle();
            // connected counts from 1, so unit n is mUnits[n - 1].
            EXPECT_TRUE(mUnits[static_cast<std::size_t>(c.connected - 1)]->guiMode());
            EXPECT_EQ(mUnits[static_cast<std::size_t>(c.connected - 1)]
                          ->received(proc::kParamList)
                          .size(),
                      1u);
        }
    }
    // A unit chosen already stays chosen.
    mInstances.clear();
    mUnits.clear();
    addUnit();
    addUnit();
    au::ComponentInstance unit = open();
    ASSERT_EQ(au::setPropertyValue(unit, kQovProperty_MIDIDeviceIndex, std::int32_t{2}), au::noErr);
    cf::Dictionary state = *au::saveState(unit);
    state[kIndexKey] = cf::Value(std::int32_t{1});
    ASSERT_EQ(au::restoreState(unit, state), au::noErr);
    // The restored index 1 does not replace unit 2, which was chosen by hand before the restore.
    EXPECT_EQ(word(unit, kQovProperty_MIDIDeviceIndex), 2);
}

TEST_F(TarnoEditor, AHostWithoutTheViewStillGetsAConnectedUnitAndItsPrograms) {
    // A VST host opens the Audio Unit alone: nothing sends the view's connect command.
    sim::SimulatedUnit& tarno = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    // The unit is connected without any view command.
    EXPECT_EQ(word(unit, kQovProperty_MIDIConnState), kMIDIConnState_Connected);
    tarno.clearReceived();
    // Load start and load end bracket a program. Values set between them go out together as one
    // program list.
    ASSERT_EQ(au::setPropertyValue(unit, kQovProperty_PIPrgramLoadStart, std::int32_t{0}),
              au::noErr);
    au::setParameter(unit, 65015, au::kScopeGlobal, 0, 3.0f);
    au::setParameter(unit, 65001, au::kScopeGlobal, 0, 24.0f);
    ASSERT_EQ(au::setPropertyValue(unit, kQovProperty_PIPrgramLoadEnd, std::int32_t{0}), au::noErr);
    settle();
    ASSERT_EQ(tarno.received(proc::kParamList).size(), 1u);
    // Processor mode 3 arrives as the unit's global config parameter.
    EXPECT_EQ(tarno.parameter({kParamID_EffectConfig1, kPosition_Global}), 3);
    EXPECT_EQ(tarno.parameter({kParamID_EffectType, kPosition_Proc1}), 0x368);
}

TEST_F(TarnoEditor, ClosingWhileTheUnitTalksLeavesNothingBehind) {
    sim::SimulatedUnit& tarno = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    ASSERT_TRUE(tarno.guiMode());
    // Forty front-panel changes, so that messages are still pending when the editor closes.
    for (int i = 0; i < 40; ++i)
        tarno.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc1}, i % 100);
    close(unit);
    // Drain runs whatever is left after closing, and the unit must then be out of GUI mode.
    drain();
    EXPECT_FALSE(tarno.guiMode());
    tarno.clearReceived();
    settle(200);  // two seconds: no timer of the closed editor ticks
    // A later change on the unit brings nothing back, because no part of the closed editor answers
    // it.
    tarno.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc1}, 5);
    settle();
    EXPECT_THAT(tarno.received(), IsEmpty());
}

}  // namespace
}  // namespace tarno_editor_test
