// The base of an Audio Unit's editor view ('auvw' component): it makes the view's pane inside the
// parent the host gives (CreateView), lets the product build its controls there (CreateUI), keeps
// the controls bound to the edited unit's parameters (carbon_view_control.h) and refreshes them all
// on request (Update). The pane belongs to the host's window; the view removes it when it closes,
// and copes with a host that destroyed its window first.
//
// ViewCreateParams, as this base reads them: `window` is the host's platform::ui::Window,
// `parentPane` the platform::ui::View inside it to make the pane in (null: the window's content),
// x, y, width and height the pane's frame in the parent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/au/au_base.h"
#include "platform/au/carbon_view_control.h"
#include "platform/au/view_component.h"
#include "platform/ui/events.h"
#include "platform/ui/types.h"

namespace platform::ui {
class View;
class Window;
}  // namespace platform::ui

namespace platform::au {

class AUCarbonViewBase : public ViewComponentBase {
public:
    explicit AUCarbonViewBase(ComponentInstance instance);
    ~AUCarbonViewBase() override;

    OSStatus CreateView(ComponentInstance editUnit, const ViewCreateParams& params) final;
    platform::ui::View* CreatedView() const override { return GetCarbonPane(); }

    // Builds the controls into the pane; the pane's origin in its parent is (xoffset, yoffset).
    virtual OSStatus CreateUI(float /*xoffset*/, float /*yoffset*/) { return noErr; }
    // Moves every bound control to its parameter's current value.
    virtual void Update(bool inUIThread);

    ComponentInstance GetEditAudioUnit() const { return mEditAudioUnit; }
    // The edited unit is still open (a host may close it before the view).
    bool IsEditAudioUnitOpen() const;
    // The pane and the window holding it; null before CreateView and once the host destroyed them.
    platform::ui::View* GetCarbonPane() const;
    platform::ui::Window* GetCarbonWindow() const;

    // Binds a control to a parameter of the edited unit (see carbon_view_control.h) and shows the
    // parameter's value in it.
    AUCarbonViewControl& AddControl(platform::ui::View& control, ParameterId parameter);
    const std::vector<std::unique_ptr<AUCarbonViewControl>>& GetControls() const {
        return mControls;
    }

private:
    platform::ui::Status ControlValueChanged(platform::ui::Event& event);
    void ParameterChanged(ParameterId id);

    ComponentInstance mEditAudioUnit = nullptr;
    platform::ui::View* mCarbonPane = nullptr;
    std::weak_ptr<void> mPaneAlive;
    std::vector<std::unique_ptr<AUCarbonViewControl>> mControls;
    platform::ui::EventHandlerRegistration mValueHandler;
    ListenerId mParameterListener = 0;
};

// Host side, typed: creates `view`'s editor for `editUnit` in `parent` (null: the window's
// content) at `frame` and answers the view it made, or null with *status set.
platform::ui::View* createCarbonView(ComponentInstance view, ComponentInstance editUnit,
                                     platform::ui::Window& window, platform::ui::View* parent,
                                     const platform::ui::Rect& frame, OSStatus* status = nullptr);

}  // namespace platform::au
