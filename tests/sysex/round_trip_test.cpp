// Payloads through Tx -> bytes -> Rx, around the 7-byte group boundaries.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "sysex/QelSysex.h"
#include "tests/sysex/sysex_test_support.h"

namespace {

using sysex_test::Bytes;
using sysex_test::feedChunks;
using sysex_test::hex;
using sysex_test::packFrame;
using sysex_test::payloadOf;

// Mixed bytes follow i * 0x9D + 0x41 cut to a byte: 0x41, 0xDE, 0x7B for i = 0, 1, 2, so high-bit
// and low bytes alternate.
enum class Fill { Zero, Max7, Byte80, ByteFF, Mixed };

Bytes makePayload(size_t length, Fill fill) {
    if (fill != Fill::Mixed) {
        static const unsigned char kConstant[] = {0x00, 0x7F, 0x80, 0xFF};  // in Fill's order
        return Bytes(length, kConstant[static_cast<int>(fill)]);
    }
    Bytes payload(length);
    for (size_t i = 0; i < length; ++i)
        payload[i] = static_cast<unsigned char>(i * 0x9D + 0x41);
    return payload;
}

class RoundTrip : public testing::TestWithParam<std::tuple<size_t, Fill, bool>> {};

TEST_P(RoundTrip, PayloadComesBackUnchanged) {
    const auto [length, fill, extended] = GetParam();
    const Bytes payload = makePayload(length, fill);
    const Bytes frame = packFrame(payload, 0x2D, extended);

    // On the wire: header, n + ceil(n/7) packed bytes, checksum, F7; only data bytes inside.
    const size_t header = extended ? 8 : 6;
    // E.g. 8 bytes in the short form: 6 + 8 + (8 + 6) / 7 = 2 packed bytes + 2 = 18.
    ASSERT_EQ(frame.size(), header + length + (length + 6) / 7 + 2);
    EXPECT_EQ(frame.front(), 0xF0);
    EXPECT_EQ(frame.back(), 0xF7);
    // Only the first and last bytes may have the high bit set.
    for (size_t i = 1; i + 1 < frame.size(); ++i)
        ASSERT_LT(frame[i], 0x80) << "at " << i;

    qel::CZizez7RxSysexMsg rx;
    rx.AddData(frame.data(), frame.size());
    ASSERT_TRUE(rx.IsTerminated());
    EXPECT_EQ(rx.GetHeaderLength(), static_cast<int>(header));
    EXPECT_EQ(hex(payloadOf(rx)), hex(payload));
    EXPECT_EQ(rx.GetDeviceID(), sysex_test::kDevice);
    EXPECT_EQ(rx.GetFamilyID(), kQelFamilyID);
    EXPECT_EQ(rx.GetProductID(), sysex_test::kProduct);
    EXPECT_EQ(rx.GetProcID(), 0x2D);
    // Seeded with the opposite of the expected answer, so the check proves GetManufID writes the
    // flag; extended frames report the three-byte form.
    bool threeByteForm = !extended;
    EXPECT_EQ(rx.GetManufID(&threeByteForm), kQelManufacturerID);
    EXPECT_EQ(threeByteForm, extended);

    // The read position stands on the first payload byte.
    Bytes read(length);
    EXPECT_TRUE(rx.ReadData(read.data(), read.size()));
    EXPECT_EQ(read, payload);
    // Every payload byte has been read, so even one more byte is refused; for an empty payload
    // this is the first read that fails.
    EXPECT_FALSE(rx.ReadData(read.data(), 1));
}

TEST_P(RoundTrip, ByteByByteFeedingUnpacksTheSame) {
    const auto [length, fill, extended] = GetParam();
    const Bytes payload = makePayload(length, fill);
    const Bytes frame = packFrame(payload, 0x2D, extended);
    // A chunk boundary after every byte, from index 1 up to the last.
    std::vector<size_t> everyByte;
    for (size_t i = 1; i < frame.size(); ++i)
        everyByte.push_back(i);
    qel::CZizez7RxSysexMsg rx;
    feedChunks(rx, frame, everyByte);
    ASSERT_TRUE(rx.IsTerminated());
    EXPECT_EQ(hex(payloadOf(rx)), hex(payload));
}

// Names cases such as Len8_80_ThreeByte; fills is indexed in Fill's order, like kConstant.
std::string caseName(const testing::TestParamInfo<RoundTrip::ParamType>& info) {
    static const char* const fills[] = {"00", "7F", "80", "FF", "Mixed"};
    const auto [length, fill, extended] = info.param;
    return "Len" + std::to_string(length) + "_" + fills[static_cast<int>(fill)] +
           (extended ? "_ThreeByte" : "");
}

// Lengths sit on and around multiples of 7 (6, 7, 8, 13, 14, 15, 49), plus empty and longer
// payloads: 10 lengths x 5 fills x 2 header forms = 100 cases.
INSTANTIATE_TEST_SUITE_P(Lengths, RoundTrip,
                         testing::Combine(testing::Values(0, 1, 6, 7, 8, 13, 14, 15, 49, 100),
                                          testing::Values(Fill::Zero, Fill::Max7, Fill::Byte80,
                                                          Fill::ByteFF, Fill::Mixed),
                                          testing::Bool()),
                         caseName);

// 70000 bytes make 10000 full groups of 7; the whole frame goes through a single AddData call with
// packFrame's default header.
TEST(RoundTrip, LargePayloadAcrossManyGroups) {
    const Bytes payload = makePayload(70000, Fill::Mixed);
    qel::CZizez7RxSysexMsg rx;
    const Bytes frame = packFrame(payload);
    rx.AddData(frame.data(), frame.size());
    ASSERT_TRUE(rx.IsTerminated());
    EXPECT_EQ(payloadOf(rx), payload);
}

}  // namespace
