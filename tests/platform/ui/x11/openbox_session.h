// A real window manager on a test's X server: openbox, started on the display and stopped when the
// object goes, for the tests of what a program's windows do once a window manager frames them.
#pragma once

#include <sys/types.h>

#include <string>

namespace x11_test {

class OpenboxSession {
public:
    OpenboxSession() = default;
    ~OpenboxSession() { stop(); }
    OpenboxSession(const OpenboxSession&) = delete;
    OpenboxSession& operator=(const OpenboxSession&) = delete;

    // Starts openbox on `display` and returns once it manages the screen; false (with `error`)
    // when it cannot start (is the openbox package installed? scripts/deps.sh installs it).
    bool start(const std::string& display, std::string* error);
    void stop();

private:
    pid_t mPid = -1;
};

}  // namespace x11_test
