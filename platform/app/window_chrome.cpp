/*
 * Keeps up to two bar views per window in a state object stored on the window's root view. After
 * any bar change, layout moves every non-bar subview of the root by the change in total visible
 * bar height, resizes the window by the same amount, and stacks the visible bars from the top,
 * menu bar first.
 */
#include "platform/app/window_chrome.h"

#include <array>
#include <memory>

namespace platform::app::chrome {

namespace ui = platform::ui;

namespace {

constexpr ui::FourCharCode kCreator = "app "_4cc;
constexpr ui::FourCharCode kStateTag = "chrm"_4cc;

struct State {
    std::array<ui::View*, 2> bars{};
    double applied = 0;  // the bars' height the content is moved down by now
};

// Kept on the window's root view, so it goes with the window.
State& stateOf(ui::Window& window) {
    ui::View& root = window.rootView();
    auto state = root.propertyAs<std::shared_ptr<State>>(kCreator, kStateTag);
    if (!state) {
        state = std::make_shared<State>();
        root.setProperty(kCreator, kStateTag, *state);
    }
    return **state;
}

bool isBar(const State& s, const ui::View* v) {
    return v && (s.bars[0] == v || s.bars[1] == v);
}

}  // namespace

void setBar(ui::Window& window, Bar kind, std::unique_ptr<ui::View> view) {
    State& s = stateOf(window);
    // The enum value is the slot index, which is also the stacking order in layout.
    ui::View*& slot = s.bars[static_cast<std::size_t>(kind)];
    // The slot is cleared before removal, so the old view's teardown and the following layout no
    // longer treat it as a bar.
    if (slot) {
        ui::View* old = slot;
        slot = nullptr;
        old->removeFromParent();
    }
    if (view) slot = &window.rootView().addSubview(std::move(view));
    layout(window);
}

ui::View* bar(ui::Window& window, Bar kind) {
    return stateOf(window).bars[static_cast<std::size_t>(kind)];
}

double barsHeight(ui::Window& window) {
    double h = 0;
    for (ui::View* b : stateOf(window).bars)
        if (b && b->isVisible()) h += b->frame().height();
    return h;
}

void layout(ui::Window& window) {
    State& s = stateOf(window);
    ui::View& root = window.rootView();
    const double width = window.bounds().width();
    const double height = barsHeight(window);
    // Example: adding a 58-high toolbar under a 22-high menu bar gives a delta of 58, so the
    // content moves down 58 and the window grows by 58; hiding the toolbar later gives a delta of
    // -58.
    const double delta = height - s.applied;
    if (delta != 0) {
        for (std::size_t i = 0; i < root.subviewCount(); ++i) {
            ui::View* v = root.subviewAt(i);
            if (!isBar(s, v)) v->setFrame(v->frame().offset(0, delta));
        }
        s.applied = height;
        window.setSize({width, window.bounds().height() + delta});
    }
    double y = 0;
    for (ui::View* b : s.bars) {
        if (!b || !b->isVisible()) continue;
        b->setFrame(ui::Rect::make(0, y, width, b->frame().height()));
        y += b->frame().height();
    }
    window.invalidate();
}

}  // namespace platform::app::chrome
