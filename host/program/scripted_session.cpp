/*
 * Drives the application through a fixed script on virtual time and prints each step as ok or
 * FAILED. run makes the folder, sends trace lines to a log that replaces its earlier copy on every
 * return, and loads the main nib and its controller. It then checks, in order, that the units are
 * identified, that an editor opens, that a browser click loads a user preset on the unit, that the
 * browser follows a preset loaded on the unit's panel, that each other toolbar item opens its
 * editor, and that quitting takes the unit out of its GUI mode. Screenshots go to the folder and
 * their paths to mShots; any failed step makes the result 1.
 */
#include "host/program/scripted_session.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <system_error>

#include "host/AppController.h"
#include "platform/app/application.h"
#include "platform/app/main_nib.h"
#include "platform/cf/file_ref.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/input.h"
#include "platform/ui/render.h"

namespace qvedit {

namespace app = platform::app;
namespace ui = platform::ui;

namespace {

// The preset the session picks in the browser, and the one it loads on the unit's panel.
constexpr int kPickedUserRow = 4;
// Both are zero-based rows, so the step texts show 5 and 12.
constexpr int kPanelFactoryPreset = 11;

// One tick is 100 ms of virtual time followed by settling the MIDI bus, so the simulated units'
// traffic is delivered before the next check.
void tick() {
    platform::runloop::advance(std::chrono::milliseconds(100));
    platform::midi::bus::settle();
}

// Ticks until `done`; false when the step's ticks ran out.
bool tickUntil(const std::function<bool()>& done) {
    // done is checked before each tick and once more after the last one, so a condition already
    // true costs no time, and at most kMaxTicksPerStep ticks pass before false.
    for (int i = 0; i < ScriptedSession::kMaxTicksPerStep; ++i) {
        if (done()) return true;
        tick();
    }
    return done();
}

}  // namespace

int ScriptedSession::run() {
    std::error_code ec;
    std::filesystem::create_directories(mFolder, ec);
    if (ec) {
        std::fprintf(stderr, "QV-Edit: cannot make %s: %s\n", mFolder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // The system's trace lines go to a log beside the screenshots; the steps go to the terminal.
    // Written as every file the system writes: a new temporary file, put in place at the end.
    const std::filesystem::path logFile = mFolder / "qv-edit-trace.log";
    std::optional<platform::cf::FileReplacement> log =
        platform::cf::FileReplacement::begin(platform::cf::FileRef(logFile), ".tmp");
    // Commits the log on every return below, early failures included; it is declared before
    // traces, so the capture has ended when the commit runs.
    struct CommitLog {
        std::optional<platform::cf::FileReplacement>& log;
        ~CommitLog() {
            if (log) log->commit();
        }
    } commitLog{log};
    // When the replacement could not be begun, captured lines are dropped.
    platform::ScopedTraceCapture traces([&log](std::string_view line) {
        if (log) log->write(line.data(), line.size());
    });
    // Virtual time for the whole run; only tick moves it forward.
    platform::runloop::ScopedManualClock clock;
    app::Application& application = app::Application::shared();
    const app::MainBundle* bundle = application.mainBundle();
    if (!bundle) {
        std::fprintf(stderr, "QV-Edit: no application bundle\n");
        return 1;
    }
    auto nib = app::AppNib::load(*bundle, bundle->mainNibName());
    if (!nib) {
        std::fprintf(stderr, "QV-Edit: %s\n", nib.error().c_str());
        return 1;
    }
    application.setMainNib(nib.take());
    AppController* controller = application.mainNib()->object<AppController>();
    if (!controller) {
        std::fprintf(stderr, "QV-Edit: the main nib made no controller\n");
        // The nib was already handed to the application, so the application is reset before
        // leaving.
        application.reset();
        return 1;
    }
    application.finishLaunching();
    int failures = 0;
    auto step = [&](bool ok, const std::string& text) {
        std::printf("%s %s\n", ok ? "  ok  " : "FAILED", text.c_str());
        if (!ok) ++failures;
        return ok;
    };
    // A missing window is skipped without a failure, but a render failure counts as a failed step.
    auto shot = [&](ui::Window* window, const std::string& name, const std::string& what) {
        if (!window) return;
        const auto file = mFolder / name;
        std::string error;
        if (ui::renderWindowToPng(*window, file, &error)) {
            mShots.push_back(file);
            std::printf("        %s: %s\n", what.c_str(), file.c_str());
        } else {
            step(false, "screenshot " + name + ": " + error);
        }
    };

    std::printf("QV-Edit scripted session (virtual time, simulated units: %zu)\n",
                mUnits.units.size());
    tick();
    if (controller->splashWindow())
        shot(&controller->splashWindow()->window(), "qv-edit-splash.png", "splash");
    // Identification is over once the controller stops waiting for MIDI ready; standard toolbar
    // items are left out of the listed labels.
    const bool identified = tickUntil([&] { return !controller->isWaitingForMIDIReady(); });
    std::string items;
    if (controller->mainToolbar())
        for (const auto& item : controller->mainToolbar()->items())
            if (!item->isStandardItem()) items += " " + item->label();
    step(identified,
         "units identified; toolbar:" + (items.empty() ? std::string(" (no units)") : items));

    // The editor counts as open only with poofCount at -1, an editor present, its preset names
    // loaded and a current row.
    const bool opened = tickUntil([&] {
        return controller->poofCount() == -1 && controller->currentEditor() &&
               controller->namesLoaded() && controller->currentRow() >= 0;
    });
    step(opened, opened ? "editor open, preset names read, current preset marked"
                        : "no editor opened (is a unit with an installed editor attached?)");
    shot(controller->mainWindow(), "qv-edit-main-window.png", "main window");
    if (controller->currentEditor())
        shot(controller->currentEditor()->window(), "qv-edit-editor-window.png", "editor window");

    sim::SimulatedUnit* unit = mUnits.edited();
    app::TableView* table = controller->presetTable();
    // These steps need an opened editor, an edited unit and the preset table; without them they
    // are skipped and count as no failure.
    if (opened && unit && table) {
        // A person picks a preset in the browser's user bank.
        if (controller->currentBank() != AppController::kUserBank && controller->outline() &&
            controller->userBankNode()) {
            controller->outline()->selectRow(
                controller->outline()->rowForItem(controller->userBankNode()));
        }
        table->scrollRowToVisible(kPickedUserRow);
        // The row is scrolled into view first so that the centre of its rectangle, in window
        // coordinates, is a point the click can hit.
        const ui::Point where = table->convertToWindow(table->rectOfRow(kPickedUserRow).center());
        ui::input::click(*controller->mainWindow(), where);
        const bool loaded = tickUntil([&] {
            // Checked on the unit's side: the click must have made the simulated unit load the
            // user preset of that row.
            return unit->currentBank() == sim::kBankUser && unit->currentPreset() == kPickedUserRow;
        });
        step(loaded, "picked user preset " + std::to_string(kPickedUserRow + 1) +
                         " in the browser: the unit loaded it");
        shot(controller->mainWindow(), "qv-edit-preset-picked.png", "main window, preset picked");

        // Someone turns the unit's preset dial.
        unit->frontPanelLoadPreset(sim::kBankFactory, kPanelFactoryPreset);
        const bool followed = tickUntil([&] {
            return controller->currentBank() == AppController::kFactoryBank &&
                   controller->currentRow() == kPanelFactoryPreset &&
                   table->selectedRow() == kPanelFactoryPreset;
        });
        step(followed, "factory preset " + std::to_string(kPanelFactoryPreset + 1) +
                           " loaded on the unit's panel: the browser follows");
        shot(controller->mainWindow(), "qv-edit-front-panel.png", "main window, unit's choice");
        if (controller->currentEditor())
            shot(controller->currentEditor()->window(), "qv-edit-editor-after.png",
                 "editor window, unit's choice");
    }

    // Every other unit's (or engine's) editor, opened from its toolbar item.
    if (opened && controller->mainToolbar()) {
        // The item selected at this point and the standard items are left out; each remaining item
        // is clicked in turn.
        const std::string first = controller->mainToolbar()->selectedItemIdentifier();
        std::vector<std::string> others;
        for (const auto& item : controller->mainToolbar()->items())
            if (!item->isStandardItem() && item->itemIdentifier() != first)
                others.push_back(item->itemIdentifier());
        for (const std::string& id : others) {
            controller->mainToolbar()->clickItem(id);
            const bool shown = tickUntil([&] {
                return controller->currentEditor() && controller->namesLoaded() &&
                       controller->currentRow() >= 0;
            });
            step(shown, "toolbar item " + id + ": its editor opened with its unit's presets");
            if (controller->currentEditor())
                shot(controller->currentEditor()->window(), "qv-edit-editor-" + id + ".png",
                     "editor window of " + id);
        }
    }

    application.terminate();
    // Five ticks, 500 ms of virtual time, let the quit take the unit out of its GUI mode before
    // that is checked.
    for (int i = 0; i < 5; ++i)
        tick();
    if (unit) step(!unit->guiMode(), "quit: the unit left its GUI mode");
    application.reset();
    // Runs the work the reset left queued before the summary is printed.
    platform::runloop::runPending();
    std::printf("%s: %d step(s) failed; screenshots in %s (trace in %s)\n",
                failures ? "FAILED" : "done", failures, mFolder.c_str(), logFile.c_str());
    return failures ? 1 : 0;
}

}  // namespace qvedit
