// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#include "host/framework/XWindow.h"

namespace ui = platform::ui;

namespace {
// The status thrown when the nib makes no window of the given name.
constexpr long kWindowNotFoundErr = -10962;
}  // namespace

XWindow::XWindow(XController* controller, const platform::app::NibReference& nib,
                 const std::string& windowName)
    : mController(controller) {
    auto made = nib.createWindow(windowName);
    if (!made) ThrowIfError(kWindowNotFoundErr);
    mWindow = made.take();
    const ui::EventTypeSpec types[] = {{ui::kEventClassCommand, ui::kEventCommandProcess},
                                       {ui::kEventClassWindow, ui::kEventWindowClosed}};
    // Only command-process and window-closed events are asked for, the two that DoCommand and
    // HandleEvent take.
    WantEventTypes(mWindow.get(), 2, types);
    // FromWindow finds this object again through the root view's reference; the destructor clears
    // it before the window goes, so a lookup during teardown gets null.
    mWindow->rootView().setReference(this);
}

XWindow::~XWindow() {
    if (mWindow) mWindow->rootView().setReference(nullptr);
    mWindow.reset();
}

bool XWindow::DoCommand(unsigned long command) {
    if (command == kCommandClose) {
        if (mController) mController->TryToClose();
        // Close counts as handled even with no controller; any other command is unhandled without
        // one.
        return true;
    }
    return mController ? mController->DoCommand(command) : false;
}

bool XWindow::HandleEvent(ui::Event& event) {
    if (event.eventClass() == ui::kEventClassWindow && event.kind() == ui::kEventWindowClosed &&
        mController) {
        mController->TryToClose();
        return true;
    }
    // Every other event, and a closed window when there is no controller, is reported as not
    // handled.
    return false;
}

XWindow* XWindow::FromWindow(ui::Window* window) {
    return window ? static_cast<XWindow*>(window->rootView().reference()) : nullptr;
}
