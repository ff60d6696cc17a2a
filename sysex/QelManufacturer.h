// The identifiers every frame of the QV family carries.
//
// The one-byte MIDI manufacturer ID lives here and nowhere else: every deliverable and the
// simulated units take it from this header. 0x7D is the ID MIDI reserves for non-commercial use.
#pragma once

inline constexpr unsigned char kQelManufacturerID = 0x7D;
inline constexpr unsigned char kQelFamilyID = 0x1A;

namespace qel {
using ::kQelFamilyID;
using ::kQelManufacturerID;
}  // namespace qel
