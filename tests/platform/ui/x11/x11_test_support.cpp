#include "tests/platform/ui/x11/x11_test_support.h"

#include <algorithm>
#include <cmath>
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

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

}  // namespace

XvfbServer& server() {
    static XvfbServer s;
    return s;
}

int maxPixelDifference(const ui::Image& a, const ui::Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 255;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const ui::Color p = a.pixel(x, y), q = b.pixel(x, y);
            for (double d : {p.red - q.red, p.green - q.green, p.blue - q.blue})
                worst = std::max(worst, static_cast<int>(std::lround(std::abs(d) * 255)));
        }
    return worst;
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
