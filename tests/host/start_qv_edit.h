// QV-Edit's start as the program makes it, on the main bundle the application was given: the
// controller's class registered (for as long as `registration` holds it), the main nib loaded
// and the launch finished. The tests and the benchmarks start it so.
#pragma once

#include <memory>
#include <string>

#include "host/AppController.h"
#include "platform/app/application.h"
#include "platform/app/main_nib.h"

namespace host_start {

// The controller the main nib made; nothing, and `error` set, when the nib did not load.
inline AppController* startQvEdit(platform::app::ObjectClassRegistration& registration,
                                  std::string* error) {
    namespace app = platform::app;
    registration = app::registerObjectClass(AppController::kClassName,
                                            [] { return std::make_unique<AppController>(); });
    const app::MainBundle& bundle = *app::Application::shared().mainBundle();
    auto nib = app::AppNib::load(bundle, bundle.mainNibName());
    if (!nib) {
        if (error) *error = nib.error();
        return nullptr;
    }
    app::Application::shared().setMainNib(nib.take());
    app::Application::shared().finishLaunching();
    return app::Application::shared().mainNib()->object<AppController>();
}

}  // namespace host_start
