// The line a place of a text lies on, for the messages that name it (a nib's faults, in the
// toolkit's reader and the application layer's). The newlines are found once and each look-up is
// a binary search among them, so naming the line of every element of a large file costs little
// beside reading it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::ui {

class TextLines {
public:
    explicit TextLines(std::string_view text);

    // The line, from 1, holding the byte at `offset` (a newline ends the line it is on). An offset
    // past the end is where the text ends; a negative one (a parser that knows no place) on the
    // first.
    int lineAt(std::ptrdiff_t offset) const;

private:
    std::size_t mSize = 0;
    std::vector<std::size_t> mNewlines;  // the offset of each newline of the text, in order
};

}  // namespace platform::ui
