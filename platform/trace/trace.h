// One trace function for every diagnostic line the system prints.
//
// The system reports through lines on standard output ("ERROR ..." for errors). All of them go
// through trace() so a test can silence or capture them; the sink is process-wide and thread-safe.
//
// The lines are for a developer. A person running a program, or a host that loaded a plug-in,
// sees only what went wrong, and never a flood of it: by default the terminal gets the ERROR lines
// alone (ERROR anywhere in the line: some of the system's error texts carry it after the class's
// name), and each place that traces (a format of trace()) at most one line a second; the lines it
// leaves out meanwhile are counted, and the count follows its next line shown. QV_TRACE=all in the
// environment prints every line. An installed sink (a test's capture, a program's log file) still
// receives every line. A line nobody will see is not formatted: trace() decides from the format,
// its string arguments and its place's last line first.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// printf-style: the system's own lines are given as printf formats.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes an already formatted line.
void traceText(std::string_view text);

using TraceSink = std::function<void(std::string_view)>;

// Replaces the sink; an empty function restores standard output. Returns the previous sink.
TraceSink setTraceSink(TraceSink sink);

// What the terminal gets when no sink is installed: the line if the rule lets it through (ERROR
// lines, at most one a second from each place, followed by the count of the lines that place left
// out since its last one; every line under QV_TRACE=all), written to `to`. A program's own sink
// calls it with the line it was handed, to keep the rule for the terminal while it logs every
// line elsewhere: that line keeps the place trace() made it at. Any other text is a place of its
// own.
void printTraceLine(std::string_view line, std::FILE* to = stdout);

// True when QV_TRACE=all asks for every line (read once).
bool traceEverything();

// An ERROR line: one that carries "ERROR" anywhere.
bool isErrorLine(std::string_view line);

// The terminal's rule for places, on the wall clock (it paces what a person reads, not the
// system's time): a place shows at most one line a second, and counts the lines it leaves out
// until it shows the next. Remembers a bounded number of places (the most recent).
class TraceThrottle {
public:
    using Clock = std::chrono::steady_clock;
    explicit TraceThrottle(std::size_t remembered = 1024) : mCapacity(remembered) {}
    // True when `place` showed no line in the second before `at`; the line then shows, and
    // `leftOut` (when given) gets the count of the place's lines left out since its last one.
    // False: the line is left out and counted.
    bool admit(std::string_view place, Clock::time_point at, std::uint64_t* leftOut = nullptr);
    // True when a line of `place` at `at` is left out (and counted), without admitting one when
    // not: a caller that gets false makes the line and then asks admit().
    bool leavesOut(std::string_view place, Clock::time_point at);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    struct Seen {
        Clock::time_point at;
        std::uint64_t leftOut = 0;
        std::list<std::string>::iterator order;
    };
    std::size_t mCapacity;
    std::list<std::string> mOrder;  // least recently shown first
    std::unordered_map<std::string, Seen, Hash, std::equal_to<>> mSeen;
};

// Installs a sink for its lifetime: silences (or captures) traces in a test.
class ScopedTraceCapture {
public:
    ScopedTraceCapture();  // captures into text()
    explicit ScopedTraceCapture(TraceSink sink);
    ~ScopedTraceCapture();
    ScopedTraceCapture(const ScopedTraceCapture&) = delete;
    ScopedTraceCapture& operator=(const ScopedTraceCapture&) = delete;

    std::string text() const;
    bool contains(std::string_view needle) const;
    void clear();

private:
    struct Buffer;
    std::shared_ptr<Buffer> mBuffer;
    TraceSink mPrevious;
};

}  // namespace platform
