// Runs qv-simunit as a child process and talks to its console: how tests and benchmarks put a
// simulated unit behind real MIDI ports in a process of its own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace simunit {

class UnitProcess {
public:
    using Duration = std::chrono::milliseconds;

    // Starts `program` (qv-simunit) with `args` and waits until it says it is ready; nothing, and
    // `error` with what it printed, when it ends or stays silent first.
    static std::unique_ptr<UnitProcess> start(const std::string& program,
                                              const std::vector<std::string>& args,
                                              std::string* error,
                                              Duration timeout = std::chrono::seconds(30));
    // Asks it to quit, and kills it when it does not within a few seconds.
    ~UnitProcess();
    UnitProcess(const UnitProcess&) = delete;
    UnitProcess& operator=(const UnitProcess&) = delete;

    // Sends one console command and waits for the next line that starts with `replyPrefix` (or
    // "error"); the line, or nothing when the time ran out or the process ended.
    std::optional<std::string> ask(const std::string& command, const std::string& replyPrefix,
                                   Duration timeout = std::chrono::seconds(10));
    // Ends it at once (SIGTERM: it closes its ports without sending what it still had to send),
    // as a unit whose cable is pulled, and waits until it is gone; SIGKILL if it lingers.
    void terminate();
    bool running();
    pid_t pid() const { return mPid; }
    // Everything it printed so far.
    std::string output();

private:
    UnitProcess() = default;
    void readLoop();
    bool write(const std::string& text);
    std::optional<std::string> waitForLine(const std::string& prefix, Duration timeout);
    bool reap(Duration timeout);

    pid_t mPid = -1;
    int mToChild = -1;
    int mFromChild = -1;
    std::thread mReader;

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<std::string> mLines;  // not yet taken by a wait
    std::string mOutput;
    bool mEnded = false;  // its output closed
    bool mReaped = false;
};

}  // namespace simunit
