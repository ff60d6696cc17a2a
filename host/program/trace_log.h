// QV-Edit's trace on a display: every line the system traces goes to a log file of the user's,
// while the terminal keeps its rule (the ERROR lines, at most one a second from each place that
// traces; every line under QV_TRACE=all). The program says once, at start, where the file is.
//
// The file is "qv-edit-trace.log" in the first folder that can be used of: $XDG_STATE_HOME/qv-edit
// (an absolute $XDG_STATE_HOME only), ~/.local/state/qv-edit, and qv-edit-UID in the temporary
// folder. A folder is used only when it is a real directory (not a symbolic link) of the user's
// that nobody else may write to; a missing one is made with permissions 0700. The file is made
// without following a symbolic link, with permissions 0600.
//
// The file stays bounded, however much is traced (a flood of frames from a unit traces lines
// quickly): once it holds kTraceLogFileLimit bytes it becomes "qv-edit-trace.log.1", replacing
// the one before, and a new file starts. So the folder keeps the latest lines, at most twice the
// limit. A new session starts a new file too: the last session's file becomes the earlier one, so
// the lines of a run that ended abruptly are kept until the start after next.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/trace/trace.h"

namespace qvedit {

// What the choice of the folder depends on.
struct TraceLogEnvironment {
    std::optional<std::string> xdgStateHome;  // $XDG_STATE_HOME
    std::optional<std::string> home;          // $HOME
    std::filesystem::path temporary;          // the temporary folder
    uid_t user = 0;

    // The process's own.
    static TraceLogEnvironment current();
};

inline constexpr const char* kTraceLogName = "qv-edit-trace.log";
inline constexpr const char* kTraceLogEarlierName = "qv-edit-trace.log.1";
inline constexpr std::size_t kTraceLogFileLimit = 4 * 1024 * 1024;

// The folders to try, in order.
std::vector<std::filesystem::path> traceLogFolders(const TraceLogEnvironment& environment);

class TraceLog {
public:
    // Opens the log in the first usable folder and installs it as the trace's sink; nothing (and
    // `error` saying why for each folder) when no folder can be used.
    static std::unique_ptr<TraceLog> open(const TraceLogEnvironment& environment,
                                          std::string* error);
    // Puts the previous sink back and closes the file.
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    const std::filesystem::path& path() const { return mPath; }

private:
    struct Writer;
    TraceLog();
    std::filesystem::path mPath;
    std::unique_ptr<Writer> mWriter;
    platform::TraceSink mPrevious;
};

// Opens `name` for writing in `folder` as described above (making the folder when missing); the
// stream, or null and `error`.
std::FILE* openPrivateFile(const std::filesystem::path& folder, const std::string& name, uid_t user,
                           std::string* error);

}  // namespace qvedit
