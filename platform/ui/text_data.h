// What static and edit text share: their two text tags ('cfst' carries a std::string, 'text'
// Bytes), read and written as one UTF-8 string.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/control_data.h"

namespace platform::ui::text_data {

static_assert(kControlEditTextCFStringTag == kControlStaticTextCFStringTag &&
              kControlEditTextTextTag == kControlStaticTextTextTag);

inline bool isTextTag(ControlDataTag tag) {
    return tag == kControlStaticTextCFStringTag || tag == kControlStaticTextTextTag;
}

// The text of 'cfst' or 'text' data; nullopt when the value is not of the tag's type.
inline std::optional<std::string> fromData(ControlDataTag tag, const ControlData& data) {
    if (tag == kControlStaticTextCFStringTag) {
        if (const auto* s = data.get<std::string>()) return *s;
    } else if (const auto* b = data.get<Bytes>()) {
        return std::string(b->begin(), b->end());
    }
    return std::nullopt;
}

inline ControlData asData(ControlDataTag tag, const std::string& text) {
    if (tag == kControlStaticTextCFStringTag) return text;
    return Bytes(text.begin(), text.end());
}

}  // namespace platform::ui::text_data
