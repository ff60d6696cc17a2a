/*
 * Tests component descriptions against search patterns and formats a description as its three
 * four-character codes joined by spaces.
 */
#include "platform/au/types.h"

namespace platform::au {

bool matches(const ComponentDescription& pattern, const ComponentDescription& description) {
    if (pattern.componentType && pattern.componentType != description.componentType) return false;
    if (pattern.componentSubType && pattern.componentSubType != description.componentSubType)
        return false;
    if (pattern.componentManufacturer &&
        pattern.componentManufacturer != description.componentManufacturer)
        return false;
    // A zero mask compares no flag bits, so any flags pass; with mask 0x3 and pattern flags 0x1,
    // description flags 0x5 match (0x5 & 0x3 is 0x1) but 0x6 do not.
    return (description.componentFlags & pattern.componentFlagsMask) ==
           (pattern.componentFlags & pattern.componentFlagsMask);
}

std::string describe(const ComponentDescription& d) {
    return fourCharCodeChars(d.componentType) + " " + fourCharCodeChars(d.componentSubType) + " " +
           fourCharCodeChars(d.componentManufacturer);
}

}  // namespace platform::au
