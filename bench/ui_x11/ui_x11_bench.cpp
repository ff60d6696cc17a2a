// Targets: an expose of a 700 x 500 editor window to pixels on the X server in under 10 ms; an
// input event (a wheel notch sent through the server) to the control's new value in under 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/ui.h"
#include "platform/ui/x11/display.h"
#include "tests/platform/ui/x11/robot.h"
#include "tests/platform/ui/x11/xvfb_server.h"

namespace ui = platform::ui;
namespace x11 = platform::ui::x11;
using ui::operator""_4cc;

namespace {

// One X virtual framebuffer server for the whole process: main starts it before any benchmark runs
// and stops it after the last, and each Session opens its own Display on it.
x11_test::XvfbServer gServer;

// An editor-sized window: a background picture and 80 knobs with their labels.
std::unique_ptr<ui::Window> editorWindow() {
    // 81 controls: the background picture, then 40 label and knob pairs on a 12-column grid; for
    // example p = 13 gives column 1, row 1, so the label is at (67, 150) and its knob at (70,
    // 164).
    std::string xml =
        "<nib format=\"1\"><window name=\"window\" width=\"700\" height=\"500\" "
        "background=\"#202428\" root-id=\"AUid/9999\">\n"
        "<control kind=\"picture\" id=\"back/0\" x=\"0\" y=\"0\" width=\"700\" height=\"500\" "
        "image=\"images/checker.png\"/>\n";
    for (int p = 0; p < 40; ++p) {
        const int x = 10 + (p % 12) * 57, y = 40 + (p / 12) * 110;
        xml += "<control kind=\"static-text\" id=\"AUid/" + std::to_string(66000 + p) + "\" x=\"" +
               std::to_string(x) + "\" y=\"" + std::to_string(y) +
               "\" width=\"54\" height=\"12\" text=\"Param " + std::to_string(p) +
               "\" font=\"mini\" color=\"#ffffff\" justification=\"center\"/>\n"
               "<control kind=\"knob\" id=\"AUid/" +
               std::to_string(65000 + p) + "\" x=\"" + std::to_string(x + 3) + "\" y=\"" +
               std::to_string(y + 14) +
               "\" width=\"48\" height=\"48\" min=\"0\" max=\"127\" value=\"" +
               std::to_string(p * 3) + "\"/>\n";
    }
    xml += "</window></nib>\n";
    // Image paths in the nib, such as images/checker.png, are looked up under
    // QV_UI_BENCH_DATA_DIR.
    auto images = std::make_shared<ui::ImageCache>(std::filesystem::path(QV_UI_BENCH_DATA_DIR));
    auto nib = ui::Nib::loadString(xml, "bench.nib", images);
    // A failed load or window creation gives nullptr, which Session::ok reports as a skipped
    // benchmark.
    if (!nib.ok()) return nullptr;
    auto w = nib.value().createWindow("window");
    return w.ok() ? w.take() : nullptr;
}

// Members are destroyed in reverse order of declaration: window first, then display, then the
// trace capture.
struct Session {
    platform::ScopedTraceCapture quiet;
    std::unique_ptr<x11::Display> display;
    std::unique_ptr<ui::Window> window;
    // Must succeed before display or window is used; on false the benchmark is already marked
    // skipped and either pointer may be null.
    bool ok(benchmark::State& state) {
        auto opened = x11::Display::open(gServer.display());
        display = std::move(opened.display);
        window = editorWindow();
        if (!display || !window) {
            state.SkipWithError("no display or window");
            return false;
        }
        window->moveTo({20, 20});
        window->select();
        // The sync puts the moved, selected window on the server before timing starts.
        display->sync();
        return true;
    }
};

void BM_ExposeEditorWindowToServerPixels(benchmark::State& state) {
    Session s;
    if (!s.ok(state)) return;
    for (auto _ : state) {
        s.window->invalidate();  // everything drawn again and copied
        s.display->sync();       // until the server has the pixels
    }
}
BENCHMARK(BM_ExposeEditorWindowToServerPixels)->Unit(benchmark::kMillisecond);

void BM_ChangeOneKnobToServerPixels(benchmark::State& state) {
    Session s;
    if (!s.ok(state)) return;
    // Knob 65005 is p = 5: frame at (298, 54), 48 x 48, starting value 15.
    ui::View* knob = s.window->findByID({"AUid"_4cc, 65005});
    int v = 0;
    for (auto _ : state) {
        // ++v % 128 runs 1 to 127, then 0, so no iteration sets the value the knob already holds.
        knob->setValue(++v % 128);
        s.display->sync();
    }
}
BENCHMARK(BM_ChangeOneKnobToServerPixels)->Unit(benchmark::kMicrosecond);

void BM_WheelEventToControlValue(benchmark::State& state) {
    Session s;
    if (!s.ok(state)) return;
    x11_test::Robot robot(gServer.display());
    ui::View* knob = s.window->findByID({"AUid"_4cc, 65005});
    // The knob's centre in window coordinates, shifted by the window's origin to place the pointer
    // on screen.
    const ui::Point at = knob->frameInWindow().center() + s.window->bounds().origin;
    robot.moveTo(int(at.x), int(at.y));
    robot.sync();
    // Both syncs are needed, so the pointer motion has reached the server and the window before
    // the first wheel event.
    s.display->sync();
    int direction = 1;
    for (auto _ : state) {
        const std::int32_t before = knob->value();
        // Reversing near the ends keeps the value inside 0 to 127, so every notch can change it.
        if (before >= 120) direction = -1;
        if (before <= 5) direction = 1;
        // Buttons 4 and 5 are the X wheel's up and down.
        robot.press(direction > 0 ? 4 : 5);
        robot.release(direction > 0 ? 4 : 5);
        robot.sync();  // the server has sent the event
        // Pumps the run loop until the knob's value differs, giving up after a second.
        platform::runloop::runUntil([&] { return knob->value() != before; },
                                    std::chrono::seconds(1));
    }
}
BENCHMARK(BM_WheelEventToControlValue)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (!gServer.start(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        // Without a server no benchmark runs.
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gServer.stop();
    return 0;
}
