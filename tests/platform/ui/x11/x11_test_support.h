// Shared helpers of the display tests: a virtual X server for the whole test program, a display
// opened on it per test, a robot that acts as the person at the screen, and image comparison.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/panels/menu_panel.h"
#include "platform/ui/ui.h"
#include "platform/ui/x11/display.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/platform/ui/x11/robot.h"
#include "tests/platform/ui/x11/xvfb_server.h"
#include "tests/support/image_difference.h"

namespace x11_test {

namespace ui = platform::ui;
namespace x11 = platform::ui::x11;
using ui::operator""_4cc;

// The server every test of the program shares (started before the first test).
XvfbServer& server();

using ui_test::dataDir;

// The largest difference of any colour component between two images of one size, 0..255; 255
// when the sizes differ.
using test_images::maxPixelDifference;

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the loop until `done` or a few seconds passed (what the server sends is handled).
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return platform::runloop::runUntil(done, limit);
    }
    // Paints, and waits until the server has handled everything.
    void settle() {
        display->sync();
        platform::runloop::runPending();
    }
    // A window of the test nib at a place on the screen, shown.
    std::unique_ptr<ui::Window> nibWindow(const std::string& name, ui::Point at = {40, 40});
    // Screen coordinates of the middle of a view.
    static ui::Point onScreen(const ui::View& v) {
        return v.frameInWindow().center() + v.window()->bounds().origin;
    }

    platform::runloop::ScopedManualClock clock;
    platform::ScopedTraceCapture traces;
    ui::ImageCacheRef images = std::make_shared<ui::ImageCache>(dataDir() / "images");
    ui::ViewClassRegistration ledClass =
        ui::registerViewClassForBundle<ui_test::TestLed>("test.bundle", images);
    std::unique_ptr<x11::Display> display;
    std::unique_ptr<Robot> robot;
};

}  // namespace x11_test
