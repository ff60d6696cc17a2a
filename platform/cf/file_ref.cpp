/*
 * Reads and writes whole files, and writes by replacement so the target never holds half-written
 * data. FileReplacement::begin follows symbolic links to the real target, refuses targets that may
 * not be changed, and creates a fresh temporary beside it with O_EXCL under a random tag. write
 * appends to the temporary, and commit copies the old permissions onto it, closes it and renames
 * it over the target; abandon, run on each failure in commit and before a move-assignment, closes
 * and deletes the temporary. OpenFile wraps a stdio FILE, and FileRef::writeData drives begin,
 * write and commit in order.
 */
#include "platform/cf/file_ref.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::cf {
namespace {

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

void setWhy(FileError* why, FileError error) {
    if (why) *why = error;
}

std::string describe(const std::filesystem::path& path, const char* what) {
    return path.string() + ": " + what + " (" + std::strerror(errno) + ")";
}

// The file a path names once symbolic links are followed (a chain of them too; a link to nothing
// names where the file would be). A loop of links leaves the path as far as it got.
std::filesystem::path resolveLinks(std::filesystem::path path) {
    namespace fs = std::filesystem;
    // A relative link target is taken from the folder holding the link, so /d/a pointing to b
    // gives /d/b; the 40-hop limit bounds the walk.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // symlink_status does not follow the link, so this tests the path itself; a missing path
        // yields no symlink status and also stops the walk.
        if (!fs::is_symlink(fs::symlink_status(path, ec))) break;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// Eight characters nobody can guess (the system's random source; the library's generator only
// if that fails).
std::string unguessableTag() {
    static constexpr char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[8];
    // A failed or short read from getrandom falls back to random_device for all eight bytes.
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        std::random_device device;
        for (unsigned char& r : random)
            r = static_cast<unsigned char>(device());
    }
    std::string tag;
    for (const unsigned char r : random)
        tag += kAlphabet[r % (sizeof kAlphabet - 1)];
    return tag;
}

// A new file made here and now under `stem` and an unguessable tag: whatever was planted under
// some name beforehand (a file, a link to somebody else's file) is never opened, let alone
// truncated. A new file gets the permissions the user's umask gives, as any other new file.
int createNewFile(const std::filesystem::path& stem, std::filesystem::path* made,
                  std::string* error) {
    constexpr int kAttempts = 64;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::filesystem::path candidate = stem;
        candidate += "-" + unguessableTag();
        const int fd =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *made = candidate;
            return fd;
        }
        // Only a name collision is retried with a new tag; any other error ends the attempt at
        // once.
        if (errno != EEXIST) {
            setError(error, describe(candidate, "cannot create"));
            return -1;
        }
    }
    setError(error, stem.string() + ": cannot create a temporary file beside it");
    return -1;
}

}  // namespace

bool FileRef::exists() const {
    std::error_code ec;
    // An empty path or a folder does not count as an existing file.
    return !mPath.empty() && std::filesystem::is_regular_file(mPath, ec);
}

std::optional<std::uintmax_t> FileRef::size() const {
    std::error_code ec;
    const auto n = std::filesystem::file_size(mPath, ec);
    if (ec) return std::nullopt;
    return n;
}

std::optional<Data> FileRef::readData(std::string* error, std::size_t maxSize) const {
    auto file = OpenFile::open(*this, OpenFile::Mode::read, error);
    if (!file) return std::nullopt;
    Data bytes;
    std::uint8_t chunk[16384];
    for (;;) {
        const std::size_t n = file->read(chunk, sizeof chunk);
        if (n == 0) break;
        // The limit is checked before appending, so a file of exactly maxSize bytes is read while
        // one byte more fails.
        if (bytes.size() + n > maxSize) {
            setError(error, mPath.string() + ": larger than " + std::to_string(maxSize) + " bytes");
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

bool FileRef::writeData(std::span<const std::uint8_t> bytes, std::string* error,
                        FileError* why) const {
    auto replacement = FileReplacement::begin(*this, ".tmp", why, error);
    if (!replacement) return false;
    if (!replacement->write(bytes.data(), bytes.size())) {
        setError(error, describe(replacement->temporary().path(), "cannot write"));
        setWhy(why, FileError::cannotWrite);
        return false;  // the replacement abandons itself
    }
    return replacement->commit(why, error);
}

// --- replacing a file ---

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : mTarget(std::move(other.mTarget)),
      mTemporary(std::move(other.mTemporary)),
      mFile(std::move(other.mFile)),
      mMode(other.mMode),
      mWritten(other.mWritten) {
    // The source keeps no temporary and no open file, so abandoning it later cannot delete the
    // file this object now owns.
    other.mTemporary = FileRef();
    other.mFile.reset();
}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
    if (this != &other) {
        // Any temporary this object still holds is closed and deleted before it takes over the
        // other's.
        abandon();
        mTarget = std::move(other.mTarget);
        mTemporary = std::move(other.mTemporary);
        mFile = std::move(other.mFile);
        mMode = other.mMode;
        mWritten = other.mWritten;
        other.mTemporary = FileRef();
        other.mFile.reset();
    }
    return *this;
}

std::optional<FileReplacement> FileReplacement::begin(const FileRef& file, std::string_view suffix,
                                                      FileError* why, std::string* error) {
    namespace fs = std::filesystem;
    if (file.empty()) {
        setError(error, "no file name");
        setWhy(why, FileError::noName);
        return std::nullopt;
    }
    // Following links first makes the rename land on the real file and leaves the link itself in
    // place; renaming onto the link path would replace the link.
    const fs::path target = resolveLinks(file.path());
    FileReplacement replacement;
    replacement.mTarget = FileRef(target);
    struct stat info {};
    // A target that does not exist yet, or is not a regular file, skips these checks and leaves
    // mMode unset, so the new file keeps the permissions the umask gives.
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        // Marked read-only, or not the user's to change: left as it is.
        const bool markedReadOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
        // A file with no write bit at all is refused even when access would allow it, so mode 0444
        // stays untouched for its owner too.
        if (markedReadOnly || ::access(target.c_str(), W_OK) != 0) {
            setError(error, target.string() + ": the file may not be changed");
            setWhy(why, FileError::notWritable);
            return std::nullopt;
        }
        // Only the permission bits, setuid, setgid and sticky included, are kept to copy onto the
        // new file.
        replacement.mMode = static_cast<unsigned>(info.st_mode & 07777);
    }
    fs::path stem = target;
    // The temporary goes in the target's own folder, e.g. notes.txt.tmp-Ab3k9QzX beside notes.txt,
    // so the final rename stays within that folder.
    stem += std::string(suffix);
    fs::path temporary;
    const int fd = createNewFile(stem, &temporary, error);
    if (fd < 0) {
        setWhy(why, FileError::cannotCreate);
        return std::nullopt;
    }
    // When fdopen fails, nothing owns the descriptor or the new file yet, so both are closed and
    // removed here.
    std::FILE* stream = ::fdopen(fd, "wb");
    if (!stream) {
        setError(error, describe(temporary, "cannot open"));
        ::close(fd);
        ::unlink(temporary.c_str());
        setWhy(why, FileError::cannotCreate);
        return std::nullopt;
    }
    replacement.mTemporary = FileRef(temporary);
    replacement.mFile = OpenFile(stream);
    return replacement;
}

bool FileReplacement::write(const void* data, std::size_t count) {
    // mWritten counts bytes accepted by stdio, which may still sit in its buffer.
    if (!mFile || !mFile->write(data, count)) return false;
    mWritten += count;
    return true;
}

bool FileReplacement::restart() {
    // The file already open is emptied: its name is never opened again, whatever stands under it
    // by now.
    if (!mFile || !mFile->truncate()) return false;
    mWritten = 0;
    return true;
}

bool FileReplacement::commit(FileError* why, std::string* error) {
    if (!mFile) {
        setWhy(why, FileError::cannotWrite);
        setError(error, "nothing written");
        abandon();
        return false;
    }
    // The new file takes the old one's permissions before it takes its place.
    if (mMode) mFile->setPermissions(*mMode);
    // Closing flushes the stdio buffer; a failed flush, such as a full disk, is caught here before
    // the target is touched.
    const bool written = mFile->close();
    mFile.reset();
    if (!written) {
        setError(error, describe(mTemporary.path(), "cannot write"));
        setWhy(why, FileError::cannotWrite);
        abandon();
        return false;
    }
    std::error_code ec;
    // rename replaces the target in one step, so readers see either the old file or the new one.
    std::filesystem::rename(mTemporary.path(), mTarget.path(), ec);
    if (ec) {
        setError(error, mTarget.path().string() + ": cannot replace (" + ec.message() + ")");
        setWhy(why, FileError::cannotReplace);
        abandon();
        return false;
    }
    // The temporary has become the target, so it is forgotten and a later abandon does not delete
    // it.
    mTemporary = FileRef();
    setWhy(why, FileError::none);
    return true;
}

void FileReplacement::abandon() {
    // A second call does nothing, since both the open file and the temporary are cleared.
    if (mFile) mFile->close();
    mFile.reset();
    if (!mTemporary.empty()) {
        std::error_code ec;
        std::filesystem::remove(mTemporary.path(), ec);
        mTemporary = FileRef();
    }
}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
    if (this != &other) {
        close();
        mFile = other.mFile;
        other.mFile = nullptr;
    }
    return *this;
}

std::optional<OpenFile> OpenFile::open(const FileRef& file, Mode mode, std::string* error) {
    if (file.empty()) {
        setError(error, "no file name");
        return std::nullopt;
    }
    if (mode == Mode::read) {
        std::error_code ec;
        // A folder is refused before fopen so the error names it as a folder.
        if (std::filesystem::is_directory(file.path(), ec)) {
            setError(error, file.path().string() + ": is a folder");
            return std::nullopt;
        }
    }
    // Write mode truncates an existing file in place, unlike FileReplacement.
    std::FILE* f = std::fopen(file.path().c_str(), mode == Mode::read ? "rb" : "wb");
    if (!f) {
        setError(error, describe(file.path(), "cannot open"));
        return std::nullopt;
    }
    return OpenFile(f);
}

std::size_t OpenFile::read(void* buffer, std::size_t count) {
    if (!mFile || !buffer) return 0;
    return std::fread(buffer, 1, count, mFile);
}

bool OpenFile::write(const void* buffer, std::size_t count) {
    if (!mFile) return false;
    if (count == 0) return true;
    return buffer && std::fwrite(buffer, 1, count, mFile) == count;
}

std::optional<std::int64_t> OpenFile::size() {
    if (!mFile) return std::nullopt;
    // The current position is saved and restored so asking the size does not move later reads or
    // writes.
    const auto here = position();
    if (!here || std::fseek(mFile, 0, SEEK_END) != 0) return std::nullopt;
    const long end = std::ftell(mFile);
    std::fseek(mFile, static_cast<long>(*here), SEEK_SET);
    if (end < 0) return std::nullopt;
    return end;
}

std::optional<std::int64_t> OpenFile::position() {
    if (!mFile) return std::nullopt;
    const long p = std::ftell(mFile);
    if (p < 0) return std::nullopt;
    return p;
}

bool OpenFile::seek(std::int64_t offset) {
    return mFile && offset >= 0 && std::fseek(mFile, static_cast<long>(offset), SEEK_SET) == 0;
}

bool OpenFile::truncate() {
    if (!mFile || std::fflush(mFile) != 0) return false;
    // Buffered data is flushed before cutting so none of it lands after the truncation, and the
    // position returns to 0 so the next write starts the file anew.
    return ::ftruncate(::fileno(mFile), 0) == 0 && std::fseek(mFile, 0, SEEK_SET) == 0;
}

bool OpenFile::setPermissions(unsigned mode) {
    return mFile && ::fchmod(::fileno(mFile), static_cast<mode_t>(mode)) == 0;
}

bool OpenFile::close() {
    if (!mFile) return true;
    // fclose runs even when the flush fails, so the FILE is released and the pointer cleared
    // either way.
    const bool flushed = std::fflush(mFile) == 0;
    const bool closed = std::fclose(mFile) == 0;
    mFile = nullptr;
    return flushed && closed;
}

}  // namespace platform::cf
