// The one error of the frame library: thrown by value, caught by reference.
#pragma once

namespace qel {

class IMidiException {
public:
    virtual char const* GetMessage() const = 0;

protected:
    IMidiException() = default;
    IMidiException(const IMidiException&) = default;
    IMidiException& operator=(const IMidiException&) = default;
    ~IMidiException() = default;
};

class CSysexException : public IMidiException {
public:
    enum Cause : int {
        kIncomplete = 0,     // the frame ended before its header did
        kCorrupt = 1,        // the checksum test failed
        kInvalidHeader = 2,  // an ID byte was asked of a message without one, or an F7 came first
        kSystemError = 3,    // the frame buffer could not grow
    };

    explicit CSysexException(Cause cause) : mCause(cause) {}

    char const* GetMessage() const override;
    Cause GetCause() const { return mCause; }

private:
    Cause mCause;
};

}  // namespace qel
