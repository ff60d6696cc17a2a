// The device core's one set of status codes: why it refused something from outside (a file, a
// frame) or why an exchange with the unit failed. A refusal carries the code, which tests and the
// view can rely on, and a text that says what exactly was wrong.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace device {

enum class Status {
    ok = 0,
    // Files.
    cannotRead,     // the file cannot be opened or read
    tooLarge,       // larger than any such file can be
    cannotWrite,    // the new file cannot be written
    notWritable,    // the user may not change the file
    cannotReplace,  // the new file cannot take the old one's place
    // System Exclusive data in a file (a bulk dump).
    empty,
    notAFrame,      // a byte outside any frame
    notADataByte,   // a status byte inside a frame
    frameNotEnded,  // a frame without its end
    frameTooShort,
    frameTooLong,  // longer than any frame the unit takes
    otherMaker,
    otherFamily,
    frameDamaged,    // its checksum does not match
    otherDevice,     // a frame for another device (or for every unit on the cable)
    otherModel,      // a frame of another model of the family
    otherMode,       // a bulk dump of the unit in another of its modes
    notADumpFrame,   // a message that no backup holds (a firmware download, a request ...)
    dumpOutOfOrder,  // not bulk start first and bulk end last, as a backup writes them
    // Firmware image files.
    noHeader,
    recordCutShort,
    recordOutsideImage,
    // Preset files.
    notXml,
    notThisEditorsPreset,
    // Exchanges with the unit.
    notConnected,    // no unit is talking to the editor (MIDI handling is off)
    busy,            // a backup is running
    restoreRunning,  // a restore is still going out
    refusedByUnit,   // the unit answered with a refusal
    unitSilent,      // the unit stopped answering
    frameLost,       // a frame from the unit was damaged, cut short or too long
    dumpTooLarge,    // the unit sent more than a backup may hold
    cancelled,       // the user called the backup off
    unitGone,        // the unit's endpoints went away while data was going out to it
    notSent,         // the MIDI system refused or lost data on its way to the unit
    stopped,         // the restore was stopped before its end (quit, another unit chosen)
};

// A short description of a status, for diagnostics and messages.
const char* StatusText(Status status);
inline std::ostream& operator<<(std::ostream& out, Status status) {
    return out << StatusText(status);
}

// The outcome of a check or an operation: ok, or the status and what exactly was wrong.
struct Result {
    Status status = Status::ok;
    std::string text;

    static Result Refuse(Status status, std::string text) { return {status, std::move(text)}; }
    bool ok() const { return status == Status::ok; }
    explicit operator bool() const { return ok(); }
};

// What a reader of outside input gives: the value, or why there is none.
template <typename T>
struct Read {
    std::optional<T> value;
    Result result;

    static Read Refuse(Status status, std::string text) {
        return {std::nullopt, Result::Refuse(status, std::move(text))};
    }
    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    T& operator*() { return *value; }
    const T* operator->() const { return &*value; }
};

}  // namespace device
