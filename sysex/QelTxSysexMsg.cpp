#include "sysex/QelTxSysexMsg.h"

#include <cstring>
#include <new>

namespace qel {

namespace {

[[noreturn]] void ThrowSystemError() {
    throw CSysexException(CSysexException::kSystemError);
}

}  // namespace

CTxSysexMsg::CTxSysexMsg(unsigned short manufacturer, bool extended) try
    : mHeaderLength(extended ? 4 : 2) {
    const unsigned char high = static_cast<unsigned char>(manufacturer >> 8);
    const unsigned char low = static_cast<unsigned char>(manufacturer & 0xFF);
    mBuffer.Add(kStartOfExclusive);
    if (extended) {
        mBuffer.Add(0x00);
        mBuffer.Add(high);
    }
    mBuffer.Add(low);
} catch (const std::bad_alloc&) {
    ThrowSystemError();
}

CTxSysexMsg::~CTxSysexMsg() = default;

void CTxSysexMsg::ReserveExtra(std::uint64_t extra) {
    // Checked before adding, so a length near the top of the range cannot wrap around.
    if (extra > CQmArray<unsigned char>::kMaxSize - mBuffer.GetSize()) ThrowSystemError();
    try {
        mBuffer.SetMinCapacity(std::uint64_t{mBuffer.GetSize()} + extra);
    } catch (const std::bad_alloc&) {
        ThrowSystemError();
    }
}

void CTxSysexMsg::AddData(void const* data, unsigned long length) {
    if (mTerminated || data == nullptr || length == 0) return;
    ReserveExtra(length);
    mBuffer.AddRange(static_cast<unsigned char const*>(data), length);
}

void CTxSysexMsg::ReserveInputCapacity(unsigned long length) {
    try {
        mBuffer.SetMinCapacity(length);
    } catch (const std::bad_alloc&) {
        ThrowSystemError();
    }
}

void CTxSysexMsg::Terminate() {
    if (mTerminated) return;
    ReserveExtra(1);
    mBuffer.Add(kEndOfExclusive);
    mTerminated = true;
}

void CTxSysexMsg::AddByte(unsigned char value) {
    AddData(&value, 1);
}

void CTxSysexMsg::AddInt16(short value) {
    const auto v = static_cast<std::uint16_t>(value);
    const unsigned char bytes[2] = {static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v & 0xFF)};
    AddData(bytes, sizeof bytes);
}

void CTxSysexMsg::AddInt24(int value) {
    const auto v = static_cast<std::uint32_t>(value);
    const unsigned char bytes[3] = {static_cast<unsigned char>((v >> 16) & 0xFF),
                                    static_cast<unsigned char>((v >> 8) & 0xFF),
                                    static_cast<unsigned char>(v & 0xFF)};
    AddData(bytes, sizeof bytes);
}

void CTxSysexMsg::AddInt32(int value) {
    const auto v = static_cast<std::uint32_t>(value);
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(v >> 24), static_cast<unsigned char>((v >> 16) & 0xFF),
        static_cast<unsigned char>((v >> 8) & 0xFF), static_cast<unsigned char>(v & 0xFF)};
    AddData(bytes, sizeof bytes);
}

void CTxSysexMsg::AddString(char const* text) {
    if (text == nullptr) text = "";
    AddData(text, std::strlen(text) + 1);
}

void CTxSysexMsg::AddFormattedData(void const* data, unsigned long length) {
    CTxSysexMsg::AddData(data, length);
}

void CTxSysexMsg::AddFormattedData(unsigned char value) {
    CTxSysexMsg::AddData(&value, 1);
}

CZizez7TxSysexMsg::CZizez7TxSysexMsg(unsigned short manufacturer, bool extended,
                                     unsigned char device, unsigned char family,
                                     unsigned char product, unsigned char proc)
    : CTxSysexMsg(manufacturer, extended) {
    // Still inside the header, so these stay raw.
    AddByte(device);
    AddByte(family);
    AddByte(product);
    AddByte(proc);
}

CZizez7TxSysexMsg::CZizez7TxSysexMsg(unsigned short manufacturer, bool extended)
    : CZizez7TxSysexMsg(manufacturer, extended, 0x00, 0x00, 0x00, 0x00) {}

CZizez7TxSysexMsg::~CZizez7TxSysexMsg() = default;

void CZizez7TxSysexMsg::AddData(void const* data, unsigned long length) {
    if (mTerminated || data == nullptr || length == 0) return;
    // Worst case: every byte packed plus one top-bits byte per started group. Reserving it up
    // front keeps the frame unchanged when the buffer cannot grow.
    const std::uint64_t n = length;
    if (n > CQmArray<unsigned char>::kMaxSize) ThrowSystemError();  // so the sum cannot wrap
    ReserveExtra(n + n / 7 + 1);

    auto const* in = static_cast<unsigned char const*>(data);
    auto const* const end = in + length;
    const auto headerLength = static_cast<std::uint32_t>(GetHeaderLength());
    while (in != end && mBuffer.GetSize() < headerLength)
        mBuffer.Add(*in++);

    // Packing: one top-bits byte per group of seven, bit 6 for the group's first byte. The
    // room is reserved, so none of the appends below can fail.
    auto packOne = [this](unsigned char b) {
        if (mGroupPosition == 0) {
            mTopBitsIndex = mBuffer.GetSize();
            mBuffer.Add(0x00);
        }
        mBuffer[mTopBitsIndex] |= static_cast<unsigned char>((b >> 7) << (6 - mGroupPosition));
        mBuffer.Add(b & 0x7F);
        mGroupPosition = mGroupPosition == 6 ? 0 : mGroupPosition + 1;
    };
    while (in != end && mGroupPosition != 0)
        packOne(*in++);
    // Whole groups at once, without a branch on the data.
    while (end - in >= 7) {
        unsigned char group[8];
        unsigned char top = 0;
        for (int k = 0; k < 7; ++k) {
            top |= static_cast<unsigned char>((in[k] >> 7) << (6 - k));
            group[k + 1] = in[k] & 0x7F;
        }
        group[0] = top;
        mTopBitsIndex = mBuffer.GetSize();
        mBuffer.AddRange(group, sizeof group);
        in += 7;
    }
    while (in != end)
        packOne(*in++);
}

void CZizez7TxSysexMsg::ReserveInputCapacity(unsigned long length) {
    // The base refuses a capacity beyond the array's range; this bound keeps the sum from wrapping.
    const std::uint64_t n = length;
    if (n > CQmArray<unsigned char>::kMaxSize) ThrowSystemError();
    CTxSysexMsg::ReserveInputCapacity(static_cast<unsigned long>(2 * n + (n + 6) / 7 + 5));
}

void CZizez7TxSysexMsg::Terminate() {
    if (mTerminated) return;
    ReserveExtra(2);
    // Exclusive-or of everything after the F0, kept to seven bits.
    unsigned char checksum = 0;
    const unsigned char* bytes = mBuffer.GetHead();
    for (std::uint32_t i = 1, size = mBuffer.GetSize(); i < size; ++i)
        checksum ^= bytes[i];
    mBuffer.Add(checksum & 0x7F);
    CTxSysexMsg::Terminate();
}

}  // namespace qel
