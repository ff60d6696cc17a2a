// Lists the files under a folder that Qt takes for shared libraries (QLibrary::isLibrary), which is
// how Qt hosts (Qtractor) pick the files of their VST folders to scan, recursively. Asks the Qt
// library of the system itself, so the test follows its rule exactly rather than a copy of it.
//
//   qv_qt_library_names FOLDER      prints one path a line; exit status 77 without Qt 6
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Qt 6's string as it lies in memory: a null header marks text the string does not own, which Qt
// only reads (what QString::fromRawData makes).
struct RawQString {
    void* header = nullptr;
    const char16_t* text = nullptr;
    long long size = 0;
};

using IsLibrary = bool (*)(const RawQString&);

bool isLibrary(IsLibrary qt, const std::string& path) {
    std::u16string text(path.begin(), path.end());  // paths of this test are ASCII
    const RawQString name{nullptr, text.c_str(), static_cast<long long>(text.size())};
    return qt(name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_qt_library_names FOLDER\n");
        return 2;
    }
    void* core = ::dlopen("libQt6Core.so.6", RTLD_NOW | RTLD_LOCAL);
    const auto qt =
        core ? reinterpret_cast<IsLibrary>(::dlsym(core, "_ZN8QLibrary9isLibraryERK7QString"))
             : nullptr;
    if (!qt) {
        std::fprintf(stderr, "Qt 6 (libQt6Core.so.6) is not installed: %s\n",
                     core ? "no QLibrary::isLibrary" : ::dlerror());
        return 77;
    }
    // The rule itself, on names whose answer is known, so a changed layout of the string shows.
    if (!isLibrary(qt, "/x/libfoo.so.0") || isLibrary(qt, "/x/foo.txt")) {
        std::fprintf(stderr, "QLibrary::isLibrary does not answer as Qt 6 does\n");
        return 1;
    }
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(argv[1], ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && isLibrary(qt, it->path().string()))
            std::printf("%s\n", it->path().c_str());
    }
    if (ec) {
        std::fprintf(stderr, "cannot list %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    return 0;
}
