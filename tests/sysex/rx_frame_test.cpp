// Received frames: chunking, the checks at the F7, the causes and the readers.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "sysex/QelSysex.h"
#include "tests/sysex/sysex_test_support.h"

namespace {

using qel::CSysexException;
using qel::CZizez7RxSysexMsg;
using sysex_test::Bytes;
using sysex_test::causeOf;
using sysex_test::feed;
using sysex_test::hex;
using sysex_test::Outcome;
using sysex_test::packFrame;
using sysex_test::payloadOf;

// Packs the payload into a full frame with the shared default header and feeds it in one AddData
// call, so a test can read the parsed payload straight back. Exceptions from AddData reach the
// caller.
CZizez7RxSysexMsg& parsed(CZizez7RxSysexMsg& rx, const Bytes& payload) {
    const Bytes frame = packFrame(payload);
    rx.AddData(frame.data(), frame.size());
    return rx;
}

// --- Chunking ------------------------------------------------------------------------------

TEST(RxChunks, EverySplitPointGivesTheSameResult) {
    // Each byte is 0xF7 minus a multiple of 9, from 0xF7 down to 0x79, so most carry bit 7 and the
    // first equals the end-of-exclusive value. Packing sends 0xF7 as 0x77 and keeps its top bit in
    // the group byte.
    Bytes payload;
    for (int i = 0; i < 15; ++i)
        payload.push_back(static_cast<unsigned char>(0xF7 - i * 9));
    Bytes corrupt = packFrame(payload);
    // Index 9 lies past the six header bytes, inside the packed data, so only the checksum test at
    // the F7 can notice the change.
    corrupt[9] ^= 0x04;
    Bytes withTail = packFrame(payload);
    withTail.insert(withTail.end(), {0x12, 0xF0, 0x7D, 0xF7, 0x80});  // after the F7: ignored
    const Bytes shortHeader = {0xF0, 0x7D, 0x7D, 0xF7};               // xor 07, header missing

    // The four streams are an accepted frame, a corrupt one, one with bytes after its F7, and one
    // whose header never arrived. Each outcome path is compared across the splits.
    for (const Bytes& stream : {packFrame(payload), corrupt, withTail, shortHeader}) {
        const Outcome whole = feed(stream);
        // Split points run from 0 to the full size inclusive, so an empty first or last chunk is
        // fed too and must change nothing.
        for (size_t split = 0; split <= stream.size(); ++split) {
            EXPECT_EQ(feed(stream, {split}), whole) << hex(stream) << " split at " << split;
            // The second split visits only every third position, which keeps the number of pairs
            // small. ASSERT stops at the first mismatch.
            for (size_t second = split; second <= stream.size(); second += 3) {
                ASSERT_EQ(feed(stream, {split, second}), whole);
            }
        }
    }
    // The tail after the F7 is dropped: the frame still terminates, and its buffer equals that of
    // the frame without the tail.
    EXPECT_TRUE(feed(withTail).terminated);
    EXPECT_EQ(feed(withTail), feed(packFrame(payload)));
}

TEST(RxChunks, ChecksumOnATopBitsPositionIsNotStored) {
    // 14 bytes fill two groups exactly: the checksum starts a third group and is never stored.
    Bytes payload(14, 0xC3);
    CZizez7RxSysexMsg rx;
    // Compared byte for byte, so a stored checksum would show up as a fifteenth payload byte.
    EXPECT_EQ(payloadOf(parsed(rx, payload)), payload);
}

// --- Errors --------------------------------------------------------------------------------

TEST(RxErrors, AnySingleFlippedBitIsCorrupt) {
    const Bytes frame = packFrame({0x81, 0x02, 0xFF, 0x00, 0x7F, 0x80, 0x33, 0x44});
    // Bytes 1 to size-2 are damaged and the F0 and F7 are left alone. This shows that every header
    // byte, packed byte and the checksum itself is covered by the check.
    for (size_t i = 1; i + 1 < frame.size(); ++i) {
        // Only bits 0 to 6 are flipped, so each damaged byte stays below 0x80 like every other
        // byte between F0 and F7.
        for (int bit = 0; bit < 7; ++bit) {
            Bytes damaged = frame;
            damaged[i] ^= static_cast<unsigned char>(1 << bit);
            const Outcome outcome = feed(damaged);
            ASSERT_EQ(outcome.cause, CSysexException::kCorrupt) << "byte " << i << " bit " << bit;
            EXPECT_FALSE(outcome.terminated);
        }
    }
    CZizez7RxSysexMsg rx;
    Bytes damaged = frame;
    damaged[7] ^= 0x01;
    try {
        rx.AddData(damaged.data(), damaged.size());
        FAIL() << "no exception";
    } catch (const qel::IMidiException& e) {
        EXPECT_STREQ(e.GetMessage(), "MIDI SysEx message is corrupt");
    }
}

TEST(RxErrors, EndOfExclusiveOnAnEmptyBufferIsAnInvalidHeader) {
    const unsigned char f7 = 0xF7;
    CZizez7RxSysexMsg rx;
    // An F7 with nothing buffered before it is a header fault, not an incomplete frame.
    EXPECT_EQ(causeOf([&] { rx.AddData(&f7, 1); }), CSysexException::kInvalidHeader);
    EXPECT_FALSE(rx.IsTerminated());

    // Also once the buffer was emptied by hand after the header.
    const Bytes header = {0xF0, 0x7D, 0x00, 0x1A, 0x05, 0x41, 0x00};
    CZizez7RxSysexMsg truncated;
    truncated.AddData(header.data(), header.size());
    truncated.SetBufferLength(0);
    EXPECT_EQ(causeOf([&] { truncated.AddData(&f7, 1); }), CSysexException::kInvalidHeader);
}

TEST(RxErrors, FrameEndingInsideTheHeaderIsIncomplete) {
    // F0 7D 7D F7: the checksum test passes (xor 07) but the header never arrived.
    EXPECT_EQ(feed({0xF0, 0x7D, 0x7D, 0xF7}).cause, CSysexException::kIncomplete);
    // Seven bytes: the header is complete, the F7 takes its last byte for the checksum.
    EXPECT_EQ(feed({0xF0, 0x7D, 0x00, 0x1A, 0x05, 0x7D ^ 0x1A ^ 0x05, 0xF7}).cause,
              CSysexException::kIncomplete);

    // MarkTerminated runs the end-of-frame checks without an F7. With three header bytes it raises
    // kIncomplete, stays unterminated and reports no payload.
    CZizez7RxSysexMsg rx;
    const Bytes partial = {0xF0, 0x7D, 0x00};
    rx.AddData(partial.data(), partial.size());
    EXPECT_EQ(causeOf([&] { rx.MarkTerminated(); }), CSysexException::kIncomplete);
    EXPECT_FALSE(rx.IsTerminated());
    EXPECT_EQ(rx.GetLength(), 0u);
}

TEST(RxErrors, IDBytesOfAShortMessageAreAnInvalidHeader) {
    CZizez7RxSysexMsg rx;
    // Five bytes stop just before the proc byte. The ID getters refuse them even though device,
    // family and product are present, while GetManufID(nullptr) raises nothing.
    const Bytes partial = {0xF0, 0x7D, 0x00, 0x1A, 0x05};
    rx.AddData(partial.data(), partial.size());
    EXPECT_EQ(causeOf([&] { rx.GetDeviceID(); }), CSysexException::kInvalidHeader);
    EXPECT_EQ(causeOf([&] { rx.GetProcID(); }), CSysexException::kInvalidHeader);
    EXPECT_EQ(causeOf([&] { rx.GetManufID(nullptr); }), -1);

    // The plain class's header ends at the manufacturer ID: its ID bytes must still be there.
    qel::CRxSysexMsg plain;
    plain.AddData(partial.data(), 2);
    EXPECT_EQ(causeOf([&] { plain.GetDeviceID(); }), CSysexException::kInvalidHeader);
    // A fresh plain message holds no bytes, so even the manufacturer ID is an invalid header.
    EXPECT_EQ(causeOf([&] { qel::CRxSysexMsg().GetManufID(nullptr); }),
              CSysexException::kInvalidHeader);
    // Once the rest is fed, the plain class reads the product ID at offset 4 but still refuses
    // GetProcID.
    plain.AddData(partial.data() + 2, 3);
    EXPECT_EQ(plain.GetProductID(), 0x05);
    EXPECT_EQ(causeOf([&] { plain.GetProcID(); }), CSysexException::kInvalidHeader);
}

TEST(RxErrors, LengthBeyondThirtyTwoBitsIsASystemErrorAndReadsNothing) {
    // The plain class appends in one copy: a length that cannot fit is refused before it.
    qel::CRxSysexMsg plain;
    const Bytes start = {0xF0, 0x7D, 0x00};
    plain.AddData(start.data(), start.size());
    const unsigned char one = 0x01;  // the length is a lie: nothing may be read
    EXPECT_EQ(causeOf([&] { plain.AddData(&one, ULONG_MAX); }), CSysexException::kSystemError);
    EXPECT_EQ(causeOf([&] { plain.AddData(&one, 1ul << 32); }), CSysexException::kSystemError);
    // The buffer holds exactly the three start bytes: neither refused call appended anything.
    EXPECT_EQ(Bytes(plain.GetBuffer(), plain.GetBuffer() + plain.GetBufferLength()), start);
}

// Causes 0 to 3 each have their own text. Values outside that range, 4 and -1 here, fall back to
// the generic text.
TEST(RxErrors, MessageTextOfEveryCause) {
    const struct {
        int cause;
        const char* text;
    } cases[] = {
        {0, "MIDI SysEx message is incomplete"},
        {1, "MIDI SysEx message is corrupt"},
        {2, "MIDI SysEx message contains an invalid header"},
        {3, "The system reported an error in a SysEx message"},
        {4, "MIDI SysEx exception"},
        {-1, "MIDI SysEx exception"},
    };
    for (const auto& c : cases) {
        const CSysexException e(static_cast<CSysexException::Cause>(c.cause));
        // Read through the base, so the overriding GetMessage is the one checked.
        const qel::IMidiException& base = e;
        EXPECT_STREQ(base.GetMessage(), c.text) << c.cause;
    }
}

// --- Readers -------------------------------------------------------------------------------

TEST(RxReaders, BigEndianAndSignExtended) {
    CZizez7RxSysexMsg rx;
    // Values are big-endian: FF FE reads as -2 and 80 00 as -32768. The 24-bit read extends bit
    // 23, so FF FF FE is also -2.
    parsed(rx, {0xFF, 0xFE, 0x80, 0x00, 0x7F, 0xFF, 0x30, 0x0A,        // int16
                0xFF, 0xFF, 0xFE, 0x80, 0x00, 0x00, 0x7F, 0xFF, 0xFF,  // int24
                0x80, 0x00, 0x00, 0x01, 0x01, 0x02, 0x03, 0x04,        // int32
                0xAB});
    EXPECT_EQ(rx.ReadInt16(), -2);
    EXPECT_EQ(rx.ReadInt16(), -32768);
    EXPECT_EQ(rx.ReadInt16(), 32767);
    EXPECT_EQ(rx.ReadInt16(), 0x300A);
    EXPECT_EQ(rx.ReadInt24(), -2);
    EXPECT_EQ(rx.ReadInt24(), -8388608);
    EXPECT_EQ(rx.ReadInt24(), 8388607);
    EXPECT_EQ(rx.ReadInt32(), static_cast<int>(0x80000001));
    EXPECT_EQ(rx.ReadInt32(), 0x01020304);
    EXPECT_EQ(rx.ReadByte(), 0xAB);
}

TEST(RxReaders, PastTheEndTheyReturnZero) {
    CZizez7RxSysexMsg rx;
    parsed(rx, {0xAB, 0xCD, 0xEF});
    EXPECT_EQ(rx.ReadInt32(), 0);  // 3 bytes were there: consumed, value 0
    EXPECT_EQ(rx.ReadByte(), 0);
    EXPECT_EQ(rx.ReadInt16(), 0);
    EXPECT_EQ(rx.ReadInt24(), 0);

    CZizez7RxSysexMsg partial;
    parsed(partial, {0xAB, 0xCD});
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Asking for four bytes when two remain returns false but still copies and consumes those two.
    // The following one-byte read therefore fails, while a zero-byte read succeeds at the end.
    EXPECT_FALSE(partial.ReadData(out, sizeof out));
    EXPECT_EQ(hex(Bytes(out, out + 4)), "AB CD EE EE");
    EXPECT_FALSE(partial.ReadData(out, 1));
    EXPECT_TRUE(partial.ReadData(out, 0));
}

TEST(RxReaders, StringsStayInsideBothBuffers) {
    CZizez7RxSysexMsg rx;
    // The payload is "abc", NUL, "d", NUL, "ef". GetStringLen counts the NUL, giving 4 for "abc".
    parsed(rx, {'a', 'b', 'c', 0, 'd', 0, 'e', 'f'});
    EXPECT_EQ(rx.GetStringLen(nullptr), 4u);
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_TRUE(rx.ReadString(buffer, 3));  // keeps two characters, position after the NUL
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(buffer[3], '#');

    EXPECT_EQ(rx.GetStringLen(nullptr), 2u);
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_TRUE(rx.ReadString(buffer, 0));  // size 0: consumed, nothing written
    EXPECT_EQ(buffer[0], '#');

    EXPECT_EQ(rx.GetStringLen(nullptr), 0u);  // "ef" has no NUL before the payload ends
    // With no NUL, the read returns false but still writes the characters it found, terminated in
    // the buffer.
    EXPECT_FALSE(rx.ReadString(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "ef");
    EXPECT_EQ(rx.GetStringLen(nullptr), 0u);
    EXPECT_FALSE(rx.ReadString(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

TEST(RxReaders, ManufacturerIDOfBothForms) {
    CZizez7RxSysexMsg oneByte;
    parsed(oneByte, {});
    bool extended = true;
    EXPECT_EQ(oneByte.GetManufID(&extended), kQelManufacturerID);
    EXPECT_FALSE(extended);

    // Extended form with manufacturer 0x2143. F0 00 21 43 plus the four IDs make eight header
    // bytes on the wire, which the receiver must count too.
    qel::CZizez7TxSysexMsg tx(0x2143, true, 0x7F, kQelFamilyID, 0x7F, 0x20);
    tx.AddByte(0x99);
    tx.Terminate();
    CZizez7RxSysexMsg threeByte;
    threeByte.AddData(tx.GetData(), tx.GetLength());
    ASSERT_TRUE(threeByte.IsTerminated());
    EXPECT_EQ(threeByte.GetManufID(&extended), 0x2143);
    EXPECT_TRUE(extended);
    EXPECT_EQ(threeByte.GetHeaderLength(), 8);
    EXPECT_EQ(threeByte.GetProcID(), 0x20);
    EXPECT_EQ(threeByte.ReadByte(), 0x99);
}

TEST(RxReaders, TruncationOnlyShortens) {
    CZizez7RxSysexMsg rx;
    parsed(rx, {1, 2, 3, 4});
    // Ten bytes: six header bytes plus the four payload bytes unpacked in place. The group byte,
    // checksum and F7 are not kept.
    EXPECT_EQ(rx.GetBufferLength(), 10u);
    rx.SetBufferLength(100);
    EXPECT_EQ(rx.GetBufferLength(), 10u);
    // Moves the read position two bytes into the payload, to offset 8.
    rx.ReadInt16();
    rx.SetBufferLength(7);  // behind the read position now
    EXPECT_EQ(rx.GetLength(), 1u);
    // ReadByte yields 0 rather than the payload's first byte, 1, at offset 6.
    EXPECT_EQ(rx.ReadByte(), 0);
    rx.SetBufferLength(3);
    EXPECT_EQ(rx.GetLength(), 0u);
    // Once the cut falls inside the header, the data pointer sits at the new end of the buffer.
    EXPECT_EQ(rx.GetData(), rx.GetBuffer() + 3);
}

}  // namespace
