#include "host/AUComponent.h"

namespace {

// Cut to `limit` bytes without splitting a UTF-8 character.
std::string Cut(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

}  // namespace

AUComponent::AUComponent(platform::au::Component component) : _component(component) {
    std::string name;
    std::string info;
    if (platform::au::getComponentInfo(component, nullptr, &name, &info) == platform::au::noErr) {
        _name = Cut(std::move(name), kMaxTextBytes);
        _info = Cut(std::move(info), kMaxTextBytes);
    } else {
        _name = _info = "Unknown";
    }
}
