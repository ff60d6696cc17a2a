// One installed effect component, as QV-Edit lists them: the component with its name and
// information text.
#pragma once

#include <string>

#include "platform/au/registry.h"

class AUComponent {
public:
    // Name and information texts are cut to this many bytes, as the registry's records once were.
    static constexpr std::size_t kMaxTextBytes = 255;

    // Reads the component's name and information; both are "Unknown" when that fails.
    explicit AUComponent(platform::au::Component component);

    const std::string& name() const { return _name; }
    const std::string& info() const { return _info; }
    platform::au::Component component() const { return _component; }

private:
    platform::au::Component _component;
    std::string _name;
    std::string _info;
};
