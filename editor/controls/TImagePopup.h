// The image popup: a popup menu drawn as a picture with the chosen item's text over it (the
// preset popup, the control menu and the effect-type lists). Its title configures it, as words
// separated by single blanks:
//
//   <image name> [<left inset> [<right inset> [<justification>]]]
//
// The picture is "<image name>.png"; the insets narrow the text box; the justification is the
// platform's number (0 left, 1 centre, -1 right). An image name beginning with "qv" puts the popup
// in tone-name mode: it shows the device library's tone name instead of the item text, and a chosen
// item becomes the tone name. With per-item images ('I!Tx') it draws "<image name><item - 1>.png"
// instead of text.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/kit/kit_view.h"
#include "platform/ui/menu.h"

class XDeviceLibVanta;

inline constexpr platform::ui::ControlKind kImagePopupControlKind{
    platform::ui::kKitControlSignature, platform::fourCharCode("popb")};

class TImagePopup : public platform::ui::TViewNoCompositingCompatible {
public:
    static constexpr platform::ui::ControlDataTag kDeviceLibraryTag =
        platform::fourCharCode("DVLB");  // XDeviceLibVanta*
    static constexpr platform::ui::ControlDataTag kItemImagesTag =
        platform::fourCharCode("I!Tx");  // 32-bit word
    static constexpr platform::ui::ControlDataTag kRefreshTag =
        platform::fourCharCode("I!up");  // any value
    // The prefix of image names that turns tone-name mode on.
    static constexpr std::string_view kToneNamePrefix = "qv";

    static const char* GetControlName() { return "popup"; }
    TImagePopup();

    std::string GetType() const override { return GetControlName(); }
    platform::ui::ControlKind GetKind() const override { return kImagePopupControlKind; }
    platform::ui::Status Initialize() override;
    void TitleChanged() override;
    void ValueChanged() override;
    void HiliteChanged() override { Invalidate(); }
    platform::ui::Status SetData(platform::ui::ControlDataTag tag,
                                 const platform::ui::ControlData& data) override;
    platform::ui::Status GetData(platform::ui::ControlDataTag tag,
                                 platform::ui::ControlData& out) const override;
    platform::ui::ControlPartCode HitTest(platform::ui::Point local) const override;
    bool Track(platform::ui::MouseTracking& t, platform::ui::ControlPartCode& part) override;
    void CompatibleDraw(platform::ui::GraphicsContext& g) override;

    // Where the menu pops up: the text's left edge at the top of the control, in global
    // coordinates, rounded to whole points.
    platform::ui::Point MenuAnchor() const;
    // The text box inside the bounds for text `textHeight` high.
    platform::ui::Rect TextBox(double textHeight) const;

    // What the title and the data set (tests).
    const std::string& ImageName() const { return mImageName; }
    float LeftInset() const { return mLeftInset; }
    float RightInset() const { return mRightInset; }
    std::int16_t Justification() const { return mFontStyle.just; }
    bool ToneNameMode() const { return mToneNameFlag; }
    bool ItemImageMode() const { return mItemImageFlag; }
    const std::string& ItemText() const { return mItemText; }
    const std::string& ToneName() const { return mToneName; }
    const platform::ui::MenuRef& Menu() const { return mMenu; }
    unsigned ValueChangedCount() const { return mValueChangedCount; }

protected:
    // A build whose tone-name mode is chosen by another image-name prefix.
    explicit TImagePopup(std::string_view toneNamePrefix);
    std::shared_ptr<const platform::ui::Image> GetImageForValue();
    // The title picture, then the item's picture when the popup shows pictures: true when that is
    // all a drawing shows (the item's picture, or no item text).
    bool DrawPictures(platform::ui::GraphicsContext& g);

    std::shared_ptr<const platform::ui::Image> mTitleImage;
    platform::ui::MenuRef mMenu;
    std::string mItemText;
    platform::ui::ControlFontStyleRec mFontStyle;
    float mLeftInset = 0.0f;
    float mRightInset = 0.0f;
    std::string mImageName;
    bool mItemImageFlag = false;
    std::map<int, std::shared_ptr<const platform::ui::Image>> mItemImages;
    XDeviceLibVanta* mDevLib = nullptr;
    bool mToneNameFlag = false;
    std::string mToneName;
    unsigned mValueChangedCount = 0;
    std::string_view mToneNamePrefix = kToneNamePrefix;
};
