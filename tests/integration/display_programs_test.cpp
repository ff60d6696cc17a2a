// The programs on a display, as a person starts them: QV-Edit shows its main and editor windows on
// an X server and ends when the main window is closed; qv-auhost shows the editor view in a window
// and qv-vsthost a plug-in's editor in a window of its own, and each ends when it is closed.
// Without the display they were told to use, QV-Edit and qv-auhost refuse to start with a clear
// line; "auto" without one runs QV-Edit's scripted session.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/integration/program_runner.h"
#include "tests/platform/ui/x11/window_manager.h"
#include "tests/platform/ui/x11/xvfb_server.h"

namespace {

using program_test::EnvSetting;
using program_test::Program;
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

// A folder of this test program's own (other runs may share the temporary folder), removed at
// its end.
fs::path scratchFolder() {
    return fs::path(::testing::TempDir()) / ("qv-display-programs-" + std::to_string(::getpid()));
}

fs::path scratch(const std::string& name) {
    fs::create_directories(scratchFolder());
    return scratchFolder() / name;
}

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server().start(&error)) << error;
    }
    void TearDown() override {
        server().stop();
        std::error_code ec;
        fs::remove_all(scratchFolder(), ec);
    }
};
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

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
    EXPECT_EQ(wm.windowClass(main->id),
              (std::pair<std::string, std::string>{"qv-edit", "QV-Edit"}));
    // The editor opens on the simulated unit once the splash has gone.
    const auto editor = wm.waitFor("QV-Edit Editor", kStartLimit);
    ASSERT_TRUE(editor) << qvEdit.output();
    EXPECT_GT(editor->width, 0);

    wm.requestClose(main->id);
    EXPECT_EQ(qvEdit.waitForExit(kEndLimit), 0) << qvEdit.output();
    EXPECT_FALSE(wm.exists(editor->id));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A person's session ends with SIGTERM (the desktop session's end) or SIGINT (Control-C in the
// terminal it was started from) as with Quit. Its trace went to a file, said once where; the
// terminal saw no trace line, and a normal session traced no error.
TEST(ProgramsOnADisplay, QvEditKeepsItsTraceInAFileAndEndsOnASignalAsOnQuit) {
    for (const int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(number);
        WindowManager wm(server().display());
        ASSERT_TRUE(wm.ok());
        const fs::path state = scratch("state-" + std::to_string(number));
        fs::remove_all(state);
        std::vector<EnvSetting> env = displayEnv(server().display());
        env.emplace_back("XDG_STATE_HOME", state.string());
        env.emplace_back("QV_TRACE", std::nullopt);
        Program qvEdit(QV_EDIT_PROGRAM, {"--simulate", "pelko", "--display", "x11"}, env,
                       scratch("qv-edit-signal.txt"));
        ASSERT_TRUE(qvEdit.started());
        const auto editor = wm.waitFor("QV-Edit Editor", kStartLimit);
        ASSERT_TRUE(editor) << qvEdit.output();

        ASSERT_TRUE(qvEdit.signal(number));
        EXPECT_EQ(qvEdit.waitForExit(kEndLimit), 0) << qvEdit.output();
        EXPECT_FALSE(wm.exists(editor->id));
        const std::string out = qvEdit.output();
        const fs::path log = state / "qv-edit" / "qv-edit-trace.log";
        EXPECT_EQ(occurrences(out, "QV-Edit: the trace goes to " + log.string() + "\n"), 1u) << out;
        EXPECT_NE(out.find(number == SIGTERM ? "QV-Edit: SIGTERM: quitting\n"
                                             : "QV-Edit: SIGINT: quitting\n"),
                  std::string::npos)
            << out;
        // Nothing but the program's own lines on the terminal.
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("QV-Edit: ", 0), 0u) << line;
        const std::string trace = readFile(log);
        EXPECT_NE(trace.find("CountDevices"), std::string::npos) << trace;
        EXPECT_EQ(trace.find("ERROR"), std::string::npos) << trace;
    }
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
    EXPECT_EQ(wm.windowClass(window->id),
              (std::pair<std::string, std::string>{"qv-auhost", "Qv-auhost"}));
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
    EXPECT_EQ(wm.windowClass(window->id),
              (std::pair<std::string, std::string>{"qv-vsthost", "Qv-vsthost"}));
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
        {QV_EDIT_PROGRAM,
         {"--display", "x11"},
         displayEnv(std::nullopt),
         1,
         "QV-Edit: no X display is named (DISPLAY is not set)"},
        {QV_EDIT_PROGRAM,
         {"--display", "x11"},
         displayEnv(kNowhere),
         1,
         "QV-Edit: cannot open the X display \"no-x-server-here\""},
        {QV_EDIT_PROGRAM,
         {},
         displayEnv(std::nullopt, "x11"),
         1,
         "QV-Edit: no X display is named (DISPLAY is not set)"},
        {QV_EDIT_PROGRAM,
         {},
         displayEnv(kNowhere, "wayland"),
         1,
         "QV-Edit: unknown display \"wayland\" (use x11, headless or auto)"},
        {QV_AUHOST_PROGRAM,
         {"--simulate", "pelko", "--view", "--display", "x11"},
         displayEnv(std::nullopt),
         1,
         "qv-auhost: no X display is named (DISPLAY is not set)"},
        // auto without an X server: the scripted session, as without DISPLAY.
        {QV_EDIT_PROGRAM,
         {"--display", "auto", "--simulate", "pelko", "--screenshots", screenshots},
         displayEnv(kNowhere),
         0,
         "QV-Edit: no display; running the scripted session"},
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
