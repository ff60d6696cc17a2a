// The outline's name cell: an icon left of the text.
#pragma once

#include <memory>

#include "platform/app/cell.h"

class ImageAndTextCell : public platform::app::TextFieldCell {
public:
    // Points between the cell's edge and the icon, and between the icon and the text.
    static constexpr double kImageInset = 3;

    ImageAndTextCell() = default;
    // The copy shares the image.
    std::unique_ptr<platform::app::Cell> copy() const override {
        return std::make_unique<ImageAndTextCell>(*this);
    }

    const std::shared_ptr<const platform::ui::Image>& image() const { return mImage; }
    void setImage(std::shared_ptr<const platform::ui::Image> image) { mImage = std::move(image); }

    // Where the icon goes in a cell frame; the zero rectangle without an icon.
    platform::ui::Rect imageFrameForCellFrame(const platform::ui::Rect& cellFrame) const;
    void editWithFrame(const platform::ui::Rect& cellFrame,
                       platform::app::TableView& view) override;
    void selectWithFrame(const platform::ui::Rect& cellFrame, platform::app::TableView& view,
                         int start, int length) override;
    void drawWithFrame(platform::ui::GraphicsContext& g, const platform::ui::Rect& cellFrame,
                       platform::ui::View& controlView) override;
    platform::ui::Size cellSize() const override;

private:
    // The frame without the icon's slice.
    platform::ui::Rect textFrame(const platform::ui::Rect& cellFrame) const;

    std::shared_ptr<const platform::ui::Image> mImage;
};
