// A view inside a window another program owns (a plug-in host hands its X window id over), and
// the display's failures: no display named, none reachable, and a connection lost while running.
#include <xcb/xcb.h>

#include <cstdlib>

#include "tests/platform/ui/x11/x11_test_support.h"

// The host is written against plain Xlib, as a plug-in host is; its macros come last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status

namespace x11_test {
namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};

using EmbedTest = DisplayTest;

TEST_F(EmbedTest, AViewDrawsInsideAWindowOfAnotherProgram) {
    // The host: a plain Xlib window of its own connection.
    ::Display* host = XOpenDisplay(server().display().c_str());
    ASSERT_NE(host, nullptr);
    const ::Window hostWindow =
        XCreateSimpleWindow(host, DefaultRootWindow(host), 300, 200, 480, 360, 0, 0, 0x202020);
    XMapWindow(host, hostWindow);
    XSync(host, False);

    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    auto editor = nib.value().createWindow("window").take();
    editor->setImageCache(images);
    ASSERT_EQ(ui::embedInNativeWindow(*editor, hostWindow), ui::noErr);
    editor->show();
    settle();

    xcb_connection_t* c = display->connection();
    const std::uint32_t id = display->nativeId(*editor);
    std::unique_ptr<xcb_query_tree_reply_t, Free> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->parent, hostWindow);
    // The host's window shows the editor at its top left corner.
    XImage* shot = XGetImage(host, hostWindow, 0, 0, 420, 300, AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    auto offscreen = ui::renderWindow(*editor);
    int worst = 0;
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 420; x += 3) {
            const unsigned long p = XGetPixel(shot, x, y);
            const ui::Color o = offscreen->pixel(x, y);
            worst = std::max({worst, std::abs(int((p >> 16) & 0xff) - int(o.red * 255 + 0.5)),
                              std::abs(int((p >> 8) & 0xff) - int(o.green * 255 + 0.5)),
                              std::abs(int(p & 0xff) - int(o.blue * 255 + 0.5))});
        }
    XDestroyImage(shot);
    EXPECT_LE(worst, 2);

    // A click in the host's window reaches the editor's control.
    ui::View& check = *editor->findByID({"cbox"_4cc, 1});
    const ui::Point p = check.frameInWindow().center();
    robot->click(300 + int(p.x), 200 + int(p.y));
    EXPECT_TRUE(runUntil([&] { return check.value() == 1; }));

    // The host closes its window first: the editor carries on without it.
    XDestroyWindow(host, hostWindow);
    XSync(host, False);
    XCloseDisplay(host);
    runUntil([] { return false; }, std::chrono::milliseconds(50));
    check.setValue(0);
    settle();
    editor.reset();
    settle();
    EXPECT_TRUE(display->connected());

    // A window id that does not exist is refused.
    auto other = nib.value().createWindow("overlay").take();
    EXPECT_EQ(ui::embedInNativeWindow(*other, 0x7ffffff), ui::errInvalidWindowRef);
    EXPECT_TRUE(traces.contains("no window 0x7ffffff to embed in"));
}

TEST(DisplayFailures, AMissingDisplayIsAClearErrorNotACrash) {
    platform::ScopedTraceCapture traces;
    const char* saved = std::getenv("DISPLAY");
    const std::string keep = saved ? saved : "";
    ::unsetenv("DISPLAY");
    auto none = x11::Display::open();
    EXPECT_FALSE(none.display);
    EXPECT_EQ(none.cause, x11::DisplayError::noDisplayName);
    auto unreachable = x11::Display::open(":4711");
    EXPECT_FALSE(unreachable.display);
    EXPECT_EQ(unreachable.cause, x11::DisplayError::cannotConnect);
    EXPECT_EQ(unreachable.error, "cannot open the X display \":4711\"");
    EXPECT_EQ(ui::displayBackend(), nullptr);

    // Choosing: the option first, then QV_DISPLAY, then DISPLAY.
    std::string error;
    EXPECT_EQ(x11::chooseDisplayMode("", &error), x11::DisplayMode::headless);
    ::setenv("DISPLAY", ":3", 1);
    EXPECT_EQ(x11::chooseDisplayMode("", &error), x11::DisplayMode::x11);
    EXPECT_EQ(x11::chooseDisplayMode("headless", &error), x11::DisplayMode::headless);
    ::setenv("QV_DISPLAY", "headless", 1);
    EXPECT_EQ(x11::chooseDisplayMode("", &error), x11::DisplayMode::headless);
    EXPECT_EQ(x11::chooseDisplayMode("x11", &error), x11::DisplayMode::x11);
    EXPECT_EQ(x11::chooseDisplayMode("wayland", &error), std::nullopt);
    EXPECT_EQ(error, "unknown display \"wayland\" (use x11, headless or auto)");
    auto headless = x11::startDisplay();
    EXPECT_FALSE(headless.display);
    EXPECT_EQ(headless.cause, x11::DisplayError::none);
    ::unsetenv("QV_DISPLAY");
    ::setenv("DISPLAY", keep.c_str(), 1);
}

TEST(DisplayFailures, ALostConnectionIsReportedAndTheWindowsLiveOnHeadless) {
    platform::runloop::ScopedManualClock clock;
    platform::ScopedTraceCapture traces;
    XvfbServer own;
    std::string error;
    ASSERT_TRUE(own.start(&error, 640, 480)) << error;
    auto opened = x11::Display::open(own.display());
    ASSERT_TRUE(opened.display) << opened.error;
    bool lost = false;
    opened.display->setLostHandler([&] { lost = true; });
    ui::Window w(ui::WindowClass::document, 0, ui::Rect::make(10, 10, 200, 100));
    auto& knob = w.rootView().emplaceSubview<ui::Knob>();
    knob.setFrame(ui::Rect::make(10, 10, 40, 40));
    knob.setRange(0, 100);
    w.select();
    opened.display->sync();

    own.stop();
    EXPECT_TRUE(platform::runloop::runUntil([&] { return lost; }));
    EXPECT_FALSE(opened.display->connected());
    EXPECT_TRUE(traces.contains("ERROR ui display: the connection to the X display \"" +
                                own.display() + "\" was lost"));
    EXPECT_EQ(ui::displayBackend(), nullptr);
    // The toolkit goes on: headless input and drawing still work, and alerts take the default.
    EXPECT_TRUE(ui::input::mouseWheel(w, {30, 30}, 5));
    EXPECT_EQ(knob.value(), 5);
    EXPECT_TRUE(ui::renderWindow(w));
    EXPECT_EQ(ui::runStandardAlert(ui::AlertType::note, "x", "y", {"A", "B"}), 1);
    opened.display.reset();
}

}  // namespace
}  // namespace x11_test
