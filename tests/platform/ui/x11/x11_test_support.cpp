/*
 * Starts one virtual X server for the whole test program through a global gtest environment and
 * points DISPLAY at it. Each DisplayTest then opens its own display connection and robot on that
 * server. nibWindow gives a test a shown window from the test nib that uses the fixture's image
 * cache, with all painting already done.
 */
#include "tests/platform/ui/x11/x11_test_support.h"

#include <cstdlib>

namespace x11_test {

namespace {

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server().start(&error)) << error;
        ::setenv("DISPLAY", server().display().c_str(), 1);
    }
    void TearDown() override { server().stop(); }
};

// Registered during static initialisation, so the server is up before any test's SetUp asks
// running().
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

}  // namespace

XvfbServer& server() {
    // A function-local static, so the environment and every fixture reach the same instance.
    static XvfbServer s;
    return s;
}

void DisplayTest::SetUp() {
    ASSERT_TRUE(server().running());
    auto opened = x11::Display::open(server().display());
    ASSERT_TRUE(opened.display) << opened.error;
    display = std::move(opened.display);
    robot = std::make_unique<Robot>(server().display());
    ASSERT_TRUE(robot->ok());
}

void DisplayTest::TearDown() {
    // Released in the reverse of the order SetUp made them.
    robot.reset();
    display.reset();
}

std::unique_ptr<ui::Window> DisplayTest::nibWindow(const std::string& name, ui::Point at) {
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    EXPECT_TRUE(nib.ok()) << nib.error();
    if (!nib.ok()) return nullptr;
    auto w = nib.value().createWindow(name);
    EXPECT_TRUE(w.ok()) << w.error();
    if (!w.ok()) return nullptr;
    auto win = w.take();
    win->setImageCache(images);
    win->moveTo(at);
    win->select();
    settle();
    return win;
}

}  // namespace x11_test
