// The Audio Unit view kit's view base, `TViewNoCompositingCompatible`: a toolkit view whose
// behaviour is written as the kit's hooks (Initialize, CompatibleDraw, SetData/GetData, HitTest,
// the tracking steps, ValueChanged, TitleChanged, ...). Every kit control and every control class
// of a plug-in derives from it; the kit registers them per plug-in (class_registry.h) so a nib
// names them "<bundle id>.<control name>".
//
// Control data crosses as typed values (control_data.h); the helpers below check a value the way
// the platform checked a byte size: a 4-byte word must be a 32-bit integer, a pointer exactly the
// pointer type. A mismatch answers errDataSizeMismatch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/control_data.h"
#include "platform/ui/graphics.h"
#include "platform/ui/resources.h"
#include "platform/ui/view.h"

namespace platform::ui {

// The kit's own control signature and its tags.
inline constexpr FourCharCode kKitControlSignature = "obel"_4cc;
inline constexpr ControlDataTag kKitViewObjectTag = "TVew"_4cc;  // TViewNoCompositingCompatible*
// The property the parameter binding puts on every bound control: the bound parameter id.
inline constexpr FourCharCode kKitPropertyCreator = "AGUI"_4cc;
inline constexpr FourCharCode kKitBoundParameterTag = "auid"_4cc;

// Data of a 4-byte word: int32 or uint32 (as unsigned); nothing for any other type.
std::optional<std::uint32_t> wordData(const ControlData& data);
// Data of a pointer: exactly T*; nothing for any other type.
template <class T>
std::optional<T*> pointerData(const ControlData& data) {
    if (const auto* p = data.get<T*>()) return *p;
    return std::nullopt;
}

class TViewNoCompositingCompatible : public View {
public:
    explicit TViewNoCompositingCompatible(ControlKind kind = {kKitControlSignature, "view"_4cc});

    // Run once by the kit right after the control is made, before the nib gives it its title,
    // range and data.
    virtual Status Initialize() { return noErr; }
    // The control's name among the kit's classes ("knob", "pict", ...).
    virtual std::string GetType() const = 0;
    virtual ControlKind GetKind() const { return View::kind(); }
    virtual std::uint32_t GetBehaviors() const { return 0; }

    // Drawing: the static background first, then the control.
    virtual void DrawStaticBackground(GraphicsContext&) {}
    virtual void CompatibleDraw(GraphicsContext&) {}
    // The kit caches nothing between passes here: flushing the static background makes the
    // control draw again. Counted, so callers can see it happened.
    void FlushStaticBackground();
    unsigned StaticBackgroundFlushes() const { return mFlushes; }
    // The control takes part in drawing and tracking again (after it was moved or shown).
    void ActivateView();

    // Control data. The base answers 'TVew' (this object) and leaves 'font' to the toolkit.
    virtual Status SetData(ControlDataTag tag, const ControlData& data);
    virtual Status GetData(ControlDataTag tag, ControlData& out) const;

    // Hit testing and tracking. Track may take over the whole click (a popup menu) and answer
    // true; otherwise StartTracking, StillTracking for each movement and StopTracking run.
    virtual ControlPartCode HitTest(Point local) const;
    virtual bool Track(MouseTracking& /*t*/, ControlPartCode& /*part*/) { return false; }
    virtual Status StartTracking(MouseTracking& t);
    virtual Status StillTracking(MouseTracking& t);
    virtual Status StopTracking(MouseTracking& t);
    virtual bool UseNonblockingTracking() const { return true; }
    virtual void ControlHit(ControlPartCode /*part*/, Modifiers /*modifiers*/) {}

    // Notifications.
    virtual void ValueChanged() {}
    virtual void TitleChanged() {}
    virtual void BoundsChanged(const Rect& /*oldFrame*/, const Rect& /*newFrame*/) {}
    virtual void HiliteChanged() {}

    // The images of the bundle the control belongs to.
    ImageCache* GetImages() const { return imageCache(); }

    // Conveniences with the kit's names.
    Rect Bounds() const { return bounds(); }
    std::int32_t GetValue() const { return value(); }
    void SetValue(std::int32_t v) { setValue(v); }
    std::int32_t GetMinimum() const { return minimum(); }
    std::int32_t GetMaximum() const { return maximum(); }
    ControlPartCode GetHilite() const { return hilite(); }
    bool IsEnabled() const { return isActiveAndEnabled(); }
    void Invalidate() { invalidate(); }
    void ForceRedraw() { redraw(); }
    void Show() { show(); }
    void Hide() { hide(); }

    // --- the toolkit's side, mapped onto the hooks above ---
    ControlKind kind() const final { return GetKind(); }
    std::uint32_t behaviors() const final { return GetBehaviors(); }
    void draw(GraphicsContext& g) final;
    ControlPartCode hitTest(Point local) const final { return HitTest(local); }
    bool trackMouseDown(MouseTracking& t, ControlPartCode& part) final;
    void trackMouseDragged(MouseTracking& t) final;
    ControlPartCode trackMouseUp(MouseTracking& t) final;
    void controlHit(ControlPartCode part, Modifiers modifiers) final {
        ControlHit(part, modifiers);
    }

protected:
    Status setControlData(ControlDataTag tag, const ControlData& data) final;
    Status getControlData(ControlDataTag tag, ControlData& out) const final;
    void valueChanged() final { ValueChanged(); }
    void titleChanged() final { TitleChanged(); }
    void boundsChanged(const Rect& oldFrame) final { BoundsChanged(oldFrame, frame()); }
    void hiliteChanged() final { HiliteChanged(); }

private:
    unsigned mFlushes = 0;
};

// The image `name` of the control's bundle ("<name>" or "<name>.png"), or null.
std::shared_ptr<const Image> kitImage(const View& view, const std::string& name);

}  // namespace platform::ui
