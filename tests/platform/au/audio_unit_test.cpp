/*
 * Tests the host-side audio-unit API against the fake effect loaded from the test plug-in folder:
 * parameter lists, info and value strings, parameter and property listeners, raw and typed
 * property calls, exceptions thrown inside the plug-in, saved state, presets, latency and
 * rendering. Each test gets a freshly opened and initialized instance from the fixture. The
 * fixture also captures trace output, so tests can check the messages logged when a plug-in or a
 * listener throws. Pointer-valued properties cross the call as a pointer to the caller's object
 * pointer, and word-valued ones as sized bytes, so several tests probe how wrong sizes and null
 * pointers are refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/cf/property_list.h"
#include "platform/trace/trace.h"
#include "tests/platform/au/bundle/fake_unit.h"

namespace au = platform::au;
using platform::operator""_4cc;
namespace cf = platform::cf;

namespace {

// Before each test, points the search path at the test plug-in folder, rescans, then opens and
// initializes the fake unit; the scoped instance closes it after the test.
class FakeUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv(au::kPluginPathVariable, QV_TEST_PLUGIN_DIR, 1);
        // The rescan picks up the search path just set, so the variable must be set before it.
        au::rescanComponents();
        au::ComponentInstance raw = nullptr;
        ASSERT_EQ(au::openComponent(fake::kUnit, &raw), au::noErr);
        // Ownership moves into mUnit right after a successful open, so the instance is closed even
        // if the initialize assertion below fails.
        mUnit.reset(raw);
        ASSERT_EQ(au::initialize(unit()), au::noErr);
    }
    // Borrowed handle; mUnit stays its owner, so callers must not close it.
    au::ComponentInstance unit() const { return mUnit.get(); }
    // Reads a global-scope parameter of element 0, reporting a failed call through EXPECT.
    float parameter(au::ParameterId id) {
        // Starts at -1 so a read that leaves the value unwritten cannot pass for a real parameter
        // value.
        float v = -1;
        EXPECT_EQ(au::getParameter(unit(), id, au::kScopeGlobal, 0, &v), au::noErr);
        return v;
    }

    // Declared before mUnit, so it is destroyed after the instance closes and still sees messages
    // logged during the close.
    platform::ScopedTraceCapture mTrace;
    au::ScopedInstance mUnit;
};

TEST_F(FakeUnitTest, ParameterListInfoAndValueStrings) {
    // Global is the default scope here; the fake declares ids 0, 1 and 2 there and none in the
    // input scope.
    EXPECT_EQ(au::getParameterList(unit()), (std::vector<au::ParameterId>{0, 1, 2}));
    EXPECT_TRUE(au::getParameterList(unit(), au::kScopeInput).empty());
    const auto info = au::getParameterInfo(unit(), 1);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "Mode");
    EXPECT_EQ(info->unit, au::ParameterUnit::indexed);
    // Id 9 is past the fake's last parameter, so its GetParameterInfo returns errInvalidParameter,
    // seen here as an empty result.
    EXPECT_FALSE(au::getParameterInfo(unit(), 9));
    EXPECT_EQ(au::getParameterValueStrings(unit(), 1),
              (std::vector<std::string>{"Low", "Mid", "High"}));
    // Only Mode (1) has value strings; for Gain the fake returns kAudioUnitErr_InvalidProperty,
    // which yields no list at all rather than an empty one.
    EXPECT_FALSE(au::getParameterValueStrings(unit(), 0));
}

// A parameter listener is called only for sets the unit accepts, and removing it stops further
// calls.
TEST_F(FakeUnitTest, ParameterListenersSeeAcceptedValuesOnly) {
    std::vector<std::pair<au::ParameterId, float>> seen;
    const au::ListenerId listener =
        au::addParameterListener(unit(), [&](au::ComponentInstance, au::ParameterId id, au::Scope,
                                             au::Element, float v) { seen.emplace_back(id, v); });
    // Zero would mean the listener was not added.
    ASSERT_NE(listener, 0u);
    EXPECT_EQ(au::setParameter(unit(), 0, au::kScopeGlobal, 0, 1.5f), au::noErr);
    EXPECT_EQ(parameter(0), 1.5f);
    // Parameter 7 does not exist, so the set is refused and no listener is called.
    EXPECT_EQ(au::setParameter(unit(), 7, au::kScopeGlobal, 0, 1.0f), au::errInvalidParameter);
    // NaN is refused as an invalid value, and parameter 0 keeps 1.5.
    EXPECT_EQ(
        au::setParameter(unit(), 0, au::kScopeGlobal, 0, std::numeric_limits<float>::quiet_NaN()),
        au::kAudioUnitErr_InvalidPropertyValue);
    EXPECT_EQ(parameter(0), 1.5f);
    // Only the one accepted set reached the listener, and it carried the stored value.
    EXPECT_EQ(seen, (std::vector<std::pair<au::ParameterId, float>>{{0, 1.5f}}));

    // After the removal, the set of parameter 2 below no longer reaches the lambda, and a second
    // removal of the same id reports false.
    EXPECT_TRUE(au::removeListener(unit(), listener));
    au::setParameter(unit(), 2, au::kScopeGlobal, 0, 0.1f);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(au::removeListener(unit(), listener));
}

// Listeners run in the order they were added; one removed during a notification by an earlier
// listener is skipped, and an exception from one is traced without failing the set or stopping
// later listeners.
TEST_F(FakeUnitTest, ListenersMayRemoveEachOtherAndThrowingOnesStopThere) {
    std::vector<int> calls;
    // Captured by reference, so the first listener removes the id assigned below; it is 0 until
    // then.
    au::ListenerId second = 0;
    au::addParameterListener(
        unit(), [&](au::ComponentInstance, au::ParameterId, au::Scope, au::Element, float) {
            calls.push_back(1);
            au::removeListener(unit(), second);  // removed before its turn: not called any more
        });
    second = au::addParameterListener(unit(), [&](au::ComponentInstance, au::ParameterId, au::Scope,
                                                  au::Element, float) { calls.push_back(2); });
    au::addParameterListener(
        unit(), [&](au::ComponentInstance, au::ParameterId, au::Scope, au::Element, float) {
            calls.push_back(3);
            throw std::runtime_error("listener failure");
        });
    au::addParameterListener(unit(), [&](au::ComponentInstance, au::ParameterId, au::Scope,
                                         au::Element, float) { calls.push_back(4); });
    EXPECT_EQ(au::setParameter(unit(), 0, au::kScopeGlobal, 0, 0.5f), au::noErr);
    // Listener 1 runs and removes 2, 2 is skipped, 3 records itself before throwing, and 4 still
    // runs.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
    // The exception's message ends up in the trace instead of leaving setParameter.
    EXPECT_TRUE(mTrace.contains("listener failure"));
    // The value was stored even though a listener threw.
    EXPECT_EQ(parameter(0), 0.5f);
}

// Setters of the state and preset properties take a pointer to an object pointer and its size;
// null pointers, short sizes and missing data are refused without being followed.
TEST_F(FakeUnitTest, PointerPropertiesRefuseNullOrShortData) {
    const cf::Dictionary* noState = nullptr;
    const au::Preset* noPreset = nullptr;
    // A real saved state, so the short-state case can only fail on its size.
    const cf::Dictionary state = *au::saveState(unit());
    const cf::Dictionary* statePointer = &state;
    // Each case names the property, the bytes passed to setProperty, their size and the status
    // expected.
    struct Case {
        const char* what;
        au::PropertyId id;
        const void* data;
        std::uint32_t size;
        au::OSStatus expected;
    } cases[] = {
        {"null state", au::property::classInfo, &noState, sizeof noState,
         au::kAudioUnitErr_InvalidPropertyValue},
        {"short state", au::property::classInfo, &statePointer, 4,
         au::kAudioUnitErr_InvalidPropertyValue},
        {"null preset", au::property::presentPreset, &noPreset, sizeof noPreset,
         au::kAudioUnitErr_InvalidPropertyValue},
        {"no data", au::property::classInfo, nullptr, sizeof statePointer, au::errInvalidArgument},
    };
    // Null object pointers are invalid values, 4 bytes is less than a pointer wherever pointers
    // take 8 bytes, and no data at all is an invalid argument.
    for (const Case& c : cases)
        EXPECT_EQ(au::setProperty(unit(), c.id, au::kScopeGlobal, 0, c.data, c.size), c.expected)
            << c.what;
    // A getter handed a null object pointer refuses rather than writes through it.
    cf::Dictionary* noTarget = nullptr;
    // The size claims room for a pointer, so only the null target can cause the refusal.
    std::uint32_t size = sizeof noTarget;
    EXPECT_EQ(
        au::getProperty(unit(), au::property::classInfo, au::kScopeGlobal, 0, &noTarget, &size),
        au::errInvalidArgument);
    // The refused null preset left the present preset as it was, named "Untitled".
    EXPECT_EQ(au::getPresentPreset(unit())->presetName, "Untitled");
}

// Pointer-valued properties are filled through the caller's object pointer; the counter property
// crosses as a sized 4-byte word.
TEST_F(FakeUnitTest, PropertyDataCrossesAsSizedWordsAndPointers) {
    std::string text = "untouched";
    // The old "untouched" value is overwritten, so the fake wrote through the string pointer.
    EXPECT_EQ(au::getTextProperty(unit(), fake::kTextProperty, text), au::noErr);
    EXPECT_EQ(text, "fake text");
    // The fake allocates a new vector and stores its pointer in the caller's slot; the helper
    // turns that into the returned list.
    EXPECT_EQ(au::getNameArrayProperty(unit(), fake::kNamesProperty),
              (std::vector<std::string>{"one", "two"}));

    std::uint32_t size = 0;
    // Null data with a size pointer asks only for the size, which the fake reports as a pointer's
    // size for this property.
    EXPECT_EQ(au::getProperty(unit(), fake::kTextProperty, au::kScopeGlobal, 0, nullptr, &size),
              au::noErr);
    EXPECT_EQ(size, sizeof(void*));
    std::uint32_t word = 0;
    size = 2;  // too small for the 4-byte word
    // Refused instead of copied into a buffer too small for it.
    EXPECT_EQ(au::getProperty(unit(), fake::kCounterProperty, au::kScopeGlobal, 0, &word, &size),
              au::kAudioUnitErr_InvalidPropertyValue);
    // With no size pointer the read cannot know the buffer's room, so it is a bad argument.
    EXPECT_EQ(au::getProperty(unit(), fake::kCounterProperty, au::kScopeGlobal, 0, &word, nullptr),
              au::errInvalidArgument);
    // The fake's SetProperty refuses anything shorter than 4 bytes before reading the data.
    EXPECT_EQ(au::setProperty(unit(), fake::kCounterProperty, au::kScopeGlobal, 0, &word, 2),
              au::kAudioUnitErr_InvalidPropertyValue);
    // An unknown id falls through the fake to the base class, which reports an invalid property.
    EXPECT_EQ(au::getProperty(unit(), 123456, au::kScopeGlobal, 0, &word, &size),
              au::kAudioUnitErr_InvalidProperty);
}

// The fake's GetProperty throws for kThrowProperty; the exception is caught at the plug-in
// boundary, reported as errUnknown and traced.
TEST_F(FakeUnitTest, AnExceptionInsideThePlugInStopsAtTheBoundary) {
    std::string text;
    EXPECT_EQ(au::getTextProperty(unit(), fake::kThrowProperty, text), au::errUnknown);
    EXPECT_TRUE(mTrace.contains("fake failure"));
    // Gain still holds its declared default of 1.
    EXPECT_EQ(parameter(0), 1.0f);  // still usable
}

// Setting the counter notifies its property listener once; each read returns the stored word and
// then clears it.
TEST_F(FakeUnitTest, PropertyListenersAndReadAndClear) {
    int calls = 0;
    au::addPropertyListener(
        unit(), fake::kCounterProperty,
        [&](au::ComponentInstance, au::PropertyId, au::Scope, au::Element) { ++calls; });
    EXPECT_EQ(au::setPropertyValue<std::uint32_t>(unit(), fake::kCounterProperty, 7), au::noErr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(au::getPropertyValue<std::uint32_t>(unit(), fake::kCounterProperty), 7u);
    // The second read gets 0 because the fake's GetProperty resets the counter after returning it.
    EXPECT_EQ(au::getPropertyValue<std::uint32_t>(unit(), fake::kCounterProperty), 0u);
}

// A saved state is written to a property-list file, read back and restored over later changes.
TEST_F(FakeUnitTest, SavedStateRoundTripsThroughAPropertyListFile) {
    au::setParameter(unit(), 0, au::kScopeGlobal, 0, 0.75f);
    au::setParameter(unit(), 2, au::kScopeGlobal, 0, 0.125f);
    au::setPresentPreset(unit(), {-1, "My Sound"});
    const auto state = au::saveState(unit());
    ASSERT_TRUE(state);
    // Keys the saved state must carry; a missing one is named in the failure message.
    for (const char* key : {"version", "type", "subtype", "manufacturer", "name", "data"})
        EXPECT_NE(cf::find(*state, key), nullptr) << key;
    // The subtype is stored as a signed 32-bit integer holding the four-char code's bits.
    EXPECT_EQ(cf::findInt32(*state, "subtype"), static_cast<std::int32_t>("TsTa"_4cc));

    const auto file = std::filesystem::temp_directory_path() /
                      ("qv-au-state-" + std::to_string(::getpid()) + ".plist");
    ASSERT_TRUE(cf::writePropertyListFile(cf::Value(*state), file));
    // Changed after the save so the restore has something to undo.
    au::setParameter(unit(), 0, au::kScopeGlobal, 0, 2.0f);
    au::setPresentPreset(unit(), {-1, "Other"});
    const auto read = cf::readPropertyListFile(file);
    // Removed before the assertion so a failed read does not leave the file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(read) << read.error;
    // The file's top-level value must be a dictionary to be handed to restoreState.
    ASSERT_EQ(au::restoreState(unit(), *read.value->dictionary()), au::noErr);
    EXPECT_EQ(parameter(0), 0.75f);
    EXPECT_EQ(parameter(2), 0.125f);
    EXPECT_EQ(au::getPresentPreset(unit())->presetName, "My Sound");
}

// Each case differs from a good saved state in one key; every one is refused and none may touch
// the Gain value set after the save.
TEST_F(FakeUnitTest, ForeignOrDamagedStateChangesNothing) {
    const cf::Dictionary good = *au::saveState(unit());
    au::setParameter(unit(), 0, au::kScopeGlobal, 0, 1.25f);
    // Copies the good state and replaces one key with the given value.
    auto with = [&](const char* key, cf::Value value) {
        cf::Dictionary d = good;
        d[key] = std::move(value);
        return d;
    };
    // A foreign subtype, version 3, seven zero bytes of data, data of the wrong type, and a name
    // that is an integer.
    const cf::Dictionary cases[] = {
        with("subtype", cf::Value(std::int64_t{"Othr"_4cc})),
        with("version", cf::Value(std::int64_t{3})),
        with("data", cf::Value(cf::Data(7, 0))),
        with("data", cf::Value("not data")),
        with("name", cf::Value(std::int64_t{5})),
    };
    for (const auto& state : cases)
        EXPECT_EQ(au::restoreState(unit(), state), au::kAudioUnitErr_InvalidPropertyValue);
    // None of the damaged states reset Gain to the saved 1.0.
    EXPECT_EQ(parameter(0), 1.25f);
}

TEST_F(FakeUnitTest, PresetsAndLatency) {
    // The fake's NewFactoryPresetSet accepts numbers up to 1 and makes the preset current.
    EXPECT_EQ(au::setPresentPreset(unit(), {1, "Second"}), au::noErr);
    EXPECT_EQ(au::getPresentPreset(unit())->presetNumber, 1);
    // Number 5 is above 1, so it is refused and "Second" stays current.
    EXPECT_EQ(au::setPresentPreset(unit(), {5, "Nope"}), au::kAudioUnitErr_InvalidPropertyValue);
    EXPECT_EQ(au::getPresentPreset(unit())->presetName, "Second");
    au::OSStatus status = au::noErr;
    // The fake offers no factory preset list, so the call returns nothing and the status says why.
    EXPECT_FALSE(au::getFactoryPresets(unit(), &status));
    EXPECT_EQ(status, au::kAudioUnitErr_InvalidProperty);
    // The fake's GetLatency answers 0.25.
    EXPECT_EQ(au::getLatency(unit()), 0.25);
    double latency = 1.0;
    // Latency can be read but not written.
    EXPECT_EQ(au::setPropertyValue(unit(), au::property::latency, latency),
              au::errPropertyNotWritable);
}

// Each channel's GainKernel multiplies its input by Gain, here set to 2; mismatched or null
// buffers are refused.
TEST_F(FakeUnitTest, RenderRunsTheKernelsAndChecksTheBuffers) {
    au::setParameter(unit(), 0, au::kScopeGlobal, 0, 2.0f);
    float left[3] = {1, 2, 3}, right[3] = {-1, 0, 1};
    float outLeft[3] = {}, outRight[3] = {};
    const float* in[] = {left, right};
    float* out[] = {outLeft, outRight};
    ASSERT_EQ(au::render(unit(), in, out, 3), au::noErr);
    // Left's third sample 3 times gain 2 gives 6; right's first sample -1 gives -2.
    EXPECT_EQ(outLeft[2], 6.0f);
    EXPECT_EQ(outRight[0], -2.0f);
    float* oneOut[] = {outLeft};
    // A one-entry output array for a two-channel render is refused.
    EXPECT_EQ(au::render(unit(), in, oneOut, 3), au::errInvalidArgument);
    const float* nullIn[] = {nullptr, right};
    // A null input channel is refused instead of read.
    EXPECT_EQ(au::render(unit(), nullIn, out, 3), au::errInvalidArgument);
}

}  // namespace
