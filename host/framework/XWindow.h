// A window of the framework: made from a nib by name, owned by a controller that hears its
// commands and is asked to close when the window closes.
//
// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#pragma once

#include <memory>
#include <string>

#include "host/framework/XEventHandler.h"
#include "platform/app/main_nib.h"
#include "platform/ui/window.h"

class XWindow : public XEventHandler {
public:
    static constexpr unsigned long kCommandClose = 0x436C6F73;  // 'Clos'

    // Makes the window (a failure throws its status), registers for command and window-closed
    // events on it and keeps this object as the window's reference.
    XWindow(XController* controller, const platform::app::NibReference& nib,
            const std::string& windowName);
    ~XWindow() override;

    // 'Clos' asks the controller to close; other commands go to the controller.
    bool DoCommand(unsigned long command) override;
    // A closed window asks the controller to close; nothing else is taken here.
    bool HandleEvent(platform::ui::Event& event) override;

    platform::ui::Window* MacWindow() const { return mWindow.get(); }
    // The XWindow a window was made for, or null.
    static XWindow* FromWindow(platform::ui::Window* window);

private:
    XController* mController;
    std::unique_ptr<platform::ui::Window> mWindow;
};
