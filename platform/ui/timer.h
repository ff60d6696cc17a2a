// Event-loop timers for views and sheets: the main loop's RAII Timer under the names the view code
// reads naturally, with callbacks that never let an exception reach the loop.
#pragma once

#include <chrono>
#include <functional>

#include "platform/runloop/runloop.h"

namespace platform::ui {

using EventLoopTimer = runloop::Timer;

// Seconds as the loop's duration (0.05 -> 50 ms); negative or NaN gives zero.
runloop::Duration secondsToDuration(double seconds);

// A timer that first fires after `firstDelay`, then every `interval` (zero: once). An exception
// from the callback is reported and the timer keeps running.
[[nodiscard]] EventLoopTimer installEventLoopTimer(runloop::Duration firstDelay,
                                                   runloop::Duration interval,
                                                   std::function<void()> callback);

}  // namespace platform::ui
