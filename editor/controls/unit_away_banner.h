// A strip across the foot of an editor's view that says the unit is not reached: the view still
// shows the last values and takes edits, which go to the unit once it is there again. It draws
// over the controls beneath it and takes no mouse clicks.
#pragma once

#include <string>

#include "platform/ui/types.h"
#include "platform/ui/view.h"

class UnitAwayBanner : public platform::ui::View {
public:
    static constexpr double kHeight = 22;
    static constexpr const char* kText = "Unit not reached: edits go to it when it is back";
    static constexpr platform::ui::Color kStripColor{0.10, 0.07, 0.02, 1.0};
    static constexpr platform::ui::Color kTextColor{1.0, 0.72, 0.2, 1.0};

    UnitAwayBanner();
    // Lays the strip across the foot of `pane` (whose subview it is).
    void FitTo(const platform::ui::View& pane);
    std::uint32_t behaviors() const override { return 0; }
    void draw(platform::ui::GraphicsContext& g) override;
};
