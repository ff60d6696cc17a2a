#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/au/view_component.h"
#include "platform/trace/trace.h"
#include "tests/platform/au/bundle/fake_unit.h"

namespace au = platform::au;
namespace fs = std::filesystem;

namespace {

// Points the registry at the fake bundle (and, when given, an extra folder of odd bundles).
void usePluginPath(const std::string& extra = {}) {
    std::string path = QV_TEST_PLUGIN_DIR;
    if (!extra.empty()) path += ":" + extra;
    ::setenv(au::kPluginPathVariable, path.c_str(), 1);
    au::rescanComponents();
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { usePluginPath(); }
    platform::ScopedTraceCapture mTrace;
};

TEST_F(RegistryTest, FindsComponentsByDescriptionAndByName) {
    EXPECT_EQ(au::countComponents(fake::kUnit), 1u);
    const au::Component byDescription = au::findNextComponent({}, fake::kUnit);
    ASSERT_TRUE(byDescription);
    EXPECT_EQ(au::findComponentByName("QV Test: Fake"), byDescription);
    EXPECT_FALSE(au::findComponentByName("QV Test: Fak"));
    EXPECT_FALSE(au::findNextComponent(byDescription, fake::kUnit));

    au::ComponentDescription description;
    std::string name, info;
    ASSERT_EQ(au::getComponentInfo(byDescription, &description, &name, &info), au::noErr);
    EXPECT_EQ(description, fake::kUnit);
    EXPECT_EQ(name, "QV Test: Fake");
    EXPECT_EQ(info, "A fake effect for the registry tests");

    // Zeros match anything: every component of the fake maker, effects and the view.
    au::ComponentDescription maker{};
    maker.componentManufacturer = au::fourCC("QvTs");
    EXPECT_EQ(au::countComponents(maker), 4u);
    maker.componentType = au::kTypeView;
    EXPECT_EQ(au::countComponents(maker), 1u);
    EXPECT_EQ(au::componentRecord(byDescription)->bundleIdentifier, "org.qvedit.test.FakeBundle");
}

TEST_F(RegistryTest, OpensThroughTheBundleLibraryAndCloses) {
    const std::size_t before = au::openInstanceCount();
    au::ComponentInstance unit = nullptr;
    ASSERT_EQ(au::openComponent(fake::kUnit, &unit), au::noErr);
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(au::audioUnitObject(unit), nullptr);
    EXPECT_EQ(au::viewComponentObject(unit), nullptr);
    EXPECT_EQ(au::openInstanceCount(), before + 1);
    EXPECT_EQ(au::instanceRecord(unit)->description, fake::kUnit);
    EXPECT_EQ(au::audioUnitObject(unit)->GetComponentDescription(), fake::kUnit);

    ASSERT_EQ(au::closeComponent(unit), au::noErr);
    EXPECT_EQ(au::openInstanceCount(), before);
    // A closed handle is refused, never followed.
    EXPECT_EQ(au::closeComponent(unit), au::errBadComponentInstance);
    float value = 0;
    EXPECT_EQ(au::getParameter(unit, 0, au::kScopeGlobal, 0, &value), au::errBadComponentInstance);
    EXPECT_EQ(au::initialize(nullptr), au::errBadComponentInstance);
}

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
        {{au::fourCC("aufx"), au::fourCC("None"), au::fourCC("QvTs"), 0, 0},
         au::errComponentNotFound},
    };
    for (const Case& c : cases) {
        au::ComponentInstance instance = reinterpret_cast<au::ComponentInstance>(0x1);
        EXPECT_EQ(au::openComponent(c.description, &instance), c.expected)
            << au::describe(c.description);
        EXPECT_EQ(instance, nullptr);
    }
    EXPECT_EQ(au::openInstanceCount(), before);
}

TEST_F(RegistryTest, BadBundlesAreReportedAndSkipped) {
    const fs::path root =
        fs::temp_directory_path() / ("qv-au-bundles-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto bundle = [&](const std::string& name, const std::string& manifest) {
        fs::create_directories(root / name);
        std::ofstream(root / name / "manifest.plist") << manifest;
    };
    const std::string component =
        "<key>components</key><array><dict><key>type</key><string>aufx</string>"
        "<key>subtype</key><string>BdBd</string><key>manufacturer</key><string>QvBd</string>"
        "<key>name</key><string>Bad</string><key>entry</key><string>Entry</string></dict></array>";
    bundle("NotXml", "<plist><dict><key>library</key>");
    bundle("EscapingLibrary", "<plist><dict><key>library</key><string>../../evil.so</string>" +
                                  component + "</dict></plist>");
    bundle("NoComponents", "<plist><dict><key>library</key><string>x.so</string></dict></plist>");
    bundle("BadCode",
           "<plist><dict><key>library</key><string>x.so</string><key>components</key>"
           "<array><dict><key>type</key><string>toolong</string></dict></array>"
           "</dict></plist>");
    bundle("MissingLibrary", "<plist><dict><key>library</key><string>gone.so</string>" + component +
                                 "</dict></plist>");
    usePluginPath(root.string());

    EXPECT_EQ(au::countComponents(fake::kUnit), 1u);  // the good bundle is still there
    au::ComponentDescription bad{au::fourCC("aufx"), au::fourCC("BdBd"), au::fourCC("QvBd"), 0, 0};
    EXPECT_EQ(au::countComponents(bad), 1u);  // only MissingLibrary registers
    au::ComponentInstance instance = nullptr;
    EXPECT_EQ(au::openComponent(bad, &instance), au::errComponentLoad);
    EXPECT_TRUE(mTrace.contains("ERROR"));
    fs::remove_all(root);
}

TEST_F(RegistryTest, BundleExportsOnlyItsEntryPoints) {
    const std::string command = std::string("nm -D --defined-only ") + QV_FAKE_BUNDLE_LIBRARY;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        char address[64], type[8], name[400];
        if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3) exported.insert(name);
    }
    ASSERT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(exported,
              (std::set<std::string>{"FakeUnitEntry", "FakeViewEntry", "FakeThrowingEntry"}));
}

TEST_F(RegistryTest, HostOpensTheViewTheUnitNames) {
    au::ScopedInstance unit;
    au::ComponentInstance raw = nullptr;
    ASSERT_EQ(au::openComponent(fake::kUnit, &raw), au::noErr);
    unit.reset(raw);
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
    EXPECT_EQ(au::createView(view.get(), unit.get(), params), au::noErr);
    EXPECT_EQ(au::createView(unit.get(), unit.get(), params), au::errBadComponentInstance);
}

TEST(SearchPath, EnvironmentFirstThenTheBuildFolder) {
    ::setenv(au::kPluginPathVariable, "/a::/b", 1);
    const auto path = au::pluginSearchPath();
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path[0], fs::path("/a"));
    EXPECT_EQ(path[1], fs::path("/b"));
    EXPECT_EQ(path.size(), 3u);  // the build's own plug-in folder closes the list
    usePluginPath();
}

TEST(FourCC, TextAndCodes) {
    EXPECT_EQ(au::fourCC("aufx"), 0x61756678u);
    EXPECT_EQ(au::fourCCText(au::fourCC("PkoD")), "PkoD");
    EXPECT_EQ(au::fourCCText(0x01020304), "????");
    std::uint32_t code = 0;
    EXPECT_TRUE(au::parseFourCC("Nrvn", &code));
    EXPECT_EQ(code, au::fourCC("Nrvn"));
    EXPECT_FALSE(au::parseFourCC("Nrv", &code));
}

}  // namespace
