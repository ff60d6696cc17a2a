// The splash while the units are identified, and its poof: where they show, how long, and the
// frames of the poof.
#include <numbers>

#include "platform/app/screen.h"
#include "platform/ui/input.h"
#include "platform/ui/render.h"
#include "tests/host/host_fixture.h"

namespace host_test {
namespace {

// Renders every overlay window the moment it asks to be drawn, as a display would, and keeps
// what it showed: each picture once (a window asks again for the same picture), blank ones left
// out.
class OverlayFrames : public ui::DisplayBackend {
public:
    void windowNeedsDisplay(ui::Window& w) override {
        if (w.windowClass() != ui::WindowClass::overlay) return;
        auto image = ui::renderWindow(w);
        if (blank(*image)) return;
        if (!frames.empty() && frames.back().bounds == w.bounds() &&
            same(*frames.back().image, *image))
            return;
        frames.push_back({w.bounds(), image});
    }
    static bool blank(const ui::Image& image) {
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (image.pixel(x, y).alpha > 0) return false;
        return true;
    }
    static bool same(const ui::Image& a, const ui::Image& b) {
        if (a.width() != b.width() || a.height() != b.height()) return false;
        for (int y = 0; y < a.height(); y += 2)
            for (int x = 0; x < a.width(); x += 2)
                if (a.pixel(x, y) != b.pixel(x, y)) return false;
        return true;
    }
    struct Frame {
        ui::Rect bounds;
        std::shared_ptr<ui::Image> image;
    };
    std::vector<Frame> frames;
};

class Splash : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ui::setDisplayBackend(&mFrames);
    }
    void TearDown() override {
        ui::setDisplayBackend(nullptr);
        HostFixture::TearDown();
    }
    OverlayFrames mFrames;
};

TEST_F(Splash, ShowsCentredFor33TicksThenPoofsAtItsCentre) {
    ASSERT_NE(start(), nullptr);
    const app::Screen& screen = app::Screen::main();
    ASSERT_NE(mController->splashWindow(), nullptr);
    ui::Window& splash = mController->splashWindow()->window();
    EXPECT_EQ(splash.windowClass(), ui::WindowClass::overlay);
    EXPECT_EQ(splash.bounds().size, (ui::Size{600, 400}));
    EXPECT_EQ(splash.bounds().center(), screen.frame().center());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(mController->poofCount(), 40);

    tick(32);
    ASSERT_NE(mController->splashWindow(), nullptr);
    EXPECT_FALSE(mController->mainWindow()->isVisible());
    const std::size_t before = mFrames.frames.size();
    const auto start = mClock.clock().now();
    tick();
    EXPECT_EQ(mController->splashWindow(), nullptr);
    EXPECT_EQ(mController->poofCount(), -1);
    EXPECT_TRUE(mController->mainWindow()->isVisible());
    // Five frames of 4 ticks (1/15 s) each held the caller: about a third of a second.
    EXPECT_GE(mClock.clock().now() - start, std::chrono::milliseconds(100 + 330));

    // The poof: one frame of the strip wide, at the splash's centre, frame k drawn k frames to
    // the left.
    ASSERT_EQ(mFrames.frames.size() - before, 5u);
    const auto strip = app::Application::shared().mainBundle()->imageNamed("ToolbarPoof.png");
    ASSERT_TRUE(strip);
    const int frameWidth = strip->width() / 5;
    for (int k = 0; k < 5; ++k) {
        const OverlayFrames::Frame& f = mFrames.frames[before + static_cast<std::size_t>(k)];
        EXPECT_EQ(f.bounds.size, (ui::Size{double(frameWidth), double(strip->height())}));
        EXPECT_EQ(f.bounds.center(), screen.frame().center());
        for (const int x : {frameWidth / 2, frameWidth / 4}) {
            const ui::Color want = strip->pixel(k * frameWidth + x, strip->height() / 2);
            const ui::Color got = f.image->pixel(x, strip->height() / 2);
            EXPECT_NEAR(got.alpha, want.alpha, 0.02) << "frame " << k << " x " << x;
        }
    }
    // For a person to look at: the poof's frames as they showed.
    std::filesystem::create_directories(QV_HOST_SCREENS_DIR);
    for (int k = 0; k < 5; ++k)
        mFrames.frames[before + static_cast<std::size_t>(k)].image->writePng(
            std::filesystem::path(QV_HOST_SCREENS_DIR) /
            ("poof-frame-" + std::to_string(k) + ".png"));
    // The splash never comes back.
    tick(50);
    EXPECT_EQ(mController->poofCount(), -1);
    EXPECT_EQ(mFrames.frames.size() - before, 5u);
}

TEST_F(Splash, WithoutItsImageTheSplashEndsAtTheFirstTick) {
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("qv-edit-bundle-" + std::to_string(::getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(QV_APP_BUNDLE_DIR, copy, std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy / "Resources" / "X-splashMAC.png");
    app::Application::shared().setMainBundle(app::MainBundle::open(copy));
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(mController->splashWindow(), nullptr);
    EXPECT_EQ(mController->poofCount(), 0);
    tick();
    EXPECT_EQ(mController->poofCount(), -1);
    EXPECT_EQ(mFrames.frames.size(), 5u);  // the poof still plays
    EXPECT_TRUE(mController->mainWindow()->isVisible());
    app::Application::shared().reset();
    std::filesystem::remove_all(copy);
}

TEST(SplashHelpers, TicksAndRadians) {
    EXPECT_EQ(AppController::EventTimeToTicks(1.0 / 15.0), 4);
    EXPECT_EQ(AppController::EventTimeToTicks(1.0), 60);
    EXPECT_EQ(AppController::EventTimeToTicks(0.0), 0);
    EXPECT_DOUBLE_EQ(AppController::DegreesToRadians(180), std::numbers::pi);
}

}  // namespace
}  // namespace host_test
