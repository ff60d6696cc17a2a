// The splash shown while the units are identified, and the poof it vanishes with.
#include <cmath>
#include <numbers>

#include "host/AppController.h"
#include "platform/app/screen.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"

namespace app = platform::app;
namespace ui = platform::ui;

namespace {

// The bounds of a window of `size` centred on `center` (each half truncated).
ui::Rect CenteredOn(ui::Point center, double width, double height) {
    // Example: a 101-pixel-wide window centred on x = 300 gets left = 300 - 50 = 250.
    const double top = center.y - std::trunc(height / 2);
    const double left = center.x - std::trunc(width / 2);
    return ui::Rect::make(left, top, width, height);
}

}  // namespace

// The flag picks the poof strip or the splash image; a missing bundle or resource gives null
// without a trace, and only a failed load is traced.
std::shared_ptr<const ui::Image> AppController::GetThePoofImage(bool poof) const {
    const app::MainBundle* bundle = app::Application::shared().mainBundle();
    if (!bundle) return nullptr;
    const auto path = bundle->pathForResource(poof ? kPoofImageName : kSplashImageName);
    if (!path) return nullptr;
    std::string error;
    auto image = ui::Image::loadPng(*path, &error);
    if (!image) platform::trace("ERROR AppController::GetThePoofImage   %s\n", error.c_str());
    return image;
}

// The old splash is released first; the window is then recentred on the main screen, so center
// only sets its first frame. Setting mPoofCount starts the countdown PoofitTimer runs.
void AppController::PoofitGood(ui::Point center) {
    mPoofImage.reset();
    mPoofWindow.reset();
    mPoofImage = GetThePoofImage(false);
    if (!mPoofImage) return;
    const double width = mPoofImage->width();
    const double height = mPoofImage->height();
    mPoofWindow = std::make_unique<app::ImageOverlay>(CenteredOn(center, width, height));
    mPoofWindow->moveToCenter(app::Screen::main());
    mPoofWindow->show();
    mPoofWindow->drawImage(mPoofImage, ui::Rect::make(0, 0, width, height));
    mPoofWindow->flush();
    mPoofCount = kPoofTicks;
}

void AppController::PoofitTimer() {
    --mPoofCount;
    // The splash stays until the count falls below kPoofEndBelow; -1 then marks it done, which
    // _setupAUEditWindow checks before showing the windows.
    if (mPoofCount >= kPoofEndBelow) return;
    mPoofCount = -1;
    mPoofImage.reset();
    mPoofWindow.reset();
    // The poof is drawn at mPoofCenterPt, not at the point given to PoofitGood.
    PoofitEnd(mPoofCenterPt);
    showAllWindows();
}

void AppController::PoofitEnd(ui::Point center) {
    std::shared_ptr<const ui::Image> strip = GetThePoofImage(true);
    if (!strip) return;
    // The strip holds kPoofFrames frames side by side; the window is one frame wide, and each step
    // shifts the whole strip one frame left.
    const double frameWidth = strip->width() / kPoofFrames;
    const double height = strip->height();
    app::ImageOverlay poof(CenteredOn(center, frameWidth, height));
    poof.show();
    double x = 0;
    for (int frame = 0; frame < kPoofFrames; ++frame) {
        poof.drawImage(strip, ui::Rect::make(x, 0, strip->width(), height));
        poof.flush();
        PauseBetweenPoofFrames();
        x -= frameWidth;
    }
}

void AppController::PauseBetweenPoofFrames() {
    // Each frame of the poof stays on screen 4 ticks (1/15 s); the animation is meant to block.
    platform::runloop::sleepFor(std::chrono::duration_cast<platform::runloop::Duration>(
        std::chrono::duration<double>(EventTimeToTicks(kPoofFrameSeconds) / 60.0)));
}

int AppController::EventTimeToTicks(double seconds) {
    // Rounds to the nearest tick: 0.075 s is 4.5 + 0.5 = 5 ticks.
    return static_cast<int>(seconds * 60 + 0.5);
}

double AppController::DegreesToRadians(double degrees) {
    return degrees * 2 * std::numbers::pi / 360;
}
