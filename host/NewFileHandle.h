// Creating a new file without replacing one: "<base>.<ext>", else "<base>-1.<ext>",
// "<base>-2.<ext>", ... in a folder, each created exclusively, so two writers never share a file.
//
// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

// An open file descriptor, closed when the handle goes.
class FileHandle {
public:
    explicit FileHandle(int fd) : mFd(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : mFd(std::exchange(other.mFd, -1)) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fileDescriptor() const { return mFd; }
    // Writes all bytes; false on an error.
    bool write(const void* data, std::size_t size);

private:
    int mFd;
};

// Names tried before giving up.
inline constexpr int kMaxNewFileAttempts = 10000;

// The created file (write only, permissions 0666 before the process's mask) and, in `usedName`,
// the name it got; nothing on any other error than an existing name. The base name and the
// extension are plain names: one that names a folder is refused.
std::optional<FileHandle> NewFileHandleForWritingFile(const std::filesystem::path& folder,
                                                      const std::string& baseName,
                                                      const std::string& extension,
                                                      std::string* usedName);
