/*
 * Reads the ALSA address off the end of a listed name: the text after its last space must be
 * "C:P", each part one to three decimal digits no larger than 255. For "Synth:Out 20:0" it gives
 * client 20, port 0, and "Synth:Out" without the address.
 */
#include "platform/midi/system_probe.h"

namespace platform::midi::system {

bool parseAlsaAddress(std::string_view systemName, AlsaAddress* address,
                      std::string_view* withoutAddress) {
    const std::size_t space = systemName.rfind(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view tail = systemName.substr(space + 1);
    const std::size_t colon = tail.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == tail.size()) return false;
    auto number = [](std::string_view digits, int* out) {
        // Three digits at most keep n small (999 at most); "x 1:2a", "x :2" and "x 1:" all fail.
        if (digits.empty() || digits.size() > 3) return false;
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        *out = n;
        return true;
    };
    AlsaAddress a;
    if (!number(tail.substr(0, colon), &a.client) || !number(tail.substr(colon + 1), &a.port))
        return false;
    if (a.client > 255 || a.port > 255) return false;
    if (address) *address = a;
    if (withoutAddress) *withoutAddress = systemName.substr(0, space);
    return true;
}

}  // namespace platform::midi::system
