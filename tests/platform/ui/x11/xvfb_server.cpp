/*
 * Runs Xvfb as a child process and learns which display it took. The child sends its standard
 * streams to /dev/null and writes its display number to a pipe passed with -displayfd. start reads
 * that number until a newline. stop sends SIGTERM and reaps the child, and start calls stop itself
 * when no number arrives, so a failed start leaves no child behind.
 */
#include "tests/platform/ui/x11/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace x11_test {

bool XvfbServer::start(std::string* error, int width, int height) {
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = "cannot make a pipe for Xvfb";
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = ::fork();
    if (pid < 0) {
        *error = "cannot start Xvfb (fork failed)";
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        // The server writes the display number it chose to the descriptor, then serves.
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                 "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // Set before reading so that stop can still end the child when no number arrives.
    mPid = pid;
    std::string number;
    // The parent has closed its write end, so read returns 0 once the child exits without writing,
    // for instance after execlp fails and the child exits with 127.
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos) {
        // Each wait lasts at most 20 seconds; a timeout, a poll error or end of file ends the
        // loop.
        if (::poll(&p, 1, 20000) <= 0) break;
        char buf[32];
        const auto n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    // Only digits survive here: "3\n" becomes ":3", while an empty or garbled reply counts as a
    // failed start.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        *error = "Xvfb did not start (is the xvfb package installed? scripts/deps.sh installs it)";
        stop();
        return false;
    }
    mDisplay = ":" + number;
    return true;
}

void XvfbServer::stop() {
    if (mPid <= 0) return;
    ::kill(mPid, SIGTERM);
    int status = 0;
    ::waitpid(mPid, &status, 0);
    // Marks the object stopped, so running() turns false and later stop calls, the destructor's
    // among them, do nothing.
    mPid = -1;
}

}  // namespace x11_test
