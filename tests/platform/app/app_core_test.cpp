/*
 * Exercises the application layer's core pieces: timers, screen placement, image overlays, bundle
 * reading, the shared application's launch and action dispatch, and per-process preferences. The
 * timer and application tests install a manual clock, so `runloop::advance` moves time by exact
 * amounts and a timer fires only when the test advances it. The shared `Application` is reset
 * before and after its test, because it is one object for the whole process and would otherwise
 * carry a delegate, responders or a terminated state into later tests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/app/application.h"
#include "platform/app/main_bundle.h"
#include "platform/app/overlay.h"
#include "platform/app/preferences.h"
#include "platform/app/screen.h"
#include "platform/app/timer.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/render.h"

namespace {

namespace app = platform::app;
namespace ui = platform::ui;
namespace runloop = platform::runloop;
using namespace std::chrono_literals;

// The 0.1 s timer would fire ten times in the 1 s advanced, so a count of exactly 3 shows that
// invalidating from inside its own callback stops it. The shared pointer dies at the end of the
// block, so only the run loop's reference keeps the timer firing.
TEST(Timers, RepeatUntilInvalidatedEvenFromTheirOwnCallback) {
    runloop::ScopedManualClock clock;
    int fired = 0;
    std::weak_ptr<app::Timer> watch;
    {
        auto timer = app::Timer::scheduledTimer(
            0.1,
            [&](app::Timer& t) {
                if (++fired == 3) t.invalidate();
            },
            true);
        // A weak pointer observes the timer without keeping it alive, so its expiry shows the loop
        // let go of it.
        watch = timer;
        EXPECT_TRUE(timer->isValid());
        EXPECT_DOUBLE_EQ(timer->timeInterval(), 0.1);
    }
    // Nobody keeps it but the loop: it still fires.
    runloop::advance(1s);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(watch.expired());  // gone once invalid
}

TEST(Timers, OneShotFiresOnceAndCanBeFiredByHand) {
    runloop::ScopedManualClock clock;
    int fired = 0;
    auto once = app::Timer::scheduledTimer(
        0.2, [&](app::Timer&) { ++fired; }, false);
    // A non-repeating 0.2 s timer gets a single firing in 1 s, not five, and is invalid
    // afterwards.
    runloop::advance(1s);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(once->isValid());
    auto manual = app::Timer::scheduledTimer(
        5.0, [&](app::Timer&) { ++fired; }, true);
    // Firing by hand calls the callback at once, without waiting the 5 s interval.
    manual->fire();
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(manual->isValid());  // a repeating timer fired by hand goes on
    manual->invalidate();
    // A second invalidate is expected to be harmless.
    manual->invalidate();
    // Ten seconds covers two 5 s intervals, so `fired` staying at 2 shows the invalidated timer no
    // longer runs.
    runloop::advance(10s);
    EXPECT_EQ(fired, 2);
}

TEST(Screens, CentreAndTheReachableTop) {
    app::Screen screen;
    EXPECT_EQ(screen.frame(), app::Screen::kDefaultFrame);
    // The expected origin centres a 600 by 400 window in the default frame.
    EXPECT_EQ(screen.centeredOrigin({600, 400}), (ui::Point{420, 250}));
    // The first rect is the whole frame and the second the visible part, which starts 30 pixels
    // down.
    screen.setFrame(ui::Rect::make(0, 0, 1000, 800), ui::Rect::make(0, 30, 1000, 770));
    // A top of -75 lies above the visible part, so it moves down to the visible top of 30. The
    // size and left edge stay.
    EXPECT_EQ(screen.constrainFrame(ui::Rect::make(20, -75, 380, 520)),
              ui::Rect::make(20, 30, 380, 520));
    EXPECT_EQ(screen.constrainFrame(ui::Rect::make(20, 60, 380, 520)),
              ui::Rect::make(20, 60, 380, 520));
}

// A window with a window manager's frame (1 pixel borders, a 20 pixel title bar) stays whole in
// the visible frame; one larger than it keeps its title bar and left edge there.
TEST(Screens, TheWholeFrameStaysInTheVisiblePart) {
    app::Screen screen;
    screen.setFrame(ui::Rect::make(0, 0, 1000, 800), ui::Rect::make(0, 40, 1000, 760));
    const ui::FrameExtents frame{1, 1, 20, 1};
    struct Case {
        ui::Rect asked, placed;
    };
    // Visible part: top 40, bottom 800, right 1000. Above the top: 40 plus the 20-pixel bar puts
    // the top at 60. Left, low: the 1-pixel border moves -30 to 1, and 300+516+1=817 exceeds 800,
    // so the top becomes 283. Right: 700+380+1=1081 exceeds 1000, so the left becomes 619. Too
    // tall: a 900-pixel window cannot fit, so it keeps top 60 and left 20.
    const Case cases[] = {
        {ui::Rect::make(20, 0, 380, 516), ui::Rect::make(20, 60, 380, 516)},       // above the top
        {ui::Rect::make(20, 60, 380, 516), ui::Rect::make(20, 60, 380, 516)},      // just inside
        {ui::Rect::make(-30, 300, 380, 516), ui::Rect::make(1, 283, 380, 516)},    // left, low
        {ui::Rect::make(700, 100, 380, 516), ui::Rect::make(619, 100, 380, 516)},  // right
        {ui::Rect::make(20, 100, 380, 900), ui::Rect::make(20, 60, 380, 900)},     // too tall
    };
    // The streamed origin tells which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(screen.constrainFrame(c.asked, frame), c.placed)
            << c.asked.left() << "," << c.asked.top();
}

TEST(Overlays, ShowAPartOfAnImage) {
    // The strip's left half is red and its right half blue, 20 pixels each, so a shift by -20
    // shows only blue in the 20-pixel overlay.
    auto strip = ui::Image::create(40, 10);
    {
        ui::GraphicsContext g(*strip);
        g.setFillColor({1, 0, 0, 1});
        g.fillRect(ui::Rect::make(0, 0, 20, 10));
        g.setFillColor({0, 0, 1, 1});
        g.fillRect(ui::Rect::make(20, 0, 20, 10));
    }
    app::ImageOverlay overlay(ui::Rect::make(0, 0, 20, 10));
    EXPECT_EQ(overlay.window().windowClass(), ui::WindowClass::overlay);
    EXPECT_FALSE(overlay.window().hasFrame());
    overlay.drawImage(strip, ui::Rect::make(-20, 0, 40, 10));  // the second half shows
    auto shown = ui::renderWindow(overlay.window());
    EXPECT_GT(shown->pixel(5, 5).blue, 0.9);
    // After `clear`, a pixel that showed blue is fully transparent.
    overlay.clear();
    EXPECT_EQ(ui::renderWindow(overlay.window())->pixel(5, 5).alpha, 0);
    app::Screen screen;
    // Centring uses the screen's frame, so the overlay's centre must equal it.
    overlay.moveToCenter(screen);
    EXPECT_EQ(overlay.window().bounds().center(), screen.frame().center());
}

class Bundles : public ::testing::Test {
protected:
    // The folder name joins the process ID and the test's name, so concurrent runs and tests never
    // share files. `remove_all` first drops leftovers of an earlier crash.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("qv-app-bundle-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Resources");
        write("manifest.plist",
              "<plist version=\"1.0\"><dict><key>identifier</key><string>org.test.App</string>"
              "<key>main-nib</key><string>MainMenu</string></dict></plist>");
        write("Resources/Localizable.plist",
              "<plist version=\"1.0\"><dict><key>Vanta(A)</key><string>Vanta A</string></dict>"
              "</plist>");
        write("Resources/InitInfo.dict",
              "<plist version=\"1.0\"><dict><key>Group</key><string>G</string></dict></plist>");
        write("Resources/List.dict", "<plist version=\"1.0\"><array/></plist>");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
    }
    std::filesystem::path folder;
};

// The identifier and main nib name come from `manifest.plist` at the folder's top, and strings and
// dictionaries come from `Resources`.
TEST_F(Bundles, InformationStringsAndDictionaries) {
    auto bundle = app::MainBundle::open(folder);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->identifier(), "org.test.App");
    EXPECT_EQ(bundle->mainNibName(), "MainMenu");
    EXPECT_EQ(bundle->localizedString("Vanta(A)"), "Vanta A");
    // A key missing from the strings table comes back as the key itself.
    EXPECT_EQ(bundle->localizedString("Pelko"), "Pelko");
    const auto dict = bundle->dictionaryResource("InitInfo", "dict");
    ASSERT_TRUE(dict);
    EXPECT_EQ(*platform::cf::findString(*dict, "Group"), "G");
    std::string error;
    // `List.dict` holds an array, so it is refused with an error naming the type.
    EXPECT_FALSE(bundle->dictionaryResource("List", "dict", &error));
    EXPECT_NE(error.find("not a dictionary"), std::string::npos);
    // A name that climbs out of `Resources` is refused, even though the file it names exists.
    EXPECT_FALSE(bundle->dictionaryResource("../manifest", "plist", &error));
    EXPECT_FALSE(bundle->dictionaryResource("Missing", "dict", &error));
    EXPECT_FALSE(bundle->imageNamed("missing.png"));
    // `Resources` has no manifest of its own, so it does not open as a bundle.
    EXPECT_FALSE(app::MainBundle::open(folder / "Resources", &error));
}

class Delegate : public app::ApplicationDelegate {
public:
    void applicationDidFinishLaunching() override { ++launched; }
    void applicationWillTerminate() override { ++terminated; }
    int launched = 0;
    int terminated = 0;
};

// Claims only "boom:" and throws on performing it, to show that dispatch contains a failing
// action.
class Thrower : public app::ActionTarget {
public:
    bool respondsToAction(std::string_view a) const override { return a == "boom:"; }
    void performAction(std::string_view, const app::ActionSender&) override {
        throw std::runtime_error("boom");
    }
};

TEST(Applications, LaunchQuitOnceAndContainFailingActions) {
    platform::ScopedTraceCapture trace;
    runloop::ScopedManualClock clock;
    app::Application& application = app::Application::shared();
    // Resetting first drops whatever another test left in the shared instance.
    application.reset();
    Delegate delegate;
    application.setDelegate(&delegate);
    // Posted before `run`, so the terminate action runs from inside the loop after launch, and
    // `run` returns 0.
    runloop::post([&] { application.sendAction("terminate:", nullptr, {}); });
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(delegate.launched, 1);
    EXPECT_EQ(delegate.terminated, 1);
    // Terminating an application that has already terminated calls the delegate no second time.
    application.terminate();
    EXPECT_EQ(delegate.terminated, 1);

    Thrower thrower;
    application.addResponder(&thrower);
    EXPECT_TRUE(application.sendAction("boom:", nullptr, {}));  // contained
    EXPECT_EQ(application.targetForAction("boom:"), &thrower);
    application.removeResponder(&thrower);
    EXPECT_EQ(application.targetForAction("boom:"), nullptr);
    // With no responder claiming "terminate:", the application is its own target.
    EXPECT_EQ(application.targetForAction("terminate:"), &application);
    application.reset();
    // `reset` clears the terminated state, so a later test can launch again.
    EXPECT_FALSE(application.hasTerminated());
}

TEST(Preferences, KeptForTheProcess) {
    // Clearing first removes values other tests may have stored in the process.
    app::preferences::clear();
    app::preferences::setValue("a", platform::cf::Value(std::int32_t{3}));
    EXPECT_EQ(*app::preferences::copyValue("a")->int32(), 3);
    app::preferences::removeValue("a");
    EXPECT_FALSE(app::preferences::copyValue("a"));
}

}  // namespace
