// Frames as a unit builds and reads them: the header, the payload fields of the catalogue and
// the variable-length parameter values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/sim_types.h"

namespace sim {

using Bytes = std::vector<std::uint8_t>;

// Builds a payload field by field (big-endian, strings with their NUL).
class PayloadWriter {
public:
    PayloadWriter& u8(int value);
    PayloadWriter& i16(int value);
    PayloadWriter& i32(int value);
    PayloadWriter& str(const std::string& text);
    PayloadWriter& bytes(std::span<const std::uint8_t> data);
    // A parameter value as the unit writes it: one byte below 0x80, 0x81 and a byte below 0x100,
    // 0x82 and 16 bits (negative values too) below 0x10000, else 0x83, the third byte, 16 bits.
    PayloadWriter& value(int v);
    PayloadWriter& entry(ParamKey key, int v);

    const Bytes& data() const { return mData; }

private:
    Bytes mData;
};

// Reads a payload field by field; any read past the end makes ok() false (and reads 0).
class PayloadReader {
public:
    explicit PayloadReader(std::span<const std::uint8_t> payload) : mPayload(payload) {}

    int u8();
    int i16();  // sign-extended
    int u16();
    int i32();
    std::string str();  // up to the NUL or the end
    // A parameter entry's ID and position.
    ParamKey key();
    // A parameter value in any of the four forms (0x82 read as unsigned 16 bits); nothing for an
    // unknown form byte.
    std::optional<int> value();

    bool ok() const { return mOk; }
    std::size_t remaining() const { return mPayload.size() - mPos; }

private:
    std::span<const std::uint8_t> mPayload;
    std::size_t mPos = 0;
    bool mOk = true;
};

// One entry of a parameter list (a program, the edit buffer).
struct ListEntry {
    int id = 0;
    int position = 0;
    int value = 0;
    bool operator==(const ListEntry&) const = default;
};

// The entries of a parameter-list payload: an int16 count, then exactly that many entries and
// nothing more; nothing when the payload is not such a list.
std::optional<std::vector<ListEntry>> readParamList(std::span<const std::uint8_t> payload);

struct FrameHeader {
    std::uint8_t device = 0;
    std::uint8_t family = 0;
    std::uint8_t product = 0;
    std::uint8_t proc = 0;
};

// A complete frame in the one-byte manufacturer form, packed and checksummed.
Bytes buildFrame(const FrameHeader& header, const Bytes& payload);

// The same one-byte-form frame from another maker: the manufacturer byte replaced and the
// checksum made right again, so only the maker tells it apart.
Bytes withManufacturer(Bytes frame, std::uint8_t manufacturer);

// One frame as a unit received it.
struct ReceivedFrame {
    bool valid = false;     // parsed, checksum right, manufacturer and family of the family
    std::string error;      // why not, when not valid
    bool extended = false;  // the three-byte manufacturer form
    std::uint16_t manufacturer = 0;
    std::uint8_t device = 0;
    std::uint8_t family = 0;
    std::uint8_t product = 0;
    std::uint8_t proc = 0;
    Bytes payload;  // unpacked
    Bytes raw;      // as it came, F0 to F7
};

ReceivedFrame parseFrame(std::span<const std::uint8_t> raw);

// Splits a byte stream into frames (F0 to F7) across calls; real-time bytes are skipped and bytes
// outside a frame are dropped. A frame cut short by the next F0 comes out as it is (without F7).
class FrameSplitter {
public:
    std::vector<Bytes> feed(std::span<const std::uint8_t> bytes);

    // Frames longer than this never end well; their bytes are dropped.
    static constexpr std::size_t kMaxFrameBytes = 1 << 16;

private:
    Bytes mCurrent;
    bool mInFrame = false;
};

}  // namespace sim
