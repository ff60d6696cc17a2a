// Outgoing System Exclusive frames.
//
// CTxSysexMsg holds the frame from its F0 on and appends bytes unchanged. CZizez7TxSysexMsg adds
// the four ID bytes after the manufacturer ID, packs every later byte 8-to-7 as one stream and
// closes the frame with the checksum. A frame is final once terminated: later appends are ignored.
//
// The only failure is a buffer that cannot grow; it raises CSysexException::kSystemError and
// leaves the frame as it was before the call.
#pragma once

#include <cstdint>

#include "sysex/QelMidiMessage.h"
#include "sysex/QelSysexException.h"
#include "sysex/QmArray.h"

namespace qel {

class CTxSysexMsg : public ISysexMessage {
public:
    // F0 and the manufacturer's low byte, or F0 00 high low when extended.
    CTxSysexMsg(unsigned short manufacturer, bool extended);
    ~CTxSysexMsg() override;

    unsigned long GetLength() const override { return mBuffer.GetSize(); }
    unsigned char GetStatus() const override { return kStartOfExclusive; }
    void AddData(void const* data, unsigned long length) override;
    unsigned char const* GetData() const override { return mBuffer.GetHead(); }
    bool IsTerminated() const override { return mTerminated; }
    virtual int GetHeaderLength() const { return mHeaderLength; }
    virtual void ReserveInputCapacity(unsigned long length);
    virtual void Terminate();

    // Big-endian appenders; each goes through AddData, so the packing of the derived class applies.
    void AddByte(unsigned char value);
    void AddInt16(short value);
    void AddInt24(int value);  // the low 24 bits
    void AddInt32(int value);
    void AddString(char const* text);  // the characters and the NUL; null counts as ""

    // Appended as they are, past any packing.
    void AddFormattedData(void const* data, unsigned long length);
    void AddFormattedData(unsigned char value);

protected:
    // Makes room for `extra` more bytes before anything is written.
    void ReserveExtra(std::uint64_t extra);

    CQmArray<unsigned char> mBuffer;
    int mHeaderLength;
    bool mTerminated = false;
};

class CZizez7TxSysexMsg : public CTxSysexMsg {
public:
    CZizez7TxSysexMsg(unsigned short manufacturer, bool extended, unsigned char device,
                      unsigned char family, unsigned char product, unsigned char proc);
    // All four ID bytes 0x00.
    CZizez7TxSysexMsg(unsigned short manufacturer, bool extended);
    ~CZizez7TxSysexMsg() override;

    void AddData(void const* data, unsigned long length) override;
    int GetHeaderLength() const override { return mHeaderLength + 4; }
    void ReserveInputCapacity(unsigned long length) override;
    void Terminate() override;

private:
    int mGroupPosition = 0;           // 0..6 within the current 7-byte group
    std::uint32_t mTopBitsIndex = 0;  // buffer index of the current group's top-bits byte
};

}  // namespace qel
