/*
 * Routes clipboard text to the display backend when there is one and it accepts the call;
 * otherwise a static string in the process stands in, so copying and pasting still work without a
 * display.
 */
#include "platform/ui/clipboard.h"

#include <utility>

#include "platform/ui/input.h"

namespace platform::ui::clipboard {

namespace {

// Without a display: the process's own clipboard.
std::string& localText() {
    static std::string text;
    return text;
}

}  // namespace

void setText(std::string text) {
    if (DisplayBackend* display = displayBackend(); display && display->setClipboardText(text))
        return;
    localText() = std::move(text);
}

void requestText(std::function<void(std::string)> done) {
    if (!done) return;
    if (DisplayBackend* display = displayBackend(); display && display->requestClipboardText(done))
        return;
    done(localText());
}

}  // namespace platform::ui::clipboard
