#include "tools/vsthost/loop_control.h"

#include <thread>

#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/ui/render.h"
#include "platform/ui/window.h"
#include "platform/vst/loop_thread.h"
#include "tools/vsthost/plugin_host.h"

namespace vsthost {

void advance(std::chrono::milliseconds step) {
    platform::vst::LoopThread::call([step] {
        platform::runloop::advance(step);
        platform::midi::bus::settle();
    });
    // The host goes on as a running host does (an audio block, the editor's idle call): what the
    // plug-ins have to tell it reaches it there, before the caller looks.
    PluginHost::tickAll();
}

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto step = std::chrono::milliseconds(10);
    for (auto t = std::chrono::milliseconds(0); t <= limit; t += step) {
        if (done()) return true;
        advance(step);
    }
    return done();
}

void waitReal(std::chrono::milliseconds d) {
    std::this_thread::sleep_for(d);
    platform::vst::LoopThread::call([] { platform::midi::bus::settle(); });
    PluginHost::tickAll();
}

bool writeEditorPng(const std::filesystem::path& file, std::string* error) {
    bool written = false;
    platform::vst::LoopThread::call([&] {
        for (platform::ui::Window* w : platform::ui::windowList()) {
            if (!w->isVisible()) continue;
            written = platform::ui::renderWindowToPng(*w, file, error);
            return;
        }
        if (error) *error = "no editor window is open";
    });
    return written;
}

}  // namespace vsthost
