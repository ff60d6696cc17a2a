/*
 * Shows a single image in an overlay window through one child view that fills the window. The
 * constructor builds the window and the view and keeps a raw pointer to the view. drawImage stores
 * the image and rectangle and marks the view dirty, flush redraws it at once, and image and
 * imageRect read back what was last stored.
 */
#include "platform/app/overlay.h"

namespace platform::app {

namespace ui = platform::ui;

class ImageOverlay::ImageView : public ui::View {
public:
    void draw(ui::GraphicsContext& g) override {
        if (mImage) g.drawImage(*mImage, mDest);
    }
    std::shared_ptr<const ui::Image> mImage;
    ui::Rect mDest;
};

ImageOverlay::ImageOverlay(const ui::Rect& bounds)
    : mWindow(
          std::make_unique<ui::Window>(ui::WindowClass::overlay, ui::kWindowNoAttributes, bounds)) {
    mWindow->setName("overlay");
    // Clear, not the document grey: only the image shows.
    mWindow->setBackgroundColor({0, 0, 0, 0});
    auto view = std::make_unique<ImageView>();
    view->setFrame(ui::Rect::make(0, 0, bounds.width(), bounds.height()));
    // addSubview takes the unique_ptr and returns a reference to the added view; mView borrows it,
    // valid only while the window keeps that subview.
    mView = &static_cast<ImageView&>(mWindow->rootView().addSubview(std::move(view)));
}

ImageOverlay::~ImageOverlay() = default;

void ImageOverlay::drawImage(std::shared_ptr<const ui::Image> image, const ui::Rect& dest) {
    mView->mImage = std::move(image);
    mView->mDest = dest;
    mView->invalidate();
}

void ImageOverlay::flush() {
    mView->redraw();
}

void ImageOverlay::moveToCenter(const Screen& screen) {
    mWindow->moveTo(screen.centeredOrigin(mWindow->bounds().size));
}

std::shared_ptr<const ui::Image> ImageOverlay::image() const {
    return mView->mImage;
}

ui::Rect ImageOverlay::imageRect() const {
    return mView->mDest;
}

}  // namespace platform::app
