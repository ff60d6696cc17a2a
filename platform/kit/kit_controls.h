// The kit's controls. Each draws from its bundle's images, named by its title unless noted:
//
//   TValuePictControl       "valuepict"     a filmstrip frame chosen by the value (display only)
//   TPngPictControl         "pict"          the picture "<title>"
//   TValuePictButtonControl "pictbutton"    "<title><index>.png", index = value; a click flips
//                                           the value between its minimum and maximum
//   TKnobControl            "knob"          a filmstrip knob; dragging right or up raises it
//   TKnobArcControl         "knobarc"       a knob drawn as an arc, tracked like TKnobControl
//   TSliderControl          "slider"        a track with the thumb image "<title>"
//   TMeterControl           "meter"         a filmstrip frame chosen by the value (display only)
//   TMeterPartialControl    "meterpartial"  "<title>1.png" shown up to the value over
//                                           "<title>0.png"
//   TValueTextControl       "valuetext"     the value as text, in the 'font' style
//   TImageButton            "imagebutton"   "<title>0.png", "<title>1.png" while pressed
//   TTransparentEditText    "edittext"      one line of editable text ('cfst')
//   TMultiPane              "multipane"     the value (1-based) chooses the one subview shown
//   TPushButton             "pushbutton"    a push button labelled with the title
//   TXYControl              "xy"            a pad: the value is x, 'xyvy' data is y
//
// A filmstrip holds square frames stacked top to bottom; frame i of n shows the value at i/(n-1)
// of the range.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/kit/kit_view.h"
#include "platform/ui/value_range.h"

namespace platform::ui {

// Kinds of the kit's controls.
inline constexpr ControlKind kKitKindPicture{kKitControlSignature, "pict"_4cc};
inline constexpr ControlKind kKitKindButton{kKitControlSignature, "bttn"_4cc};
inline constexpr ControlKind kKitKindKnob{kKitControlSignature, "knob"_4cc};
inline constexpr ControlKind kKitKindSlider{kKitControlSignature, "sldr"_4cc};
inline constexpr ControlKind kKitKindMeter{kKitControlSignature, "metr"_4cc};
inline constexpr ControlKind kKitKindText{kKitControlSignature, "text"_4cc};
inline constexpr ControlKind kKitKindPane{kKitControlSignature, "pane"_4cc};
inline constexpr ControlKind kKitKindXY{kKitControlSignature, "xypd"_4cc};

// The frame of `frames` that shows the view's value.
int filmstripFrame(const View& view, int frames);
// Draws frame `frame` of a filmstrip of square frames into `dest`.
void drawFilmstripFrame(GraphicsContext& g, const Image& strip, int frame, const Rect& dest);

class TValuePictControl : public TViewNoCompositingCompatible {
public:
    static const char* GetControlName() { return "valuepict"; }
    TValuePictControl() : TViewNoCompositingCompatible(kKitKindPicture) {}
    std::string GetType() const override { return GetControlName(); }
    ControlPartCode HitTest(Point) const override { return kControlNoPart; }
    void CompatibleDraw(GraphicsContext& g) override;
};

class TPngPictControl : public TViewNoCompositingCompatible {
public:
    static const char* GetControlName() { return "pict"; }
    TPngPictControl() : TViewNoCompositingCompatible(kKitKindPicture) {}
    std::string GetType() const override { return GetControlName(); }
    ControlPartCode HitTest(Point) const override { return kControlNoPart; }
    void CompatibleDraw(GraphicsContext& g) override;
};

// The base of picture buttons: the current image and the images loaded so far, by index.
class TValuePictButtonControl : public TViewNoCompositingCompatible {
public:
    static const char* GetControlName() { return "pictbutton"; }
    TValuePictButtonControl() : TViewNoCompositingCompatible(kKitKindButton) {}
    std::string GetType() const override { return GetControlName(); }
    Status Initialize() override;
    ControlPartCode HitTest(Point local) const override;
    void CompatibleDraw(GraphicsContext& g) override;
    // Flips the value for a hit in a part; part 0 changes nothing.
    void ControlHit(ControlPartCode part, Modifiers modifiers) override;
    void ValueChanged() override;
    // A new title names new images: the ones loaded are dropped.
    void TitleChanged() override;

    const Image* CurrentImage() const { return mImage.get(); }
    std::size_t LoadedImageCount() const { return mImages.size(); }

protected:
    // The image for `index`: loaded once as "<title><index>.png" and kept.
    std::shared_ptr<const Image> ImageForIndex(long index);
    void SetCurrentImage(std::shared_ptr<const Image> image) { mImage = std::move(image); }

private:
    std::shared_ptr<const Image> mImage;
    std::map<long, std::shared_ptr<const Image>> mImages;
};

// Knob tracking shared by the knobs: the full range over kDragPoints points of movement (ten
// times as many with the option key), measured from the press.
class TKnobControl : public TViewNoCompositingCompatible {
public:
    static constexpr double kDragPoints = 160;
    static const char* GetControlName() { return "knob"; }
    TKnobControl() : TViewNoCompositingCompatible(kKitKindKnob) {}
    std::string GetType() const override { return GetControlName(); }
    void CompatibleDraw(GraphicsContext& g) override;
    Status StartTracking(MouseTracking& t) override;
    Status StillTracking(MouseTracking& t) override;
    // The value a drag from the press to `t.where` gives.
    std::int32_t DraggedValue(const MouseTracking& t) const;

private:
    std::int32_t mStartValue = 0;
};

class TKnobArcControl : public TKnobControl {
public:
    static const char* GetControlName() { return "knobarc"; }
    std::string GetType() const override { return GetControlName(); }
    void CompatibleDraw(GraphicsContext& g) override;
};

class TSliderControl : public TViewNoCompositingCompatible {
public:
    static const char* GetControlName() { return "slider"; }
    TSliderControl() : TViewNoCompositingCompatible(kKitKindSlider) {}
    std::string GetType() const override { return GetControlName(); }
    void CompatibleDraw(GraphicsContext& g) override;
    Status StartTracking(MouseTracking& t) override;
    Status StillTracking(MouseTracking& t) override;
    bool IsVertical() const { return Bounds().height() > Bounds().width(); }
    std::int32_t ValueAt(Point local) const;
};

class TMeterControl : public TViewNoCompositingCompatible {
public:
    static const char* GetControlName() { return "meter"; }
    TMeterControl() : TViewNoCompositingCompatible(kKitKindMeter) {}
    std::string GetType() const override { return GetControlName(); }
    ControlPartCode HitTest(Point) const override { return kControlNoPart; }
    void CompatibleDraw(GraphicsContext& g) override;
};

class TMeterPartialControl : public TMeterControl {
public:
    static const char* GetControlName() { return "meterpartial"; }
    std::string GetType() const override { return GetControlName(); }
    void CompatibleDraw(GraphicsContext& g) override;
};

class TValueTextControl : public TViewNoCompositingCompatible {
public:
    static const char* GetControlName() { return "valuetext"; }
    TValueTextControl() : TViewNoCompositingCompatible(kKitKindText) {}
    std::string GetType() const override { return GetControlName(); }
    ControlPartCode HitTest(Point) const override { return kControlNoPart; }
    void CompatibleDraw(GraphicsContext& g) override;
};

class TImageButton : public TViewNoCompositingCompatible {
public:
    static const char* GetControlName() { return "imagebutton"; }
    TImageButton() : TViewNoCompositingCompatible(kKitKindButton) {}
    std::string GetType() const override { return GetControlName(); }
    ControlPartCode HitTest(Point local) const override;
    void CompatibleDraw(GraphicsContext& g) override;
};

class TTransparentEditText : public TViewNoCompositingCompatible {
public:
    static const char* GetControlName() { return "edittext"; }
    TTransparentEditText() : TViewNoCompositingCompatible(kKitKindText) {}
    std::string GetType() const override { return GetControlName(); }
    std::uint32_t GetBehaviors() const override { return kControlSupportsFocus; }
    bool acceptsFocus() const override { return isActiveAndEnabled() && isVisibleInWindow(); }
    ControlPartCode HitTest(Point local) const override;
    bool Track(MouseTracking& t, ControlPartCode& part) override;
    bool handleKey(const KeyInput& key) override;
    void CompatibleDraw(GraphicsContext& g) override;
    Status SetData(ControlDataTag tag, const ControlData& data) override;
    Status GetData(ControlDataTag tag, ControlData& out) const override;
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

class TMultiPane : public TViewNoCompositingCompatible {
public:
    static const char* GetControlName() { return "multipane"; }
    TMultiPane() : TViewNoCompositingCompatible(kKitKindPane) {}
    std::string GetType() const override { return GetControlName(); }
    std::uint32_t GetBehaviors() const override { return kControlSupportsEmbedding; }
    ControlPartCode HitTest(Point) const override { return kControlNoPart; }
    void ValueChanged() override { ShowSelectedPane(); }

protected:
    void subviewAdded(View& pane) override;

private:
    void ShowSelectedPane();
};

class TPushButton : public TViewNoCompositingCompatible {
public:
    static const char* GetControlName() { return "pushbutton"; }
    TPushButton() : TViewNoCompositingCompatible(kKitKindButton) {}
    std::string GetType() const override { return GetControlName(); }
    ControlPartCode HitTest(Point local) const override;
    void CompatibleDraw(GraphicsContext& g) override;
};

class TXYControl : public TViewNoCompositingCompatible {
public:
    static constexpr ControlDataTag kYValueTag = "xyvy"_4cc;  // std::int32_t
    static const char* GetControlName() { return "xy"; }
    TXYControl() : TViewNoCompositingCompatible(kKitKindXY) {}
    std::string GetType() const override { return GetControlName(); }
    void CompatibleDraw(GraphicsContext& g) override;
    Status StartTracking(MouseTracking& t) override;
    Status StillTracking(MouseTracking& t) override;
    Status SetData(ControlDataTag tag, const ControlData& data) override;
    Status GetData(ControlDataTag tag, ControlData& out) const override;
    std::int32_t YValue() const { return mY; }

private:
    void Follow(Point local);
    std::int32_t mY = 0;
};

// The background of an Audio Unit view: the kit's background picture over the whole pane (the
// root pane 'AUid'/9999 of a kit view).
class TBackgroundPane : public TViewNoCompositingCompatible {
public:
    static const char* GetControlName() { return "background"; }
    TBackgroundPane() : TViewNoCompositingCompatible(kKitKindPane) {}
    std::string GetType() const override { return GetControlName(); }
    std::uint32_t GetBehaviors() const override { return kControlSupportsEmbedding; }
    ControlPartCode HitTest(Point) const override { return kControlNoPart; }
    void DrawStaticBackground(GraphicsContext& g) override;
    void SetImage(std::shared_ptr<const Image> image);
    const Image* GetImage() const { return mImage.get(); }

private:
    std::shared_ptr<const Image> mImage;
};

}  // namespace platform::ui
