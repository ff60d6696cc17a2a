// The nib reader, then every window the nib names built from it: a nib is read and checked
// whole, and what it accepts must build without a crash, its controls findable by their IDs.
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_targets.h"
#include "platform/ui/nib.h"

namespace fuzz {

int Nib(const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    namespace ui = platform::ui;
#ifdef QV_FUZZ_NIB_IMAGES
    static const ui::ImageCacheRef images =
        std::make_shared<ui::ImageCache>(std::filesystem::path(QV_FUZZ_NIB_IMAGES));
#else
    static const ui::ImageCacheRef images;
#endif
    auto nib = ui::Nib::loadString(std::string_view(reinterpret_cast<const char*>(data), size),
                                   "fuzz.nib", images);
    if (!nib) {
        if (nib.error().empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (const std::string& name : nib.value().windowNames()) {
        auto window = nib.value().createWindow(name);
        if (!window) continue;  // e.g. a class nobody registered in this process
        ui::Window& w = *window.value();
        w.rootView().forEach([&](ui::View& view) {
            const ui::ControlID id = view.controlID();
            if (id.signature != 0 && !w.findByID(id)) __builtin_trap();
            return true;
        });
    }
    return 0;
}

}  // namespace fuzz

QV_FUZZ_ENTRY(Nib)
