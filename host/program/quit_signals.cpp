#include "host/program/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <utility>

#include "platform/trace/trace.h"

namespace qvedit {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The pipe's writing end, for the handler (which may touch nothing else).
std::atomic<int> gWriteEnd{-1};
struct sigaction gPrevious[std::size(kSignals)];

void onSignal(int number) {
    const int saved = errno;
    const int fd = gWriteEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        // A full pipe already holds a quit: losing this byte changes nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void(int)> onSignalOnLoop)
    : mOnSignal(std::move(onSignalOnLoop)) {
    if (gWriteEnd.load() >= 0) {
        platform::trace("ERROR QuitSignals   the signals are taken already\n");
        return;
    }
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        platform::trace("ERROR QuitSignals   no pipe (errno %d)\n", errno);
        return;
    }
    mRead = ends[0];
    gWriteEnd.store(ends[1]);
    mWatch = platform::runloop::FdWatch(mRead, {[this] { drain(); }, nullptr});
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls elsewhere; the handler is given up once used, so the same signal again
    // ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &gPrevious[i]);
    mInstalled = true;
}

QuitSignals::~QuitSignals() {
    if (mInstalled)
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    mWatch.reset();
    if (mRead >= 0) {
        ::close(gWriteEnd.exchange(-1));
        ::close(mRead);
    }
}

void QuitSignals::drain() {
    unsigned char byte = 0;
    while (::read(mRead, &byte, 1) == 1) {
        if (mOnSignal) mOnSignal(byte);
    }
}

}  // namespace qvedit
