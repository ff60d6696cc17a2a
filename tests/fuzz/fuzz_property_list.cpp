// The property-list reader; what it reads must write out and read back to the same text.
#include <string>
#include <string_view>

#include "fuzz_targets.h"
#include "platform/cf/property_list.h"

namespace fuzz {

int PropertyList(const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    namespace cf = platform::cf;
    const cf::PropertyListResult result =
        cf::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!result) return 0;
    const std::string text = cf::formatPropertyList(*result.value);
    const cf::PropertyListResult again = cf::parsePropertyList(text);
    if (!again || cf::formatPropertyList(*again.value) != text) __builtin_trap();
    return 0;
}

}  // namespace fuzz

QV_FUZZ_ENTRY(PropertyList)
