// Arbitrary bytes from the unit: any stream, any chunking, never undefined behaviour.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "sysex/QelSysex.h"
#include "tests/sysex/sysex_test_support.h"

namespace {

using sysex_test::Bytes;
using sysex_test::Outcome;

// Bytes a unit's stream is made of, with the bytes that steer the parser made frequent.
Bytes randomStream(std::mt19937& random) {
    // F0 and F7 open and close frames, and 7D matches the manufacturer byte of the frames built
    // here, so noise often looks like the start of a frame.
    static const unsigned char kSpecial[] = {0xF0, 0xF7, 0x00, 0x7F, 0x80, 0xFF, 0xF8, 0x7D};
    std::uniform_int_distribution<int> kind(0, 9);
    Bytes stream;
    // Kinds 0 and 1 build a frame, about one stream in five. The other eight kinds give noise.
    switch (kind(random)) {
        case 0:
        case 1: {  // a sound frame, perhaps damaged and perhaps cut
            Bytes payload(random() % 40);
            for (auto& b : payload)
                b = static_cast<unsigned char>(random());
            // A random 7-bit proc and, one time in four, the three-byte manufacturer form.
            stream = sysex_test::packFrame(payload, static_cast<unsigned char>(random() & 0x7F),
                                           random() % 4 == 0);
            // Half the frames get one byte XORed with a random value, which may be zero and leave
            // it as it was. A third of them are cut to any length from 0 to the whole.
            if (random() % 2)
                stream[random() % stream.size()] ^= static_cast<unsigned char>(random());
            if (random() % 3 == 0) stream.resize(random() % (stream.size() + 1));
            break;
        }
        default: {  // noise
            // Up to 63 bytes, about a third of them taken from kSpecial.
            stream.resize(random() % 64);
            for (auto& b : stream) {
                b = random() % 3 == 0 ? kSpecial[random() % sizeof kSpecial]
                                      : static_cast<unsigned char>(random());
            }
            break;
        }
    }
    return stream;
}

// Touches everything a caller may look at after feeding, so the sanitizers see every access.
unsigned exercise(qel::CZizez7RxSysexMsg& rx) {
    // Every value read goes into a sum that the test later checks, so none of the reads can be
    // dropped as unused.
    unsigned sum = 0;
    for (unsigned long i = 0; i < rx.GetLength(); ++i)
        sum += rx.GetData()[i];
    for (unsigned long i = 0; i < rx.GetBufferLength(); ++i)
        sum += rx.GetBuffer()[i];
    try {
        // The ID getters raise on a short header, which noise often gives, so that cause is caught
        // here.
        sum += rx.GetDeviceID() + rx.GetFamilyID() + rx.GetProductID() + rx.GetProcID();
        sum += rx.GetManufID(nullptr);
    } catch (const qel::CSysexException&) {
    }
    // Five bytes only, so ReadString must bound its writes when a longer string arrives.
    char text[5];
    sum += static_cast<unsigned>(rx.GetStringLen(nullptr));
    rx.ReadString(text, sizeof text);
    sum += static_cast<unsigned>(rx.ReadInt16());
    sum += static_cast<unsigned>(rx.ReadInt24());
    sum += static_cast<unsigned>(rx.ReadInt32());
    sum += rx.ReadByte();
    unsigned char block[16];
    rx.ReadData(block, sizeof block);
    return sum;
}

TEST(RxStream, ArbitraryBytesInRandomChunks) {
    // A fixed seed replays the same streams on every run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    unsigned sink = 0;
    for (int round = 0; round < 20000; ++round) {
        const Bytes stream = randomStream(random);
        std::vector<size_t> splits;
        // Splits start at 0 and are 1 to 9 bytes apart, so the first chunk is always empty.
        for (size_t at = 0; at < stream.size(); at += 1 + random() % 9)
            splits.push_back(at);

        qel::CZizez7RxSysexMsg rx;
        int cause = -1;
        try {
            sysex_test::feedChunks(rx, stream, splits);
        } catch (const qel::CSysexException& e) {
            cause = e.GetCause();
            ASSERT_GE(cause, 0);
            ASSERT_LE(cause, 2);
        }
        // The buffer never grows past the bytes fed.
        ASSERT_LE(rx.GetBufferLength(), stream.size());
        // A terminated message must not have raised.
        if (rx.IsTerminated()) {
            ASSERT_EQ(cause, -1);
        }
        sink += exercise(rx);

        // Chunking never changes the outcome.
        const Outcome whole = sysex_test::feed(stream);
        ASSERT_EQ(sysex_test::feed(stream, splits), whole) << sysex_test::hex(stream);
    }
    EXPECT_NE(sink, 0u);
}

}  // namespace
