/*
 * Starts the unit program as a child whose stdin is a pipe this object writes console commands
 * into, and whose stdout and stderr share one pipe that a reader thread drains. The reader keeps
 * every byte as a transcript and splits the stream at newlines, queueing lines under the mutex and
 * waking waiters; waitForLine takes queued lines in order and drops those that match neither the
 * wanted prefix nor "error". mPid and mReaped together let reap, terminate, running and the
 * destructor skip a child that is already gone. start returns only after the ready line, so ask
 * always follows it.
 */
#include "tools/simunit/unit_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace simunit {
namespace {

// How long a unit that was told to quit gets before it is killed.
constexpr auto kQuitGrace = std::chrono::seconds(5);

}  // namespace

std::unique_ptr<UnitProcess> UnitProcess::start(const std::string& program,
                                                const std::vector<std::string>& args,
                                                std::string* error, Duration timeout) {
    // Both pipes are close-on-exec, so the child keeps only the ends duplicated onto its standard
    // descriptors, which dup2 leaves open across exec.
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) {
        if (error) *error = std::strerror(errno);
        return nullptr;
    }
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        if (error) *error = std::strerror(errno);
        ::close(toChild[0]);
        ::close(toChild[1]);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // Made before spawning so posix_spawn can store the child's pid straight into mPid.
    std::unique_ptr<UnitProcess> p(new UnitProcess);
    const int spawned =
        ::posix_spawn(&p->mPid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // The parent has already closed the child's ends, so once the child exits no writer is left on
    // the output pipe and the reader sees end of file.
    p->mToChild = toChild[1];
    p->mFromChild = fromChild[0];
    if (spawned != 0) {
        if (error) *error = program + ": " + std::strerror(spawned);
        // With no child, the destructor must neither send quit nor wait.
        p->mPid = -1;
        return nullptr;
    }
    // The raw pointer stays valid because the destructor joins this thread before the object goes
    // away.
    p->mReader = std::thread([raw = p.get()] { raw->readLoop(); });
    // On failure the null return drops p, whose destructor asks the child to quit and collects it.
    if (!p->waitForLine("ready:", timeout)) {
        if (error) *error = "qv-simunit did not become ready: " + p->output();
        return nullptr;
    }
    return p;
}

UnitProcess::~UnitProcess() {
    // Quit first, then SIGKILL; each wait lasts up to five seconds, so the destructor can block
    // for about ten.
    if (mPid > 0 && !mReaped) {
        write("quit\n");
        if (!reap(kQuitGrace)) {
            ::kill(mPid, SIGKILL);
            reap(kQuitGrace);
        }
    }
    // Closing stdin before joining lets the child see end of input; the reader ends only when the
    // child's output closes, and mFromChild is closed after the join so the thread never reads a
    // closed descriptor.
    if (mToChild >= 0) ::close(mToChild);
    if (mReader.joinable()) mReader.join();
    if (mFromChild >= 0) ::close(mFromChild);
}

void UnitProcess::readLoop() {
    std::string partial;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(mFromChild, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero means end of file: the child and every copy of its output end have closed.
        if (n <= 0) break;
        std::lock_guard lock(mMutex);
        mOutput.append(buffer, static_cast<std::size_t>(n));
        partial.append(buffer, static_cast<std::size_t>(n));
        // Bytes after the last newline stay in partial until more arrive; reading "ok\nre" queues
        // "ok" and keeps "re".
        for (std::size_t eol; (eol = partial.find('\n')) != std::string::npos;) {
            mLines.push_back(partial.substr(0, eol));
            partial.erase(0, eol + 1);
        }
        mChanged.notify_all();
    }
    std::lock_guard lock(mMutex);
    mEnded = true;
    mChanged.notify_all();
}

bool UnitProcess::write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(mToChild, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> UnitProcess::waitForLine(const std::string& prefix, Duration timeout) {
    std::unique_lock lock(mMutex);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (!mLines.empty()) {
            std::string line = std::move(mLines.front());
            mLines.pop_front();
            // Lines that match neither are taken and dropped, so each wait sees only output that
            // follows the previous wait's answer.
            if (line.compare(0, prefix.size(), prefix) == 0 || line.compare(0, 5, "error") == 0)
                return line;
        }
        if (mEnded) return std::nullopt;
        // Lines that arrive together with the timeout are still checked on the next pass before
        // giving up.
        if (mChanged.wait_until(lock, deadline) == std::cv_status::timeout && mLines.empty())
            return std::nullopt;
    }
}

std::optional<std::string> UnitProcess::ask(const std::string& command,
                                            const std::string& replyPrefix, Duration timeout) {
    if (!write(command + "\n")) return std::nullopt;
    return waitForLine(replyPrefix, timeout);
}

bool UnitProcess::reap(Duration timeout) {
    if (mReaped) return true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(mPid, &status, WNOHANG);
        // ECHILD means the child was already collected, which counts as gone.
        if (r == mPid || (r < 0 && errno == ECHILD)) {
            mReaped = true;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Polls with WNOHANG every 5 ms rather than blocking, so the deadline holds.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void UnitProcess::terminate() {
    if (mPid <= 0 || mReaped) return;
    ::kill(mPid, SIGTERM);
    if (!reap(kQuitGrace)) {
        ::kill(mPid, SIGKILL);
        reap(kQuitGrace);
    }
}

bool UnitProcess::running() {
    if (mPid <= 0 || mReaped) return false;
    int status = 0;
    const pid_t r = ::waitpid(mPid, &status, WNOHANG);
    // Collecting the exit here marks it reaped, so later reap and terminate calls return at once.
    if (r == mPid) mReaped = true;
    return !mReaped;
}

std::string UnitProcess::output() {
    std::lock_guard lock(mMutex);
    return mOutput;
}

}  // namespace simunit
