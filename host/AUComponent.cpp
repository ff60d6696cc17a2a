/*
 * Reads a component's name and information text from the registry, keeping each within
 * kMaxTextBytes bytes.
 */
#include "host/AUComponent.h"

#include "platform/cf/utf8.h"

AUComponent::AUComponent(platform::au::Component component) : _component(component) {
    std::string name;
    std::string info;
    if (platform::au::getComponentInfo(component, nullptr, &name, &info) == platform::au::noErr) {
        // cutUtf8 shortens each text without splitting a UTF-8 character.
        _name = platform::cf::cutUtf8(std::move(name), kMaxTextBytes);
        _info = platform::cf::cutUtf8(std::move(info), kMaxTextBytes);
    } else {
        _name = _info = "Unknown";
    }
}
