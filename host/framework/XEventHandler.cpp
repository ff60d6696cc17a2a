// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#include "host/framework/XEventHandler.h"

#include <span>

namespace ui = platform::ui;

XEventHandler::~XEventHandler() {
    // Removes every registration before the object goes, since each handler's lambda captures
    // this.
    mHandlers.clear();
}

void XEventHandler::WantEventTypes(ui::EventTarget* target, unsigned long count,
                                   const ui::EventTypeSpec* types) {
    if (!types || count == 0) return;
    // Only the first call records the target and its lifetime token. Later calls ignore `target`,
    // throw paramErr once the first target is gone, and otherwise add another registration to it.
    if (mHandlers.empty()) {
        if (!target) ThrowIfError(ui::paramErr);
        mTarget = target;
        mTargetAlive = target->lifetimeToken();
    } else if (mTargetAlive.expired()) {
        ThrowIfError(ui::paramErr);
    }
    mHandlers.push_back(mTarget->installEventHandler(
        std::span<const ui::EventTypeSpec>(types, count),
        [this](ui::Event& event) { return TheEventHandler(event, this); }));
}

bool XEventHandler::HandleEvent(ui::Event& event) {
    if (event.eventClass() != ui::kEventClassCommand || event.kind() != ui::kEventCommandProcess)
        return false;
    const auto command = event.command();
    if (!command) return false;
    return DoCommand(command->commandID);
}

ui::Status XEventHandler::TheEventHandler(ui::Event& event, XEventHandler* self) {
    return self && self->HandleEvent(event) ? ui::noErr : ui::eventNotHandledErr;
}
