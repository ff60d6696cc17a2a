/*
 * Maps the toolkit's final virtuals onto the kit's hooks. draw runs DrawStaticBackground and then
 * CompatibleDraw. A mouse press goes to Track or StartTracking, each drag to StillTracking, and
 * the release to StopTracking and then HitTest. Control data passes through SetData/GetData on its
 * way to the toolkit.
 */
#include "platform/kit/kit_view.h"

namespace platform::ui {

// An int32 is reinterpreted as unsigned, so -1 comes back as 4294967295; any other type gives
// nothing, the mismatch case.
std::optional<std::uint32_t> wordData(const ControlData& data) {
    if (const auto* u = data.get<std::uint32_t>()) return *u;
    if (const auto* i = data.get<std::int32_t>()) return static_cast<std::uint32_t>(*i);
    return std::nullopt;
}

TViewNoCompositingCompatible::TViewNoCompositingCompatible(ControlKind kind) : View(kind) {}

void TViewNoCompositingCompatible::FlushStaticBackground() {
    // The count only records the flush; the invalidate is what makes the control draw again.
    ++mFlushes;
    invalidate();
}

void TViewNoCompositingCompatible::ActivateView() {
    invalidate();
}

Status TViewNoCompositingCompatible::SetData(ControlDataTag tag, const ControlData& data) {
    // Refused before it reaches the toolkit, so the object pointer can only be read.
    if (tag == kKitViewObjectTag) return errDataNotSupported;  // read only
    return View::setControlData(tag, data);
}

Status TViewNoCompositingCompatible::GetData(ControlDataTag tag, ControlData& out) const {
    if (tag == kKitViewObjectTag) {
        // The tag hands out a mutable pointer to this object even from the const getter.
        out = const_cast<TViewNoCompositingCompatible*>(this);
        return noErr;
    }
    return View::getControlData(tag, out);
}

// Every set from the toolkit reaches the virtual SetData. The base SetData calls
// View::setControlData directly, so an override that defers to it does not loop back here.
Status TViewNoCompositingCompatible::setControlData(ControlDataTag tag, const ControlData& data) {
    return SetData(tag, data);
}

Status TViewNoCompositingCompatible::getControlData(ControlDataTag tag, ControlData& out) const {
    return GetData(tag, out);
}

ControlPartCode TViewNoCompositingCompatible::HitTest(Point local) const {
    return bounds().contains(local) ? kControlIndicatorPart : kControlNoPart;
}

Status TViewNoCompositingCompatible::StartTracking(MouseTracking& t) {
    // The part under the mouse is hilited, so dragging out of the bounds clears the hilite.
    setHilite(HitTest(t.where));
    return noErr;
}

Status TViewNoCompositingCompatible::StillTracking(MouseTracking& t) {
    setHilite(HitTest(t.where));
    return noErr;
}

Status TViewNoCompositingCompatible::StopTracking(MouseTracking&) {
    return noErr;
}

void TViewNoCompositingCompatible::draw(GraphicsContext& g) {
    DrawStaticBackground(g);
    CompatibleDraw(g);
}

bool TViewNoCompositingCompatible::trackMouseDown(MouseTracking& t, ControlPartCode& part) {
    // When Track takes the whole click, StartTracking never runs and the press answers false.
    if (Track(t, part)) return false;
    StartTracking(t);
    return true;
}

void TViewNoCompositingCompatible::trackMouseDragged(MouseTracking& t) {
    StillTracking(t);
}

ControlPartCode TViewNoCompositingCompatible::trackMouseUp(MouseTracking& t) {
    StopTracking(t);
    // The part is taken from the release point before the hilite is cleared, so a release outside
    // the bounds answers kControlNoPart.
    const ControlPartCode part = HitTest(t.where);
    setHilite(kControlNoPart);
    return part;
}

std::shared_ptr<const Image> kitImage(const View& view, const std::string& name) {
    // An empty name or a view with no image cache gives null without a lookup.
    if (name.empty()) return nullptr;
    ImageCache* images = view.imageCache();
    return images ? images->image(name, "png") : nullptr;
}

}  // namespace platform::ui
