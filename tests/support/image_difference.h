// How far two images (or areas of them) are apart: what the screen tests compare a window on a
// display, an embedded editor or a screenshot with.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/ui/graphics.h"

namespace test_images {

// The largest difference of one colour channel (0..255) between the area of `a` at (ax, ay) and
// the area of `b` at (bx, by), both w x h; 255 when either area does not fit.
inline int maxPixelDifference(const platform::ui::Image& a, int ax, int ay,
                              const platform::ui::Image& b, int bx, int by, int w, int h) {
    if (ax + w > a.width() || ay + h > a.height() || bx + w > b.width() || by + h > b.height())
        return 255;
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const platform::ui::Color p = a.pixel(ax + x, ay + y), q = b.pixel(bx + x, by + y);
            for (const double d : {p.red - q.red, p.green - q.green, p.blue - q.blue})
                worst = std::max(worst, static_cast<int>(std::lround(std::abs(d) * 255)));
        }
    return worst;
}

// ... between two whole images of one size; 255 when the sizes differ.
inline int maxPixelDifference(const platform::ui::Image& a, const platform::ui::Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 255;
    return maxPixelDifference(a, 0, 0, b, 0, 0, a.width(), a.height());
}

}  // namespace test_images
