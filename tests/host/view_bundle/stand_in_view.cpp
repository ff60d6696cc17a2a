// A stand-in for PelkoEditor's view component ('auvw' 'PkDV' 'Nrvn'), so QV-Edit's editor window
// can be opened and looked at before the real view exists. It draws the edited unit's preset and
// its parameters with their value texts, read through the Audio Unit's properties, and redraws
// itself on a timer.
#include <cstdio>
#include <memory>
#include <string>

#include "editor/EditorAUProperties.h"
#include "platform/au/audio_unit.h"
#include "platform/au/view_component.h"
#include "platform/ui/graphics.h"
#include "platform/ui/timer.h"
#include "platform/ui/view.h"

namespace {

namespace au = platform::au;
namespace ui = platform::ui;

// The panel's fixed size in points, given to its frame in CreateView at the position the host
// passes.
constexpr double kWidth = 640;
constexpr double kHeight = 400;
// Parameters 1 through 33 are drawn, since the loop stops before kParameters: 33 slots make 11
// rows of three, the last starting at y = 56 + 10 * 27 = 326, inside the 400-high panel.
constexpr int kFirstParameter = 1;
constexpr int kParameters = 34;

// Keeps only the edited unit and reads everything it shows from it on each draw, so the timer's
// redraws pick up whatever the unit reports now.
class PanelView : public ui::View {
public:
    explicit PanelView(au::ComponentInstance unit) : mUnit(unit) {}

    void draw(ui::GraphicsContext& g) override {
        const ui::Rect b = bounds();
        g.setFillColor({0.13, 0.15, 0.18, 1});
        g.fillRect(b);
        g.setFillColor({0.18, 0.71, 0.78, 1});
        g.fillRect(ui::Rect::make(0, 0, b.width(), 4));
        ui::Font title = ui::Font::theme(ui::kThemeSystemFont);
        title.size = 20;
        title.style = 1;
        g.setFillColor({0.95, 0.97, 0.98, 1});
        g.drawText("PELKO", title, ui::Rect::make(16, 12, 200, 28));
        ui::Font small = ui::Font::theme(ui::kThemeSmallSystemFont);
        g.setFillColor({0.62, 0.67, 0.74, 1});
        g.drawText("stand-in editor view", small, ui::Rect::make(110, 20, 200, 16));

        // The current preset, by its name in the combined list.
        std::string preset = "-";
        const auto index = au::getPropertyValue<std::int32_t>(mUnit, kQovProperty_CurrentPreset);
        const auto names = au::getNameArrayProperty(mUnit, kQovProperty_CombinedPresetNames);
        // The preset text replaces "-" only when both properties were read and the index lies
        // within the names; it is shown one-based, so index 0 reads as "1" and the first name.
        if (index && names && *index >= 0 && *index < static_cast<int>(names->size()))
            preset = std::to_string(*index + 1) + "  " + (*names)[static_cast<std::size_t>(*index)];
        ui::TextOptions right;
        right.justification = ui::TextJustification::right;
        g.setFillColor({0.35, 0.89, 0.95, 1});
        ui::Font display = ui::Font::theme(ui::kThemeSystemFont);
        display.size = 15;
        g.drawText(preset, display, ui::Rect::make(300, 16, b.width() - 316, 22), right);

        // The parameters in three columns: name and value text.
        const double colWidth = (b.width() - 32) / 3;
        const double rowHeight = 27;
        for (int p = kFirstParameter; p < kParameters; ++p) {
            const int slot = p - kFirstParameter;
            // Worked slot: parameter 5 is slot 4, so column 4 % 3 = 1 at x = 16 + colWidth and row
            // 4 / 3 = 1 at y = 56 + 27 = 83.
            const double x = 16 + (slot % 3) * colWidth;
            const double y = 56 + (slot / 3) * rowHeight;
            // Parameter info is asked for at 65000 plus p, while value texts come from the
            // property at the base plus p; without info the bare number is drawn as the name.
            const auto info = au::getParameterInfo(mUnit, 65000 + static_cast<au::ParameterId>(p));
            std::string value;
            au::getTextProperty(
                mUnit, kQovProperty_ParamValueTextBase + static_cast<au::PropertyId>(p), value);
            g.setFillColor({0.20, 0.23, 0.27, 1});
            // Each cell is 8 narrower and 4 shorter than its slot, which leaves gaps between
            // neighbouring cells.
            g.fillRoundedRect(ui::Rect::make(x, y, colWidth - 8, rowHeight - 4), 4);
            g.setFillColor({0.70, 0.75, 0.81, 1});
            g.drawText(info ? info->cfNameString : std::to_string(p), small,
                       ui::Rect::make(x + 6, y + 5, colWidth * 0.5, 16));
            g.setFillColor({0.95, 0.97, 0.98, 1});
            g.drawText(value, small,
                       ui::Rect::make(x + colWidth * 0.5, y + 5, colWidth * 0.5 - 14, 16), right);
        }
    }

private:
    au::ComponentInstance mUnit;
};

// Created through the entry point below; it owns no view, only a pointer to the panel its parent
// owns, plus a token that tells whether that panel still exists.
class StandInView : public au::ViewComponentBase {
public:
    using ViewComponentBase::ViewComponentBase;
    ~StandInView() override {
        // The panel is removed only while its token is alive, so a parent that already destroyed
        // it is not touched again.
        if (mPanel && !mAlive.expired()) mPanel->removeFromParent();
    }

    au::OSStatus CreateView(au::ComponentInstance editUnit,
                            const au::ViewCreateParams& params) override {
        auto* parent = static_cast<ui::View*>(params.parentPane);
        // A null unit or parent is refused before anything is built or installed.
        if (!editUnit || !parent) return au::errInvalidArgument;
        auto panel = std::make_unique<PanelView>(editUnit);
        panel->setFrame(ui::Rect::make(params.x, params.y, kWidth, kHeight));
        // The parent takes ownership of the panel; only its address is kept here.
        mPanel = &parent->addSubview(std::move(panel));
        mAlive = mPanel->lifetimeToken();
        mRedraw = ui::installEventLoopTimer(std::chrono::milliseconds(200),
                                            std::chrono::milliseconds(200), [this] {
                                                // Fires every 200 ms, first after 200 ms, and checks
                                                // the token each time because the panel may be gone
                                                // before the timer stops.
                                                if (!mAlive.expired()) mPanel->invalidate();
                                            });
        return au::noErr;
    }

private:
    ui::View* mPanel = nullptr;
    std::weak_ptr<void> mAlive;
    ui::EventLoopTimer mRedraw;
};

}  // namespace

// extern "C" with default visibility exports this entry under its plain, unmangled name from the
// shared library.
extern "C" __attribute__((visibility("default"))) au::OSStatus QvTestPelkoViewEntry(
    au::EntryCall* call) {
    return au::dispatchComponentEntry<StandInView>(call);
}
