// Received System Exclusive frames.
//
// CZizez7RxSysexMsg takes a frame from its F0 on, in any number of chunks: it keeps the header
// bytes as received, unpacks the payload behind them and checks the checksum at the F7. The
// readers then walk the payload big-endian. The bytes come from the unit, so nothing here trusts
// them: a malformed frame raises CSysexException, and reading past the payload yields 0.
#pragma once

#include <cstdint>

#include "sysex/QelMidiMessage.h"
#include "sysex/QelSysexException.h"
#include "sysex/QmArray.h"

namespace qel {

class CRxSysexMsg : public ISysexMessage {
public:
    CRxSysexMsg();
    ~CRxSysexMsg() override;

    // Payload only: the buffer behind the header.
    unsigned long GetLength() const override;
    unsigned char GetStatus() const override { return kStartOfExclusive; }
    // Raw bytes, appended as they come (no unpacking, no checksum).
    void AddData(void const* data, unsigned long length) override;
    unsigned char const* GetData() const override;
    bool IsTerminated() const override { return mTerminated; }

    // Copies up to `length` bytes from the read position and moves past them; false when the
    // payload ended first (what was there is copied).
    virtual bool ReadData(void* out, unsigned long length);
    virtual int GetHeaderLength() const { return mBaseHeaderLength; }
    // Puts the read position on the first payload byte; kIncomplete when the header is missing.
    virtual void MarkTerminated();

    // The raw ID bytes behind the manufacturer ID; kInvalidHeader when the header is short.
    unsigned char GetDeviceID() const { return GetIDByte(0); }
    unsigned char GetFamilyID() const { return GetIDByte(1); }
    unsigned char GetProductID() const { return GetIDByte(2); }
    unsigned char GetProcID() const { return GetIDByte(3); }

    // Big-endian, sign-extended; 0 when the payload ends before the value does.
    unsigned char ReadByte();
    short ReadInt16();
    int ReadInt24();
    int ReadInt32();

    // Bytes from the read position up to and including the next NUL; 0 when none follows. The
    // count always starts at the read position; the argument is not used.
    unsigned long GetStringLen(char const* unused = nullptr) const;
    // Reads up to and including the NUL (or to the end of the payload), keeps at most size - 1
    // characters and ends them with a NUL; with size 0 nothing is written. True when a NUL was
    // read.
    bool ReadString(char* buffer, unsigned long size);
    // The one-byte ID, or the 16-bit value of the three-byte form; kInvalidHeader when short.
    unsigned short GetManufID(bool* extended) const;

    unsigned char* GetBuffer() { return mBuffer.GetHead(); }
    unsigned char const* GetBuffer() const { return mBuffer.GetHead(); }
    unsigned long GetBufferLength() const { return mBuffer.GetSize(); }
    // Truncates; a longer length leaves the buffer as it is.
    void SetBufferLength(unsigned long length);

protected:
    unsigned char GetIDByte(int offset) const;
    // The three-byte manufacturer form shows itself by a 0x00 as the second byte.
    void UpdateBaseHeaderLength() {
        if (mBaseHeaderLength == 2 && mBuffer.GetSize() >= 4 && mBuffer[1] == 0x00) {
            mBaseHeaderLength = 4;
        }
    }

    std::uint32_t mReadPosition = 0;
    int mBaseHeaderLength = 2;
    CQmArray<unsigned char> mBuffer;
    bool mTerminated = false;
};

class CZizez7RxSysexMsg : public CRxSysexMsg {
public:
    CZizez7RxSysexMsg();
    ~CZizez7RxSysexMsg() override;

    // Frame bytes from the F0 on. The first F7 ends the frame: bytes after it, in this chunk or
    // a later one, are ignored. Raises kInvalidHeader, kCorrupt or kIncomplete at a bad F7 and
    // kSystemError when the buffer cannot grow.
    void AddData(void const* data, unsigned long length) override;
    int GetHeaderLength() const override { return mBaseHeaderLength + 4; }

private:
    // Unpacks the 8 bytes at `in` when none has bit 7 set; false leaves everything as it was.
    bool UnpackGroup(unsigned char const* in);
    void FinishFrame();

    bool mHeaderComplete = false;
    int mGroupPosition = 0;         // 0..7 within the current 8-byte packed group
    unsigned char mTopBits = 0;     // the current group's top-bits byte, shifted as bytes arrive
    unsigned char mRunningXor = 0;  // of every byte received, F0 and F7 included
    bool mFrameEnded = false;       // an F7 has been seen
};

}  // namespace qel
