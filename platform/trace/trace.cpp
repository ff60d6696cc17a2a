#include "platform/trace/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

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

void emit(std::string_view text) {
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(text);
    } else {
        printTraceLine(text);
    }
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
    return line.find("ERROR") != std::string_view::npos;
}

bool TraceThrottle::admit(std::string_view line, Clock::time_point at) {
    const std::string key(line);
    if (auto found = mSeen.find(key); found != mSeen.end()) {
        if (at - found->second.at < std::chrono::seconds(1)) return false;
        found->second.at = at;
        mOrder.splice(mOrder.end(), mOrder, found->second.order);
        return true;
    }
    if (mCapacity == 0) return true;
    if (mSeen.size() >= mCapacity) {
        mSeen.erase(mOrder.front());
        mOrder.pop_front();
    }
    mOrder.push_back(key);
    mSeen.emplace(key, Seen{at, std::prev(mOrder.end())});
    return true;
}

void printTraceLine(std::string_view line) {
    std::lock_guard lock(printMutex());
    if (!traceEverything()) {
        static auto* throttle = new TraceThrottle;
        if (!isErrorLine(line) || !throttle->admit(line, TraceThrottle::Clock::now())) return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void trace(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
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
        emit(std::string_view(small, static_cast<size_t>(needed)));
        return;
    }
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    emit(std::string_view(big.data(), static_cast<size_t>(needed)));
}

void traceText(std::string_view text) {
    emit(text);
}

TraceSink setTraceSink(TraceSink sink) {
    std::lock_guard lock(sinkMutex());
    TraceSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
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
