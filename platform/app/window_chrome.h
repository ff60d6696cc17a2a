// Bars at the top of a window, above the content its nib gives it: the menu bar first, then the
// toolbar. Adding, removing, hiding or showing a bar grows or shrinks the window by the bar's
// height and moves the content down or up, so the content keeps its layout.
#pragma once

#include <memory>

#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::app::chrome {

enum class Bar { menuBar = 0, toolbar = 1 };

// Replaces the window's bar of that kind (null removes it) and lays the window out again.
void setBar(platform::ui::Window& window, Bar kind, std::unique_ptr<platform::ui::View> view);
platform::ui::View* bar(platform::ui::Window& window, Bar kind);
// After a bar was shown, hidden or changed its height.
void layout(platform::ui::Window& window);
// The height the bars take now.
double barsHeight(platform::ui::Window& window);

}  // namespace platform::app::chrome
