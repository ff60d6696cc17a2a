// Runs qv_exit_host (exit_host.cpp) in a process of its own and answers how it ended.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/integration/program_runner.h"

namespace vst_test {

struct ExitRun {
    int status = -1;  // the exit status, or 128 + the signal that ended it; -1: it did not end
    std::string output;
};

inline ExitRun runExitHost(
    const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    namespace fs = std::filesystem;
    const fs::path file =
        fs::temp_directory_path() / ("qv-exit-host-" + std::to_string(::getpid()) + ".txt");
    std::vector<program_test::EnvSetting> env;
    for (const auto& [name, value] : environment)
        env.emplace_back(name, value);
    ExitRun run;
    {
        program_test::Program host(QV_EXIT_HOST_FOR_TESTS, args, env, file);
        // A host that hangs in its exit is stopped when `host` goes, and the run says so.
        run.status = host.waitForExit(std::chrono::minutes(2)).value_or(-1);
        run.output = host.output();
    }
    fs::remove(file);
    return run;
}

inline std::string vstLibraryForExit(const std::string& name) {
    return std::string(QV_VST_DIR_FOR_TESTS) + "/" + name + "/" + name + ".so";
}

}  // namespace vst_test
