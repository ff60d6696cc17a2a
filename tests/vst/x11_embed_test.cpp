// APelko's editor inside a host's window on a display: a plain-Xlib host window (as a Linux VST
// host has), the editor's own connection opened and served by the loop thread, the pixels on the
// server equal to the offscreen drawing, and a click in the host's window reaching a control.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/trace/trace.h"
#include "platform/ui/render.h"
#include "platform/ui/window.h"
#include "platform/vst/aeffect.h"
#include "platform/vst/gui/view.h"
#include "platform/vst/loop_thread.h"
#include "tests/platform/ui/x11/robot.h"
#include "tests/platform/ui/x11/xvfb_server.h"
#include "tools/vsthost/plugin_host.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace vst = platform::vst;
namespace ui = platform::ui;
using namespace std::chrono_literals;

// Waits (on the wall clock: the X server answers in its own time) until `done`.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

int worstDifference(::Display* host, ::Window window, const ui::Image& expected) {
    XImage* shot = XGetImage(host, window, 0, 0, unsigned(expected.width()),
                             unsigned(expected.height()), AllPlanes, ZPixmap);
    if (!shot) return 255;
    int worst = 0;
    for (int y = 0; y < expected.height(); y += 2)
        for (int x = 0; x < expected.width(); x += 2) {
            const unsigned long p = XGetPixel(shot, x, y);
            const ui::Color o = expected.pixel(x, y);
            worst = std::max({worst, std::abs(int((p >> 16) & 0xff) - int(o.red * 255 + 0.5)),
                              std::abs(int((p >> 8) & 0xff) - int(o.green * 255 + 0.5)),
                              std::abs(int(p & 0xff) - int(o.blue * 255 + 0.5))});
        }
    XDestroyImage(shot);
    return worst;
}

// Writes an X image (24-bit true colour) as a PNG.
void writeScreen(XImage* image, const std::string& file) {
    auto out = ui::Image::create(image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            auto* row = reinterpret_cast<std::uint32_t*>(
                cairo_image_surface_get_data(out->surface()) +
                y * cairo_image_surface_get_stride(out->surface()));
            row[x] = 0xFF000000u | std::uint32_t(p & 0xFFFFFF);
        }
    cairo_surface_mark_dirty(out->surface());
    out->writePng(file);
}

TEST(ApelkoOnADisplay, TheEditorLivesInTheHostsWindow) {
    platform::ScopedTraceCapture traces;
    x11_test::XvfbServer server;
    std::string error;
    if (!server.start(&error)) GTEST_SKIP() << "no virtual X server: " << error;
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::setenv("QV_PLUGIN_PATH", QV_PLUGIN_DIR_FOR_TESTS, 1);

    auto host =
        vsthost::PluginHost::load(std::string(QV_VST_DIR_FOR_TESTS) + "/APelko/APelko.so", &error);
    ASSERT_TRUE(host) << error;
    host->start();

    // The host's window, of its own connection.
    ::Display* x = XOpenDisplay(server.display().c_str());
    ASSERT_NE(x, nullptr);
    const ::Window parent =
        XCreateSimpleWindow(x, DefaultRootWindow(x), 100, 80, 580, 256, 0, 0, 0x000000);
    XMapWindow(x, parent);
    XSync(x, False);
    ASSERT_TRUE(host->openEditor(reinterpret_cast<void*>(parent)));
    host->idleEditor();

    std::shared_ptr<ui::Image> offscreen;
    vst::LoopThread::call([&] {
        for (ui::Window* w : ui::windowList())
            if (w->isVisible()) offscreen = ui::renderWindow(*w);
    });
    ASSERT_TRUE(offscreen);
    EXPECT_TRUE(waitFor([&] { return worstDifference(x, parent, *offscreen) <= 2; }))
        << "the host's window does not show the editor";

    // A click on engine 1's bypass button (300, 72 in the editor) toggles it in the effect.
    x11_test::Robot robot(server.display());
    ASSERT_TRUE(robot.ok());
    const float before = host->getParameter(18);
    robot.click(100 + 317, 80 + 82);
    EXPECT_TRUE(waitFor([&] { return host->getParameter(18) != before; }));
    // The host hears of it inside its own calls: the editor's idle call, made as hosts make it
    // while an editor is open.
    EXPECT_TRUE(waitFor([&] {
        host->idleEditor();
        const auto automations = host->automations();
        return std::any_of(
            automations.begin(), automations.end(),
            [](const vsthost::Automation& a) { return a.index == 18 && a.insideHostCall; });
    }));

    // The routing menu pops up at its control on the display and is answered with the keyboard:
    // four down, then Return chooses " Stereo ". The screen with the open menu is kept for a
    // person to look at.
    robot.watchWindows();
    std::optional<x11_test::Robot::Appeared> menu;
    robot.click(100 + 60, 80 + 84);
    menu = robot.waitForWindow();
    ASSERT_TRUE(menu) << "no menu appeared";
    // The current entry (" Dual Mono") lies over the control.
    EXPECT_EQ(menu->x, 100 + 16);
    std::this_thread::sleep_for(100ms);
    if (XImage* shot = XGetImage(x, DefaultRootWindow(x), 90, 70, 600, 280, AllPlanes, ZPixmap)) {
        writeScreen(shot, ::testing::TempDir() + "apelko_routing_menu_open.png");
        XDestroyImage(shot);
    }
    for (int i = 0; i < 4; ++i)
        robot.key(0xff54);  // Down
    robot.key(0xff0d);      // Return
    EXPECT_TRUE(waitFor([&] { return host->getParameter(0) == 1.0f; }));

    // The host closes the editor, then the plug-in; its window goes last.
    host->closeEditor();
    host->close();
    XDestroyWindow(x, parent);
    XCloseDisplay(x);
    EXPECT_FALSE(traces.contains("ERROR CFrame"));
}

}  // namespace
