// One trace function for every diagnostic line the system prints.
//
// The system reports through lines on standard output ("ERROR ..." for errors). All of them go
// through trace() so a test can silence or capture them; the sink is process-wide and thread-safe.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// printf-style: the system's own lines are given as printf formats.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes an already formatted line.
void traceText(std::string_view text);

using TraceSink = std::function<void(std::string_view)>;

// Replaces the sink; an empty function restores standard output. Returns the previous sink.
TraceSink setTraceSink(TraceSink sink);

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
