// What xcb hands out, an answer of the server or an event, is the caller's to free with free()
// (internal to platform/ui/x11): held in these, nothing can forget it.
#pragma once

#include <cstdlib>
#include <memory>

namespace platform::ui::x11 {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

}  // namespace platform::ui::x11
