// A virtual X server (Xvfb) for the display tests and benchmarks: started on a display number the
// server picks itself (so parallel runs never collide), stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace x11_test {

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server with one screen of that size; false (with `error`) when it cannot start.
    bool start(std::string* error, int width = 1280, int height = 1024);
    // Ends the server (its clients lose their connection).
    void stop();
    bool running() const { return mPid > 0; }
    // ":N"
    const std::string& display() const { return mDisplay; }

private:
    pid_t mPid = -1;
    std::string mDisplay;
};

}  // namespace x11_test
