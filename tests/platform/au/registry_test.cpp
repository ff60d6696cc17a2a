/*
 * Tests the component registry: scanning the bundle folders named by the plug-in path variable,
 * finding components by description, name or wildcard, opening instances from a bundle library or
 * from an entry registered in-process, and refusing closed, foreign or null handles. usePluginPath
 * sets the variable and rescans; each fixture test starts from that state, and tests that change
 * the variable call it again at their end. Damaged bundles are built in a temporary folder to show
 * that they are traced and skipped without hiding the good one. Further tests cover the search
 * path order, the built-in folders found from the platform library's location, the bundle's
 * exported symbols and the four-char code helpers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/au/view_component.h"
#include "platform/trace/trace.h"
#include "tests/platform/au/bundle/fake_unit.h"
#include "tests/platform/au/exported_symbols.h"

namespace au = platform::au;
using platform::operator""_4cc;
namespace fs = std::filesystem;

namespace {

// Points the registry at the fake bundle (and, when given, an extra folder of odd bundles).
void usePluginPath(const std::string& extra = {}) {
    // Folders are separated by colons, with the test plug-in folder first.
    std::string path = QV_TEST_PLUGIN_DIR;
    if (!extra.empty()) path += ":" + extra;
    ::setenv(au::kPluginPathVariable, path.c_str(), 1);
    // The registry reads the variable when it scans, so the rescan must follow the setenv.
    au::rescanComponents();
}

// Each test starts from the test plug-in folder alone, with trace output captured.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { usePluginPath(); }
    platform::ScopedTraceCapture mTrace;
};

TEST_F(RegistryTest, FindsComponentsByDescriptionAndByName) {
    EXPECT_EQ(au::countComponents(fake::kUnit), 1u);
    // An empty start component means searching from the first one.
    const au::Component byDescription = au::findNextComponent({}, fake::kUnit);
    ASSERT_TRUE(byDescription);
    EXPECT_EQ(au::findComponentByName("QV Test: Fake"), byDescription);
    // Names must match whole; a prefix finds nothing.
    EXPECT_FALSE(au::findComponentByName("QV Test: Fak"));
    // The search continues after byDescription and finds no second match.
    EXPECT_FALSE(au::findNextComponent(byDescription, fake::kUnit));

    au::ComponentDescription description;
    std::string name, info;
    ASSERT_EQ(au::getComponentInfo(byDescription, &description, &name, &info), au::noErr);
    EXPECT_EQ(description, fake::kUnit);
    EXPECT_EQ(name, "QV Test: Fake");
    EXPECT_EQ(info, "A fake effect for the registry tests");

    // Zeros match anything: every component of the fake maker, effects and the view.
    au::ComponentDescription maker{};
    maker.componentManufacturer = "QvTs"_4cc;
    EXPECT_EQ(au::countComponents(maker), 4u);
    maker.componentType = au::kTypeView;
    EXPECT_EQ(au::countComponents(maker), 1u);
    // The record keeps the bundle identifier read from the manifest.
    EXPECT_EQ(au::componentRecord(byDescription)->bundleIdentifier, "org.qvedit.test.FakeBundle");
}

TEST_F(RegistryTest, OpensThroughTheBundleLibraryAndCloses) {
    // Counted relative to the start so instances open elsewhere do not matter.
    const std::size_t before = au::openInstanceCount();
    au::ComponentInstance unit = nullptr;
    ASSERT_EQ(au::openComponent(fake::kUnit, &unit), au::noErr);
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(au::audioUnitObject(unit), nullptr);
    // A unit instance is not a view, so the view lookup gives null.
    EXPECT_EQ(au::viewComponentObject(unit), nullptr);
    EXPECT_EQ(au::openInstanceCount(), before + 1);
    EXPECT_EQ(au::instanceRecord(unit)->description, fake::kUnit);
    EXPECT_EQ(au::audioUnitObject(unit)->GetComponentDescription(), fake::kUnit);

    ASSERT_EQ(au::closeComponent(unit), au::noErr);
    EXPECT_EQ(au::openInstanceCount(), before);
    // A closed handle is refused, never followed.
    EXPECT_EQ(au::closeComponent(unit), au::errBadComponentInstance);
    float value = 0;
    // Parameter calls on the closed handle are refused the same way.
    EXPECT_EQ(au::getParameter(unit, 0, au::kScopeGlobal, 0, &value), au::errBadComponentInstance);
    // A null handle is refused too.
    EXPECT_EQ(au::initialize(nullptr), au::errBadComponentInstance);
}

// A parameter set on one instance leaves the other's Gain at its default of 1.
TEST_F(RegistryTest, TwoInstancesAreIndependent) {
    au::ScopedInstance a, b;
    au::ComponentInstance raw = nullptr;
    ASSERT_EQ(au::openComponent(fake::kUnit, &raw), au::noErr);
    a.reset(raw);
    ASSERT_EQ(au::openComponent(fake::kUnit, &raw), au::noErr);
    b.reset(raw);
    ASSERT_EQ(au::setParameter(a.get(), 0, au::kScopeGlobal, 0, 1.75f), au::noErr);
    float va = 0, vb = 0;
    au::getParameter(a.get(), 0, au::kScopeGlobal, 0, &va);
    au::getParameter(b.get(), 0, au::kScopeGlobal, 0, &vb);
    EXPECT_EQ(va, 1.75f);
    EXPECT_EQ(vb, 1.0f);
}

TEST_F(RegistryTest, FailedOpensLeaveNoInstance) {
    const std::size_t before = au::openInstanceCount();
    struct Case {
        au::ComponentDescription description;
        au::OSStatus expected;
    } cases[] = {
        {fake::kThrowing, au::errUnknown},            // the constructor throws
        {fake::kMissingEntry, au::errComponentLoad},  // the manifest names a missing symbol
        {{"aufx"_4cc, "None"_4cc, "QvTs"_4cc, 0, 0}, au::errComponentNotFound},
    };
    for (const Case& c : cases) {
        // Starts non-null so the test sees a failed open set it back to null.
        au::ComponentInstance instance = reinterpret_cast<au::ComponentInstance>(0x1);
        EXPECT_EQ(au::openComponent(c.description, &instance), c.expected)
            << au::describe(c.description);
        EXPECT_EQ(instance, nullptr);
    }
    // No failed open left an instance counted.
    EXPECT_EQ(au::openInstanceCount(), before);
}

// Bundles with damaged manifests are traced as errors and skipped, while the good bundle still
// registers.
TEST_F(RegistryTest, BadBundlesAreReportedAndSkipped) {
    const fs::path root =
        fs::temp_directory_path() / ("qv-au-bundles-" + std::to_string(::getpid()));
    // Clears anything left by an earlier run with the same process id.
    fs::remove_all(root);
    // A bundle is a folder holding a manifest.plist with the given text.
    auto bundle = [&](const std::string& name, const std::string& manifest) {
        fs::create_directories(root / name);
        std::ofstream(root / name / "manifest.plist") << manifest;
    };
    // A well-formed component entry, used by the bundles whose fault lies elsewhere.
    const std::string component =
        "<key>components</key><array><dict><key>type</key><string>aufx</string>"
        "<key>subtype</key><string>BdBd</string><key>manufacturer</key><string>QvBd</string>"
        "<key>name</key><string>Bad</string><key>entry</key><string>Entry</string></dict></array>";
    // The XML is cut off.
    bundle("NotXml", "<plist><dict><key>library</key>");
    // The library path leads out of the bundle folder.
    bundle("EscapingLibrary", "<plist><dict><key>library</key><string>../../evil.so</string>" +
                                  component + "</dict></plist>");
    // No components key.
    bundle("NoComponents", "<plist><dict><key>library</key><string>x.so</string></dict></plist>");
    // The type is too long for a four-char code.
    bundle("BadCode",
           "<plist><dict><key>library</key><string>x.so</string><key>components</key>"
           "<array><dict><key>type</key><string>toolong</string></dict></array>"
           "</dict></plist>");
    // Manifest is valid but its library is absent: it registers, and fails only when opened.
    bundle("MissingLibrary", "<plist><dict><key>library</key><string>gone.so</string>" + component +
                                 "</dict></plist>");
    // A library name with a folder part is refused as well.
    bundle("LibraryInSubfolder", "<plist><dict><key>library</key><string>sub/x.so</string>" +
                                     component + "</dict></plist>");
    // The entry name holds a character that cannot be in a symbol name.
    bundle("BadEntrySymbol",
           "<plist><dict><key>library</key><string>x.so</string><key>components</key><array><dict>"
           "<key>type</key><string>aufx</string><key>subtype</key><string>BdBd</string>"
           "<key>manufacturer</key><string>QvBd</string><key>name</key><string>Bad</string>"
           "<key>entry</key><string>Entry;rm</string></dict></array></dict></plist>");
    // The component entry is a string instead of a dictionary.
    bundle("ComponentNotADictionary",
           "<plist><dict><key>library</key><string>x.so</string><key>components</key>"
           "<array><string>aufx BdBd QvBd</string></array></dict></plist>");
    usePluginPath(root.string());

    EXPECT_EQ(au::countComponents(fake::kUnit), 1u);  // the good bundle is still there
    au::ComponentDescription bad{"aufx"_4cc, "BdBd"_4cc, "QvBd"_4cc, 0, 0};
    // Only MissingLibrary passes the manifest checks, since its library is looked for only at open
    // time.
    EXPECT_EQ(au::countComponents(bad), 1u);  // only MissingLibrary registers
    EXPECT_EQ(au::componentRecord(au::findNextComponent({}, bad))->bundleFolder.filename(),
              "MissingLibrary");
    au::ComponentInstance instance = nullptr;
    // Opening loads the missing library and fails with errComponentLoad.
    EXPECT_EQ(au::openComponent(bad, &instance), au::errComponentLoad);
    // At least one rejected bundle was traced as an error.
    EXPECT_TRUE(mTrace.contains("ERROR"));
    fs::remove_all(root);
}

// The fake bundle's dynamic symbol table holds exactly its three entry points; FakeInternalHelper
// is not among them.
TEST_F(RegistryTest, BundleExportsOnlyItsEntryPoints) {
    const auto exported = test_support::exportedSymbols(QV_FAKE_BUNDLE_LIBRARY);
    ASSERT_TRUE(exported);
    EXPECT_EQ(std::set<std::string>(exported->begin(), exported->end()),
              (std::set<std::string>{"FakeUnitEntry", "FakeViewEntry", "FakeThrowingEntry"}));
}

TEST_F(RegistryTest, HostOpensTheViewTheUnitNames) {
    au::ScopedInstance unit;
    au::ComponentInstance raw = nullptr;
    ASSERT_EQ(au::openComponent(fake::kUnit, &raw), au::noErr);
    unit.reset(raw);
    // The unit's custom UI list: the fake names exactly one view.
    const auto views = au::getViewList(unit.get());
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0], fake::kView);

    au::ScopedInstance view;
    ASSERT_EQ(au::openComponent(views[0], &raw), au::noErr);
    view.reset(raw);
    ASSERT_NE(au::viewComponentObject(view.get()), nullptr);
    au::ViewCreateParams params;
    params.width = 400;
    params.height = 300;
    // 400 by 300 passes FakeView's size check.
    EXPECT_EQ(au::createView(view.get(), unit.get(), params), au::noErr);
    // A unit instance cannot act as the view component.
    EXPECT_EQ(au::createView(unit.get(), unit.get(), params), au::errBadComponentInstance);
}

// A component linked into the program: its PreDestructor throws when told to.
class InProcessUnit : public au::AUEffectBase {
public:
    using AUEffectBase::AUEffectBase;
    // Runs during close; throws when the flag is set.
    void PreDestructor() override {
        if (sThrowOnClose) throw std::runtime_error("close fails");
    }
    // Set only around the close that should throw.
    static inline bool sThrowOnClose = false;
};

// Returned by the entry for the version selector; the test compares it as is.
constexpr std::int32_t kInProcessVersion = 0x00020003;

// Passes the version along with every call.
au::OSStatus InProcessEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<InProcessUnit>(call, kInProcessVersion);
}

TEST_F(RegistryTest, InProcessComponentsAndTheEntryProtocol) {
    const au::ComponentDescription local{"aufx"_4cc, "TsIp"_4cc, "QvIp"_4cc, 0, 0};
    // Registered once per process (the registry keeps it).
    static const au::Component component =
        au::registerComponent(local, "QV Test: In Process", "linked in", &InProcessEntry);
    ASSERT_TRUE(component);
    // A null entry is refused.
    EXPECT_FALSE(au::registerComponent(local, "QV Test: No Entry", "", nullptr));
    EXPECT_EQ(au::findComponentByName("QV Test: In Process"), component);
    // In-process components are listed after every bundle's components.
    EXPECT_EQ(au::findComponents({}).back(), component);  // after every bundle
    // An empty bundle folder marks a component that is not from a bundle.
    EXPECT_TRUE(au::componentRecord(component)->bundleFolder.empty());

    au::ScopedInstance unit;
    au::ComponentInstance raw = nullptr;
    ASSERT_EQ(au::openComponent(component, &raw), au::noErr);
    unit.reset(raw);
    EXPECT_NE(au::audioUnitObject(unit.get()), nullptr);
    EXPECT_EQ(au::audioUnitObject(unit.get())->GetComponentDescription(), local);

    // The entry's other calls, and calls it refuses.
    au::EntryCall call;
    call.selector = au::Selector::version;
    EXPECT_EQ(InProcessEntry(&call), au::noErr);
    EXPECT_EQ(call.version, kInProcessVersion);
    // A selector value the entry does not know.
    call.selector = static_cast<au::Selector>(-99);
    EXPECT_EQ(InProcessEntry(&call), au::errBadComponentSelector);
    call.selector = au::Selector::close;
    // A close with no object to close.
    call.object = nullptr;
    EXPECT_EQ(InProcessEntry(&call), au::errBadComponentInstance);
    // A null call block is refused before it is read.
    EXPECT_EQ(InProcessEntry(nullptr), au::errInvalidArgument);

    // A PreDestructor that throws: the close reports it, and the object and handle are gone
    // all the same (the sanitizer build sees any leak).
    InProcessUnit::sThrowOnClose = true;
    const std::size_t open = au::openInstanceCount();
    // Released first so the scoped instance does not close it again; the close reports the
    // exception as errUnknown, yet the instance is still gone.
    EXPECT_EQ(au::closeComponent(unit.release()), au::errUnknown);
    InProcessUnit::sThrowOnClose = false;
    EXPECT_EQ(au::openInstanceCount(), open - 1);
    EXPECT_TRUE(mTrace.contains("close fails"));
}

TEST(SearchPath, EnvironmentFirstThenTheBuildFolder) {
    ::setenv(au::kPluginPathVariable, "/a::/b", 1);
    const auto path = au::pluginSearchPath();
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path[0], fs::path("/a"));
    EXPECT_EQ(path[1], fs::path("/b"));
    EXPECT_EQ(path.size(), 3u);  // the build's own plug-in folder closes the list
    // Asked to, the given folders alone.
    ::setenv(au::kPluginPathOnlyVariable, "1", 1);
    EXPECT_EQ(au::pluginSearchPath(), (std::vector<fs::path>{"/a", "/b"}));
    ::setenv(au::kPluginPathOnlyVariable, "", 1);
    // An empty value counts as unset, so the build folder is back.
    EXPECT_EQ(au::pluginSearchPath().size(), 3u);
    ::unsetenv(au::kPluginPathOnlyVariable);
    // Restores the test search path and registry for the tests that follow.
    usePluginPath();
}

// A plug-in's own folder comes after the environment's and before the built-in places, once.
TEST(SearchPath, APluginsOwnFolderBeforeTheBuiltInPlaces) {
    ::setenv(au::kPluginPathVariable, "/a", 1);
    // Added twice, listed once.
    const fs::path own = "/no-such-bundle/plugins";
    au::addPluginFolder(own);
    au::addPluginFolder(own);
    EXPECT_EQ(au::pluginSearchPath(), (std::vector<fs::path>{"/a", own, QV_TEST_BUILD_PLUGIN_DIR}));
    ::setenv(au::kPluginPathOnlyVariable, "1", 1);
    EXPECT_EQ(au::pluginSearchPath(), (std::vector<fs::path>{"/a"}));
    ::unsetenv(au::kPluginPathOnlyVariable);
    // A built-in place that is also a plug-in's own folder (an installed bundle's plugins/ beside
    // its platform library) is looked into once, at its first place: its components are listed
    // once.
    au::addPluginFolder(QV_TEST_BUILD_PLUGIN_DIR);
    // A folder already among the built-in places is not listed a second time.
    EXPECT_EQ(au::pluginSearchPath(), (std::vector<fs::path>{"/a", own, QV_TEST_BUILD_PLUGIN_DIR}));
    // Restores the test search path and registry.
    usePluginPath();
}

// The built-in places follow where the platform library was loaded from: the build's library
// searches the build's folder alone; an installed one (or a VST bundle's copy) the folder beside
// it, then the configured prefix's.
TEST(SearchPath, BuiltInPlacesFollowThePlatformLibrary) {
    const fs::path buildLibraries = QV_TEST_BUILD_LIBRARY_DIR;
    const fs::path buildPlugins = QV_TEST_BUILD_PLUGIN_DIR;
    const fs::path installed = QV_TEST_INSTALLED_PLUGIN_DIR;
    const fs::path link =
        fs::temp_directory_path() / ("qv-build-lib-link-" + std::to_string(::getpid()));
    fs::remove(link);
    // A symlink to the build's library folder must still be recognised as the build.
    fs::create_directory_symlink(buildLibraries, link);
    struct Case {
        fs::path libraryFolder;
        std::vector<fs::path> folders;
    };
    // A build library, or a link to it, uses only the build's plug-in folder; another folder uses
    // its plugins/ and then the installed folder; the installed folder's parent or no folder gives
    // the installed folder alone.
    for (const Case& c : std::initializer_list<Case>{
             {buildLibraries, {buildPlugins}},
             {link, {buildPlugins}},
             {"/opt/qv/lib/qv-edit", {"/opt/qv/lib/qv-edit/plugins", installed}},
             {"/home/me/.vst/APelko", {"/home/me/.vst/APelko/plugins", installed}},
             {installed.parent_path(), {installed}},
             {"", {installed}},
         })
        EXPECT_EQ(au::builtInPluginFolders(c.libraryFolder), c.folders) << c.libraryFolder;
    // Removes the symlink.
    fs::remove(link);
}

TEST(FourCC, TextAndCodes) {
    // The first character lands in the highest byte.
    EXPECT_EQ("aufx"_4cc, 0x61756678u);
    EXPECT_EQ(platform::fourCharCodeChars("PkoD"_4cc), "PkoD");
    // Unprintable bytes show as '?', while the text form falls back to the decimal number.
    EXPECT_EQ(platform::fourCharCodeChars(0x01020304), "????");
    EXPECT_EQ(platform::fourCharCodeText(0x01020304), "16909060");
    EXPECT_EQ(platform::parseFourCharCode("Nrvn"), "Nrvn"_4cc);
    // Parsing needs exactly four characters.
    EXPECT_FALSE(platform::parseFourCharCode("Nrv"));

    // The shared definition every stand-in builds on.
    static_assert("Nrvn"_4cc == platform::fourCharCode("Nrvn"));
    static_assert(platform::fourCharCode("ab") == 0x61620000u);  // missing bytes are 0
    EXPECT_FALSE(platform::parseFourCharCode("Nrvn!"));
    // Bytes above 0x7F are taken as they are.
    EXPECT_EQ(platform::parseFourCharCode("\xA9Nrv"), 0xA94E7276u);
    // Space and '~' are printable; 0x7F is not.
    EXPECT_TRUE(platform::isPrintableFourCharCode("a ~z"_4cc));
    EXPECT_FALSE(platform::isPrintableFourCharCode(0x4142437Fu));
    // The second argument replaces unprintable bytes, here the zero byte.
    EXPECT_EQ(platform::fourCharCodeChars(0x41420043u, '.'), "AB.C");
}

}  // namespace
