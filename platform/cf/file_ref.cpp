#include "platform/cf/file_ref.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace platform::cf {
namespace {

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::string describe(const std::filesystem::path& path, const char* what) {
    return path.string() + ": " + what + " (" + std::strerror(errno) + ")";
}

}  // namespace

bool FileRef::exists() const {
    std::error_code ec;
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
        if (bytes.size() + n > maxSize) {
            setError(error, mPath.string() + ": larger than " + std::to_string(maxSize) + " bytes");
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

bool FileRef::writeData(std::span<const std::uint8_t> bytes, std::string* error) const {
    if (mPath.empty()) {
        setError(error, "no file name");
        return false;
    }
    std::filesystem::path temporary = mPath;
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        auto file = OpenFile::open(FileRef(temporary), OpenFile::Mode::write, error);
        if (!file) return false;
        if (!file->write(bytes.data(), bytes.size()) || !file->close()) {
            setError(error, describe(temporary, "cannot write"));
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, mPath, ec);
    if (ec) {
        setError(error, mPath.string() + ": cannot replace (" + ec.message() + ")");
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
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
        if (std::filesystem::is_directory(file.path(), ec)) {
            setError(error, file.path().string() + ": is a folder");
            return std::nullopt;
        }
    }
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

bool OpenFile::close() {
    if (!mFile) return true;
    const bool flushed = std::fflush(mFile) == 0;
    const bool closed = std::fclose(mFile) == 0;
    mFile = nullptr;
    return flushed && closed;
}

}  // namespace platform::cf
