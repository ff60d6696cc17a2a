// A program as a person starts it, for the tests that run the system's programs: its own process
// with the environment the test gives, its output in a file, its end waited for without sleeping.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace program_test {

namespace fs = std::filesystem;

// An environment variable for the program: a value, or unset.
using EnvSetting = std::pair<std::string, std::optional<std::string>>;

// A program started by the test with its output in a file; stopped if it outlives the test.
class Program {
public:
    Program(const std::string& path, const std::vector<std::string>& args,
            const std::vector<EnvSetting>& env, const fs::path& output)
        : mOutput(output) {
        std::vector<std::string> argv{path};
        argv.insert(argv.end(), args.begin(), args.end());
        mPid = ::fork();
        if (mPid == 0) {
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                ::dup2(fd, STDOUT_FILENO);
                ::dup2(fd, STDERR_FILENO);
            }
            for (const auto& [name, value] : env) {
                if (value)
                    ::setenv(name.c_str(), value->c_str(), 1);
                else
                    ::unsetenv(name.c_str());
            }
            std::vector<char*> raw;
            for (auto& a : argv)
                raw.push_back(a.data());
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
        // Its end can then be waited for with poll().
        if (mPid > 0) mPidFd = static_cast<int>(::syscall(SYS_pidfd_open, mPid, 0));
    }
    ~Program() {
        if (mPid > 0) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
        if (mPidFd >= 0) ::close(mPidFd);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return mPid > 0 && mPidFd >= 0; }
    // Sends it a signal, as a terminal's Control-C (SIGINT) or a session's end (SIGTERM) does.
    bool signal(int number) { return mPid > 0 && ::kill(mPid, number) == 0; }
    // Its exit status once it has ended, or nothing when it is still running after `limit`.
    std::optional<int> waitForExit(std::chrono::milliseconds limit) {
        if (!started()) return std::nullopt;
        pollfd p{mPidFd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0) return std::nullopt;
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string output() const {
        std::ifstream in(mOutput);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path mOutput;
    pid_t mPid = -1;
    int mPidFd = -1;
};

}  // namespace program_test
