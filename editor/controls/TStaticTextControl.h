// A small white text: its title, or a text given as 'cfst' data; once its value changes it shows
// the value as a number. Dragging it changes the value (right or up raises it): the whole range
// takes 50 points of movement, 1000 with the option key and 20000 with the control key.
#pragma once

#include <string>

#include "platform/kit/kit_view.h"

inline constexpr platform::ui::ControlKind kStaticTextControlKind{
    platform::ui::kKitControlSignature, platform::fourCharCode("stxt")};

class TStaticTextControl : public platform::ui::TViewNoCompositingCompatible {
public:
    static constexpr double kDragDivisor = 50;
    static constexpr double kOptionDragDivisor = 1000;
    static constexpr double kControlDragDivisor = 20000;

    static const char* GetControlName() { return "statictext"; }
    TStaticTextControl() : TViewNoCompositingCompatible(kStaticTextControlKind) {}

    std::string GetType() const override { return GetControlName(); }
    platform::ui::ControlKind GetKind() const override { return kStaticTextControlKind; }
    std::uint32_t GetBehaviors() const override;
    bool UseNonblockingTracking() const override { return false; }
    platform::ui::Status Initialize() override;
    void TitleChanged() override { mText = title(); }
    void ValueChanged() override;
    platform::ui::Status SetData(platform::ui::ControlDataTag tag,
                                 const platform::ui::ControlData& data) override;
    void CompatibleDraw(platform::ui::GraphicsContext& g) override;
    platform::ui::Status StartTracking(platform::ui::MouseTracking& t) override;
    platform::ui::Status StillTracking(platform::ui::MouseTracking& t) override;

    // The value a movement from `lastPoint` to `point` gives from `value` (before the range).
    static double DraggedValue(double value, double min, double max, platform::ui::Point lastPoint,
                               platform::ui::Point point, platform::ui::Modifiers modifiers);

    const std::string& Text() const { return mText; }

private:
    std::string mText;
};
