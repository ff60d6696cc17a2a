// qv-artgen: draws one deliverable's images into a folder.
//
//   qv-artgen SET FOLDER     draw set SET into FOLDER
//   qv-artgen --list         name the sets
#include "tools/artgen/artgen.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/sanitizers.h"

namespace {

// Text drawing fills Cairo's and the font configuration's process-wide caches; sanitizer builds
// free them at exit so the leak checker sees only our own memory.
void freeFontCaches() {
#if defined(QV_ADDRESS_SANITIZER)
    cairo_debug_reset_static_data();
    FcFini();
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::atexit(freeFontCaches);
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& set : artgen::sets())
            std::printf("%s\n", set.name);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv-artgen SET FOLDER | qv-artgen --list\n");
        return 2;
    }
    for (const auto& set : artgen::sets()) {
        if (std::strcmp(set.name, argv[1]) != 0) continue;
        try {
            artgen::Output out(argv[2]);
            set.draw(out);
            std::printf("qv-artgen: %s: %zu images in %s\n", set.name, out.written().size(),
                        argv[2]);
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ERROR qv-artgen %s: %s\n", set.name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "ERROR qv-artgen: no image set named %s\n", argv[1]);
    return 2;
}
