#include "host/program/display_session.h"

#include <csignal>
#include <cstdio>
#include <exception>

#include "host/AppController.h"
#include "platform/app/application.h"
#include "platform/app/main_nib.h"
#include "platform/app/screen.h"
#include "platform/trace/trace.h"
#include "platform/ui/window.h"

namespace qvedit {

namespace app = platform::app;
namespace ui = platform::ui;
namespace x11 = platform::ui::x11;

namespace {

// Quit from a callback of the display or a window: nothing it raises may leave the callback.
void quitContained(const char* why) {
    try {
        app::Application::shared().terminate();
    } catch (const std::exception& e) {
        platform::trace("ERROR QV-Edit quit (%s): %s\n", why, e.what());
    } catch (...) {
        platform::trace("ERROR QV-Edit quit (%s) raised an exception\n", why);
    }
}

const char* signalName(int number) {
    switch (number) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

}  // namespace

DisplayStart openDisplay(const std::string& option) {
    DisplayStart start;
    x11::Display::Opened opened;
    {
        // The reason comes back with the result; the program says it once, in its own words.
        const platform::ScopedTraceCapture quiet;
        opened = x11::startDisplay(option);
    }
    if (opened.display) {
        start.display = std::move(opened.display);
    } else if (opened.cause == x11::DisplayError::none) {
        // Headless asked for, or auto without DISPLAY.
    } else if (x11::isX11Requested(option) || opened.cause == x11::DisplayError::unknownMode) {
        // X11 by name, or QV_DISPLAY naming no display kind (the option is checked when read).
        start.error = opened.error;
    } else {
        start.note = opened.error;
    }
    return start;
}

void reportScreen(const x11::Display& display) {
    app::Screen::main().setFrame(ui::Rect{{0, 0}, display.screenSize()});
}

QuitTriggers::QuitTriggers(x11::Display& display)
    : mDisplay(display), mSignals([this](int number) {
          if (mQuitSignal == 0) {
              mQuitSignal = number;
              std::printf("QV-Edit: %s: quitting\n", signalName(number));
              std::fflush(stdout);
          }
          quitContained(signalName(number));
      }) {
    // The main window's close box is not handled by the window itself, so its request reaches
    // the application's target; the main nib is looked up then, since it is loaded after this.
    // It is the Quit menu item's action: the controller asks first while a restore is going out,
    // and the window stays open when the person lets the restore finish.
    mWindowClosed = ui::applicationEventTarget().installEventHandler(
        ui::EventTypeSpec{ui::kEventClassWindow, ui::kEventWindowClose}, [](ui::Event& event) {
            const app::AppNib* nib = app::Application::shared().mainNib();
            if (!nib || !event.window() ||
                event.window() != nib->window(AppController::kMainWindowName))
                return ui::eventNotHandledErr;
            app::Application::shared().sendAction(app::kTerminateAction, nullptr,
                                                  app::ActionSender{});
            return ui::noErr;
        });
    mDisplay.setLostHandler([this] {
        mDisplayLost = true;
        quitContained("display lost");
    });
}

QuitTriggers::~QuitTriggers() {
    mDisplay.setLostHandler(nullptr);
}

}  // namespace qvedit
