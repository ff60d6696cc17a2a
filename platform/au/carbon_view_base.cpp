/*
 * Implements the editor view base. CreateView checks the host's window and parent, adds a user
 * pane to the parent, and wires two feeds into the bound controls before it hands over to
 * CreateUI. Control value-changed events on the pane go through ControlValueChanged to each
 * matching binding's ControlToParameter. Global-scope parameter changes reported by the edited
 * unit go through ParameterChanged to Update on the bindings of that parameter. The pane is held
 * as a raw pointer plus a lifetime token, and every access goes through GetCarbonPane, which
 * answers null once the pane is gone.
 */
#include "platform/au/carbon_view_base.h"

#include <algorithm>

#include "platform/au/audio_unit.h"
#include "platform/trace/trace.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/window.h"

namespace platform::au {

namespace ui = platform::ui;

AUCarbonViewBase::AUCarbonViewBase(ComponentInstance instance) : ViewComponentBase(instance) {}

// The parameter listener is removed first because its callback captures this. The handler
// registration and the bindings go next. The pane is removed from its parent only while it still
// exists, so a host that destroyed its window first is handled.
AUCarbonViewBase::~AUCarbonViewBase() {
    if (mParameterListener) removeListener(mEditAudioUnit, mParameterListener);
    mValueHandler.reset();
    mControls.clear();
    if (ui::View* pane = GetCarbonPane()) pane->removeFromParent();
}

bool AUCarbonViewBase::IsEditAudioUnitOpen() const {
    // Both checks are needed: a handle must have been recorded, and the registry must still see it
    // as an open Audio Unit.
    return mEditAudioUnit && audioUnitObject(mEditAudioUnit) != nullptr;
}

ui::View* AUCarbonViewBase::GetCarbonPane() const {
    // The token expires when the pane is destroyed, so a dangling mCarbonPane is never handed out.
    return mPaneAlive.expired() ? nullptr : mCarbonPane;
}

ui::Window* AUCarbonViewBase::GetCarbonWindow() const {
    const ui::View* pane = GetCarbonPane();
    return pane ? pane->window() : nullptr;
}

OSStatus AUCarbonViewBase::CreateView(ComponentInstance editUnit, const ViewCreateParams& params) {
    if (GetCarbonPane()) return errInvalidArgument;  // one view per component instance
    if (!audioUnitObject(editUnit)) return errBadComponentInstance;
    auto* window = static_cast<ui::Window*>(params.window);
    if (!window) return errInvalidArgument;
    ui::View* parent =
        params.parentPane ? static_cast<ui::View*>(params.parentPane) : &window->rootView();
    // A parentPane from a different window than params.window is refused.
    if (parent->window() != window) return errInvalidArgument;

    // Recorded before CreateUI so that AddControl, called from CreateUI, binds controls to this
    // unit.
    mEditAudioUnit = editUnit;
    auto pane = std::make_unique<ui::UserPane>();
    // Negative sizes are clamped, so a width of -5 gives a zero-width pane.
    pane->setFrame(ui::Rect::make(params.x, params.y, std::max(0.0f, params.width),
                                  std::max(0.0f, params.height)));
    mCarbonPane = &parent->addSubview(std::move(pane));
    mPaneAlive = mCarbonPane->lifetimeToken();
    // Both callbacks capture this; the destructor undoes them before the members go away.
    mValueHandler = mCarbonPane->installEventHandler(
        ui::EventTypeSpec{ui::kEventClassControl, ui::kEventControlValueFieldChanged},
        [this](ui::Event& e) { return ControlValueChanged(e); });
    mParameterListener = addParameterListener(
        editUnit, [this](ComponentInstance, ParameterId id, Scope scope, Element, ParameterValue) {
            // Only global-scope changes are forwarded, because the bindings read and write the
            // global scope, element 0.
            if (scope == kScopeGlobal) ParameterChanged(id);
        });

    // A failed or throwing CreateUI leaves nothing in the host's window.
    auto discardPane = [this] {
        mControls.clear();
        if (ui::View* p = GetCarbonPane()) p->removeFromParent();
        mCarbonPane = nullptr;
    };
    OSStatus status = errUnknown;
    try {
        // The exception is rethrown after the pane is discarded, so the caller still sees the
        // failure.
        status = CreateUI(params.x, params.y);
    } catch (...) {
        discardPane();
        throw;
    }
    if (status != noErr) discardPane();
    return status;
}

AUCarbonViewControl& AUCarbonViewBase::AddControl(ui::View& control, ParameterId parameter) {
    // The binding's constructor sets the control's range, and Update then shows the current value
    // at once.
    mControls.push_back(std::make_unique<AUCarbonViewControl>(mEditAudioUnit, parameter, control));
    mControls.back()->Update();
    return *mControls.back();
}

void AUCarbonViewBase::Update(bool) {
    // Nothing is read from a unit the host has already closed.
    if (!IsEditAudioUnitOpen()) return;
    for (const auto& c : mControls)
        c->Update();
}

ui::Status AUCarbonViewBase::ControlValueChanged(ui::Event& event) {
    ui::View* control = event.control();
    // Every binding whose control is the event's control is driven, so a control bound twice sets
    // both parameters.
    if (control && IsEditAudioUnitOpen())
        for (const auto& c : mControls)
            if (c->GetControl() == control) c->ControlToParameter();
    return ui::eventNotHandledErr;  // others may want to hear of it too
}

void AUCarbonViewBase::ParameterChanged(ParameterId id) {
    // A binding whose control is gone ignores Update.
    for (const auto& c : mControls)
        if (c->GetParameterID() == id) c->Update();
}

ui::View* createCarbonView(ComponentInstance view, ComponentInstance editUnit, ui::Window& window,
                           ui::View* parent, const ui::Rect& frame, OSStatus* status) {
    ViewCreateParams params;
    params.window = &window;
    params.parentPane = parent;
    params.x = static_cast<float>(frame.left());
    params.y = static_cast<float>(frame.top());
    params.width = static_cast<float>(frame.width());
    params.height = static_cast<float>(frame.height());
    // For example, a frame with left 10, top 20, width 300 and height 200 becomes x 10, y 20,
    // width 300, height 200.
    const OSStatus s = createView(view, editUnit, params);
    if (status) *status = s;
    if (s != noErr) return nullptr;
    ViewComponentBase* object = viewComponentObject(view);
    // With noErr from createView but no view object behind `view`, null is answered while *status
    // says noErr.
    return object ? object->CreatedView() : nullptr;
}

}  // namespace platform::au
