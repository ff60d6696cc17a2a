/*
 * CRxSysexMsg holds a frame's bytes in mBuffer, header first, and treats whatever follows the
 * header as payload. MarkTerminated places the read position on the first payload byte, and each
 * reader then moves it forward. CZizez7RxSysexMsg replaces AddData. It keeps header bytes raw,
 * unpacks 8-byte groups into 7 bytes and folds every byte into a running xor. At the F7 it drops
 * the checksum, checks the xor and terminates the message. Allocation failures are turned into
 * CSysexException with kSystemError.
 */
#include "sysex/QelRxSysexMsg.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qel {

namespace {

// The exclusive-or of a sound frame from F0 to F7: F0 ^ F7, the checksum cancelling the rest.
constexpr unsigned char kSoundFrameXor = kStartOfExclusive ^ kEndOfExclusive;

[[noreturn]] void Raise(CSysexException::Cause cause) {
    throw CSysexException(cause);
}

}  // namespace

// The function-try-block catches a bad_alloc raised while the members are built. Since a
// constructor's handler must leave by throwing, it rethrows as kSystemError.
CRxSysexMsg::CRxSysexMsg() try {
} catch (const std::bad_alloc&) {
    Raise(CSysexException::kSystemError);
}

CRxSysexMsg::~CRxSysexMsg() = default;

// Returns 0 until the buffer holds more than the header.
unsigned long CRxSysexMsg::GetLength() const {
    const std::uint32_t header = static_cast<std::uint32_t>(GetHeaderLength());
    const std::uint32_t size = mBuffer.GetSize();
    return size > header ? size - header : 0;
}

unsigned char const* CRxSysexMsg::GetData() const {
    const std::uint32_t header = static_cast<std::uint32_t>(GetHeaderLength());
    // The clamp keeps the pointer within the buffer while the header is still incomplete.
    return mBuffer.GetHead() + std::min(header, mBuffer.GetSize());
}

void CRxSysexMsg::AddData(void const* data, unsigned long length) {
    if (data == nullptr || length == 0) return;
    try {
        mBuffer.AddRange(static_cast<unsigned char const*>(data), length);
    } catch (const std::bad_alloc&) {
        Raise(CSysexException::kSystemError);
    }
    // The three-byte manufacturer form can only be recognized once four bytes are present, so the
    // check runs after every append.
    UpdateBaseHeaderLength();
}

// A zero length succeeds even with a null destination. A short read still copies what remains and
// moves the read position to the payload's end.
bool CRxSysexMsg::ReadData(void* out, unsigned long length) {
    if (length == 0) return true;
    if (out == nullptr) return false;
    const std::uint32_t size = mBuffer.GetSize();
    const std::uint32_t available = mReadPosition < size ? size - mReadPosition : 0;
    const std::uint32_t count =
        static_cast<std::uint32_t>(std::min<unsigned long>(length, available));
    if (count > 0) std::memcpy(out, mBuffer.GetHead() + mReadPosition, count);
    mReadPosition += count;
    return count == length;
}

void CRxSysexMsg::MarkTerminated() {
    const std::uint32_t header = static_cast<std::uint32_t>(GetHeaderLength());
    // A frame that ends before its header is whole cannot be read.
    if (header > mBuffer.GetSize()) Raise(CSysexException::kIncomplete);
    mTerminated = true;
    mReadPosition = header;
}

unsigned char CRxSysexMsg::GetIDByte(int offset) const {
    const std::uint32_t size = mBuffer.GetSize();
    // Offsets 0 to 3 address device, family, product and proc, counted from the end of the
    // manufacturer ID.
    const std::uint32_t index = static_cast<std::uint32_t>(mBaseHeaderLength + offset);
    if (size < static_cast<std::uint32_t>(GetHeaderLength()) || index >= size) {
        Raise(CSysexException::kInvalidHeader);
    }
    return mBuffer[index];
}

unsigned char CRxSysexMsg::ReadByte() {
    unsigned char byte = 0;
    // Returns 0 both for a real 0 byte and when the payload has ended.
    return ReadData(&byte, 1) ? byte : 0;
}

short CRxSysexMsg::ReadInt16() {
    unsigned char b[2];
    if (!ReadData(b, sizeof b)) return 0;
    // For example, bytes FF FE give -2.
    return static_cast<short>(static_cast<std::uint16_t>(b[0] << 8 | b[1]));
}

int CRxSysexMsg::ReadInt24() {
    unsigned char b[3];
    if (!ReadData(b, sizeof b)) return 0;
    const std::int32_t value = b[0] << 16 | b[1] << 8 | b[2];
    // For example, FF FF FE gives 0x7FFFFE minus 0x800000, which is -2, and 00 00 01 gives 1.
    return (value ^ 0x800000) - 0x800000;  // sign from bit 23
}

int CRxSysexMsg::ReadInt32() {
    unsigned char b[4];
    if (!ReadData(b, sizeof b)) return 0;
    // The value is assembled unsigned, so the shift into bit 31 is well defined before the
    // conversion.
    return static_cast<std::int32_t>(std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                                     std::uint32_t{b[2]} << 8 | std::uint32_t{b[3]});
}

unsigned long CRxSysexMsg::GetStringLen(char const* /*unused*/) const {
    const std::uint32_t size = mBuffer.GetSize();
    if (mReadPosition >= size) return 0;
    const unsigned char* start = mBuffer.GetHead() + mReadPosition;
    const void* nul = std::memchr(start, 0, size - mReadPosition);
    // The count includes the NUL, so "ab" followed by a NUL gives 3.
    return nul == nullptr ? 0 : static_cast<unsigned char const*>(nul) - start + 1;
}

// Bytes beyond the buffer's room are still consumed. With size 3 and "hello" plus a NUL, the
// buffer holds "he", the position ends past the NUL, and the result is true.
bool CRxSysexMsg::ReadString(char* buffer, unsigned long size) {
    const std::uint32_t end = mBuffer.GetSize();
    const bool room = buffer != nullptr && size > 0;
    unsigned long kept = 0;
    bool sawNul = false;
    while (mReadPosition < end) {
        const unsigned char c = mBuffer[mReadPosition++];
        if (c == 0) {
            sawNul = true;
            break;
        }
        if (room && kept < size - 1) buffer[kept++] = static_cast<char>(c);
    }
    // kept never exceeds size - 1, so the terminator stays in range.
    if (room) buffer[kept] = '\0';
    return sawNul;
}

unsigned short CRxSysexMsg::GetManufID(bool* extended) const {
    const std::uint32_t size = mBuffer.GetSize();
    if (size < static_cast<std::uint32_t>(mBaseHeaderLength))
        Raise(CSysexException::kInvalidHeader);
    // A base header of 4 means F0, 0x00 and two ID bytes, which are read as one big-endian value.
    // Otherwise the ID is the byte after F0.
    const bool threeByteForm = mBaseHeaderLength == 4;
    if (extended != nullptr) *extended = threeByteForm;
    if (threeByteForm) return static_cast<unsigned short>(mBuffer[2] << 8 | mBuffer[3]);
    return mBuffer[1];
}

void CRxSysexMsg::SetBufferLength(unsigned long length) {
    // A length at or above the current size changes nothing.
    if (length < mBuffer.GetSize()) mBuffer.SetSize(length);
}

CZizez7RxSysexMsg::CZizez7RxSysexMsg() = default;
CZizez7RxSysexMsg::~CZizez7RxSysexMsg() = default;

void CZizez7RxSysexMsg::AddData(void const* data, unsigned long length) {
    if (mFrameEnded || data == nullptr || length == 0) return;
    auto const* in = static_cast<unsigned char const*>(data);
    auto const* const end = in + length;
    try {
        // The payload never outgrows its packed form: one reservation covers this chunk.
        const std::uint64_t room = CQmArray<unsigned char>::kMaxSize - mBuffer.GetSize();
        mBuffer.SetMinCapacity(mBuffer.GetSize() + std::min<std::uint64_t>(length, room));

        for (; in != end; ++in) {
            const unsigned char b = *in;
            // F0, the header bytes, the checksum and the final F7 all enter the xor.
            mRunningXor ^= b;
            if (b == kEndOfExclusive) {
                mFrameEnded = true;
                // mFrameEnded is set before FinishFrame runs, so later chunks are ignored even
                // when it raises.
                FinishFrame();
                return;
            }
            if (!mHeaderComplete) {
                mBuffer.Add(b);
                UpdateBaseHeaderLength();
                // GetHeaderLength grows from 6 to 8 when UpdateBaseHeaderLength finds the
                // three-byte form. F0 7D plus four ID bytes completes at 6, and F0 00 x y plus
                // four completes at 8.
                if (mBuffer.GetSize() >= static_cast<std::uint32_t>(GetHeaderLength())) {
                    mHeaderComplete = true;
                }
                continue;
            }
            if (mGroupPosition == 0) {
                // A whole group of data bytes (no F7 among them) unpacks in one step.
                if (end - in >= 8 && UnpackGroup(in)) {
                    in += 7;
                    continue;
                }
                // A byte at group position 0 is the top-bits byte; it is kept for its bits and
                // never stored.
                mTopBits = b;
            } else {
                // Shifting first puts the bit for this position into bit 7. A top-bits byte of
                // 0x40 sets bit 7 on the group's first data byte.
                mTopBits = static_cast<unsigned char>(mTopBits << 1);
                mBuffer.Add(static_cast<unsigned char>(b | (mTopBits & 0x80)));
            }
            // The position wraps to 0 after seven data bytes, so the next byte is read as a new
            // top-bits byte.
            mGroupPosition = mGroupPosition == 7 ? 0 : mGroupPosition + 1;
        }
    } catch (const std::bad_alloc&) {
        Raise(CSysexException::kSystemError);
    }
}

bool CZizez7RxSysexMsg::UnpackGroup(unsigned char const* in) {
    unsigned char any = 0;
    unsigned char xorOfGroup = 0;
    for (int k = 0; k < 8; ++k) {
        any |= in[k];
        xorOfGroup ^= in[k];
    }
    if (any & 0x80) return false;
    // Byte k takes bit 7 from bit 7 - k of the top-bits byte.
    unsigned char group[7];
    for (int k = 1; k < 8; ++k) {
        // At k = 1, bit 6 of the top-bits byte moves to bit 7; at k = 7, bit 0 does.
        group[k - 1] = static_cast<unsigned char>(in[k] | ((in[0] << k) & 0x80));
    }
    mBuffer.AddRange(group, sizeof group);
    // in[0] was already counted by the caller; the group position stays 0, so the next byte
    // brings the next top-bits byte.
    mRunningXor ^= xorOfGroup ^ in[0];
    return true;
}

void CZizez7RxSysexMsg::FinishFrame() {
    const std::uint32_t size = mBuffer.GetSize();
    // Raised when F7 arrives before any byte was kept.
    if (size == 0) Raise(CSysexException::kInvalidHeader);
    // The checksum was unpacked like a data byte unless it fell on a top-bits position. Before
    // the header is complete there is no checksum to drop.
    if (mHeaderComplete && mGroupPosition != 1) mBuffer.SetSize(size - 1);
    // The checksum makes everything between F0 and F7 xor to 0, so the running total must equal F0
    // ^ F7.
    if (mRunningXor != kSoundFrameXor) Raise(CSysexException::kCorrupt);
    // A frame whose header was cut short still raises kIncomplete here, after the checksum test.
    MarkTerminated();
}

}  // namespace qel
