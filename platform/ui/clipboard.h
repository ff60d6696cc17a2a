// The clipboard text fields copy to and paste from. On a display it is the display's own (on X,
// the CLIPBOARD selection, shared with every other program); without one it is kept in the
// process.
#pragma once

#include <functional>
#include <string>

namespace platform::ui::clipboard {

// Puts the text on the clipboard.
void setText(std::string text);
// Asks for the clipboard's text. `done` gets it (empty when the clipboard holds no text or its
// owner does not answer): at once when it is here, else later on the main loop.
void requestText(std::function<void(std::string)> done);

}  // namespace platform::ui::clipboard
