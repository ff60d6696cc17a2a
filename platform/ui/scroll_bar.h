// The vertical scroll bar the list views draw in their right edge: its thumb, what a drag of the
// thumb asks for, and its look.
#pragma once

#include <algorithm>

#include "platform/ui/graphics.h"
#include "platform/ui/types.h"

namespace platform::ui::scroll_bar {

inline constexpr double kWidth = 12;
inline constexpr double kMinThumb = 20;

// The thumb in `track` for a view showing `visible` of `content` (same unit), scrolled `fraction`
// (0..1) of the way it can go.
inline Rect thumb(const Rect& track, double visible, double content, double fraction) {
    const double h = std::clamp(track.height() * visible / content, kMinThumb, track.height());
    const double y = track.top() + (track.height() - h) * fraction;
    return Rect::make(track.left() + 2, y, track.width() - 4, h);
}

// How far of the way (0..1, unclamped) the thumb, grabbed `grab` below its top, stands with the
// pointer at `y`.
inline double dragFraction(const Rect& track, double thumbHeight, double y, double grab) {
    const double travel = std::max(track.height() - thumbHeight, 1.0);
    return (y - grab - track.top()) / travel;
}

inline void draw(GraphicsContext& g, const Rect& track, const Rect& thumb) {
    g.setFillColor(Color{0.93, 0.93, 0.94, 1});
    g.fillRect(track);
    g.setFillColor(Color{0.62, 0.63, 0.66, 1});
    g.fillRoundedRect(thumb, 4);
}

}  // namespace platform::ui::scroll_bar
