// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#include "host/framework/XApp.h"

#include <cstdlib>

#include "platform/app/application.h"
#include "platform/trace/trace.h"

namespace ui = platform::ui;

namespace {

// The statuses of the nib steps, with the platform's numbers.
constexpr long kNibFileNotFoundErr = -10960;
constexpr long kNoMainBundleErr = -10961;
constexpr long kNoMenuBarErr = -10962;

}  // namespace

XApp::XApp(const std::string& nibName) {
    const platform::app::MainBundle* bundle = platform::app::Application::shared().mainBundle();
    if (!bundle) ThrowIfError(kNoMainBundleErr);
    auto nib = platform::app::NibReference::load(*bundle, nibName);
    if (!nib) {
        platform::trace("ERROR XApp   %s\n", nib.error().c_str());
        ThrowIfError(kNibFileNotFoundErr);
    }
    mNib = nib.take();
    const ui::EventTypeSpec command{ui::kEventClassCommand, ui::kEventCommandProcess};
    WantEventTypes(&ui::applicationEventTarget(), 1, &command);
}

XApp::~XApp() {
    mNib.reset();
    std::exit(0);
}

void XApp::Initialize() {
    CreateMenus();
    StartupAction();
}

void XApp::CreateMenus() {
    auto menus = mNib->menuBar();
    if (!menus) ThrowIfError(kNoMenuBarErr);
    platform::app::Application::shared().setMainMenu(std::move(menus));
}

int XApp::Run() {
    platform::app::Application::shared().run();
    return 0;
}
