// A standard alert as a window of its own, for a person at a display: the alert's sign, its title
// line, the explanation, and its buttons (button 1, the default, at the right). Return presses
// the default button, Escape the one named "Cancel" (or the only one).
#pragma once

#include <memory>

#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace platform::ui {

class AlertPanel {
public:
    static constexpr double kWidth = 440;
    static constexpr double kButtonHeight = 24;

    explicit AlertPanel(AlertRequest request);
    AlertPanel(const AlertPanel&) = delete;
    AlertPanel& operator=(const AlertPanel&) = delete;

    Window& window() { return *mWindow; }
    const AlertRequest& request() const { return mRequest; }
    bool answered() const { return mPressed != 0; }
    // The button pressed, 1-based; 0 while unanswered.
    int pressed() const { return mPressed; }
    // The button Escape presses, 1-based; 0 when it presses none.
    int cancelButton() const;
    // The button view of a number (1-based), nullptr outside.
    View* button(int number) const;

private:
    AlertRequest mRequest;
    std::unique_ptr<Window> mWindow;
    std::vector<View*> mButtons;
    EventHandlerRegistration mCommands;
    EventHandlerRegistration mKeys;
    int mPressed = 0;
};

}  // namespace platform::ui
