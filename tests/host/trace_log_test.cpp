// QV-Edit's trace file: which folder it goes to, that every line reaches it, and that a folder or
// file put there by someone else (or a symbolic link) is not used.
#include "host/program/trace_log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/trace/trace.h"

namespace {

namespace fs = std::filesystem;
using qvedit::TraceLog;
using qvedit::TraceLogEnvironment;

// Reads the whole file into a string through stream-buffer iterators; a file that cannot be opened
// reads as empty, which the later comparisons then report as a mismatch.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses lstat so that a symbolic link reports its own mode rather than its target's, and masks with
// 0777 so only the permission bits are compared, e.g. a private regular file gives 0600u; the
// zeroed stat struct makes a missing path give 0.
unsigned permissions(const fs::path& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// Each row is an environment and the folders expected in order of preference; an absolute state
// home gives "<state home>/qv-edit", an empty or relative one falls back to
// "<home>/.local/state/qv-edit", a relative home is skipped, and the temporary folder always comes
// last.
TEST(TraceLogFolders, StateHomeElseHomeThenTheTemporaryFolder) {
    const struct {
        const char* what;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::vector<fs::path> folders;
    } rows[] = {
        {"state home", "/s/state", "/h", {"/s/state/qv-edit", "/t/qv-edit-1000"}},
        {"home", std::nullopt, "/h", {"/h/.local/state/qv-edit", "/t/qv-edit-1000"}},
        {"empty state home", "", "/h", {"/h/.local/state/qv-edit", "/t/qv-edit-1000"}},
        {"relative state home", "state", "/h", {"/h/.local/state/qv-edit", "/t/qv-edit-1000"}},
        {"neither", std::nullopt, std::nullopt, {"/t/qv-edit-1000"}},
        {"relative home", std::nullopt, "h", {"/t/qv-edit-1000"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh environment per row, so no field set by an earlier row carries over.
        TraceLogEnvironment e;
        e.xdgStateHome = row.xdg;
        e.home = row.home;
        // With the temporary folder "/t" and user 1000, the last expected folder is
        // "/t/qv-edit-1000" in every row.
        e.temporary = "/t";
        e.user = 1000;
        EXPECT_EQ(qvedit::traceLogFolders(e), row.folders);
    }
}

// Gives each test its own root under the test framework's temporary directory, named with the
// process id and the test name so that parallel runs and separate tests never share files.
class TraceLogFile : public ::testing::Test {
protected:
    void SetUp() override {
        mRoot = fs::path(::testing::TempDir()) /
                ("qv-trace-log-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything a crashed earlier run left under the same name before the tree is
        // rebuilt.
        fs::remove_all(mRoot);
        // Only "tmp" is created; the state and home folders do not exist yet, so opening the log
        // has to create the state folder itself.
        fs::create_directories(mRoot / "tmp");
        mEnvironment.xdgStateHome = (mRoot / "state").string();
        mEnvironment.home = (mRoot / "home").string();
        mEnvironment.temporary = mRoot / "tmp";
        // The real user id, so that the temporary folder the code computes matches
        // temporaryFolder().
        mEnvironment.user = ::getuid();
    }
    void TearDown() override { fs::remove_all(mRoot); }

    fs::path stateFolder() const { return mRoot / "state" / "qv-edit"; }
    fs::path temporaryFolder() const {
        // Mirrors the "qv-edit-<user>" name seen in the folder table, here under the fixture's own
        // "tmp".
        return mRoot / "tmp" / ("qv-edit-" + std::to_string(::getuid()));
    }

    fs::path mRoot;
    TraceLogEnvironment mEnvironment;
};

TEST_F(TraceLogFile, EveryLineGoesToAFileOnlyTheUserMayRead) {
    {
        std::string error;
        const auto log = TraceLog::open(mEnvironment, &error);
        ASSERT_TRUE(log) << error;
        EXPECT_EQ(log->path(), stateFolder() / qvedit::kTraceLogName);
        platform::trace("AppController::midiDevTimer tick %d\n", 1);
        platform::trace("ERROR something went wrong\n");
    }
    EXPECT_EQ(readFile(stateFolder() / qvedit::kTraceLogName),
              "AppController::midiDevTimer tick 1\nERROR something went wrong\n");
    // The folder must be private to the user (0700) and the file readable and writable only by the
    // user (0600).
    EXPECT_EQ(permissions(stateFolder()), 0700u);
    EXPECT_EQ(permissions(stateFolder() / qvedit::kTraceLogName), 0600u);
    // The file is closed and the trace is back where it was.
    const platform::ScopedTraceCapture capture;
    platform::trace("after\n");
    EXPECT_EQ(capture.text(), "after\n");
    EXPECT_EQ(readFile(stateFolder() / qvedit::kTraceLogName).find("after"), std::string::npos);
}

// Each start begins a file of its own and keeps the last run's (one that crashed included) as the
// earlier file: two files at most.
TEST_F(TraceLogFile, ANewStartKeepsTheLastRunsFileAsTheEarlierOne) {
    // Sorting makes the comparison below independent of directory order; the expected pair is
    // written in that sorted order.
    auto files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(stateFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Each iteration opens a log and destroys it before the next, so the first run's file is gone
    // after the third start.
    for (const char* line : {"first run\n", "second run\n", "third run\n"}) {
        std::string error;
        const auto log = TraceLog::open(mEnvironment, &error);
        ASSERT_TRUE(log) << error;
        platform::traceText(line);
    }
    EXPECT_EQ(readFile(stateFolder() / qvedit::kTraceLogName), "third run\n");
    EXPECT_EQ(readFile(stateFolder() / qvedit::kTraceLogEarlierName), "second run\n");
    EXPECT_EQ(files(),
              (std::vector<std::string>{qvedit::kTraceLogName, qvedit::kTraceLogEarlierName}));
    EXPECT_EQ(permissions(stateFolder() / qvedit::kTraceLogEarlierName), 0600u);
}

// A unit flooding the editor with frames traces lines quickly: the folder keeps the latest of
// them, in at most two files of 4 MB; the next start keeps the last of them as the earlier file.
TEST_F(TraceLogFile, AFloodOfLinesKeepsTheLatestInBoundedFiles) {
    const fs::path current = stateFolder() / "qv-edit-trace.log";
    const fs::path earlier = stateFolder() / "qv-edit-trace.log.1";
    // Each line is 33 characters of name, a space, 6 digits, a space, 90 fillers and a newline,
    // 132 bytes, so 150000 lines come to about 19.8 MB, several times the 8 MB the folder may
    // hold.
    constexpr int kLines = 150000;  // about 20 MB
    const std::string filler(90, 'x');
    {
        std::string error;
        const auto log = TraceLog::open(mEnvironment, &error);
        ASSERT_TRUE(log) << error;
        for (int i = 0; i < kLines; ++i)
            platform::trace("XDeviceMsgBase::ProcessMIDIPacket %06d %s\n", i, filler.c_str());
    }
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(stateFolder()))
        bytes += entry.file_size();
    // Two files of at most 4 MB each bound the whole folder.
    EXPECT_LE(bytes, 8u * 1024 * 1024);
    EXPECT_LE(fs::file_size(current), 4u * 1024 * 1024);

    // What is kept runs without a gap from the earlier file into the current one, up to the last
    // line traced.
    std::istringstream kept(readFile(earlier) + readFile(current));
    std::vector<int> numbers;
    std::string word;
    // Reading word, number, word splits each line into the name, its counter and the filler, and
    // stops at the end of the text.
    for (int number = 0; kept >> word >> number >> word;)
        numbers.push_back(number);
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), kLines - 1);
    // A first number above 0 shows that the oldest lines were dropped rather than the newest.
    EXPECT_GT(numbers.front(), 0);
    for (std::size_t i = 1; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], numbers[i - 1] + 1) << "a gap after line " << numbers[i - 1];
    EXPECT_EQ(permissions(earlier), 0600u);
    EXPECT_EQ(permissions(current), 0600u);

    // Taken before the next start, which must move the current file to the earlier name and begin
    // an empty one.
    const std::string last = readFile(current);
    std::string error;
    const auto next = TraceLog::open(mEnvironment, &error);
    ASSERT_TRUE(next) << error;
    EXPECT_EQ(readFile(earlier), last);
    EXPECT_EQ(fs::file_size(current), 0u);
}

TEST_F(TraceLogFile, WhatIsNotTheUsersOwnIsNotUsed) {
    // The target of the planted link lies outside the state folder; its content must still read
    // "keep" afterwards.
    const fs::path elsewhere = mRoot / "elsewhere";
    const struct {
        const char* what;
        std::function<void()> plant;
    } rows[] = {
        {"a symbolic link in place of the file",
         [&] {
             fs::create_directories(stateFolder());
             ::chmod(stateFolder().c_str(), 0700);
             std::ofstream(elsewhere) << "keep";
             fs::create_symlink(elsewhere, stateFolder() / qvedit::kTraceLogName);
         }},
        {"a symbolic link in place of the folder",
         [&] {
             fs::create_directories(mRoot / "state");
             fs::create_directories(mRoot / "other");
             fs::create_directory_symlink(mRoot / "other", stateFolder());
         }},
        {"a folder others may write to",
         [&] {
             fs::create_directories(stateFolder());
             ::chmod(stateFolder().c_str(), 0777);
         }},
        {"a file in place of the folder",
         [&] {
             fs::create_directories(mRoot / "state");
             std::ofstream(stateFolder()) << "a file";
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from an empty state folder, no "other" folder, no temporary folder and
        // no target file, so no planted entry from an earlier row remains.
        fs::remove_all(mRoot / "state");
        fs::remove_all(mRoot / "other");
        fs::remove_all(temporaryFolder());
        fs::remove(elsewhere);
        row.plant();
        std::string error;
        const auto log = TraceLog::open(mEnvironment, &error);
        ASSERT_TRUE(log) << error;
        // The temporary folder takes the file instead.
        EXPECT_EQ(log->path(), temporaryFolder() / qvedit::kTraceLogName);
        platform::traceText("a line\n");
        // Nothing may be written through the folder link into its target.
        EXPECT_FALSE(fs::exists(mRoot / "other" / qvedit::kTraceLogName));
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(readFile(elsewhere), "keep");
        }
    }
}

TEST_F(TraceLogFile, NoUsableFolderIsSaidWithTheReasons) {
    // With no state home and no home, the temporary folder is the only candidate left.
    mEnvironment.xdgStateHome.reset();
    mEnvironment.home.reset();
    // A regular file where the temporary folder should be leaves no usable folder; the error text
    // must name that path.
    std::ofstream(temporaryFolder()) << "a file";
    std::string error;
    EXPECT_FALSE(TraceLog::open(mEnvironment, &error));
    EXPECT_NE(error.find(temporaryFolder().string()), std::string::npos) << error;
}

}  // namespace
