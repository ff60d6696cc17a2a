/*
 * Implements a four-state light: SetState clamps unknown states to 0 and mirrors the state into
 * the toolkit view, and draw fills the grown rectangle with the state's colour.
 */
#include "vst/CLEDWnd.h"

#include "platform/ui/view.h"

CLEDWnd::CLEDWnd(const platform::vst::CRect& size, platform::vst::CControlListener* listener,
                 std::int32_t tag)
    : CControl(size, listener, tag, nullptr),
      mColors{{{0, 95, 0, 0}, {0, 220, 0, 0}, {220, 0, 0, 0}, {191, 191, 0, 0}}} {
    setMouseEnabled(false);
    peer().setRange(0, 3);
    // mState starts at -1, so this first call is not skipped as unchanged and still sets the
    // view's value.
    SetState(0);
}

void CLEDWnd::SetState(int state) {
    if (state < 0 || state > 3) state = 0;
    if (state == mState) return;
    mState = state;
    setDirty();
    peer().setValue(state);  // the toolkit view carries the state (tests read it there)
}

void CLEDWnd::SetColor(int state, const CColor& color) {
    if (state < 0 || state > 3) return;
    if (mColors[std::size_t(state)] == color) return;
    mColors[std::size_t(state)] = color;
    if (state == mState) setDirty();
}

void CLEDWnd::draw(platform::vst::CDrawContext& context) {
    auto& g = context.graphics();
    platform::ui::GraphicsContext::Saved saved(g);  // the fill colour comes back afterwards
    platform::vst::CRect r = getViewSize();
    r.inset(-1, -1);
    // Guards against the -1 start value.
    context.fillRect(r, mColors[std::size_t(mState < 0 ? 0 : mState)]);
}
