// The message interfaces of the frame library.
#pragma once

namespace qel {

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
