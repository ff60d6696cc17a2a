#include "tools/vsthost/loop_control.h"

#include <thread>

#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/ui/render.h"
#include "platform/ui/window.h"
#include "platform/vst/effect_link.h"
#include "platform/vst/loop_thread.h"

namespace vsthost {

void advance(std::chrono::milliseconds step) {
    platform::vst::LoopThread::call([step] {
        platform::runloop::advance(step);
        platform::midi::bus::settle();
    });
    // What the plug-ins told their host meanwhile reaches it before the caller looks.
    platform::vst::deliverAllHostCalls();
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
    platform::vst::deliverAllHostCalls();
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
