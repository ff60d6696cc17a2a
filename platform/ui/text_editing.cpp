/*
 * Implements TextEditState over a UTF-8 std::string in which every position is a byte offset.
 * clampToBoundary pulls a position back to a character start, and character steps skip
 * continuation bytes. Word motions and wordAt classify characters with kindOf. insert cleans typed
 * text with oneLine and then cuts it to the byte and character limits. setText and both limit
 * setters go through insert, so stored text obeys the same rules as typed text.
 */
#include "platform/ui/text_editing.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/graphics.h"

namespace platform::ui {

namespace {

// A UTF-8 continuation byte has the bit pattern 10xxxxxx, and positions never rest on one.
bool continues(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// What a double click takes together: letters and digits (any non-ASCII character counts as one),
// blanks, or the rest.
enum class Kind { word, blank, other };

// The cast to unsigned char keeps std::isalnum defined for bytes of 0x80 and above, and every such
// byte, lead or continuation, counts as part of a word.
Kind kindOf(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80 || std::isalnum(c) || c == '_') return Kind::word;
    if (c == ' ' || c == '\t') return Kind::blank;
    return Kind::other;
}

// Drops line breaks and other control characters: one line of text.
std::string oneLine(std::string_view typed) {
    std::string clean = sanitizeUtf8(typed);
    // Only single-byte control codes are removed, so the repaired UTF-8 stays valid, because every
    // byte of a multi-byte character is 0x80 or above.
    clean.erase(std::remove_if(clean.begin(), clean.end(),
                               [](char c) {
                                   const auto u = static_cast<unsigned char>(c);
                                   return u < 0x20 || u == 0x7F;
                               }),
                clean.end());
    return clean;
}

}  // namespace

std::size_t countCharacters(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !continues(c); }));
}

// The caret starts at 0, so insert places the text there and leaves both caret and anchor at its
// end.
void TextEditState::setText(std::string text) {
    mText.clear();
    mCaret = mAnchor = 0;
    insert(text);
}

void TextEditState::setMaxBytes(std::size_t bytes) {
    mMaxBytes = bytes;
    // Runs the current text through setText again so it is cut to the new limit at once, and the
    // caret ends up at the end.
    setText(std::exchange(mText, {}));
}

void TextEditState::setMaxCharacters(std::size_t characters) {
    mMaxCharacters = characters;
    setText(std::exchange(mText, {}));
}

std::pair<std::size_t, std::size_t> TextEditState::selection() const {
    return {std::min(mAnchor, mCaret), std::max(mAnchor, mCaret)};
}

std::string TextEditState::selectedText() const {
    const auto [from, to] = selection();
    return mText.substr(from, to - from);
}

std::size_t TextEditState::clampToBoundary(std::size_t at) const {
    at = std::min(at, mText.size());
    while (at > 0 && at < mText.size() && continues(mText[at]))
        --at;
    return at;
}

void TextEditState::selectAll() {
    mAnchor = 0;
    mCaret = mText.size();
}

void TextEditState::select(std::size_t anchor, std::size_t caret) {
    mAnchor = clampToBoundary(anchor);
    mCaret = clampToBoundary(caret);
}

void TextEditState::moveCaret(std::size_t to, bool extend) {
    mCaret = clampToBoundary(to);
    if (!extend) mAnchor = mCaret;
}

std::size_t TextEditState::previousCharacter(std::size_t at) const {
    at = clampToBoundary(at);
    if (at == 0) return 0;
    --at;
    while (at > 0 && continues(mText[at]))
        --at;
    return at;
}

std::size_t TextEditState::nextCharacter(std::size_t at) const {
    at = clampToBoundary(at);
    if (at >= mText.size()) return mText.size();
    ++at;
    while (at < mText.size() && continues(mText[at]))
        ++at;
    return at;
}

// For example, in "foo bar" from 4 the blank before is skipped to 3 and then the word to 0, while
// from 7 it goes straight back to 4.
std::size_t TextEditState::previousWordStart(std::size_t at) const {
    at = clampToBoundary(at);
    // Over what is not a word, then to the start of the word before.
    while (at > 0 && kindOf(mText, previousCharacter(at)) != Kind::word)
        at = previousCharacter(at);
    while (at > 0 && kindOf(mText, previousCharacter(at)) == Kind::word)
        at = previousCharacter(at);
    return at;
}

std::size_t TextEditState::nextWordEnd(std::size_t at) const {
    at = clampToBoundary(at);
    while (at < mText.size() && kindOf(mText, at) != Kind::word)
        at = nextCharacter(at);
    while (at < mText.size() && kindOf(mText, at) == Kind::word)
        at = nextCharacter(at);
    return at;
}

// For example, in "ab  cd" position 2 gives the blank run {2, 4}, and position 6 (the end) gives
// {4, 6}.
std::pair<std::size_t, std::size_t> TextEditState::wordAt(std::size_t at) const {
    if (mText.empty()) return {0, 0};
    at = clampToBoundary(at);
    // A point past the last character takes the last one's word.
    if (at == mText.size()) at = previousCharacter(at);
    const Kind kind = kindOf(mText, at);
    std::size_t from = at, to = nextCharacter(at);
    while (from > 0 && kindOf(mText, previousCharacter(from)) == kind)
        from = previousCharacter(from);
    while (to < mText.size() && kindOf(mText, to) == kind)
        to = nextCharacter(to);
    return {from, to};
}

bool TextEditState::eraseSelection() {
    if (!hasSelection()) return false;
    const auto [from, to] = selection();
    mText.erase(from, to - from);
    mCaret = mAnchor = from;
    return true;
}

bool TextEditState::insert(std::string_view typed) {
    std::string clean = oneLine(typed);
    const bool erased = eraseSelection();
    // As much as the limits leave room for, in whole characters.
    std::size_t bytes = clean.size();
    // The comparison gives zero room rather than a wrapped-around count when the text already
    // fills the byte limit.
    if (mMaxBytes) bytes = std::min(bytes, mMaxBytes > mText.size() ? mMaxBytes - mText.size() : 0);
    if (mMaxCharacters) {
        const std::size_t have = countCharacters(mText);
        std::size_t room = mMaxCharacters > have ? mMaxCharacters - have : 0;
        std::size_t end = 0;
        // For example, with room for 2 characters and "héllo" typed, 'h' takes byte 0 and 'é'
        // takes bytes 1 and 2, so end is 3 and "hé" is kept.
        while (end < bytes && room > 0) {
            ++end;
            while (end < clean.size() && continues(clean[end]))
                ++end;
            --room;
        }
        bytes = std::min(bytes, end);
    }
    // A byte limit can end inside a character, so this backs off to its start; with one byte of
    // room a two-byte 'é' is dropped whole.
    while (bytes > 0 && bytes < clean.size() && continues(clean[bytes]))
        --bytes;
    clean.resize(bytes);
    if (clean.empty()) return erased;
    mText.insert(mCaret, clean);
    mCaret += clean.size();
    mAnchor = mCaret;
    return true;
}

bool TextEditState::deleteBackward() {
    if (eraseSelection()) return true;
    if (mCaret == 0) return false;
    // Steps back a whole character so a multi-byte one is deleted as a unit.
    const std::size_t from = previousCharacter(mCaret);
    mText.erase(from, mCaret - from);
    mCaret = mAnchor = from;
    return true;
}

bool TextEditState::deleteForward() {
    if (eraseSelection()) return true;
    if (mCaret >= mText.size()) return false;
    mText.erase(mCaret, nextCharacter(mCaret) - mCaret);
    return true;
}

}  // namespace platform::ui
