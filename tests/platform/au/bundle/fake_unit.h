// What the registry tests know of the fake bundle's components.
#pragma once

#include "platform/au/types.h"

namespace fake {

inline constexpr platform::au::ComponentDescription kUnit{
    platform::au::fourCC("aufx"), platform::au::fourCC("TsTa"), platform::au::fourCC("QvTs"), 0, 0};
inline constexpr platform::au::ComponentDescription kView{
    platform::au::fourCC("auvw"), platform::au::fourCC("TsTv"), platform::au::fourCC("QvTs"), 0, 0};
inline constexpr platform::au::ComponentDescription kThrowing{
    platform::au::fourCC("aufx"), platform::au::fourCC("TsTx"), platform::au::fourCC("QvTs"), 0, 0};
inline constexpr platform::au::ComponentDescription kMissingEntry{
    platform::au::fourCC("aufx"), platform::au::fourCC("TsTm"), platform::au::fourCC("QvTs"), 0, 0};

// Parameters: 0 "Gain" (0..2, default 1), 1 "Mode" (indexed 0..2 with strings), 2 "Mix".
inline constexpr platform::au::PropertyId kTextProperty = 80000;     // fills a std::string*
inline constexpr platform::au::PropertyId kNamesProperty = 95001;    // new vector<string>*
inline constexpr platform::au::PropertyId kThrowProperty = 99999;    // throws
inline constexpr platform::au::PropertyId kCounterProperty = 70000;  // 4 bytes, read-and-clear

}  // namespace fake
