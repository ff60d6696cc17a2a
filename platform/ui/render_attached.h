// Screenshots of a window as a person sees it: the window with its open drawers beside the edge
// they opened on and its sheet over the top of its content, in one image.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/graphics.h"

namespace platform::ui {

class Window;

// The area the window and its shown attachments cover, in the window's content coordinates
// (the window itself at the origin; a drawer on the left or top edge lies at negative
// coordinates).
Rect attachedArea(const Window& window);

// Renders the window, its open (or opening) drawers and the sheet shown on it. Drawers of any
// other state and hidden windows are left out.
std::shared_ptr<Image> renderWindowWithAttachments(Window& window);
bool renderWindowWithAttachmentsToPng(Window& window, const std::filesystem::path& file,
                                      std::string* error = nullptr);

}  // namespace platform::ui
