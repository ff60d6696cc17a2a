/*
 * Tests PelkoEditor's saved state, its choice of unit, changes that come from the unit, and its
 * preset properties, each against simulated units on the virtual bus through EditorFixture. A test
 * adds units, opens the editor and waits with ready until it is connected, the names are loaded
 * and the first values have arrived. It then drives parameters or properties through the Audio
 * Unit calls. Sends are asynchronous, so settle runs before the simulated unit's received messages
 * are counted, and clearReceived just before the measured step leaves start-up traffic out of the
 * count.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/cf/property_list.h"
#include "sim/sim_types.h"
#include "tests/editor/editor_fixture.h"

namespace cf = platform::cf;

namespace editor_test {
namespace {

using EditorWithUnit = EditorFixture;

// Number of messages of procedure `proc` the simulated unit has recorded since its last
// clearReceived.
std::size_t count(const sim::SimulatedUnit& unit, std::uint8_t proc) {
    return unit.received(proc).size();
}

TEST_F(EditorWithUnit, SavedStateRoundTripsAndRestoreSendsOneProgram) {
    sim::SimulatedUnit& pelko = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    // The first unit is found without a choice: no device index yet.
    EXPECT_EQ(word(unit, kQovProperty_MIDIDeviceIndex), -1);

    // 65004 is the id that the flood test names the mix, and its value lands in values[4] of the
    // saved block, which the check below reads back.
    ASSERT_EQ(au::setParameter(unit, 65004, au::kScopeGlobal, 0, 33.0f), au::noErr);
    ASSERT_EQ(au::setParameter(unit, 65006, au::kScopeGlobal, 0, 66.0f), au::noErr);
    settle();
    const auto state = au::saveState(unit);
    ASSERT_TRUE(state);
    const cf::Data* block = cf::findData(*state, "PelkoEditor-DATA-KEY");
    ASSERT_NE(block, nullptr);
    // 168 bytes are a 32-byte name followed by 136 bytes of floats, that is 34 values of 4 bytes
    // each.
    ASSERT_EQ(block->size(), 168u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->data())), "default");
    // Assembling the bytes by hand keeps the check the same on any host byte order; values[4]
    // starts at 32 + 4 * 4 = 48.
    float mix = 0;  // values[4]: bytes 32 + 16, little-endian
    const std::uint32_t bits = (*block)[48] | ((*block)[49] << 8) | ((*block)[50] << 16) |
                               (static_cast<std::uint32_t>((*block)[51]) << 24);
    std::memcpy(&mix, &bits, 4);
    EXPECT_EQ(mix, 33.0f);
    // No unit was ever chosen, so the saved device index is still -1.
    EXPECT_EQ(cf::findInt32(*state, "PelkoEditor-MIDIDeviceIndex"), -1);

    // Through a file, as a host's document.
    const auto file = std::filesystem::temp_directory_path() /
                      ("qv-editor-state-" + std::to_string(::getpid()) + ".plist");
    // Writing and reading a real property-list file shows the state survives serialization; the
    // process id in the name keeps parallel runs apart.
    ASSERT_TRUE(cf::writePropertyListFile(cf::Value(*state), file));
    const auto read = cf::readPropertyListFile(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(read) << read.error;

    // The mix is moved to 10 so that the restore has to put back 33, and clearReceived then limits
    // the counts to the restore's own traffic.
    au::setParameter(unit, 65004, au::kScopeGlobal, 0, 10.0f);
    settle();
    pelko.clearReceived();
    ASSERT_EQ(au::restoreState(unit, *read.value->dictionary()), au::noErr);
    float value = 0;
    au::getParameter(unit, 65004, au::kScopeGlobal, 0, &value);
    EXPECT_EQ(value, 33.0f);
    settle();
    // The values go to the unit as one whole program, not one message per value.
    EXPECT_EQ(count(pelko, sim::proc::kParamList), 1u);
    EXPECT_EQ(count(pelko, sim::proc::kParamValue), 0u);
}

// Every damaged form of the block must be refused with InvalidPropertyValue, leaving the value
// (21), the preset name and the unit untouched.
TEST_F(EditorWithUnit, DamagedStateIsRefusedBeforeAnythingChanges) {
    sim::SimulatedUnit& pelko = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    au::setParameter(unit, 65004, au::kScopeGlobal, 0, 21.0f);
    settle();
    cf::Dictionary good = *au::saveState(unit);
    const cf::Data block = *cf::findData(good, "PelkoEditor-DATA-KEY");

    cf::Data withNaN = block;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Puts a NaN in values[6], at offset 32 + 4 * 6 = 56.
    std::memcpy(withNaN.data() + 32 + 4 * 6, &nan, 4);
    struct Case {
        const char* what;
        std::optional<cf::Value> data;
    } cases[] = {
        {"96-byte block", cf::Value(cf::Data(block.begin(), block.begin() + 96))},
        {"169-byte block",
         [&] {
             // One byte too long (169), against one too short (96) above; only exactly 168 bytes
             // are accepted.
             cf::Data d = block;
             d.push_back(0);
             return cf::Value(d);
         }()},
        {"not data", cf::Value("block")},
        {"missing", std::nullopt},
        {"NaN value", cf::Value(withNaN)},
    };
    // Cleared before the loop so that any program a refused restore sent would show in the count
    // of 0 below.
    pelko.clearReceived();
    for (const Case& c : cases) {
        cf::Dictionary state = good;
        state.erase("PelkoEditor-DATA-KEY");
        if (c.data) state["PelkoEditor-DATA-KEY"] = *c.data;
        // Each case also changes the name, so a partly applied restore would show in the present
        // preset.
        state["name"] = cf::Value("changed");
        EXPECT_EQ(au::restoreState(unit, state), au::kAudioUnitErr_InvalidPropertyValue) << c.what;
    }
    float value = 0;
    au::getParameter(unit, 65004, au::kScopeGlobal, 0, &value);
    EXPECT_EQ(value, 21.0f);
    EXPECT_NE(au::getPresentPreset(unit)->presetName, "changed");
    settle();
    EXPECT_EQ(count(pelko, sim::proc::kParamList), 0u);

    // A saved device index that names no present unit is not kept.
    cf::Dictionary elsewhere = good;
    // With a single unit present, position 7 names nothing, so the index falls back to -1 even
    // though the restore succeeds.
    elsewhere["PelkoEditor-MIDIDeviceIndex"] = cf::Value(std::int32_t{7});
    EXPECT_EQ(au::restoreState(unit, elsewhere), au::noErr);
    EXPECT_EQ(word(unit, kQovProperty_MIDIDeviceIndex), -1);
}

// A saved name that fills all 32 bytes is cut to 31 and terminated, never read past its end.
TEST_F(EditorWithUnit, AnUnterminatedSavedNameIsCut) {
    // No unit is added: saving and restoring state works without a connection.
    au::ComponentInstance unit = open();
    cf::Dictionary state = *au::saveState(unit);
    cf::Data block = *cf::findData(state, "PelkoEditor-DATA-KEY");
    // Fills the whole 32-byte name field with no terminator.
    std::fill(block.begin(), block.begin() + 32, static_cast<std::uint8_t>('A'));
    state["PelkoEditor-DATA-KEY"] = cf::Value(block);
    ASSERT_EQ(au::restoreState(unit, state), au::noErr);
    const cf::Dictionary after = *au::saveState(unit);
    const cf::Data* saved = cf::findData(after, "PelkoEditor-DATA-KEY");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved->data())), std::string(31, 'A'));
}

TEST_F(EditorWithUnit, ChangesFromTheUnitRaiseTheFlagAndReachListeners) {
    sim::SimulatedUnit& pelko = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    settle();
    // Reading the flag clears it, as the 1 and then 0 below show.
    word(unit, kQovProperty_ParamsChangedFlag);  // clear what the start-up raised
    std::vector<au::ParameterId> seen;
    au::addParameterListener(unit, [&](au::ComponentInstance, au::ParameterId id, au::Scope,
                                       au::Element, float) { seen.push_back(id); });
    // The mix of the program (position 1, effect mix) turned on the unit's front panel.
    pelko.frontPanelSetParameter({0xC42, 2}, 40);
    // 200 steps of 10 ms give the change two seconds of manual-clock time to arrive.
    ASSERT_TRUE(runUntil([&] { return !seen.empty(); }, 200));
    EXPECT_EQ(word(unit, kQovProperty_ParamsChangedFlag), 1);
    EXPECT_EQ(word(unit, kQovProperty_ParamsChangedFlag), 0);
    // Changes from the unit are announced under the plain index.
    for (const au::ParameterId id : seen)
        EXPECT_LT(id, 34u);
}

TEST_F(EditorWithUnit, TwoInstancesDriveTwoUnits) {
    sim::SimulatedUnit& first = addUnit();
    sim::SimulatedUnit& second = addUnit();
    // With two units present the host chooses one for each editor.
    au::ComponentInstance a = open();
    au::ComponentInstance b = open();
    // Device indexes are positions counted from 1 among the present units, so with two units only
    // 1 and 2 are valid.
    ASSERT_EQ(au::setPropertyValue<std::int32_t>(a, kQovProperty_MIDIDeviceIndex, 1), au::noErr);
    ASSERT_EQ(au::setPropertyValue<std::int32_t>(b, kQovProperty_MIDIDeviceIndex, 2), au::noErr);
    ASSERT_TRUE(ready(a)) << "state " << word(a, kQovProperty_MIDIConnState);
    ASSERT_TRUE(ready(b)) << "state " << word(b, kQovProperty_MIDIConnState);
    EXPECT_EQ(word(a, kQovProperty_MIDIDeviceIndex), 1);
    EXPECT_EQ(word(b, kQovProperty_MIDIDeviceIndex), 2);
    settle();
    first.clearReceived();
    second.clearReceived();
    ASSERT_EQ(au::setParameter(b, 65004, au::kScopeGlobal, 0, 70.0f), au::noErr);
    settle();
    // Setting a value on `b` must reach the second unit alone.
    EXPECT_EQ(count(first, sim::proc::kParamValue), 0u);
    EXPECT_EQ(count(second, sim::proc::kParamValue), 1u);
    // A value the first unit's mix does not hold yet, so it must be sent.
    float current = 0;
    ASSERT_EQ(au::getParameter(a, 65004, au::kScopeGlobal, 0, &current), au::noErr);
    // Picking 21 when the mix is already 20, and 20 otherwise, guarantees a real change, so
    // exactly one value message is expected.
    ASSERT_EQ(au::setParameter(a, 65004, au::kScopeGlobal, 0, current == 20.0f ? 21.0f : 20.0f),
              au::noErr);
    settle();
    EXPECT_EQ(count(first, sim::proc::kParamValue), 1u);
    EXPECT_EQ(count(second, sim::proc::kParamValue), 1u);

    // A position outside the units present is refused.
    EXPECT_EQ(au::setPropertyValue<std::int32_t>(a, kQovProperty_MIDIDeviceIndex, 3),
              au::kAudioUnitErr_InvalidPropertyValue);
    // Position 0 is refused as well, and the refusals leave the earlier index 1 in place.
    EXPECT_EQ(au::setPropertyValue<std::int32_t>(a, kQovProperty_MIDIDeviceIndex, 0),
              au::kAudioUnitErr_InvalidPropertyValue);
    EXPECT_EQ(word(a, kQovProperty_MIDIDeviceIndex), 1);
}

TEST_F(EditorWithUnit, PresetSelectionAndNamesThroughProperties) {
    sim::SimulatedUnit& pelko = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    const auto combined = au::getNameArrayProperty(unit, kQovProperty_CombinedPresetNames);
    ASSERT_TRUE(combined);
    EXPECT_EQ(static_cast<std::int32_t>(combined->size()),
              word(unit, kQovProperty_CombinedNamesCount));
    // The user and factory lists each hold 99 names, and the combined list's size must match its
    // count property.
    EXPECT_EQ(au::getNameArrayProperty(unit, kQovProperty_UserPresetNames)->size(), 99u);
    EXPECT_EQ(au::getNameArrayProperty(unit, kQovProperty_FactoryPresetNames)->size(), 99u);

    ASSERT_EQ(au::setPropertyValue<std::int32_t>(unit, kQovProperty_LoadPreset, 5), au::noErr);
    // LoadPreset is asynchronous, so the test waits up to 300 steps for PresetNum to report 5.
    ASSERT_TRUE(runUntil([&] { return word(unit, kQovProperty_PresetNum) == 5; }, 300));
    EXPECT_EQ(word(unit, kQovProperty_CurrentPreset), 5);
    (void)pelko;
}

}  // namespace
}  // namespace editor_test
