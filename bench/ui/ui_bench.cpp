// Targets: a 700 x 500 window with 80 controls renders offscreen in under 10 ms; a control is found
// by ID among 200 in under 1 microsecond; reading a nib takes time in proportion to its size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/trace/trace.h"
#include "platform/ui/ui.h"

namespace ui = platform::ui;

namespace {

// An editor-like window: 80 controls of the kinds an editor view uses, with texts and pictures.
std::string editorNib() {
    std::string xml =
        "<nib format=\"1\"><window name=\"window\" width=\"700\" height=\"500\" "
        "attributes=\"compositing\" background=\"#202428\" root-id=\"AUid/9999\">\n"
        "<control kind=\"picture\" id=\"back/0\" x=\"0\" y=\"0\" width=\"700\" height=\"500\" "
        "image=\"images/checker.png\"/>\n";
    int n = 1;
    for (int row = 0; row < 4 && n < 80; ++row) {
        for (int col = 0; col < 12 && n < 80; ++col) {
            const int x = 10 + col * 57, y = 40 + row * 110;
            const int p = row * 12 + col;
            xml += "<control kind=\"static-text\" id=\"AUid/" + std::to_string(66000 + p) +
                   "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                   "\" width=\"54\" height=\"12\" text=\"Param " + std::to_string(p) +
                   "\" font=\"mini\" color=\"#ffffff\" justification=\"center\"/>\n";
            ++n;
            if (n >= 80) break;
            xml += "<control kind=\"knob\" id=\"AUid/" + std::to_string(65000 + p) + "\" x=\"" +
                   std::to_string(x + 3) + "\" y=\"" + std::to_string(y + 14) +
                   "\" width=\"48\" height=\"48\" min=\"0\" max=\"127\" value=\"" +
                   std::to_string(p * 2) + "\"/>\n";
            ++n;
        }
    }
    for (; n < 80; ++n)
        xml += "<control kind=\"popup-button\" id=\"effM/" + std::to_string(n) +
               "\" x=\"10\" y=\"470\" width=\"106\" height=\"22\"><item text=\"Hall\"/>"
               "<item text=\"Plate\"/></control>\n";
    xml += "</window></nib>\n";
    return xml;
}

std::unique_ptr<ui::Window> makeWindow(const std::string& xml) {
    auto images = std::make_shared<ui::ImageCache>(std::filesystem::path(QV_UI_BENCH_DATA_DIR));
    auto nib = ui::Nib::loadString(xml, "bench.nib", images);
    if (!nib.ok()) return nullptr;
    auto w = nib.value().createWindow("window");
    return w.ok() ? w.take() : nullptr;
}

void BM_RenderEditorWindow(benchmark::State& state) {
    platform::ScopedTraceCapture quiet;
    auto w = makeWindow(editorNib());
    if (!w) {
        state.SkipWithError("nib failed");
        return;
    }
    std::size_t controls = 0;
    w->rootView().forEach([&](ui::View&) {
        ++controls;
        return true;
    });
    for (auto _ : state) {
        auto image = ui::renderWindow(*w);
        benchmark::DoNotOptimize(image);
    }
    state.counters["controls"] = static_cast<double>(controls - 1);
}
BENCHMARK(BM_RenderEditorWindow)->Unit(benchmark::kMillisecond);

std::string twoHundredControls() {
    std::string xml =
        "<nib format=\"1\"><window name=\"window\" width=\"700\" height=\"500\">\n"
        "<control kind=\"user-pane\" id=\"pane/0\" width=\"700\" height=\"500\">\n";
    for (int i = 0; i < 200; ++i)
        xml += "<control kind=\"knob\" id=\"AUid/" + std::to_string(65000 + i) +
               "\" width=\"10\" height=\"10\"/>\n";
    xml += "</control></window></nib>\n";
    return xml;
}

// The window of twoHundredControls(), or nullptr (and the benchmark marked failed).
std::unique_ptr<ui::Window> twoHundredControlWindow(benchmark::State& state) {
    auto w = makeWindow(twoHundredControls());
    if (!w) state.SkipWithError("nib failed");
    return w;
}

const ui::ControlID kLastKnob{ui::fourCharCode("AUid"), 65199};

void BM_FindByIDInWindow(benchmark::State& state) {
    auto w = twoHundredControlWindow(state);
    if (!w) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(w->findByID(kLastKnob));
}
BENCHMARK(BM_FindByIDInWindow);

void BM_FindByIDUnderRoot(benchmark::State& state) {
    auto w = twoHundredControlWindow(state);
    if (!w) return;
    ui::View* pane = w->findByID({ui::fourCharCode("pane"), 0});
    for (auto _ : state)
        benchmark::DoNotOptimize(pane->findByID(kLastKnob));
}
BENCHMARK(BM_FindByIDUnderRoot);

// The lookup right after the tree changed rebuilds the index once.
void BM_FindByIDAfterTreeChange(benchmark::State& state) {
    auto w = twoHundredControlWindow(state);
    if (!w) return;
    ui::View* knob = w->findByID({ui::fourCharCode("AUid"), 65100});
    int toggle = 0;
    for (auto _ : state) {
        knob->setControlID({ui::fourCharCode("AUid"), 65100 + (toggle ^= 1) * 1000});
        benchmark::DoNotOptimize(w->findByID(kLastKnob));
    }
}
BENCHMARK(BM_FindByIDAfterTreeChange);

// A nib of n controls, one a line, as the editors' nibs are written, read: every control's line is
// known (error messages name it), so the time grows with the size of the text, and the fitted
// complexity says how.
void BM_ReadNib(benchmark::State& state) {
    platform::ScopedTraceCapture quiet;
    const auto controls = static_cast<int>(state.range(0));
    std::string xml = "<nib format=\"1\"><window name=\"window\" width=\"700\" height=\"500\">\n";
    for (int i = 0; i < controls; ++i)
        xml += "<control kind=\"knob\" id=\"AUid/" + std::to_string(65000 + i) + "\" x=\"" +
               std::to_string(i % 600) + "\" y=\"" + std::to_string(i % 400) +
               "\" width=\"48\" height=\"48\" min=\"0\" max=\"127\" value=\"64\"/>\n";
    xml += "</window></nib>\n";
    for (auto _ : state) {
        auto nib = ui::Nib::loadString(xml, "bench.nib");
        if (!nib.ok()) {
            state.SkipWithError("nib failed");
            return;
        }
        benchmark::DoNotOptimize(nib);
    }
    state.SetComplexityN(controls);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ReadNib)
    ->RangeMultiplier(4)
    ->Range(128, 8192)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
