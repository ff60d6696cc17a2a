#include "platform/trace/trace.h"

#include <printf.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr const char* kErrorWord = "ERROR";
// A place shows at most one line in this long.
constexpr auto kPlaceInterval = std::chrono::seconds(1);

// Whether a sink is installed (it takes every line). Constant-initialised with a trivial
// destructor: any thread may read it until the process ends.
constinit std::atomic<bool> sinkInstalled{false};

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

// The sink and the throttle are never destroyed: MIDI and loop threads may still trace while the
// process runs its exit handlers, after function-local statics would have gone.
TraceSink& currentSink() {
    static auto* sink = new TraceSink;
    return *sink;
}

std::mutex& printMutex() {
    static std::mutex m;
    return m;
}

// The terminal's places; with printMutex held.
TraceThrottle& terminalThrottle() {
    static auto* throttle = new TraceThrottle;
    return *throttle;
}

// The line this thread is handing to the sink (or the terminal), and the place it was made at,
// so the sink's printTraceLine of that line counts it for its place.
struct Handing {
    const char* text = nullptr;
    std::string_view place;
};
constinit thread_local Handing tHanding{};

class HandingScope {
public:
    HandingScope(std::string_view text, std::string_view place)
        : mPrevious(std::exchange(tHanding, Handing{text.data(), place})) {}
    ~HandingScope() { tHanding = mPrevious; }
    HandingScope(const HandingScope&) = delete;
    HandingScope& operator=(const HandingScope&) = delete;

private:
    Handing mPrevious;
};

void emit(std::string_view text, std::string_view place) {
    std::lock_guard lock(sinkMutex());
    const HandingScope handing(text, place);
    if (currentSink()) {
        currentSink()(text);
    } else {
        printTraceLine(text);
    }
}

// Whether the terminal leaves out a line of `place` now (counting it), so it need not be made.
bool terminalLeavesOut(std::string_view place) {
    std::lock_guard lock(printMutex());
    return terminalThrottle().leavesOut(place, TraceThrottle::Clock::now());
}

}  // namespace

bool traceEverything() {
    static const bool all = [] {
        const char* value = std::getenv("QV_TRACE");
        return value && std::strcmp(value, "all") == 0;
    }();
    return all;
}

bool isErrorLine(std::string_view line) {
    return line.find(kErrorWord) != std::string_view::npos;
}

bool TraceThrottle::admit(std::string_view place, Clock::time_point at, std::uint64_t* leftOut) {
    if (leftOut) *leftOut = 0;
    if (auto found = mSeen.find(place); found != mSeen.end()) {
        Seen& seen = found->second;
        if (at - seen.at < kPlaceInterval) {
            ++seen.leftOut;
            return false;
        }
        if (leftOut) *leftOut = seen.leftOut;
        seen.leftOut = 0;
        seen.at = at;
        mOrder.splice(mOrder.end(), mOrder, seen.order);
        return true;
    }
    if (mCapacity == 0) return true;
    if (mSeen.size() >= mCapacity) {
        mSeen.erase(mSeen.find(std::string_view(mOrder.front())));
        mOrder.pop_front();
    }
    mOrder.emplace_back(place);
    mSeen.emplace(mOrder.back(), Seen{at, 0, std::prev(mOrder.end())});
    return true;
}

bool TraceThrottle::leavesOut(std::string_view place, Clock::time_point at) {
    const auto found = mSeen.find(place);
    if (found == mSeen.end() || at - found->second.at >= kPlaceInterval) return false;
    ++found->second.leftOut;
    return true;
}

void printTraceLine(std::string_view line, std::FILE* to) {
    // The line trace() is handing on keeps its place; any other text is a place of its own.
    const std::string_view place =
        tHanding.text && tHanding.text == line.data() ? tHanding.place : line;
    std::lock_guard lock(printMutex());
    std::uint64_t leftOut = 0;
    if (!traceEverything()) {
        if (!isErrorLine(line) ||
            !terminalThrottle().admit(place, TraceThrottle::Clock::now(), &leftOut))
            return;
    }
    std::fwrite(line.data(), 1, line.size(), to);
    if (leftOut > 0)
        std::fprintf(to,
                     "(%llu more lines from the place of the line above were left out before it)\n",
                     static_cast<unsigned long long>(leftOut));
    std::fflush(to);
}

namespace {

// What the arguments of a format can bring into its line.
enum class FormatText {
    none,     // numbers and pointers only: no letters come from the arguments
    strings,  // plain "%s" arguments (whole, terminated strings) besides those
    unknown,  // characters, wide text, "%m", a string with a precision, positional arguments
};

FormatText textOfArguments(const char* format) {
    FormatText text = FormatText::none;
    for (const char* p = std::strchr(format, '%'); p; p = std::strchr(p, '%')) {
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        bool precision = false;
        for (; *p && std::strchr("-+ #0'123456789*.$hlLqjzt", *p); ++p) {
            if (*p == '$') return FormatText::unknown;
            if (*p == '.') precision = true;
            if (*p == 'l' && p[1] == 's') return FormatText::unknown;  // wide text
        }
        switch (*p) {
            case 's':
                if (precision) return FormatText::unknown;  // may be a buffer without an end
                text = FormatText::strings;
                break;
            case 'c':
            case 'C':
            case 'S':
            case 'm':
                return FormatText::unknown;
            case '\0':
                return text;
            default:
                break;
        }
    }
    return text;
}

// Whether some string argument holds ERROR; `args` is left as it was. False when the arguments'
// types cannot all be read (the caller then formats the line to know).
bool stringArgumentCarriesError(const char* format, va_list args, bool* readable) {
    int types[16];
    const std::size_t count = ::parse_printf_format(format, std::size(types), types);
    *readable = count <= std::size(types);
    if (!*readable) return false;
    va_list walk;
    va_copy(walk, args);
    bool carries = false;
    for (std::size_t i = 0; i < count && *readable && !carries; ++i) {
        const int type = types[i];
        if (type & PA_FLAG_PTR) {
            va_arg(walk, void*);
            continue;
        }
        switch (type & ~PA_FLAG_MASK) {
            case PA_INT:
                if (type & PA_FLAG_LONG_LONG)
                    va_arg(walk, long long);
                else if (type & PA_FLAG_LONG)
                    va_arg(walk, long);
                else
                    va_arg(walk, int);
                break;
            case PA_STRING:
                if (const char* string = va_arg(walk, const char*))
                    carries = std::strstr(string, kErrorWord) != nullptr;
                break;
            case PA_POINTER:
                va_arg(walk, void*);
                break;
            case PA_FLOAT:
            case PA_DOUBLE:
                if (type & PA_FLAG_LONG_DOUBLE)
                    va_arg(walk, long double);
                else
                    va_arg(walk, double);
                break;
            default:
                *readable = false;
                break;
        }
    }
    va_end(walk);
    return carries;
}

// Whether the line `format` makes carries ERROR, told before it is made: in the format's own
// text, or in a string argument; unknown when only the made line can tell.
enum class ErrorWord { absent, present, unknown };

ErrorWord errorWordOf(const char* format, va_list args) {
    if (std::strstr(format, kErrorWord)) return ErrorWord::present;
    switch (textOfArguments(format)) {
        case FormatText::none:
            return ErrorWord::absent;
        case FormatText::unknown:
            return ErrorWord::unknown;
        case FormatText::strings:
            break;
    }
    bool readable = true;
    const bool carries = stringArgumentCarriesError(format, args, &readable);
    if (carries) return ErrorWord::present;
    return readable ? ErrorWord::absent : ErrorWord::unknown;
}

}  // namespace

void trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // A sink takes every line, and QV_TRACE=all prints every line. Otherwise the terminal shows
    // only a line that carries ERROR, and none of a place that showed one in the last second: a
    // line it will not show is not made.
    if (!sinkInstalled.load(std::memory_order_acquire) && !traceEverything()) {
        const ErrorWord word = errorWordOf(format, args);
        if (word == ErrorWord::absent ||
            (word == ErrorWord::present && terminalLeavesOut(format))) {
            va_end(args);
            return;
        }
    }
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(copy);
        return;
    }
    if (static_cast<size_t>(needed) < sizeof small) {
        va_end(copy);
        emit(std::string_view(small, static_cast<size_t>(needed)), format);
        return;
    }
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    emit(std::string_view(big.data(), static_cast<size_t>(needed)), format);
}

void traceText(std::string_view text) {
    emit(text, text);
}

TraceSink setTraceSink(TraceSink sink) {
    std::lock_guard lock(sinkMutex());
    TraceSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    sinkInstalled.store(static_cast<bool>(currentSink()), std::memory_order_release);
    return previous;
}

struct ScopedTraceCapture::Buffer {
    mutable std::mutex mutex;
    std::string text;
};

ScopedTraceCapture::ScopedTraceCapture() : mBuffer(std::make_shared<Buffer>()) {
    std::weak_ptr<Buffer> weak = mBuffer;
    mPrevious = setTraceSink([weak](std::string_view text) {
        if (auto buffer = weak.lock()) {
            std::lock_guard lock(buffer->mutex);
            buffer->text.append(text);
        }
    });
}

ScopedTraceCapture::ScopedTraceCapture(TraceSink sink) : mPrevious(setTraceSink(std::move(sink))) {}

ScopedTraceCapture::~ScopedTraceCapture() {
    setTraceSink(std::move(mPrevious));
}

std::string ScopedTraceCapture::text() const {
    if (!mBuffer) return {};
    std::lock_guard lock(mBuffer->mutex);
    return mBuffer->text;
}

bool ScopedTraceCapture::contains(std::string_view needle) const {
    return text().find(needle) != std::string::npos;
}

void ScopedTraceCapture::clear() {
    if (!mBuffer) return;
    std::lock_guard lock(mBuffer->mutex);
    mBuffer->text.clear();
}

}  // namespace platform
