#include "host/program/trace_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/trace/trace.h"

namespace qvedit {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "qv-edit";

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Makes every missing folder of `folder` (absolute) with permissions 0700.
bool makeFolders(const fs::path& folder, std::string* error) {
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = systemError("cannot make " + partial.string());
            return false;
        }
    }
    return true;
}

// A descriptor of `folder` when it is a real directory of `user` that nobody else may write to.
int openOwnFolder(const fs::path& folder, uid_t user, std::string* error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError("cannot open the folder " + folder.string());
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != user || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        *error = folder.string() + " is not a folder of the user's own";
        ::close(fd);
        return -1;
    }
    return fd;
}

// The last run's file becomes the earlier one (replacing the one before), so the lines of a run
// that ended abruptly are still there after the next start. Only a file of the user's own in a
// folder of the user's own is moved; anything else is left for the opening to refuse.
void keepLastRunsFile(const fs::path& folder, uid_t user) {
    std::string unused;
    const int dir = openOwnFolder(folder, user, &unused);
    if (dir < 0) return;
    struct stat st {};
    if (::fstatat(dir, kTraceLogName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == user)
        ::renameat(dir, kTraceLogName, dir, kTraceLogEarlierName);
    ::close(dir);
}

}  // namespace

TraceLogEnvironment TraceLogEnvironment::current() {
    TraceLogEnvironment e;
    e.xdgStateHome = variable("XDG_STATE_HOME");
    e.home = variable("HOME");
    std::error_code ec;
    e.temporary = fs::temp_directory_path(ec);
    if (ec) e.temporary = "/tmp";
    e.user = ::getuid();
    return e;
}

std::vector<fs::path> traceLogFolders(const TraceLogEnvironment& environment) {
    std::vector<fs::path> folders;
    // A relative $XDG_STATE_HOME is not to be used; an absolute one replaces ~/.local/state.
    if (environment.xdgStateHome && fs::path(*environment.xdgStateHome).is_absolute())
        folders.push_back(fs::path(*environment.xdgStateHome) / kFolderName);
    else if (environment.home && fs::path(*environment.home).is_absolute())
        folders.push_back(fs::path(*environment.home) / ".local" / "state" / kFolderName);
    folders.push_back(environment.temporary /
                      (std::string(kFolderName) + "-" + std::to_string(environment.user)));
    return folders;
}

std::FILE* openPrivateFile(const fs::path& folder, const std::string& name, uid_t user,
                           std::string* error) {
    if (!makeFolders(folder, error)) return nullptr;
    const int dir = openOwnFolder(folder, user, error);
    if (dir < 0) return nullptr;
    const int fd =
        ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int openError = errno;
    ::close(dir);
    if (fd < 0) {
        errno = openError;
        *error = systemError("cannot open " + (folder / name).string());
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != user ||
        ::fchmod(fd, 0600) != 0) {
        *error = (folder / name).string() + " is not a file of the user's own";
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w");
    if (!file) {
        *error = systemError("cannot write " + (folder / name).string());
        ::close(fd);
        return nullptr;
    }
    // A line is in the file as soon as it is traced, also when the program ends abruptly.
    std::setvbuf(file, nullptr, _IOLBF, 0);
    return file;
}

// The file's writer. The trace calls its sink under a lock of its own, so one line at a time.
struct TraceLog::Writer {
    std::filesystem::path folder;
    uid_t user = 0;
    std::FILE* file = nullptr;
    std::size_t written = 0;

    ~Writer() {
        if (file) std::fclose(file);
    }

    void write(std::string_view line) {
        if (file && written > 0 && written + line.size() > kTraceLogFileLimit) startAnother();
        if (!file) return;
        std::fwrite(line.data(), 1, line.size(), file);
        written += line.size();
    }

    // The full file becomes the earlier one and a new one starts.
    void startAnother() {
        std::fclose(file);
        file = nullptr;
        written = 0;
        const fs::path current = folder / kTraceLogName;
        std::string why;
        if (::rename(current.c_str(), (folder / kTraceLogEarlierName).c_str()) != 0)
            why = systemError("cannot rename " + current.string());
        else
            file = openPrivateFile(folder, kTraceLogName, user, &why);
        // Not through trace(): its lock is held while this runs.
        if (!file)
            platform::printTraceLine("ERROR QV-Edit: the trace file ends here: " + why + "\n");
    }
};

TraceLog::TraceLog() = default;

std::unique_ptr<TraceLog> TraceLog::open(const TraceLogEnvironment& environment,
                                         std::string* error) {
    std::string reasons;
    for (const fs::path& folder : traceLogFolders(environment)) {
        std::string why;
        keepLastRunsFile(folder, environment.user);
        std::FILE* file = openPrivateFile(folder, kTraceLogName, environment.user, &why);
        if (!file) {
            reasons += (reasons.empty() ? "" : "; ") + why;
            continue;
        }
        std::unique_ptr<TraceLog> log(new TraceLog);
        log->mPath = folder / kTraceLogName;
        log->mWriter = std::make_unique<Writer>();
        log->mWriter->folder = folder;
        log->mWriter->user = environment.user;
        log->mWriter->file = file;
        log->mPrevious =
            platform::setTraceSink([writer = log->mWriter.get()](std::string_view line) {
                writer->write(line);
                platform::printTraceLine(line);
            });
        return log;
    }
    if (error) *error = reasons;
    return nullptr;
}

TraceLog::~TraceLog() {
    // No line is on its way to the file once the sink is replaced.
    platform::setTraceSink(std::move(mPrevious));
}

}  // namespace qvedit
