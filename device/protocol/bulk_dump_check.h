// The check a restore makes before a byte goes to the unit: is the file a bulk dump of this unit
// as a backup writes it (XDeviceMsgVanta::WriteBulkDumpToFile)? A backup is the frames the unit
// sent during its dump, each as it arrived, back to back. Its content is the unit's: the check
// reads no record. It looks at each frame's own bytes (maker, family, device, product, message)
// through the frame library's parser, and at their order.
#pragma once

#include <cstdint>
#include <span>

#include "boundary/unit_identity.h"
#include "device/base/DeviceStatus.h"

// One mode of a unit that has several, by the product ID the unit answers with in it.
struct UnitMode {
    unsigned char productID = 0;
    const char* name = "";  // "Stereo": how the user knows the mode
};

// The unit a restore file must be a bulk dump of: its device and product IDs as its frames carry
// them, and its other modes.
struct BulkDumpTarget {
    unsigned char deviceID = 0x00;
    unsigned char productID = kProductID_Pelko;
    // Every mode of the unit, this one included (empty: the unit has one mode).
    std::span<const UnitMode> modes;
};

// Whether `bytes` is a bulk dump of `unit` as a backup writes it: complete frames of the family,
// none longer than the unit takes, with sound checksums, back to back, each with the unit's device
// and product ID and a message a backup may hold (MayBeInABackup); a bulk start first, a bulk end
// last. The result says what is wrong and where; an empty file is `empty`, a dump of the unit in
// another of its modes `otherMode` (its text names both modes).
device::Result IsBulkDumpData(std::span<const std::uint8_t> bytes, const BulkDumpTarget& unit);

// Whether a backup may hold a frame of message `proc`: what the unit sends during a dump (its
// records, its answers to an editor that asks meanwhile, its own reports, and records of codes the
// catalogue does not name), never a message that makes the unit do something (a request, a move,
// a rename, a delete, a firmware download, an acknowledgement), even where the unit sends a message
// of the same code.
bool MayBeInABackup(unsigned char proc);
