// One line of text as a person edits it: the text, the caret and the selection (from the anchor to
// the caret), and what the keys and the mouse do to them. Positions are byte offsets into the UTF-8
// text, always at a character boundary. Typing replaces the selection; a limit in bytes and one in
// characters stop the text growing past what its owner keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace platform::ui {

class TextEditState {
public:
    const std::string& text() const { return mText; }
    // Replaces the text (repaired to valid UTF-8 and cut to the limits); the caret goes to its
    // end, with nothing selected.
    void setText(std::string text);

    // 0: no limit.
    void setMaxBytes(std::size_t bytes);
    void setMaxCharacters(std::size_t characters);

    std::size_t caret() const { return mCaret; }
    std::size_t anchor() const { return mAnchor; }
    bool hasSelection() const { return mAnchor != mCaret; }
    // The selection's start and end (start <= end).
    std::pair<std::size_t, std::size_t> selection() const;
    std::string selectedText() const;

    void selectAll();
    // Selects from `anchor` to `caret` (each moved to a character boundary inside the text).
    void select(std::size_t anchor, std::size_t caret);
    // Moves the caret to `to`; with `extend` the anchor stays (the selection grows or shrinks).
    void moveCaret(std::size_t to, bool extend);

    // The character boundary before and after `at`, and the start and end of the word around or
    // before / after it (a word is a run of letters, digits and non-ASCII characters).
    std::size_t previousCharacter(std::size_t at) const;
    std::size_t nextCharacter(std::size_t at) const;
    std::size_t previousWordStart(std::size_t at) const;
    std::size_t nextWordEnd(std::size_t at) const;
    // The word at `at` (the characters of one kind around it: a word, or a run of blanks or
    // punctuation), as start and end.
    std::pair<std::size_t, std::size_t> wordAt(std::size_t at) const;

    // Replaces the selection with `typed` (repaired to valid UTF-8, line breaks and control
    // characters dropped), as much of it as the limits leave room for, whole characters only.
    // Answers whether anything changed.
    bool insert(std::string_view typed);
    // Deletes the selection, else the character before (backward) or after the caret.
    bool deleteBackward();
    bool deleteForward();

private:
    std::size_t clampToBoundary(std::size_t at) const;
    bool eraseSelection();

    std::string mText;
    std::size_t mCaret = 0;
    std::size_t mAnchor = 0;
    std::size_t mMaxBytes = 0;
    std::size_t mMaxCharacters = 0;
};

// The number of UTF-8 characters in `text` (its bytes that do not continue a character).
std::size_t countCharacters(std::string_view text);

}  // namespace platform::ui
