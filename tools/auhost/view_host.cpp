/*
 * Hosts a unit's editor view in its own window. open creates the first view component the unit
 * lists, a window with a close box, a handler that marks the window closed, and then the view
 * inside it. The window is resized to the view's frame. close releases these in a fixed order, and
 * the destructor calls it.
 */
#include "tools/auhost/view_host.h"

#include "platform/au/audio_unit.h"
#include "platform/au/carbon_view_base.h"
#include "platform/ui/render_attached.h"

namespace au = platform::au;
namespace ui = platform::ui;

namespace auhost {

ViewHost::~ViewHost() {
    close();
}

void ViewHost::close() {
    // The view goes first: it takes its pane out of the window.
    mCloseHandler.reset();
    mViewInstance.reset();
    mView = nullptr;
    mWindow.reset();
}

// If a later step fails, what was already created stays held until close or the destructor
// releases it.
bool ViewHost::open(au::ComponentInstance unit, bool compositing, std::string* error) {
    const auto views = au::getViewList(unit);
    if (views.empty()) {
        *error = "the unit names no view";
        return false;
    }
    au::ComponentInstance raw = nullptr;
    au::OSStatus s = au::openComponent(views.front(), &raw);
    if (s != au::noErr) {
        *error =
            "cannot open the view " + au::describe(views.front()) + " (" + std::to_string(s) + ")";
        return false;
    }
    mViewInstance.reset(raw);
    const ui::WindowAttributes attributes =
        ui::kWindowCloseBoxAttribute | (compositing ? ui::kWindowCompositingAttribute : 0);
    mWindow = std::make_unique<ui::Window>(ui::WindowClass::document, attributes,
                                           ui::Rect::make(60, 60, 400, 300));
    mWindow->setTitle("qv-auhost");
    // Cleared on each open, so a window closed earlier does not count for the new one.
    mClosed = false;
    mCloseHandler = mWindow->installEventHandler(
        ui::EventTypeSpec{ui::kEventClassWindow, ui::kEventWindowClosed}, [this](ui::Event&) {
            mClosed = true;
            return ui::noErr;
        });
    mView = au::createCarbonView(raw, unit, *mWindow, nullptr, ui::Rect{}, &s);
    if (!mView) {
        *error = "the view could not be created (" + std::to_string(s) + ")";
        return false;
    }
    mWindow->setSize(mView->frame().size);
    mWindow->select();
    return true;
}

bool ViewHost::writePng(const std::filesystem::path& file, std::string* error) const {
    // There is no window before open or after close.
    if (!mWindow) {
        *error = "no window";
        return false;
    }
    return ui::renderWindowWithAttachmentsToPng(*mWindow, file, error);
}

}  // namespace auhost
