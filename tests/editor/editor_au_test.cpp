/*
 * Drives the Pelko editor audio unit only through the host-facing au calls: finding the component,
 * its published parameters, its property catalogue, text and pointer properties, presents and the
 * bundle's exported symbols. Each test opens a fresh instance with the fixture's open() and reads
 * results back with word() or through the library pointer the unit hands out. Parameters answer to
 * two id forms, the published 65000..65033 and the plain 0..33, and both reach the same library
 * slot. Many checks pin refusals: short buffers, null pointers, NaN and infinity get a specific
 * status and leave the earlier state as it was.
 */
#include <cmath>
#include <limits>

#include "device/library/XDeviceLibVanta.h"
#include "platform/cf/file_ref.h"
#include "tests/editor/editor_fixture.h"
#include "tests/platform/au/exported_symbols.h"

namespace editor_test {
namespace {

using EditorAU = EditorFixture;

// Three lookups, by name, by full description and by subtype and manufacturer alone, must all
// resolve to the same component.
TEST_F(EditorAU, FoundByNameAndByDescription) {
    const au::Component byName = au::findComponentByName("NORVANE: Pelko");
    ASSERT_TRUE(byName);
    EXPECT_EQ(au::findNextComponent({}, kPelkoEditor), byName);
    // The wrappers' search: subtype and manufacturer only.
    EXPECT_EQ(au::findNextComponent({}, {0, "PkoD"_4cc, "Nrvn"_4cc, 0, 0}), byName);
    au::ComponentInstance raw = nullptr;
    ASSERT_EQ(au::openComponent(kPelkoEditor, &raw), au::noErr);
    // The raw instance goes into mInstances so the fixture closes it with the others.
    mInstances.emplace_back(raw);
    EXPECT_EQ(au::instanceRecord(raw)->name, "NORVANE: Pelko");
    EXPECT_EQ(au::instanceRecord(raw)->bundleIdentifier, "com.norvane.PelkoEditor");
    const auto views = au::getViewList(raw);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0], (au::ComponentDescription{au::kTypeView, "PkDV"_4cc, "Nrvn"_4cc, 0, 0}));
}

TEST_F(EditorAU, ParameterListInfoAndValueStrings) {
    au::ComponentInstance unit = open();
    const auto ids = au::getParameterList(unit);
    // 34 contiguous ids, so published id 65000 + k is slot k and plain id k names the same slot;
    // 65002 and 2 are both processor 1's type.
    ASSERT_EQ(ids.size(), 34u);
    EXPECT_EQ(ids.front(), 65000u);
    EXPECT_EQ(ids.back(), 65033u);

    const auto info = au::getParameterInfo(unit, 65002);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "Processor 1 Type");
    EXPECT_EQ(info->cfNameString, "Proc1 Type");
    EXPECT_EQ(info->unit, au::ParameterUnit::indexed);
    EXPECT_EQ(info->maxValue, 31.0f);
    EXPECT_TRUE(info->flags & au::parameterFlag::isWritable);
    EXPECT_EQ(au::getParameterInfo(unit, 65000)->maxValue, 20.0f);  // published range kept
    // Info exists only in the published form, and 65034 is one past the last published id.
    EXPECT_FALSE(au::getParameterInfo(unit, 2));  // only the published form has info
    EXPECT_FALSE(au::getParameterInfo(unit, 65034));

    EXPECT_EQ(au::getParameterValueStrings(unit, 65000)->size(), 20u);
    EXPECT_EQ(au::getParameterValueStrings(unit, 65001)->size(), 5u);
    // Plain index 2: the effect list of the routing in force (half-processor at first).
    const auto half = au::getParameterValueStrings(unit, 2);
    ASSERT_TRUE(half);
    // Routing 65001 has five texts, so 4 is its last entry; choosing it swaps the effect list
    // served for slot 2, and the effect-names property must give that same whole-processor list.
    ASSERT_EQ(au::setParameter(unit, 65001, au::kScopeGlobal, 0, 4.0f), au::noErr);
    const auto whole = au::getParameterValueStrings(unit, 2);
    ASSERT_TRUE(whole);
    EXPECT_NE(*half, *whole);
    EXPECT_EQ(au::getNameArrayProperty(unit, kQovProperty_EffectNames), whole);
    EXPECT_FALSE(au::getParameterValueStrings(unit, 65004));  // a knob has no list
}

TEST_F(EditorAU, ParametersInBothIdFormsReachTheLibrary) {
    au::ComponentInstance unit = open();
    float value = -1;
    ASSERT_EQ(au::getParameter(unit, 65002, au::kScopeGlobal, 0, &value), au::noErr);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(word(unit, kQovProperty_ViewCommand), 0);

    // A write in the published form is read back in both forms, showing both address one stored
    // value.
    ASSERT_EQ(au::setParameter(unit, 65010, au::kScopeGlobal, 0, 49.5f), au::noErr);
    EXPECT_EQ(au::getParameter(unit, 10, au::kScopeGlobal, 0, &value), au::noErr);
    EXPECT_EQ(value, 49.5f);
    EXPECT_EQ(au::getParameter(unit, 65010, au::kScopeGlobal, 0, &value), au::noErr);
    EXPECT_EQ(value, 49.5f);
    // The library holds the value, rescaled to its device range and back to 0..99.
    auto* lib = au::getPropertyValue<XDeviceLibVanta*>(unit, kQovProperty_LibPtr).value_or(nullptr);
    ASSERT_NE(lib, nullptr);
    float scaled = -1;
    // The library gets the slot index 10 and a target range of 99; the tolerance of 1 allows for
    // rounding on the way through the device's steps and back.
    ASSERT_TRUE(lib->GetScaledParamValue(10, &scaled, 99.0f));
    EXPECT_NEAR(scaled, 49.5f, 1.0f);

    // 34 is one past the last plain id, 64999 one below the published base and 65034 one past the
    // last published id; the last two rows use a valid id with a non-finite value, which gets a
    // different status.
    struct Refused {
        au::ParameterId id;
        float value;
        au::OSStatus status;
    } refused[] = {
        {34, 1.0f, au::errInvalidParameter},
        {64999, 1.0f, au::errInvalidParameter},
        {65034, 1.0f, au::errInvalidParameter},
        {65010, std::numeric_limits<float>::quiet_NaN(), au::kAudioUnitErr_InvalidPropertyValue},
        {65010, std::numeric_limits<float>::infinity(), au::kAudioUnitErr_InvalidPropertyValue},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(au::setParameter(unit, r.id, au::kScopeGlobal, 0, r.value), r.status) << r.id;
        // For the 65010 rows the read uses 99, which is no parameter, so every row expects the
        // same read failure.
        EXPECT_EQ(au::getParameter(unit, r.id == 65010 ? 99 : r.id, au::kScopeGlobal, 0, &value),
                  au::errInvalidParameter);
    }
    // The value of slot 10 is still 49.5, so neither the NaN nor the infinity write landed.
    EXPECT_EQ(au::getParameter(unit, 10, au::kScopeGlobal, 0, &value), au::noErr);
    EXPECT_EQ(value, 49.5f);
}

// The catalogue as one table: what a getter answers (and how big), whether a second read is
// cleared, and the errors of ids it does not serve.
TEST_F(EditorAU, PropertyCatalogue) {
    au::ComponentInstance unit = open();
    // A command word is stored first so that the catalogue loop reads it, and the read-and-clear
    // check below then finds 0.
    ASSERT_EQ(au::setPropertyValue<std::uint32_t>(unit, kQovProperty_ViewCommand, "open"_4cc),
              au::noErr);
    struct Row {
        au::PropertyId id;
        au::OSStatus getStatus;
        std::uint32_t size;
    } rows[] = {
        {12, au::noErr, 8},
        {18, au::noErr, 20},
        {kQovProperty_HardwareInsertBlock, au::noErr, 8},
        {kQovProperty_ParamsChangedFlag, au::noErr, 4},
        {kQovProperty_ViewCommand, au::noErr, 4},
        {kQovProperty_MIDIEnable, au::kAudioUnitErr_InvalidProperty, 0},
        {kQovProperty_OpenPresetFile, au::kAudioUnitErr_InvalidProperty, 0},
        {kQovProperty_LoadPreset, au::kAudioUnitErr_InvalidProperty, 4},  // declared, no getter
        {kQovProperty_NewPresetNamesFlag, au::noErr, 4},
        {kQovProperty_LibPtr, au::noErr, 8},
        {70010, au::kAudioUnitErr_InvalidProperty, 0},
        {kQovProperty_Initialized, au::noErr, 4},
        {kQovProperty_ModeWord, au::noErr, 4},
        {kQovProperty_EffectNames, au::noErr, 8},
        {kQovProperty_ParamValueTextBase + 10, au::noErr, 8},
        {kQovProperty_ParamLabelTextBase + 10, au::noErr, 8},
        {kQovProperty_ParamLabelTextBase + 34, au::kAudioUnitErr_InvalidProperty, 8},
        {kQovProperty_TempoEngine0, au::noErr, 4},
        {kQovProperty_MIDIConnState, au::noErr, 4},
        {kQovProperty_PIPrgramLoadStart, au::kAudioUnitErr_InvalidProperty, 4},
        {kQovProperty_NamesLoadedFlag, au::noErr, 4},
        {kQovProperty_PresetNum, au::noErr, 4},
        {kQovProperty_CurrentPreset, au::noErr, 4},
        {kQovProperty_HostNewNamesFlag, au::noErr, 4},
        {kQovProperty_CombinedNamesCount, au::noErr, 4},
        {kQovProperty_MIDIDeviceIndex, au::noErr, 4},
        {kQovProperty_GUIModeOff, au::kAudioUnitErr_InvalidProperty, 4},
        {kQovProperty_HideControlMenu, au::kAudioUnitErr_InvalidProperty, 0},
    };
    for (const Row& row : rows) {
        std::uint32_t declared = 0;
        bool writable = false;
        const au::OSStatus info =
            au::getPropertyInfo(unit, row.id, au::kScopeGlobal, 0, &declared, &writable);
        // The expected size is the declared size when info succeeds, else 0; LoadPreset, for
        // example, declares 4 bytes but its getter still fails.
        EXPECT_EQ(info == au::noErr ? declared : 0u, row.size) << row.id;
        // A getter takes a buffer of the declared size; pointers go to caller-owned objects.
        alignas(8) unsigned char buffer[64] = {};
        std::string text = "keep";
        std::string* textPointer = &text;
        // The buffer starts with a pointer to a live string, so the text-property rows write into
        // `text`.
        std::memcpy(buffer, &textPointer, sizeof textPointer);
        std::uint32_t size = sizeof buffer;
        const au::OSStatus got = au::getProperty(unit, row.id, au::kScopeGlobal, 0, buffer, &size);
        EXPECT_EQ(got, row.getStatus) << row.id;
        if (got == au::noErr) {
            EXPECT_EQ(size, row.size) << row.id;
        }
        // The effect-names getter hands back a newly allocated vector that the caller owns, so it
        // is deleted here.
        if (row.id == kQovProperty_EffectNames) {
            std::vector<std::string>* names = nullptr;
            std::memcpy(&names, buffer, sizeof names);
            ASSERT_NE(names, nullptr);
            delete names;
        }
    }
    // The getters ignore the scope.
    EXPECT_EQ(au::getPropertyValue<std::int32_t>(unit, kQovProperty_Initialized, au::kScopeInput),
              1);
    // Read-and-clear: the command word was read above, so it is gone now.
    EXPECT_EQ(word(unit, kQovProperty_ViewCommand), 0);
    ASSERT_EQ(au::setPropertyValue<std::uint32_t>(unit, kQovProperty_ViewCommand, "save"_4cc),
              au::noErr);
    EXPECT_EQ(word(unit, kQovProperty_ViewCommand), static_cast<std::int32_t>("save"_4cc));
    // The second read of the same word gives 0: each command is delivered once.
    EXPECT_EQ(word(unit, kQovProperty_ViewCommand), 0);

    // Setters act in the global scope only, and read no more than they were given.
    std::uint32_t command = "xbkp"_4cc;
    EXPECT_EQ(au::setProperty(unit, kQovProperty_ViewCommand, au::kScopeInput, 0, &command, 4),
              au::kAudioUnitErr_InvalidProperty);
    EXPECT_EQ(au::setProperty(unit, kQovProperty_ViewCommand, au::kScopeGlobal, 0, &command, 2),
              au::kAudioUnitErr_InvalidPropertyValue);
    // Still 0, so neither the input-scope write nor the 2-byte write was stored.
    EXPECT_EQ(word(unit, kQovProperty_ViewCommand), 0);
    // HideControlMenu has a setter even though its getter is refused in the table above; 70010 has
    // neither.
    EXPECT_EQ(au::setPropertyValue<std::int32_t>(unit, kQovProperty_HideControlMenu, 0), au::noErr);
    EXPECT_EQ(au::setPropertyValue<std::int32_t>(unit, 70010, 0),
              au::kAudioUnitErr_InvalidProperty);

    // The mode word keeps only 1.
    EXPECT_EQ(au::setPropertyValue<std::int32_t>(unit, kQovProperty_ModeWord, 2), au::noErr);
    // Any value other than 1 is stored as 0, so 2 reads back as 0.
    EXPECT_EQ(word(unit, kQovProperty_ModeWord), 0);
    EXPECT_EQ(au::setPropertyValue<std::int32_t>(unit, kQovProperty_ModeWord, 1), au::noErr);
    EXPECT_EQ(word(unit, kQovProperty_ModeWord), 1);

    // Latency is kept for the setup drawer and reported to hosts as 0.
    EXPECT_EQ(au::setPropertyValue(unit, 12, 0.005), au::noErr);
    // The 0.005 s latency is accepted and kept, yet hosts are told 0; a NaN latency is refused.
    EXPECT_EQ(au::getLatency(unit), 0.0);
    EXPECT_EQ(au::setPropertyValue(unit, 12, std::numeric_limits<double>::quiet_NaN()),
              au::kAudioUnitErr_InvalidPropertyValue);
}

// Setters read only what they were given and never follow a null file reference.
TEST_F(EditorAU, SettersRefuseShortOrNullData) {
    au::ComponentInstance unit = open();
    const std::int32_t preset = word(unit, kQovProperty_PresetNum);
    const platform::cf::FileRef* noFile = nullptr;
    const platform::cf::FileRef file("never-read.pelkp");
    const platform::cf::FileRef* filePointer = &file;
    const double latency = 0.5;
    const std::uint8_t enable = 1;
    struct Case {
        au::PropertyId id;
        const void* data;
        std::uint32_t size;
    } cases[] = {
        {kQovProperty_OpenPresetFile, &noFile, sizeof noFile},
        {kQovProperty_SavePresetFile, &noFile, sizeof noFile},
        {kQovProperty_OpenPresetFile, &filePointer, 4},
        {kQovProperty_MIDIEnable, &enable, 0},
        {au::property::latency, &latency, 4},
        {kQovProperty_LoadPreset, &enable, 1},
        {kQovProperty_MIDIDeviceIndex, &enable, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(au::setProperty(unit, c.id, au::kScopeGlobal, 0, c.data, c.size),
                  au::kAudioUnitErr_InvalidPropertyValue)
            << c.id << " with " << c.size << " bytes";
    // The preset number and the device index (still -1) are unchanged, so none of the refused
    // writes reached state.
    EXPECT_EQ(word(unit, kQovProperty_PresetNum), preset);
    EXPECT_EQ(word(unit, kQovProperty_MIDIDeviceIndex), -1);
}

TEST_F(EditorAU, TextPropertiesFillTheCallersString) {
    au::ComponentInstance unit = open();
    std::string text = "unchanged";
    // Slot 0, slot 34 (out of range) and the label of slot 0 all return noErr but leave the
    // caller's string as it was.
    EXPECT_EQ(au::getTextProperty(unit, kQovProperty_ParamValueTextBase + 0, text), au::noErr);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(au::getTextProperty(unit, kQovProperty_ParamValueTextBase + 34, text), au::noErr);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(au::getTextProperty(unit, kQovProperty_ParamLabelTextBase + 0, text), au::noErr);
    EXPECT_EQ(text, "unchanged");
    // Once knob 65004 has a value, the value text of slot 4 fills the caller's string.
    au::setParameter(unit, 65004, au::kScopeGlobal, 0, 50.0f);
    EXPECT_EQ(au::getTextProperty(unit, kQovProperty_ParamValueTextBase + 4, text), au::noErr);
    EXPECT_NE(text, "unchanged");
    std::string label;
    EXPECT_EQ(au::getTextProperty(unit, kQovProperty_ParamLabelTextBase + 4, label), au::noErr);
    // A null string pointer is refused rather than followed.
    std::string* none = nullptr;
    std::uint32_t size = sizeof none;
    EXPECT_EQ(au::getProperty(unit, kQovProperty_ParamValueTextBase + 4, au::kScopeGlobal, 0, &none,
                              &size),
              au::kAudioUnitErr_InvalidPropertyValue);
}

TEST_F(EditorAU, PointerSizedProperties) {
    au::ComponentInstance unit = open();
    // The block holds at least six floats, all zero on a new instance.
    auto* block = au::getPropertyValue<float*>(unit, kQovProperty_HardwareInsertBlock).value();
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(block[i], 0.0f);
    block[5] = 3.0f;  // the setup drawer writes through the pointer
    // A write through the pointer is seen on the next get, so the property gives out the same
    // storage each time.
    EXPECT_EQ(au::getPropertyValue<float*>(unit, kQovProperty_HardwareInsertBlock).value()[5],
              3.0f);
    EXPECT_NE(au::getPropertyValue<XDeviceLibVanta*>(unit, kQovProperty_LibPtr).value(), nullptr);
    // Names are copies the caller owns: nothing before the names arrive, untouched pointer.
    std::vector<std::string>* names = reinterpret_cast<std::vector<std::string>*>(0x10);
    std::uint32_t size = sizeof names;
    EXPECT_EQ(
        au::getProperty(unit, kQovProperty_CombinedPresetNames, au::kScopeGlobal, 0, &names, &size),
        au::noErr);
    // The sentinel 0x10 is still there: before the names arrive the getter answers noErr without
    // writing the pointer.
    EXPECT_EQ(names, reinterpret_cast<std::vector<std::string>*>(0x10));
}

TEST_F(EditorAU, FactoryPresets) {
    au::ComponentInstance unit = open();
    au::OSStatus status = au::noErr;
    // The unit offers no factory presets list and says so through the status.
    EXPECT_FALSE(au::getFactoryPresets(unit, &status));
    EXPECT_EQ(status, au::kAudioUnitErr_InvalidProperty);
    for (int n = 0; n <= 9; ++n) {
        // Parameter 65020 is set to 7 before each preset, so the check proves that choosing a
        // preset resets it.
        au::setParameter(unit, 65020, au::kScopeGlobal, 0, 7.0f);
        ASSERT_EQ(au::setPresentPreset(unit, {n, "Mine"}), au::noErr) << n;
        float value = -1;
        au::getParameter(unit, 1, au::kScopeGlobal, 0, &value);
        // Presets 0..9 all give plain parameter 1 the value 1 and parameters 2..33 the value 0.
        EXPECT_EQ(value, 1.0f);
        for (au::ParameterId id = 2; id < 34; ++id) {
            au::getParameter(unit, id, au::kScopeGlobal, 0, &value);
            EXPECT_EQ(value, 0.0f) << n << " " << id;
        }
    }
    // Preset 10 is refused, and the present preset stays 9, the last one accepted in the loop.
    EXPECT_EQ(au::setPresentPreset(unit, {10, "Nope"}), au::kAudioUnitErr_InvalidPropertyValue);
    EXPECT_EQ(au::getPresentPreset(unit)->presetNumber, 9);
}

TEST(PelkoEditorBundle, ExportsOnlyItsEntryPoints) {
    // The built library must export exactly these two entry points, in this order.
    const auto exported = test_support::exportedSymbols(QV_PELKO_EDITOR_LIBRARY);
    ASSERT_TRUE(exported);
    EXPECT_EQ(*exported,
              (std::vector<std::string>{"EditorAUVantaEntry", "EditorAUViewVantaEntry"}));
}

}  // namespace
}  // namespace editor_test
