/*
 * Turns unit frames into bytes and back. PayloadWriter appends big-endian fields to a growing
 * buffer, and PayloadReader walks a span with a cursor, turning any short read into a sticky
 * failure flag instead of an exception. buildFrame and parseFrame wrap or unwrap a payload with
 * the QEL SysEx message classes. FrameSplitter carries a partly received frame from one feed call
 * to the next. readParamList combines the reader's key and value reads into whole lists.
 */
#include "sim/frame_codec.h"

#include "sysex/QelSysex.h"

namespace sim {

PayloadWriter& PayloadWriter::u8(int value) {
    // Only the low byte is kept, so i16 and i32 can pass shifted values without masking them
    // first.
    mData.push_back(static_cast<std::uint8_t>(value & 0xFF));
    return *this;
}

PayloadWriter& PayloadWriter::i16(int value) {
    u8(value >> 8);
    return u8(value);
}

PayloadWriter& PayloadWriter::i32(int value) {
    const auto v = static_cast<std::uint32_t>(value);
    u8(static_cast<int>(v >> 24));
    u8(static_cast<int>(v >> 16));
    u8(static_cast<int>(v >> 8));
    return u8(static_cast<int>(v));
}

PayloadWriter& PayloadWriter::str(const std::string& text) {
    for (char c : text) {
        if (c == '\0') break;
        // The cast through unsigned char keeps bytes above 0x7F from turning negative before u8
        // masks them.
        u8(static_cast<unsigned char>(c));
    }
    return u8(0);
}

PayloadWriter& PayloadWriter::bytes(std::span<const std::uint8_t> data) {
    mData.insert(mData.end(), data.begin(), data.end());
    return *this;
}

PayloadWriter& PayloadWriter::value(int v) {
    // Worked example: 200 gives 81 C8, -5 gives 82 FF FB, and 0x12345 gives 83 01 23 45.
    if (v >= 0 && v < 0x80) return u8(v);
    if (v >= 0x80 && v < 0x100) return u8(0x81).u8(v);
    if (v >= -0x8000 && v < 0x10000) return u8(0x82).i16(v);
    // The top byte is v >> 16, so only 24 bits of v reach the payload.
    return u8(0x83).u8(v >> 16).i16(v);
}

PayloadWriter& PayloadWriter::entry(ParamKey key, int v) {
    return i16(key.id).u8(key.position).value(v);
}

int PayloadReader::u8() {
    if (mPos >= mPayload.size()) {
        mOk = false;
        return 0;
    }
    // A failed read leaves mPos at the end, so every later read also fails and returns 0.
    return mPayload[mPos++];
}

int PayloadReader::u16() {
    // The high byte is read in its own statement because the order in which the two operands of |
    // are evaluated is unspecified.
    const int high = u8();
    return (high << 8) | u8();
}

int PayloadReader::i16() {
    // Example: the bytes FF FB read as 0xFFFB, which this cast turns into -5.
    return static_cast<std::int16_t>(u16());
}

int PayloadReader::i32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<std::uint32_t>(u8());
    return static_cast<std::int32_t>(v);
}

std::string PayloadReader::str() {
    std::string text;
    // Only an empty remainder counts as a failure. A last string without its NUL is still returned
    // with ok() unchanged.
    if (mPos >= mPayload.size()) {
        mOk = false;
        return text;
    }
    while (mPos < mPayload.size()) {
        const std::uint8_t b = mPayload[mPos++];
        if (b == 0) break;
        text += static_cast<char>(b);
    }
    return text;
}

ParamKey PayloadReader::key() {
    const auto id = static_cast<std::uint16_t>(u16());
    return ParamKey{id, static_cast<std::uint8_t>(u8())};
}

std::optional<int> PayloadReader::value() {
    const int f = u8();
    if (f < 0x80) return f;
    // The low seven bits choose the form, so 0x81 reads one byte. A form byte of 0x80, or 0x84 and
    // above, yields nothing.
    switch (f & 0x7F) {
        case 1:
            return u8();
        case 2:
            return u16();
        case 3: {
            const int high = u8();
            // Example: 83 01 23 45 gives 0x01 << 16 | 0x2345 = 0x12345.
            return (high << 16) | u16();
        }
        default:
            return std::nullopt;
    }
}

Bytes buildFrame(const FrameHeader& header, const Bytes& payload) {
    qel::CZizez7TxSysexMsg msg(kQelManufacturerID, false, header.device, header.family,
                               header.product, header.proc);
    // The payload is added only when it has bytes. Terminate completes the message, whose bytes
    // are then copied out.
    if (!payload.empty()) msg.AddData(payload.data(), payload.size());
    msg.Terminate();
    return Bytes(msg.GetData(), msg.GetData() + msg.GetLength());
}

Bytes withManufacturer(Bytes frame, std::uint8_t manufacturer) {
    // F0, manufacturer, ..., checksum, F7: the checksum covers everything between F0 and itself.
    if (frame.size() < 4) return frame;
    frame[1] = manufacturer;
    std::uint8_t sum = 0;
    // The loop covers indices 1 to size-3, which leaves out F0, the checksum and F7. For a 6-byte
    // frame that is indices 1, 2 and 3.
    for (std::size_t i = 1; i + 2 < frame.size(); ++i)
        sum ^= frame[i];
    // Masking to seven bits keeps the checksum a data byte below F7.
    frame[frame.size() - 2] = sum & 0x7F;
    return frame;
}

ReceivedFrame parseFrame(std::span<const std::uint8_t> raw) {
    ReceivedFrame frame;
    // The raw bytes are copied first, so even a failed parse returns them.
    frame.raw.assign(raw.begin(), raw.end());
    try {
        qel::CZizez7RxSysexMsg msg;
        msg.AddData(raw.data(), raw.size());
        if (!msg.IsTerminated()) {
            frame.error = "incomplete frame";
            return frame;
        }
        frame.manufacturer = msg.GetManufID(&frame.extended);
        frame.device = msg.GetDeviceID();
        frame.family = msg.GetFamilyID();
        frame.product = msg.GetProductID();
        frame.proc = msg.GetProcID();
        frame.payload.assign(msg.GetData(), msg.GetData() + msg.GetLength());
    } catch (const qel::IMidiException& e) {
        frame.error = e.GetMessage();
        return frame;
    }
    if (frame.manufacturer != kQelManufacturerID) {
        frame.error = "another maker's frame";
    } else if (frame.family != kQelFamilyID && frame.family != 0x7F) {
        frame.error = "another family's frame";
    } else {
        frame.valid = true;
    }
    return frame;
}

std::vector<Bytes> FrameSplitter::feed(std::span<const std::uint8_t> bytes) {
    std::vector<Bytes> frames;
    for (const std::uint8_t b : bytes) {
        // Real-time bytes are skipped even in the middle of a frame, so they never split one.
        if (b >= qel::kFirstRealTime) continue;
        if (b == qel::kStartOfExclusive) {
            // A frame cut short by the next one is handed over as it came: the unit sees it
            // broken, not nothing.
            if (mInFrame && !mCurrent.empty()) frames.push_back(std::move(mCurrent));
            mCurrent.assign(1, b);
            mInFrame = true;
        } else if (!mInFrame) {
            continue;
        } else if (b == qel::kEndOfExclusive) {
            mCurrent.push_back(b);
            frames.push_back(std::move(mCurrent));
            // The buffer is cleared because its state after the move is unspecified.
            mCurrent.clear();
            mInFrame = false;
        } else if (mCurrent.size() < kMaxFrameBytes) {
            mCurrent.push_back(b);
        } else {
            // Once a frame is dropped, its remaining bytes fall outside any frame and are ignored
            // until the next F0.
            mInFrame = false;  // a runaway frame: dropped, like the editor drops it
            mCurrent.clear();
        }
    }
    return frames;
}

std::optional<std::vector<ListEntry>> readParamList(std::span<const std::uint8_t> payload) {
    PayloadReader in(payload);
    // The count is read as signed, so a count of 0x8000 or above becomes negative and is rejected.
    const int count = in.i16();
    if (!in.ok() || count < 0) return std::nullopt;
    std::vector<ListEntry> entries;
    for (int i = 0; i < count; ++i) {
        const ParamKey key = in.key();
        const std::optional<int> value = in.value();
        if (!in.ok() || !value) return std::nullopt;
        entries.push_back({key.id, key.position, *value});
    }
    // Example: 00 01 01 23 02 05 gives one entry {0x123, 2, 5}. Any trailing byte rejects the
    // whole list.
    if (in.remaining() != 0) return std::nullopt;
    return entries;
}

}  // namespace sim
