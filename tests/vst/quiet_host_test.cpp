// A plug-in idling in a host says nothing: qv-vsthost runs APelko in a process of its own with the
// trace lines going where a host's go (standard output, no sink, QV_TRACE unset) for five seconds
// of the plug-in's time, and prints nothing but its own lines.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs qv-vsthost with `args`; answers its exit status and its standard output and error.
int runHost(const std::vector<std::string>& args, std::string* output) {
    const fs::path file =
        fs::temp_directory_path() / ("qv-quiet-host-" + std::to_string(::getpid()) + ".txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (std::FILE* out = std::fopen(file.c_str(), "w")) {
            ::dup2(::fileno(out), STDOUT_FILENO);
            ::dup2(::fileno(out), STDERR_FILENO);
        }
        ::unsetenv("QV_TRACE");
        std::vector<std::string> argv{QV_VSTHOST_FOR_TESTS};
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
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    *output = text.str();
    fs::remove(file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The output without the lines qv-vsthost prints itself.
std::string pluginLines(const std::string& output) {
    auto own = [](const std::string& line) {
        auto startsWith = [&](const char* text) { return line.rfind(text, 0) == 0; };
        auto endsWith = [&](const std::string& end) {
            return line.size() >= end.size() &&
                   line.compare(line.size() - end.size(), end.size(), end) == 0;
        };
        return (startsWith("simulated unit ") && endsWith(": pelko")) ||
               (startsWith("loaded APelko in ") && endsWith(" ms")) ||
               startsWith("editor 580 x 256 written to ");
    };
    std::istringstream lines(output);
    std::string line, rest;
    while (std::getline(lines, line))
        if (!own(line)) rest += line + "\n";
    return rest;
}

TEST(QuietHost, AnIdleApelkoPrintsNothing) {
    const std::string png =
        (fs::temp_directory_path() / ("qv-quiet-editor-" + std::to_string(::getpid()) + ".png"))
            .string();
    struct Row {
        const char* what;
        std::vector<std::string> args;
    } rows[] = {
        {"without a unit", {"APelko", "--virtual-time", "--trace", "--run", "5000"}},
        {"with a unit",
         {"APelko", "--simulate", "pelko", "--virtual-time", "--trace", "--run", "5000"}},
        {"with a unit and its editor open",
         {"APelko", "--simulate", "pelko", "--virtual-time", "--trace", "--run", "5000",
          "--editor-png", png}},
    };
    for (const Row& r : rows) {
        std::string output;
        EXPECT_EQ(runHost(r.args, &output), 0) << r.what << ":\n" << output;
        EXPECT_EQ(pluginLines(output), "") << r.what;
    }
    fs::remove(png);
}

}  // namespace
