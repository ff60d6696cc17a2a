/*
 * Stores the newline offsets in ascending order once, at construction, and lineAt counts those
 * lying before a clamped offset.
 */
#include "platform/ui/text_lines.h"

#include <algorithm>

namespace platform::ui {

TextLines::TextLines(std::string_view text) : mSize(text.size()) {
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        mNewlines.push_back(at);
}

int TextLines::lineAt(std::ptrdiff_t offset) const {
    const std::size_t end = std::min(offset < 0 ? 0 : static_cast<std::size_t>(offset), mSize);
    // The newlines before `end`.
    const auto before = std::lower_bound(mNewlines.begin(), mNewlines.end(), end);
    return 1 + static_cast<int>(before - mNewlines.begin());
}

}  // namespace platform::ui
