// One trace function for every diagnostic line the system prints.
//
// The system reports through lines on standard output ("ERROR ..." for errors). All of them go
// through trace() so a test can silence or capture them; the sink is process-wide and thread-safe.
//
// The lines are for a developer. A person running a program, or a host that loaded a plug-in,
// sees only what went wrong: by default standard output gets the ERROR lines alone (ERROR anywhere
// in the line: some of the system's error texts carry it after the class's name), and the same
// line at most once a second. QV_TRACE=all in the environment prints every line. An installed
// sink (a test's capture, a program's log file) still receives every line. A line nobody will
// see is not formatted: trace() decides from the format and its string arguments first.
#pragma once

#include <chrono>
#include <cstddef>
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

// What standard output gets when no sink is installed: the line if the rule lets it through
// (ERROR lines, each at most once a second; every line under QV_TRACE=all). A program's own sink
// calls it to keep the rule for the terminal while it logs every line elsewhere.
void printTraceLine(std::string_view line);

// True when QV_TRACE=all asks for every line (read once).
bool traceEverything();

// An ERROR line: one that carries "ERROR" anywhere.
bool isErrorLine(std::string_view line);

// The at-most-once-a-second rule for repeated lines, on the wall clock (it paces what a person
// reads, not the system's time). Remembers a bounded number of recent lines.
class TraceThrottle {
public:
    using Clock = std::chrono::steady_clock;
    explicit TraceThrottle(std::size_t remembered = 256) : mCapacity(remembered) {}
    // True when `line` was not let through in the second before `at`.
    bool admit(std::string_view line, Clock::time_point at);

private:
    struct Seen {
        Clock::time_point at;
        std::list<std::string>::iterator order;
    };
    std::size_t mCapacity;
    std::list<std::string> mOrder;  // oldest first
    std::unordered_map<std::string, Seen> mSeen;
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
