// Offscreen rendering of a window: its background and every visible view, in order (each view
// before its subviews, subviews in embedding order, each clipped to its parent), into an image or a
// PNG file. Hidden views and their subviews are skipped.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/graphics.h"

namespace platform::ui {

class Window;
class View;

// Draws the window's content into `g` (at the context's origin).
void drawWindow(Window& window, GraphicsContext& g);
// Draws one view and its visible subviews, in the view's parent's coordinates.
void drawViewTree(View& view, GraphicsContext& g);

std::shared_ptr<Image> renderWindow(Window& window);
// False (with `error` set) when the file cannot be written.
bool renderWindowToPng(Window& window, const std::filesystem::path& file,
                       std::string* error = nullptr);

}  // namespace platform::ui
