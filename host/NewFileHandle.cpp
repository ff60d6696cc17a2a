// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#include "host/NewFileHandle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/trace/trace.h"

// A moved-from handle holds -1, so a descriptor is closed by only one handle.
FileHandle::~FileHandle() {
    if (mFd >= 0) ::close(mFd);
}

// The self check keeps a self-move from closing the descriptor it would then keep.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (mFd >= 0) ::close(mFd);
        mFd = std::exchange(other.mFd, -1);
    }
    return *this;
}

bool FileHandle::write(const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        // A write may take fewer bytes than asked, so the loop advances past what was written.
        // EINTR retries the call, and a result of zero is treated as failure, so the loop cannot
        // spin without progress.
        const ssize_t n = ::write(mFd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// A name made from outside text may not choose a folder.
bool IsPlainPart(const std::string& text) {
    // An empty extension passes this check, so the name ends in a bare dot.
    return text.find('/') == std::string::npos && text.find('\0') == std::string::npos &&
           text != "." && text != "..";
}

}  // namespace

std::optional<FileHandle> NewFileHandleForWritingFile(const std::filesystem::path& folder,
                                                      const std::string& baseName,
                                                      const std::string& extension,
                                                      std::string* usedName) {
    // The name is cleared first so that a failed call leaves no stale name.
    if (usedName) usedName->clear();
    if (baseName.empty() || !IsPlainPart(baseName) || !IsPlainPart(extension)) {
        platform::trace("ERROR NewFileHandleForWritingFile   refused the name \"%s.%s\"\n",
                        baseName.c_str(), extension.c_str());
        return std::nullopt;
    }
    for (int counter = 0; counter < kMaxNewFileAttempts; ++counter) {
        // Counter 0 gives "base.ext", 1 gives "base-1.ext", and 2 gives "base-2.ext".
        const std::string suffix = counter == 0 ? std::string() : "-" + std::to_string(counter);
        const std::string name = baseName + suffix + "." + extension;
        const std::string path = folder.string() + "/" + name;
        // O_EXCL makes the open fail with EEXIST when the name is taken, so an existing file is
        // never opened or truncated, and the check and the creation happen in one step.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (usedName) *usedName = name;
            return FileHandle(fd);
        }
        // Any other error, such as a missing folder or no permission, ends the search, since a
        // different name would not help.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}
