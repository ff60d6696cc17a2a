// A reference to a file by path, with whole-file and stream access to its data (there are no
// resource forks here). The device library's file operations take `const FileRef&`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/cf/value.h"

namespace platform::cf {

// Why a file could not be written.
enum class FileError {
    none,
    noName,         // the reference names no file
    notWritable,    // the file exists and the user may not change it (or it is marked read-only)
    cannotCreate,   // no new file can be made beside it
    cannotWrite,    // writing the new file failed
    cannotReplace,  // the new file cannot take the old one's place
};

class FileRef {
public:
    FileRef() = default;
    explicit FileRef(std::filesystem::path path) : mPath(std::move(path)) {}

    const std::filesystem::path& path() const { return mPath; }
    // The file's name (last path component), UTF-8.
    std::string name() const { return mPath.filename().string(); }
    bool empty() const { return mPath.empty(); }
    bool exists() const;
    // Size in bytes; nothing when the file cannot be examined.
    std::optional<std::uintmax_t> size() const;

    // The whole file; nothing (and `error` set) when it cannot be read or is larger than `maxSize`.
    std::optional<Data> readData(std::string* error = nullptr,
                                 std::size_t maxSize = std::size_t{256} << 20) const;
    // Replaces the file's data in one step (FileReplacement): refused for a file the user may not
    // change, the replaced file's permissions are kept, a link is written through.
    bool writeData(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                   FileError* why = nullptr) const;

    friend bool operator==(const FileRef&, const FileRef&) = default;

private:
    std::filesystem::path mPath;
};

// An open file (the data fork of a FileRef); closed when the object goes.
class OpenFile {
public:
    enum class Mode { read, write };  // write creates or truncates

    OpenFile() = default;
    ~OpenFile() { close(); }
    OpenFile(OpenFile&& other) noexcept : mFile(other.mFile) { other.mFile = nullptr; }
    OpenFile& operator=(OpenFile&& other) noexcept;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Nothing (and `error` set) when the file cannot be opened.
    static std::optional<OpenFile> open(const FileRef& file, Mode mode,
                                        std::string* error = nullptr);

    bool isOpen() const { return mFile != nullptr; }
    // Reads up to `count` bytes; answers how many were read (0 at the end or on an error).
    std::size_t read(void* buffer, std::size_t count);
    // Writes all `count` bytes; false on an error.
    bool write(const void* buffer, std::size_t count);
    std::optional<std::int64_t> size();
    std::optional<std::int64_t> position();
    bool seek(std::int64_t offset);
    // Flushes and closes; false when the data could not be written out.
    bool close();

private:
    friend class FileReplacement;
    explicit OpenFile(std::FILE* file) : mFile(file) {}
    // The open file emptied, the position at its start.
    bool truncate();
    bool setPermissions(unsigned mode);

    std::FILE* mFile = nullptr;
};

// A file replaced in one step. The new data goes to a temporary file beside the file it replaces,
// which takes that file's place only when it is complete, so a failure never leaves a damaged
// file. The temporary file is made new, under a name nobody can guess, and never through a link,
// so nothing planted in a folder others may write to can divert or truncate another file. A file
// the user may not change (or one marked read-only) is refused and left as it is; the replaced
// file keeps its permissions; a symbolic link is written through to the file it names, and stays
// a link.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement() { abandon(); }
    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&& other) noexcept;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Starts replacing (or creating) `file`; the temporary file is named after the file that is
    // replaced, `suffix` and an unguessable tag. Nothing (`why` and `error` set) when it cannot
    // start.
    static std::optional<FileReplacement> begin(const FileRef& file, std::string_view suffix,
                                                FileError* why = nullptr,
                                                std::string* error = nullptr);

    bool write(const void* data, std::size_t count);
    // Starts the new data over from nothing.
    bool restart();
    std::size_t bytesWritten() const { return mWritten; }
    // Puts the new file in place; false (and the old file as it was) on failure. Either way the
    // temporary file is gone afterwards.
    bool commit(FileError* why = nullptr, std::string* error = nullptr);
    // Gives up: the temporary file goes, the old file stays.
    void abandon();

    // The file that is replaced (the one a link names) and the temporary file.
    const FileRef& target() const { return mTarget; }
    const FileRef& temporary() const { return mTemporary; }

private:
    FileRef mTarget;
    FileRef mTemporary;
    std::optional<OpenFile> mFile;
    std::optional<unsigned> mMode;  // the replaced file's permission bits
    std::size_t mWritten = 0;
};

}  // namespace platform::cf
