// A frameless window that shows one image, or a part of one (a frame of a strip): the splash and
// its vanishing animation. The image is drawn at an offset inside the window, so a strip of frames
// side by side shows frame k when drawn k frame widths to the left.
#pragma once

#include <memory>

#include "platform/app/screen.h"
#include "platform/ui/graphics.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::app {

class ImageOverlay {
public:
    // An overlay window (no frame, no attributes) with these global bounds, hidden.
    explicit ImageOverlay(const platform::ui::Rect& bounds);
    ~ImageOverlay();
    ImageOverlay(const ImageOverlay&) = delete;
    ImageOverlay& operator=(const ImageOverlay&) = delete;

    platform::ui::Window& window() { return *mWindow; }
    // Clears the window and draws `image` into `dest` (window coordinates, the image scaled into
    // it); a null image leaves the window clear.
    void drawImage(std::shared_ptr<const platform::ui::Image> image,
                   const platform::ui::Rect& dest);
    void clear() { drawImage(nullptr, {}); }
    // Shows what was drawn now (a display draws the window at once).
    void flush();
    void show() { mWindow->show(); }
    void hide() { mWindow->hide(); }
    void moveToCenter(const Screen& screen);

    std::shared_ptr<const platform::ui::Image> image() const;
    platform::ui::Rect imageRect() const;

private:
    std::unique_ptr<platform::ui::Window> mWindow;
    class ImageView;
    ImageView* mView = nullptr;
};

}  // namespace platform::app
