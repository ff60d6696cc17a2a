// The programs on a display, as a person starts them: QV-Edit shows its main and editor windows on
// an X server and ends when the main window is closed; qv-auhost shows the editor view in a window
// and qv-vsthost a plug-in's editor in a window of its own, and each ends when it is closed.
// Without the display they were told to use, QV-Edit and qv-auhost refuse to start with a clear
// line; "auto" without one runs QV-Edit's scripted session.
#include <gtest/gtest.h>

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

#include "tests/platform/ui/x11/window_manager.h"
#include "tests/platform/ui/x11/xvfb_server.h"

namespace {

using x11_test::WindowManager;
using x11_test::XvfbServer;
namespace fs = std::filesystem;

// Real programs on the real clock (a sanitizer build is slow): generous limits, never waited out
// when things go right.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kEndLimit = std::chrono::seconds(60);

XvfbServer& server() {
    static XvfbServer s;
    return s;
}

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server().start(&error)) << error;
    }
    void TearDown() override { server().stop(); }
};
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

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

fs::path scratch(const std::string& name) {
    const fs::path dir = fs::path(::testing::TempDir()) / "qv-display-programs";
    fs::create_directories(dir);
    return dir / name;
}

// Every display setting a program inherits, replaced: only what the row names counts.
std::vector<EnvSetting> displayEnv(std::optional<std::string> display,
                                   std::optional<std::string> qvDisplay = std::nullopt) {
    return {{"DISPLAY", std::move(display)}, {"QV_DISPLAY", std::move(qvDisplay)}};
}

TEST(ProgramsOnADisplay, QvEditShowsItsWindowsUntilTheMainWindowIsClosed) {
    WindowManager wm(server().display());
    ASSERT_TRUE(wm.ok());
    Program qvEdit(QV_EDIT_PROGRAM, {"--simulate", "pelko", "--display", "x11"},
                   displayEnv(server().display()), scratch("qv-edit.txt"));
    ASSERT_TRUE(qvEdit.started());
    const auto main = wm.waitFor("QV-Edit", kStartLimit);
    ASSERT_TRUE(main) << qvEdit.output();
    // The editor opens on the simulated unit once the splash has gone.
    const auto editor = wm.waitFor("QV-Edit Editor", kStartLimit);
    ASSERT_TRUE(editor) << qvEdit.output();
    EXPECT_GT(editor->width, 0);

    wm.requestClose(main->id);
    EXPECT_EQ(qvEdit.waitForExit(kEndLimit), 0) << qvEdit.output();
    EXPECT_FALSE(wm.exists(editor->id));
}

TEST(ProgramsOnADisplay, QvAuhostShowsTheViewUntilItsWindowIsClosed) {
    WindowManager wm(server().display());
    ASSERT_TRUE(wm.ok());
    const fs::path png = scratch("auhost-view-x11.png");
    fs::remove(png);
    Program auhost(QV_AUHOST_PROGRAM,
                   {"--simulate", "pelko", "--display", "x11", "--view", "--png", png.string()},
                   displayEnv(server().display()), scratch("qv-auhost.txt"));
    ASSERT_TRUE(auhost.started());
    const auto window = wm.waitFor("qv-auhost", kStartLimit);
    ASSERT_TRUE(window) << auhost.output();
    EXPECT_GT(window->width, 0);

    wm.requestClose(window->id);
    EXPECT_EQ(auhost.waitForExit(kEndLimit), 0) << auhost.output();
    EXPECT_NE(auhost.output().find("view: window closed"), std::string::npos) << auhost.output();
    EXPECT_TRUE(fs::exists(png));
    EXPECT_FALSE(wm.exists(window->id));
}

TEST(ProgramsOnADisplay, QvVsthostShowsTheEditorUntilItsWindowIsClosed) {
    WindowManager wm(server().display());
    ASSERT_TRUE(wm.ok());
    // Ten minutes to show it: only the person's close ends it in time.
    Program vsthost(QV_VSTHOST_PROGRAM, {"APelko", "--simulate", "pelko", "--window", "600"},
                    displayEnv(server().display()), scratch("qv-vsthost.txt"));
    ASSERT_TRUE(vsthost.started());
    const auto window = wm.waitFor("Norvane Pelko - qv-vsthost", kStartLimit);
    ASSERT_TRUE(window) << vsthost.output();
    EXPECT_GT(window->width, 0);

    wm.requestClose(window->id);
    EXPECT_EQ(vsthost.waitForExit(kEndLimit), 0) << vsthost.output();
    EXPECT_NE(vsthost.output().find("window closed"), std::string::npos) << vsthost.output();
    EXPECT_FALSE(wm.exists(window->id));
}

// No server answers to this name (it cannot even be read as a display name).
constexpr const char* kNowhere = "no-x-server-here";

TEST(ProgramsWithoutTheirDisplay, RefuseToStartOrRunWithoutOneAsTheyWereTold) {
    struct Row {
        const char* program;
        std::vector<std::string> args;
        std::vector<EnvSetting> env;
        int status;
        std::string line;
    };
    const std::string screenshots = scratch("auto-session").string();
    const Row rows[] = {
        {QV_EDIT_PROGRAM, {"--display", "x11"}, displayEnv(std::nullopt), 1,
         "QV-Edit: no X display is named (DISPLAY is not set)"},
        {QV_EDIT_PROGRAM, {"--display", "x11"}, displayEnv(kNowhere), 1,
         "QV-Edit: cannot open the X display \"no-x-server-here\""},
        {QV_EDIT_PROGRAM, {}, displayEnv(std::nullopt, "x11"), 1,
         "QV-Edit: no X display is named (DISPLAY is not set)"},
        {QV_EDIT_PROGRAM, {}, displayEnv(kNowhere, "wayland"), 1,
         "QV-Edit: unknown display \"wayland\" (use x11, headless or auto)"},
        {QV_AUHOST_PROGRAM, {"--simulate", "pelko", "--view", "--display", "x11"},
         displayEnv(std::nullopt), 1, "qv-auhost: no X display is named (DISPLAY is not set)"},
        // auto without an X server: the scripted session, as without DISPLAY.
        {QV_EDIT_PROGRAM,
         {"--display", "auto", "--simulate", "pelko", "--screenshots", screenshots},
         displayEnv(kNowhere), 0, "QV-Edit: no display; running the scripted session"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Program program(row.program, row.args, row.env,
                        scratch("without-" + std::to_string(++n) + ".txt"));
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.waitForExit(kEndLimit), row.status) << program.output();
        EXPECT_NE(program.output().find(row.line), std::string::npos) << program.output();
    }
}

}  // namespace
