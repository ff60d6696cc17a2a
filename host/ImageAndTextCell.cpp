/*
 * Lays out a text cell with an optional icon in a leading slice: the icon sits kImageInset points
 * from the left edge and is centred vertically, rounded down the page, and the text gets the rest
 * of the frame. Editing, selecting and drawing all pass the same narrowed text frame to the base
 * text cell, so the text keeps one position in every mode. cellSize widens the base size by that
 * slice.
 */
#include "host/ImageAndTextCell.h"

#include <cmath>

namespace ui = platform::ui;

// The top offset is rounded up: a 20-point frame with a 16-point icon gives ceil(2) = 2, and a
// 17-point frame gives ceil(0.5) = 1.
ui::Rect ImageAndTextCell::imageFrameForCellFrame(const ui::Rect& cellFrame) const {
    if (!mImage) return {};
    const double w = mImage->width();
    const double h = mImage->height();
    return ui::Rect::make(cellFrame.left() + kImageInset,
                          cellFrame.top() + std::ceil((cellFrame.height() - h) / 2), w, h);
}

ui::Rect ImageAndTextCell::textFrame(const ui::Rect& cellFrame) const {
    if (!mImage) return cellFrame;
    // The cut is clamped to the frame width so the text width never goes negative: a 10-point
    // frame with a 16-point icon gives a cut of 10 and a text width of 0.
    const double cut = std::min(cellFrame.width(), mImage->width() + kImageInset);
    return ui::Rect::make(cellFrame.left() + cut, cellFrame.top(), cellFrame.width() - cut,
                          cellFrame.height());
}

void ImageAndTextCell::editWithFrame(const ui::Rect& cellFrame, platform::app::TableView& view) {
    TextFieldCell::editWithFrame(textFrame(cellFrame), view);
}

void ImageAndTextCell::selectWithFrame(const ui::Rect& cellFrame, platform::app::TableView& view,
                                       int start, int length) {
    TextFieldCell::selectWithFrame(textFrame(cellFrame), view, start, length);
}

void ImageAndTextCell::drawWithFrame(ui::GraphicsContext& g, const ui::Rect& cellFrame,
                                     ui::View& controlView) {
    if (mImage) {
        // This is the same cut as textFrame's, so the icon slice ends exactly where the text frame
        // begins.
        const double cut = std::min(cellFrame.width(), mImage->width() + kImageInset);
        const ui::Rect slice =
            ui::Rect::make(cellFrame.left(), cellFrame.top(), cut, cellFrame.height());
        // Only the icon slice is filled here, because the base cell draws the text frame's own
        // background.
        if (drawsBackground()) {
            g.setFillColor(backgroundColor());
            g.fillRect(slice);
        }
        // The view is flipped (y downward): the icon's top sits half the spare height down.
        const double h = mImage->height();
        g.drawImage(*mImage, ui::Rect::make(slice.left() + kImageInset,
                                            slice.top() + std::ceil((slice.height() - h) / 2),
                                            mImage->width(), h));
    }
    TextFieldCell::drawWithFrame(g, textFrame(cellFrame), controlView);
}

ui::Size ImageAndTextCell::cellSize() const {
    ui::Size size = TextFieldCell::cellSize();
    // This adds the same width that textFrame removes, so the text keeps its natural width beside
    // the icon.
    if (mImage) size.width += mImage->width() + kImageInset;
    return size;
}
