// A debug check that the toolkit is used on the main thread only: windows, views, nibs and events
// belong to the main loop (the one threading rule), and a call from the MIDI thread or any other
// would race with it. A violation is reported as an ERROR line naming the call; debug builds then
// stop the process so the fault cannot go unnoticed.
#pragma once

namespace platform::ui {

// The thread that owns the main loop (see runloop::isLoopThread).
bool isMainThread();

// Reports `what` when called off the main thread.
void checkMainThread(const char* what);

// Whether a violation stops the process (true in debug builds). Tests of the check turn it off.
void setAbortOnThreadViolation(bool on);
bool abortsOnThreadViolation();

}  // namespace platform::ui
