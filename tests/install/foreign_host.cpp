// A VST host with nothing of this system in it (no platform library, no simulated units): loads a
// plug-in library the way any Linux host does, lists its parameters and names every shared
// library the process ended up loading, so a test sees where the plug-in found its own.
//
//   qv_foreign_vst_host LIBRARY
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/vst/aeffect.h"
#include "tools/vsthost/loaded_libraries.h"

namespace vst = platform::vst;

namespace {

vst::VstIntPtr hostCallback(vst::AEffect*, vst::VstInt32 opcode, vst::VstInt32, vst::VstIntPtr,
                            void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

std::string text(vst::AEffect* e, vst::VstInt32 opcode, vst::VstInt32 index) {
    char buffer[256] = {};
    e->dispatcher(e, opcode, index, 0, buffer, 0);
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_foreign_vst_host LIBRARY\n");
        return 2;
    }
    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], ::dlerror());
        return 1;
    }
    using Entry = vst::AEffect* (*)(vst::audioMasterCallback);
    const auto entry = reinterpret_cast<Entry>(::dlsym(library, "VSTPluginMain"));
    vst::AEffect* e = entry ? entry(hostCallback) : nullptr;
    if (!e || e->magic != vst::kEffectMagic) {
        std::fprintf(stderr, "%s made no effect\n", argv[1]);
        return 1;
    }
    e->dispatcher(e, vst::effOpen, 0, 0, nullptr, 0);
    std::printf("effect name: %s\n", text(e, vst::effGetEffectName, 0).c_str());
    std::printf("parameters: %d\n", e->numParams);
    for (int i = 0; i < e->numParams; ++i)
        std::printf("  %2d  %s = %s\n", i, text(e, vst::effGetParamName, i).c_str(),
                    text(e, vst::effGetParamDisplay, i).c_str());
    vsthost::printLoadedLibraries();
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0);
    return 0;
}
