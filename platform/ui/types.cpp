/*
 * Supplies the out-of-line parts of the basic types: the text of a control ID, ControlData's
 * conversions to a 32-bit word or a string, and the seconds-to-duration and timer helpers declared
 * in timer.h.
 */
#include <cstdio>
#include <type_traits>

#include "platform/runloop/runloop.h"
#include "platform/ui/control_data.h"
#include "platform/ui/timer.h"
#include "platform/ui/types.h"

namespace platform::ui {

std::string controlIDText(const ControlID& cid) {
    std::string s = "'";
    s += fourCharCodeText(cid.signature);
    s += "'/";
    s += std::to_string(cid.id);
    return s;
}

namespace {

template <class T>
bool readAs(const ControlData& d, std::optional<std::uint32_t>& out) {
    const T* v = d.get<T>();
    if (v) out = static_cast<std::uint32_t>(*v);
    return v != nullptr;
}

// The value as a 32-bit word when `d` holds one of the types (wider values are truncated).
template <class... Ts>
std::optional<std::uint32_t> firstIntegral(const ControlData& d) {
    // The || fold tries the types in the listed order and stops at the first one held; for
    // example, an int32 of -1 comes out as 0xFFFFFFFF.
    std::optional<std::uint32_t> out;
    (readAs<Ts>(d, out) || ...);
    return out;
}

}  // namespace

std::optional<std::uint32_t> ControlData::asUInt32() const {
    return firstIntegral<std::uint32_t, std::int32_t, int, unsigned, long, unsigned long, long long,
                         unsigned long long, std::int16_t, std::uint16_t, std::int8_t, std::uint8_t,
                         bool, char>(*this);
}

std::optional<std::string> ControlData::asString() const {
    if (const auto* s = get<std::string>()) return *s;
    // A null C string gives an empty string.
    if (const auto* c = get<const char*>()) return *c ? std::string(*c) : std::string();
    if (const auto* b = get<Bytes>()) return std::string(b->begin(), b->end());
    return std::nullopt;
}

runloop::Duration secondsToDuration(double seconds) {
    // Written as !(seconds > 0) so that NaN, zero and negatives all give zero.
    if (!(seconds > 0)) return runloop::Duration::zero();
    // Caps huge values, infinity included, before the cast.
    if (seconds > 1e9) seconds = 1e9;
    return std::chrono::duration_cast<runloop::Duration>(std::chrono::duration<double>(seconds));
}

EventLoopTimer installEventLoopTimer(runloop::Duration firstDelay, runloop::Duration interval,
                                     std::function<void()> callback) {
    // The main loop reports and contains whatever the callback throws.
    return EventLoopTimer(firstDelay, interval, [cb = std::move(callback)] {
        // An empty callback is never called.
        if (cb) cb();
    });
}

}  // namespace platform::ui
