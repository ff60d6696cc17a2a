// Small helpers shared by the frame tests: build a frame, parse it, name a cause.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sysex/QelSysex.h"

namespace sysex_test {

using Bytes = std::vector<unsigned char>;

// The Pelko editor's header: own IDs device 0, family 0x1A, product 5.
inline constexpr unsigned char kDevice = 0x00;
inline constexpr unsigned char kProduct = 0x05;

inline Bytes frameBytes(const qel::CTxSysexMsg& msg) {
    return Bytes(msg.GetData(), msg.GetData() + msg.GetLength());
}

inline Bytes packFrame(const Bytes& payload, unsigned char proc = 0x41, bool extended = false) {
    qel::CZizez7TxSysexMsg msg(kQelManufacturerID, extended, kDevice, kQelFamilyID, kProduct, proc);
    msg.AddData(payload.data(), payload.size());
    msg.Terminate();
    return frameBytes(msg);
}

inline Bytes payloadOf(const qel::CRxSysexMsg& msg) {
    return Bytes(msg.GetData(), msg.GetData() + msg.GetLength());
}

// Feeds `frame` split at the given offsets (ascending, within the frame).
inline void feedChunks(qel::CZizez7RxSysexMsg& msg, const Bytes& frame,
                       const std::vector<size_t>& splits) {
    size_t start = 0;
    for (size_t split : splits) {
        msg.AddData(frame.data() + start, split - start);
        start = split;
    }
    msg.AddData(frame.data() + start, frame.size() - start);
}

// The cause `call` raised, or -1 when it raised nothing.
template <typename Call>
int causeOf(Call&& call) {
    try {
        call();
    } catch (const qel::CSysexException& e) {
        return e.GetCause();
    }
    return -1;
}

// What feeding a stream came to: the cause raised, or the accepted payload.
struct Outcome {
    int cause = -1;  // -1: nothing raised
    bool terminated = false;
    Bytes buffer;

    bool operator==(const Outcome&) const = default;
};

inline Outcome feed(const Bytes& stream, const std::vector<size_t>& splits = {}) {
    Outcome outcome;
    qel::CZizez7RxSysexMsg msg;
    outcome.cause = causeOf([&] { feedChunks(msg, stream, splits); });
    outcome.terminated = msg.IsTerminated();
    outcome.buffer.assign(msg.GetBuffer(), msg.GetBuffer() + msg.GetBufferLength());
    return outcome;
}

inline std::string hex(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

}  // namespace sysex_test
