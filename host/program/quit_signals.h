// SIGTERM and SIGINT, turned into work on the main loop: the handler only writes the signal's
// number into a pipe that the loop watches, and the loop hands it to the program, which quits as
// its Quit menu item does (the unit leaves its GUI mode, the editor closes, the MIDI clients are
// closed as the program ends). Ending a process from a signal handler would leave a JACK client
// behind that stalls a synchronous server for many seconds.
//
// A second signal of the same kind while the first is being handled ends the process at once,
// as it would without this (a person pressing Control-C again means it).
#pragma once

#include <functional>

#include "platform/runloop/fd_watch.h"

namespace qvedit {

class QuitSignals {
public:
    // `onSignal` runs on the main loop with the signal's number. One object at a time.
    explicit QuitSignals(std::function<void(int)> onSignal);
    // The signals' earlier handling comes back.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the pipe or the handlers could not be set up (the signals then end the process
    // as they always do).
    bool installed() const { return mInstalled; }

private:
    void drain();

    std::function<void(int)> mOnSignal;
    int mRead = -1;
    platform::runloop::FdWatch mWatch;
    bool mInstalled = false;
};

}  // namespace qvedit
