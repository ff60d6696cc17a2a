// Outgoing frames: the wire images the unit expects, and the transmit side's own rules.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "sysex/QelSysex.h"
#include "tests/sysex/sysex_test_support.h"

namespace {

using qel::CSysexException;
using qel::CTxSysexMsg;
using qel::CZizez7TxSysexMsg;
using sysex_test::Bytes;
using sysex_test::causeOf;
using sysex_test::frameBytes;
using sysex_test::hex;

constexpr unsigned char M = kQelManufacturerID;

// One wire image: the header IDs, the payload calls made through fill, and the whole expected
// frame from F0 to F7.
struct GoldenCase {
    const char* name;
    unsigned char device, family, product, proc;
    bool extended;
    std::function<void(CZizez7TxSysexMsg&)> fill;
    Bytes expected;
};

class GoldenFrame : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFrame, MatchesTheWireImage) {
    const GoldenCase& c = GetParam();
    CZizez7TxSysexMsg msg(M, c.extended, c.device, c.family, c.product, c.proc);
    c.fill(msg);
    msg.Terminate();
    // Compared as hex text, so a mismatch prints both frames in readable form.
    EXPECT_EQ(hex(frameBytes(msg)), hex(c.expected));
    EXPECT_TRUE(msg.IsTerminated());
    EXPECT_EQ(msg.GetStatus(), 0xF0);
}

const GoldenCase kGoldenCases[] = {
    {"PackedTopBits",
     0x00,
     0x1A,
     0x05,
     0x41,
     false,
     [](auto& m) {
         // 81 02 FF pack as group byte 50, whose bits 6, 5 and 4 hold their top bits 1, 0 and 1.
         // Then come 01 02 7F and the checksum 0F.
         const unsigned char p[] = {0x81, 0x02, 0xFF};
         m.AddData(p, sizeof p);
     },
     {0xF0, M, 0x00, 0x1A, 0x05, 0x41, 0x50, 0x01, 0x02, 0x7F, 0x0F, 0xF7}},
    {"EmptyPayload",
     0x00,
     0x1A,
     0x05,
     0x08,
     false,
     [](auto&) {},
     {0xF0, M, 0x00, 0x1A, 0x05, 0x08, 0x6A, 0xF7}},
    {"Byte80",
     0x00,
     0x1A,
     0x05,
     0x41,
     false,
     [](auto& m) { m.AddByte(0x80); },
     {0xF0, M, 0x00, 0x1A, 0x05, 0x41, 0x40, 0x00, 0x63, 0xF7}},
    {"Byte7F",
     0x00,
     0x1A,
     0x05,
     0x41,
     false,
     [](auto& m) { m.AddByte(0x7F); },
     {0xF0, M, 0x00, 0x1A, 0x05, 0x41, 0x00, 0x7F, 0x5C, 0xF7}},
    {"Int16",
     0x00,
     0x1A,
     0x05,
     0x41,
     false,
     [](auto& m) { m.AddInt16(0x300A); },
     {0xF0, M, 0x00, 0x1A, 0x05, 0x41, 0x00, 0x30, 0x0A, 0x19, 0xF7}},
    {"String",
     0x00,
     0x1A,
     0x05,
     0x41,
     false,
     [](auto& m) { m.AddString("ab"); },
     {0xF0, M, 0x00, 0x1A, 0x05, 0x41, 0x00, 0x61, 0x62, 0x00, 0x20, 0xF7}},
    {"WhoAmIRequest",
     0x7F,
     0x1A,
     0x7F,
     0x01,
     false,
     [](auto& m) {
         // None of the three bytes has bit 7 set, so the group byte before them is 00.
         m.AddByte(0x7F);
         m.AddByte(0x7F);
         m.AddByte(0x7F);
     },
     {0xF0, M, 0x7F, 0x1A, 0x7F, 0x01, 0x00, 0x7F, 0x7F, 0x7F, 0x19, 0xF7}},
    {"EnableGUIMode",
     0x00,
     0x1A,
     0x05,
     0x41,
     false,
     [](auto& m) {
         // 0x300A goes out big-endian as 30 0A, followed by 00 and 01, all in one group under
         // group byte 00.
         m.AddInt16(0x300A);
         m.AddByte(0x00);
         m.AddByte(0x01);
     },
     {0xF0, M, 0x00, 0x1A, 0x05, 0x41, 0x00, 0x30, 0x0A, 0x00, 0x01, 0x18, 0xF7}},
    // The user-preset table: three-byte manufacturer form, 00 then the 16-bit value 00 M.
    {"ThreeByteManufacturer",
     0x7F,
     0x1A,
     0x7F,
     0x20,
     true,
     [](auto& m) {
         // No byte has bit 7 set, so after the eight-byte extended header comes group byte 00 and
         // the bytes unchanged.
         m.AddByte(0x01);
         m.AddByte(0x02);
         m.AddByte(0x11);
         m.AddByte(0x22);
     },
     {0xF0, 0x00, 0x00, M, 0x7F, 0x1A, 0x7F, 0x20, 0x00, 0x01, 0x02, 0x11, 0x22, 0x77, 0xF7}},
};

// Each instance is named after its case, so a failure names the frame.
INSTANTIATE_TEST_SUITE_P(Tx, GoldenFrame, testing::ValuesIn(kGoldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TxFrame, PackingRunsAsOneStreamAcrossCallsOfEveryKind) {
    // 9 bytes through four different appenders pack exactly like one AddData of the same bytes.
    CZizez7TxSysexMsg split(M, false, 0x00, 0x1A, 0x05, 0x2D);
    split.AddInt16(static_cast<short>(0x81FF));
    split.AddByte(0x80);
    // AddInt32 sends C0 01 02 03, and AddString("\xEE") sends EE plus its NUL, which completes the
    // nine bytes listed below.
    split.AddInt32(static_cast<int>(0xC0010203));
    split.AddString("\xEE");
    split.Terminate();

    CZizez7TxSysexMsg whole(M, false, 0x00, 0x1A, 0x05, 0x2D);
    const unsigned char bytes[] = {0x81, 0xFF, 0x80, 0xC0, 0x01, 0x02, 0x03, 0xEE, 0x00};
    whole.AddData(bytes, sizeof bytes);
    whole.Terminate();

    EXPECT_EQ(hex(frameBytes(split)), hex(frameBytes(whole)));
    // Groups: 78 01 7F 00 40 01 02 03 | 40 6E 00.
    const Bytes packed(whole.GetData() + 6, whole.GetData() + whole.GetLength() - 2);
    // The first seven bytes have top bits 1,1,1,1,0,0,0, giving group byte 78. EE and 00 start a
    // second group with group byte 40.
    EXPECT_EQ(hex(packed), "78 01 7F 00 40 01 02 03 40 6E 00");
}

TEST(TxFrame, PlainFrameKeepsBytesAsTheyAre) {
    // The plain class writes only F0 and the manufacturer byte as its header, packs nothing and
    // adds no checksum, so FF goes out as it is.
    CTxSysexMsg msg(M, false);
    EXPECT_EQ(msg.GetHeaderLength(), 2);
    msg.AddInt32(0x01FF0203);
    msg.AddInt24(0x7F818283);  // only the low 24 bits
    msg.Terminate();
    EXPECT_EQ(hex(frameBytes(msg)), hex({0xF0, M, 0x01, 0xFF, 0x02, 0x03, 0x81, 0x82, 0x83, 0xF7}));
}

TEST(TxFrame, HeaderLengthsOfBothForms) {
    // The extended form adds 00 and two ID bytes. That gives 4 for the plain class, and 8 for
    // Zizez7 against 6 in its one-byte form.
    EXPECT_EQ(CTxSysexMsg(M, true).GetHeaderLength(), 4);
    EXPECT_EQ(CZizez7TxSysexMsg(M, false, 0, 0, 0, 0).GetHeaderLength(), 6);
    CZizez7TxSysexMsg extended(0x2143, true);
    EXPECT_EQ(extended.GetHeaderLength(), 8);
    // The two-argument constructor leaves device, family, product and proc at 00.
    EXPECT_EQ(hex(frameBytes(extended)), "F0 00 21 43 00 00 00 00");
}

TEST(TxFrame, FormattedDataBypassesThePacking) {
    CZizez7TxSysexMsg msg(M, false, 0x00, 0x1A, 0x05, 0x41);
    msg.AddByte(0x81);
    // The raw byte closes the pending group, so 40 01 for the 0x81 comes before 12. Then 12 34 56
    // go out as given.
    msg.AddFormattedData(0x12);
    const unsigned char raw[] = {0x34, 0x56};
    msg.AddFormattedData(raw, sizeof raw);
    EXPECT_EQ(hex(frameBytes(msg)),
              hex({0xF0, M, 0x00, 0x1A, 0x05, 0x41, 0x40, 0x01, 0x12, 0x34, 0x56}));
    // A raw byte with bit 7 set still leaves a seven-bit checksum.
    msg.AddFormattedData(0x92);
    msg.Terminate();
    const unsigned char checksum = msg.GetData()[msg.GetLength() - 2];
    // The checksum is the XOR of everything from the manufacturer byte on, raw bytes included, cut
    // to 7 bits.
    EXPECT_EQ(checksum, (M ^ 0x1A ^ 0x05 ^ 0x41 ^ 0x40 ^ 0x01 ^ 0x12 ^ 0x34 ^ 0x56 ^ 0x92) & 0x7F);
}

TEST(TxFrame, TerminatedFrameIsFinal) {
    CZizez7TxSysexMsg msg(M, false, 0x00, 0x1A, 0x05, 0x08);
    msg.Terminate();
    const Bytes done = frameBytes(msg);
    // After Terminate, every further call is ignored and the frame stays byte for byte the same.
    msg.Terminate();
    msg.AddByte(0x01);
    msg.AddString("x");
    msg.AddFormattedData(0x7F);
    EXPECT_EQ(hex(frameBytes(msg)), hex(done));
}

TEST(TxFrame, NullStringIsSentAsAnEmptyOne) {
    CZizez7TxSysexMsg msg(M, false, 0x00, 0x1A, 0x05, 0x39);
    msg.AddString(nullptr);
    // Eight bytes: six header bytes, a group byte and the NUL on its own.
    EXPECT_EQ(msg.GetLength(), 8u);
    EXPECT_EQ(msg.GetData()[7], 0x00);
}

TEST(TxFrame, ReservingDoesNotChangeTheFrame) {
    CZizez7TxSysexMsg reserved(M, false, 0x00, 0x1A, 0x05, 0x41);
    reserved.ReserveInputCapacity(1000);
    CZizez7TxSysexMsg plain(M, false, 0x00, 0x1A, 0x05, 0x41);
    for (int i = 0; i < 1000; ++i) {
        reserved.AddByte(static_cast<unsigned char>(i * 37));
        plain.AddByte(static_cast<unsigned char>(i * 37));
    }
    reserved.Terminate();
    plain.Terminate();
    // Reserving 1000 first gives the same frame as adding the 1000 bytes without it.
    EXPECT_EQ(frameBytes(reserved), frameBytes(plain));
}

TEST(TxFrame, SizeBeyondThirtyTwoBitsIsASystemErrorAndChangesNothing) {
    CZizez7TxSysexMsg msg(M, false, 0x00, 0x1A, 0x05, 0x41);
    msg.AddByte(0x81);
    const Bytes before = frameBytes(msg);
    const unsigned char one = 0x01;  // never read: the size is refused first
    constexpr int kSystemError = CSysexException::kSystemError;
    // Sizes that do not fit in 32 bits are refused with kSystemError, and the one-byte source is
    // never read.
    EXPECT_EQ(causeOf([&] { msg.AddData(&one, 1ul << 32); }), kSystemError);
    EXPECT_EQ(causeOf([&] { msg.AddData(&one, ULONG_MAX); }), kSystemError);
    EXPECT_EQ(causeOf([&] { msg.ReserveInputCapacity(ULONG_MAX); }), kSystemError);
    // 2n + n/7 + 5 overflows
    EXPECT_EQ(causeOf([&] { msg.ReserveInputCapacity(1ul << 31); }), kSystemError);
    CTxSysexMsg plain(M, false);
    EXPECT_EQ(causeOf([&] { plain.AddData(&one, 1ul << 32); }), kSystemError);
    EXPECT_EQ(causeOf([&] { plain.AddData(&one, ULONG_MAX); }), kSystemError);  // would wrap
    EXPECT_EQ(causeOf([&] { plain.ReserveInputCapacity(1ul << 32); }), kSystemError);
    // The plain message still holds only F0 and the manufacturer byte.
    EXPECT_EQ(hex(frameBytes(plain)), hex({0xF0, M}));

    EXPECT_EQ(frameBytes(msg), before);
    msg.AddByte(0x02);  // still usable
    msg.Terminate();
    // Before held 8 bytes: the header, a group byte and 81. The byte 02 joins the same group, so
    // only one byte is added, then the checksum and F7, giving 11.
    EXPECT_EQ(msg.GetLength(), before.size() + 1 + 2);
}

}  // namespace
