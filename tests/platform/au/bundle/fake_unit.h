// What the registry tests know of the fake bundle's components.
#pragma once

#include "platform/au/types.h"

namespace fake {

using platform::operator""_4cc;

inline constexpr platform::au::ComponentDescription kUnit{"aufx"_4cc, "TsTa"_4cc, "QvTs"_4cc, 0, 0};
inline constexpr platform::au::ComponentDescription kView{"auvw"_4cc, "TsTv"_4cc, "QvTs"_4cc, 0, 0};
inline constexpr platform::au::ComponentDescription kThrowing{"aufx"_4cc, "TsTx"_4cc, "QvTs"_4cc, 0,
                                                              0};
inline constexpr platform::au::ComponentDescription kMissingEntry{"aufx"_4cc, "TsTm"_4cc,
                                                                  "QvTs"_4cc, 0, 0};

// Parameters: 0 "Gain" (0..2, default 1), 1 "Mode" (indexed 0..2 with strings), 2 "Mix".
inline constexpr platform::au::PropertyId kTextProperty = 80000;     // fills a std::string*
inline constexpr platform::au::PropertyId kNamesProperty = 95001;    // new vector<string>*
inline constexpr platform::au::PropertyId kThrowProperty = 99999;    // throws
inline constexpr platform::au::PropertyId kCounterProperty = 70000;  // 4 bytes, read-and-clear

}  // namespace fake
