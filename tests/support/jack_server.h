// A JACK server of a test's own, which the test stops and starts again under the same name while
// programs are connected to it. The process's JACK_DEFAULT_SERVER names it while it lives (and
// the programs the test starts inherit it). The target defines its name and state folder
// (qv_use_restartable_jack_server in cmake/QvJackTestServer.cmake).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace test_support {

class RestartableJackServer {
public:
    RestartableJackServer() {
        if (const char* before = std::getenv("JACK_DEFAULT_SERVER")) mBefore = before;
        ::setenv("JACK_DEFAULT_SERVER", QV_JACK_RESTART_SERVER, 1);
    }
    ~RestartableJackServer() {
        stop();
        if (mBefore)
            ::setenv("JACK_DEFAULT_SERVER", mBefore->c_str(), 1);
        else
            ::unsetenv("JACK_DEFAULT_SERVER");
    }
    RestartableJackServer(const RestartableJackServer&) = delete;
    RestartableJackServer& operator=(const RestartableJackServer&) = delete;

    // Empty when it did what it was told, else what it said.
    std::string start() { return run("start"); }
    std::string stop() { return run("stop"); }

private:
    static std::string run(const char* action) {
        const std::filesystem::path state = QV_JACK_RESTART_STATE;
        std::filesystem::create_directories(state);
        const std::filesystem::path said = state / "said.txt";
        const std::string command = std::string(QV_JACK_SERVER_SCRIPT) + " " + action + " " +
                                    QV_JACK_RESTART_SERVER + " " + state.string() + " >" +
                                    said.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(said);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        if (status == 0) return {};
        return text.empty() ? std::string("failed") : text;
    }

    std::optional<std::string> mBefore;
};

}  // namespace test_support
