/*
 * Draws windows and their view trees into a graphics context, either one the caller supplies or
 * one over a new image sized to the window, which can then be written as a PNG. Each level saves
 * the context state and restores it on return, so translation and clipping build up down the tree
 * and are undone on the way back.
 */
#include "platform/ui/render.h"

#include <cmath>
#include <exception>

#include "platform/trace/trace.h"
#include "platform/ui/window.h"

namespace platform::ui {

void drawViewTree(View& view, GraphicsContext& g) {
    if (!view.isVisible()) return;
    const Rect f = view.frame();
    // Restored on return, so this view's translation and clip do not reach its siblings.
    GraphicsContext::Saved saved(g);
    g.translate(f.left(), f.top());
    // Bounds are in the view's own coordinates after the translation; subviews are clipped to them
    // too.
    g.clipToRect(view.bounds());
    {
        // A second save keeps whatever draw changes from reaching the subviews, which are still
        // drawn after a caught exception.
        GraphicsContext::Saved own(g);
        try {
            view.draw(g);
        } catch (const std::exception& e) {
            // One faulty control must not stop the window from drawing.
            platform::trace("ERROR ui view %s failed to draw: %s\n",
                            controlIDText(view.controlID()).c_str(), e.what());
        } catch (...) {
            platform::trace("ERROR ui view %s failed to draw\n",
                            controlIDText(view.controlID()).c_str());
        }
    }
    // Subviews go in index order, each later one over the earlier.
    for (std::size_t i = 0; i < view.subviewCount(); ++i)
        drawViewTree(*view.subviewAt(i), g);
}

void drawWindow(Window& window, GraphicsContext& g) {
    const Rect b = window.bounds();
    GraphicsContext::Saved saved(g);
    g.clipToRect(Rect::make(0, 0, b.width(), b.height()));
    g.setFillColor(window.backgroundColor());
    g.fillRect(Rect::make(0, 0, b.width(), b.height()));
    drawViewTree(window.rootView(), g);
}

std::shared_ptr<Image> renderWindow(Window& window) {
    const Rect b = window.bounds();
    // Fractional sizes round up: 100.5 by 60 gives a 101 by 60 image.
    auto image = Image::create(static_cast<int>(std::ceil(b.width())),
                               static_cast<int>(std::ceil(b.height())));
    {
        GraphicsContext g(*image);
        drawWindow(window, g);
    }
    window.clearNeedsDisplay();
    return image;
}

bool renderWindowToPng(Window& window, const std::filesystem::path& file, std::string* error) {
    return renderWindow(window)->writePng(file, error);
}

}  // namespace platform::ui
