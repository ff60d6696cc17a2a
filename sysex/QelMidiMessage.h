// The message interfaces of the frame library.
#pragma once

namespace qel {

// The status bytes that open and close every System Exclusive frame.
inline constexpr unsigned char kStartOfExclusive = 0xF0;
inline constexpr unsigned char kEndOfExclusive = 0xF7;
// System real-time bytes (clock, active sensing, ...) are this and above; MIDI lets them come
// anywhere, even inside a System Exclusive frame.
inline constexpr unsigned char kFirstRealTime = 0xF8;

class IMidiMessage {
public:
    virtual unsigned long GetLength() const = 0;
    virtual unsigned char GetStatus() const = 0;
    virtual void AddData(void const* data, unsigned long length) = 0;
    virtual unsigned char const* GetData() const = 0;

protected:
    // Not virtual: messages are owned and deleted through ISysexMessage or their own class.
    ~IMidiMessage() = default;
};

class ISysexMessage : public IMidiMessage {
public:
    virtual ~ISysexMessage() = default;
    virtual bool IsTerminated() const = 0;
};

}  // namespace qel
