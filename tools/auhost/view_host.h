// The editor view of an open Audio Unit in a window of qv-auhost: the view component the unit
// names (property 18) is opened through the registry and creates its view in the window, which
// takes the view's size. A real window when a display backend is installed (the person closes it
// with its close box), headless otherwise; the window can always be rendered to a PNG file, with
// its sheets and drawers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/au/registry.h"
#include "platform/ui/events.h"
#include "platform/ui/window.h"

namespace auhost {

class ViewHost {
public:
    ViewHost() = default;
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    // Opens the unit's first view in a new window; false (and `error` set) when it cannot.
    bool open(platform::au::ComponentInstance unit, bool compositing, std::string* error);
    bool writePng(const std::filesystem::path& file, std::string* error) const;
    // Closes the view, then its window.
    void close();

    platform::ui::Window* window() const { return mWindow.get(); }
    platform::ui::View* view() const { return mView; }
    // The person closed the window (its close box, or the window manager's close request).
    bool wasClosed() const { return mClosed; }

private:
    std::unique_ptr<platform::ui::Window> mWindow;
    platform::ui::EventHandlerRegistration mCloseHandler;
    bool mClosed = false;
    platform::au::ScopedInstance mViewInstance;
    platform::ui::View* mView = nullptr;
};

}  // namespace auhost
