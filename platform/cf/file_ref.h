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

#include "platform/cf/value.h"

namespace platform::cf {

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
    // Replaces the file's data: writes a temporary file beside it, then renames it over the file.
    bool writeData(std::span<const std::uint8_t> bytes, std::string* error = nullptr) const;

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
    explicit OpenFile(std::FILE* file) : mFile(file) {}
    std::FILE* mFile = nullptr;
};

}  // namespace platform::cf
