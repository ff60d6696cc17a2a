// Runs qv_exit_host (exit_host.cpp) in a process of its own and answers how it ended.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vst_test {

struct ExitRun {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string output;
};

inline ExitRun runExitHost(
    const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    namespace fs = std::filesystem;
    const fs::path file =
        fs::temp_directory_path() / ("qv-exit-host-" + std::to_string(::getpid()) + ".txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (std::FILE* out = std::fopen(file.c_str(), "w")) {
            ::dup2(::fileno(out), STDOUT_FILENO);
            ::dup2(::fileno(out), STDERR_FILENO);
        }
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<std::string> argv{QV_EXIT_HOST_FOR_TESTS};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ExitRun run;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    fs::remove(file);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

inline std::string vstLibraryForExit(const std::string& name) {
    return std::string(QV_VST_DIR_FOR_TESTS) + "/" + name + "/" + name + ".so";
}

}  // namespace vst_test
