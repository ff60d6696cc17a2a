// The application object of the framework: its nib, command events on the application, the
// menu bar from the nib, the event loop. Going away ends the process.
//
// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#pragma once

#include <optional>
#include <string>

#include "host/framework/XEventHandler.h"
#include "platform/app/main_nib.h"

class XApp : public XEventHandler {
public:
    // The nib of that name from the main bundle; a failure throws its status.
    explicit XApp(const std::string& nibName);
    // Lets the nib go, then ends the process.
    ~XApp() override;

    // CreateMenus, then StartupAction.
    virtual void Initialize();
    // The application's menu bar from the nib's.
    virtual void CreateMenus();
    virtual void StartupAction() {}
    // Runs the event loop until the application quits; answers 0.
    virtual int Run();

    const platform::app::NibReference& GetNib() const { return *mNib; }

private:
    std::optional<platform::app::NibReference> mNib;
};
