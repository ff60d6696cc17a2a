// A control of ours alone in a window, drawing from an editor bundle's images, for the tests of
// the controls.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/ui.h"

namespace control_test {

// The built bundle's resources folder (`bundle`: "PelkoEditor", "TarnoEditor").
inline std::filesystem::path BundleResources(const std::string& bundle) {
    return std::filesystem::path(QV_PLUGIN_DIR_FOR_TESTS) / bundle / "Resources";
}

template <class T>
struct HostedControl {
    HostedControl(const std::filesystem::path& resources, platform::ui::Rect frame)
        : window(platform::ui::WindowClass::document, 0,
                 platform::ui::Rect::make(40, 40, 300, 200)) {
        window.setImageCache(std::make_shared<platform::ui::ImageCache>(resources));
        control = &window.rootView().emplaceSubview<T>();
        control->setFrame(frame);
        control->Initialize();
        window.select();
    }
    platform::ui::Window window;
    T* control;
};

}  // namespace control_test
