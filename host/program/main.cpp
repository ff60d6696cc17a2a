// QV-Edit: the editor and librarian of the QV family's units. With a display it is the program a
// person uses, on the real clock until the person quits; without one it runs its scripted session
// and writes screenshots.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/AppController.h"
#include "host/program/display_session.h"
#include "host/program/options.h"
#include "host/program/scripted_session.h"
#include "host/program/simulated_units.h"
#include "host/program/trace_log.h"
#include "platform/app/application.h"
#include "platform/app/main_nib.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/ui/input.h"

namespace {

// The folder the scripted session writes to when none is named.
constexpr const char* kDefaultScriptFolder = "qv-edit-screenshots";

// A display backend installed for the process makes the session a person's.
bool hasDisplay() {
    return platform::ui::displayBackend() != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = qvedit::parseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "QV-Edit: %s\n%s", error.c_str(), qvedit::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", qvedit::usage().c_str());
        return 0;
    }

    // On a display every trace line goes to a file (declared first, so it hears the last ones).
    std::unique_ptr<qvedit::TraceLog> traceLog;
    // The display before anything is shown: the splash is centred on its screen. It stays open
    // for the program's life (declared before everything that has windows).
    qvedit::DisplayStart display;
    if (!options->scriptFolder) {
        // Its windows say whose they are, whatever the executable is called.
        platform::ui::x11::setWindowClass({"qv-edit", "QV-Edit"});
        display = qvedit::openDisplay(options->display);
        if (!display.error.empty()) {
            std::fprintf(stderr, "QV-Edit: %s\n", display.error.c_str());
            return 1;
        }
        if (!display.note.empty()) std::printf("QV-Edit: %s\n", display.note.c_str());
        if (display.display) {
            qvedit::reportScreen(*display.display);
            std::string why;
            traceLog = qvedit::TraceLog::open(qvedit::TraceLogEnvironment::current(), &why);
            if (traceLog)
                std::printf("QV-Edit: the trace goes to %s\n", traceLog->path().c_str());
            else
                std::printf("QV-Edit: no trace file (%s)\n", why.c_str());
            std::fflush(stdout);
        }
    }

    // The units come first: the controller counts them once, when it is made.
    qvedit::SimulatedUnits units = qvedit::attachSimulatedUnits(options->simulate);

    platform::app::Application& application = platform::app::Application::shared();
    if (options->bundle) {
        auto bundle = platform::app::MainBundle::open(*options->bundle, &error);
        if (!bundle) {
            std::fprintf(stderr, "QV-Edit: %s\n", error.c_str());
            return 1;
        }
        application.setMainBundle(std::move(bundle));
    } else if (auto bundle = platform::app::MainBundle::ofExecutable(&error)) {
        application.setMainBundle(std::move(bundle));
    } else {
        std::fprintf(stderr, "QV-Edit: %s\n", error.c_str());
        return 1;
    }

    const auto controllerClass = platform::app::registerObjectClass(
        AppController::kClassName, [] { return std::make_unique<AppController>(); });

    int status = 0;
    if (options->scriptFolder || !hasDisplay()) {
        const std::filesystem::path folder = options->scriptFolder.value_or(
            options->screenshotFolder.value_or(kDefaultScriptFolder));
        if (!options->scriptFolder)
            std::printf("QV-Edit: no display; running the scripted session\n");
        status = qvedit::ScriptedSession(folder, units).run();
    } else {
        // Until the person quits: the menu, the main window's close box, or the display going.
        qvedit::QuitTriggers quit(*display.display);
        status = platform::app::applicationMain(argc, argv);
        application.reset();
        // The editor's last words (GUI mode off) reach the simulated units before they go.
        platform::runloop::runPending();
        if (!units.units.empty()) platform::midi::bus::settle();
        if (quit.displayLost()) status = 1;
    }
    return status;
}
