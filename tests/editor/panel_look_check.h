// What an editor window's controls and its panel picture must keep to, checked on pixels: each
// control that draws a picture of its own (a knob, a popup, a light, a button, a badge) stands
// clear of every other one and of the panel's art (a caption, a groove, the divider between the
// engines), wherever the layout put it. A control's drawn pixels are those it draws alone, in the
// window's coordinates; its frame may meet or overlap its neighbour's (the layouts' places are
// fixed), its picture may not.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editor/controls/TStaticTextControl.h"
#include "editor/controls/TTransparentEditText_Vanta.h"
#include "platform/kit/kit_controls.h"
#include "platform/ui/render.h"
#include "platform/ui/ui.h"

namespace panel_look_check {

namespace ui = platform::ui;

// The least room between the drawn pixels of two controls, and around a control's drawn pixels
// where the panel shows no art of its own.
inline constexpr int kClearance = 2;

// The box of the pixels `view` draws alone (with its subviews), in window coordinates; empty when
// it draws nothing.
inline ui::Rect DrawnBox(ui::View& view) {
    // A view draws inside its bounds: a picture of its frame's size holds all of it.
    const ui::Rect frame = view.frame();
    auto image = ui::Image::create(int(std::ceil(frame.width())), int(std::ceil(frame.height())));
    {
        ui::GraphicsContext g(*image);
        g.translate(-frame.left(), -frame.top());
        ui::drawViewTree(view, g);
    }
    const ui::Point at = view.frameInWindow().origin;
    int left = image->width(), top = image->height(), right = -1, bottom = -1;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x)
            if (image->pixel(x, y).alpha > 0.1) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return ui::Rect::make(at.x + left, at.y + top, right - left + 1, bottom - top + 1);
}

// The points between two boxes (0 when they touch or overlap).
inline double Distance(const ui::Rect& a, const ui::Rect& b) {
    const double dx = std::max({0.0, b.left() - a.right(), a.left() - b.right()});
    const double dy = std::max({0.0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::max(dx, dy);
}

// How far the panel's brightness strays inside `area` from its middle value: grain, shading and
// the bevelled edges of its plates stay below kArt; a caption, a light or a display does not.
inline constexpr double kArt = 0.1;
inline double ArtIn(const ui::Image& panel, const ui::Rect& area) {
    std::vector<double> light;
    const int x0 = std::max(0, int(area.left())), y0 = std::max(0, int(area.top()));
    const int x1 = std::min(panel.width(), int(area.right()));
    const int y1 = std::min(panel.height(), int(area.bottom()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const ui::Color c = panel.pixel(x, y);
            light.push_back(0.3 * c.red + 0.59 * c.green + 0.11 * c.blue);
        }
    if (light.empty()) return 0;
    std::vector<double> sorted = light;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const double middle = sorted[sorted.size() / 2];
    double most = 0;
    for (double l : light)
        most = std::max(most, std::abs(l - middle));
    return most;
}

// The shown controls that draw a picture of their own: not the texts, the panes, nor the panels
// that cover part of the plate ('lwbl'/0 under a single row of knobs, 'ebka'/0 over a second
// engine that does not run).
inline std::vector<ui::View*> PicturedControls(ui::View& root) {
    std::vector<ui::View*> out;
    root.forEach([&](ui::View& v) {
        if (&v == &root || !v.isVisibleInWindow() || v.subviewCount() > 0) return true;
        if (dynamic_cast<TTransparentEditText_Vanta*>(&v) || dynamic_cast<ui::StaticText*>(&v) ||
            dynamic_cast<ui::TTransparentEditText*>(&v) || dynamic_cast<TStaticTextControl*>(&v) ||
            dynamic_cast<ui::UserPane*>(&v))
            return true;
        const ui::ControlID id = v.controlID();
        if (id == ui::ControlID{platform::fourCharCode("lwbl"), 0} ||
            id == ui::ControlID{platform::fourCharCode("ebka"), 0})
            return true;
        if (v.frame().width() < 1 || v.frame().height() < 1) return true;
        out.push_back(&v);
        return true;
    });
    return out;
}

// Every pictured control of the window stands clear of every other one and of the panel's art
// (`panel`: the window's background picture).
inline void ExpectControlsStandClear(ui::View& root, const ui::Image& panel) {
    struct Drawn {
        ui::View* view;
        ui::Rect box;
    };
    std::vector<Drawn> drawn;
    for (ui::View* v : PicturedControls(root)) {
        const ui::Rect box = DrawnBox(*v);
        if (!box.isEmpty()) drawn.push_back({v, box});
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const std::string name = ui::controlIDText(drawn[i].view->controlID());
        const ui::Rect around = drawn[i].box.inset(-kClearance, -kClearance);
        EXPECT_LT(ArtIn(panel, around), kArt) << "the panel's art touches " << name;
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_GE(Distance(drawn[i].box, drawn[j].box), kClearance)
                << name << " touches " << ui::controlIDText(drawn[j].view->controlID());
    }
}

}  // namespace panel_look_check
