// Targets: a sheet shown for the first time (its window made from the nib, its popup filled with
// the unit's names, shown over the editor's window, its first frame drawn) in under 10 ms; a full
// backup of the simulated unit's memory costing under 5 ms of the editor's own CPU beyond the wire:
// the unit's dump frames handed to the protocol layer as they arrive, written to a temporary file
// that then replaces the chosen one. The view's tick that follows a running dump in its sheet is
// measured on its own.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "bench/editor_view/pelko_bench_build.h"
#include "bench/editor_view/view_bench_support.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "editor/sheets/XBDSheet.h"
#include "editor/sheets/XNameSheets.h"
#include "platform/cf/file_ref.h"

namespace {

using Editor = view_bench::Editor<view_bench::PelkoEditorBuild>;
namespace fs = std::filesystem;

void BM_ShowStoreSheetFirstTime(benchmark::State& state) {
    Editor editor;
    if (!editor.showView() || !editor.ready()) {
        state.SkipWithError("the view did not come up");
        return;
    }
    const auto source = editor_sheets::NibSource::ForView(*editor.mView);
    XDeviceLibVanta* lib = editor.mView->GetDevLib();
    for (auto _ : state) {
        editor_sheets::XStoreSheet sheet(source, editor.mWindow.get(), lib);
        if (sheet.DoStoreSheet(lib) != platform::ui::noErr) {
            state.SkipWithError("the sheet did not show");
            break;
        }
        // Its first frame, as a display draws it.
        auto frame = platform::ui::renderWindow(*sheet.GetSheetWindow());
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        sheet.HideSheet();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowStoreSheetFirstTime)->Unit(benchmark::kMillisecond);

void BM_BackupWholeMemory(benchmark::State& state) {
    Editor editor;
    if (!editor.showView() || !editor.ready()) {
        state.SkipWithError("the view did not come up");
        return;
    }
    XDeviceLibVanta* lib = editor.mView->GetDevLib();
    // What the unit sends for a dump of its memory; the unit itself answers nothing here.
    const std::vector<sim::Bytes> frames = editor.unit().bulkDumpFrames();
    editor.unit().setSilent(true);
    std::size_t bytes = 0;
    for (const sim::Bytes& f : frames)
        bytes += f.size();
    const fs::path folder =
        fs::temp_directory_path() / ("qv-sheets-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const platform::cf::FileRef file(folder / "unit.syx");
    XDeviceMsgVanta* msg = lib->GetDevMsgVanta();
    for (auto _ : state) {
        lib->SaveBulkDumpFile(file);
        for (const sim::Bytes& f : frames)
            msg->ProcessMIDIPacket(platform::midi::Packet{0, f});
        if (lib->GetBulkDumpResult().outcome != BulkDumpResult::Outcome::succeeded) {
            state.SkipWithError("the backup did not complete");
            break;
        }
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    fs::remove_all(folder);
}
BENCHMARK(BM_BackupWholeMemory)->Unit(benchmark::kMillisecond);

// One tick of the bulk-dump sheet while a dump runs: the progress and its text follow the count.
void BM_BulkDumpSheetTick(benchmark::State& state) {
    Editor editor;
    if (!editor.showView() || !editor.ready()) {
        state.SkipWithError("the view did not come up");
        return;
    }
    editor_sheets::XBDSheet& sheet = *editor.mView->GetBDSheet();
    int counter = 1;
    for (auto _ : state) {
        sheet.DoBDSheet(counter);
        counter = counter % 100 + 1;
    }
}
BENCHMARK(BM_BulkDumpSheetTick)->Unit(benchmark::kMicrosecond);

}  // namespace
