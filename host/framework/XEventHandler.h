// An object that receives events of the types it asks for, on one event target, and turns
// command events into DoCommand.
//
// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#pragma once

#include <vector>

#include "host/framework/XController.h"
#include "platform/ui/events.h"

class XEventHandler : public XController {
public:
    XEventHandler() : XController(nullptr) {}
    ~XEventHandler() override;

    // The first call installs the handler on `target` for these types; later calls add their
    // types to that handler (on the first target).
    virtual void WantEventTypes(platform::ui::EventTarget* target, unsigned long count,
                                const platform::ui::EventTypeSpec* types);
    // Command events (class 'cmds', kind 1) go to DoCommand with their command ID; others
    // answer false.
    virtual bool HandleEvent(platform::ui::Event& event);

    // The shared handler: handled (0) when HandleEvent answers true, else not handled.
    static platform::ui::Status TheEventHandler(platform::ui::Event& event, XEventHandler* self);

    bool IsInstalled() const { return !mHandlers.empty(); }

private:
    platform::ui::EventTarget* mTarget = nullptr;
    std::weak_ptr<void> mTargetAlive;
    std::vector<platform::ui::EventHandlerRegistration> mHandlers;
};
