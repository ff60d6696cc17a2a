// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#include "host/framework/XController.h"

void ThrowIfError(long status) {
    if (status != 0) throw status;
}

XController::~XController() = default;

bool XController::DoCommand(unsigned long command) {
    return mParent ? mParent->DoCommand(command) : false;
}

void XController::TryToClose() {
    Close();
}

void XController::Close() {
    delete this;
}
