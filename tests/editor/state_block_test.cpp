// The saved state block read back from a host's document: what the decoder refuses, and why.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "editor/au/EditorStateBlock.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A preset block with its last value set to 42, so a round trip shows the final value survives;
// decoded, its name reads "Preset 3".
Bytes Encoded() {
    EditorStateBlock block = asEZ_preset[2];
    block.values[s_NumParameters - 1] = 42.0f;
    const auto bytes = EncodeStateBlock(block);
    return Bytes(bytes.begin(), bytes.end());
}

// Values start after the block's 32-byte name, four bytes each, so index 6 is written at byte 56.
Bytes WithValue(int index, float value) {
    Bytes bytes = Encoded();
    std::memcpy(bytes.data() + 32 + 4 * index, &value, 4);
    return bytes;
}

TEST(StateBlock, RoundTripsAndRefusesWithItsCause) {
    const Bytes saved = Encoded();
    Bytes longer = saved;
    longer.push_back(0);
    struct Case {
        const char* what;
        Bytes bytes;
        StateBlockCause cause;
    };
    // Any length other than a saved block's is wrongSize, a 96-byte prefix and one extra byte
    // alike; a NaN or infinite value is valueNotANumber.
    const Case cases[] = {
        {"a saved block", saved, StateBlockCause::none},
        {"empty", {}, StateBlockCause::wrongSize},
        {"the Tarno editor's 96 bytes", Bytes(saved.begin(), saved.begin() + 96),
         StateBlockCause::wrongSize},
        {"one byte more", longer, StateBlockCause::wrongSize},
        {"not a number", WithValue(6, std::numeric_limits<float>::quiet_NaN()),
         StateBlockCause::valueNotANumber},
        {"infinite last value", WithValue(s_NumParameters - 1, INFINITY),
         StateBlockCause::valueNotANumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StateBlockRead read = DecodeStateBlock(c.bytes);
        EXPECT_EQ(read.cause, c.cause) << read.text;
        // A block comes back, and the text stays empty, exactly when nothing is refused.
        EXPECT_EQ(read.block.has_value(), c.cause == StateBlockCause::none);
        EXPECT_EQ(read.text.empty(), c.cause == StateBlockCause::none);
    }
    const StateBlockRead read = DecodeStateBlock(Encoded());
    ASSERT_TRUE(read);
    EXPECT_STREQ(read->name, "Preset 3");
    EXPECT_EQ(read->values[0], 1.0f);
    EXPECT_EQ(read->values[s_NumParameters - 1], 42.0f);
}

TEST(StateBlock, AnUnterminatedNameIsCut) {
    Bytes bytes = Encoded();
    // Fills the whole name with 'x' and no terminating zero; the decoder keeps 31 of them, so the
    // name it returns ends in a zero.
    std::memset(bytes.data(), 'x', 32);
    const StateBlockRead read = DecodeStateBlock(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::strlen(read->name), 31u);
}

}  // namespace
