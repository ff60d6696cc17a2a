// The view component kind ('auvw'): a plug-in's editor view for an Audio Unit. A host opens it
// through the registry by the description the Audio Unit names in its view list (property 18) and
// asks it to create its view for the edited unit inside a parent the host owns.
#pragma once

#include <cstdint>

#include "platform/au/component.h"

namespace platform::ui {
class View;
}

namespace platform::au {

struct ViewCreateParams {
    void* window = nullptr;      // the host's window (a platform::ui window)
    void* parentPane = nullptr;  // the view to create the editor inside
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class ViewComponentBase : public ComponentBase {
public:
    using ComponentBase::ComponentBase;
    ComponentKind kind() const final { return ComponentKind::view; }

    virtual OSStatus CreateView(ComponentInstance editUnit, const ViewCreateParams& params) = 0;
    // The view CreateView made (a platform::ui view inside the host's parent), when it made one.
    virtual platform::ui::View* CreatedView() const { return nullptr; }
};

// Host side: the view object of an open instance (null when it is not an open view), and the
// call to create the view, with exceptions stopped at the boundary.
ViewComponentBase* viewComponentObject(ComponentInstance instance);
OSStatus createView(ComponentInstance view, ComponentInstance editUnit,
                    const ViewCreateParams& params);

}  // namespace platform::au
