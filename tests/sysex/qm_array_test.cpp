// The growable byte array: doubling, zero fill, and growth failure that loses nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "sysex/QmArray.h"

namespace {

// A C heap that refuses once its budget of reallocations is spent.
struct FailingHeap {
    // Counts down on each Reallocate; once it reaches zero every further call returns nullptr and
    // leaves p untouched, so the array still owns its old block.
    static inline int reallocationsLeft = 0;
    static void* Allocate(std::size_t bytes) { return std::malloc(bytes); }
    static void* Reallocate(void* p, std::size_t bytes) {
        return reallocationsLeft-- > 0 ? std::realloc(p, bytes) : nullptr;
    }
    static void Free(void* p) { std::free(p); }
};

// Trace: capacity starts at 8; the ninth Add doubles it to 16; 9 + 20 = 29 exceeds 16, so it
// doubles once to 32; a minimum of 100 doubles it 32 -> 64 -> 128.
TEST(QmArray, CapacityStartsAtEightAndDoubles) {
    CQmArray<unsigned char> array;
    EXPECT_EQ(array.GetCapacity(), 8u);
    EXPECT_EQ(array.GetSize(), 0u);
    for (int i = 0; i < 9; ++i)
        array.Add(static_cast<unsigned char>(i));
    EXPECT_EQ(array.GetCapacity(), 16u);
    const unsigned char more[20] = {};
    array.AddRange(more, sizeof more);  // 29 needed: 16 -> 32
    EXPECT_EQ(array.GetCapacity(), 32u);
    array.SetMinCapacity(100);
    EXPECT_EQ(array.GetCapacity(), 128u);
    array.SetSize(3);  // never shrinks
    EXPECT_EQ(array.GetCapacity(), 128u);
    EXPECT_EQ(array[2], 2);
    EXPECT_EQ(array.ElementAt(1), 1);
}

TEST(QmArray, GrowingTheSizeFillsWithZeros) {
    CQmArray<unsigned char> array;
    for (int i = 0; i < 8; ++i)
        array.Add(0xAA);
    // Indices 2..7 held 0xAA before this shrink, so the zeros checked below show that growing the
    // size overwrites stale bytes.
    array.SetSize(2);
    array.SetSize(40);
    ASSERT_EQ(array.GetSize(), 40u);
    EXPECT_EQ(array[1], 0xAA);
    for (unsigned i = 2; i < 40; ++i)
        ASSERT_EQ(array[i], 0) << i;
}

TEST(QmArray, GrowthFailureKeepsTheOldStorage) {
    // With a budget of one, the first AddRange spends it growing 8 -> 16, and every later growth
    // is refused.
    FailingHeap::reallocationsLeft = 1;
    CQmArray<unsigned char, FailingHeap> array;
    const unsigned char bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    array.AddRange(bytes, 12);  // the one reallocation allowed
    const unsigned char* head = array.GetHead();

    EXPECT_THROW(array.AddRange(bytes, 12), std::bad_alloc);
    EXPECT_THROW(array.SetSize(17), std::bad_alloc);
    EXPECT_THROW(array.SetMinCapacity(1000), std::bad_alloc);
    // 12 + 4 = 16 fills the capacity without a reallocation; the seventeenth byte needs one and
    // throws.
    for (int i = 0; i < 4; ++i)
        array.Add(0x55);  // fits the capacity of 16
    EXPECT_THROW(array.Add(0x66), std::bad_alloc);

    // None of the failed calls moved, resized or altered the storage.
    EXPECT_EQ(array.GetHead(), head);
    EXPECT_EQ(array.GetCapacity(), 16u);
    ASSERT_EQ(array.GetSize(), 16u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(array[i], bytes[i]);
    EXPECT_EQ(array[15], 0x55);
}

TEST(QmArray, SizesBeyondThirtyTwoBitsAreRefusedBeforeAnyCopy) {
    CQmArray<unsigned char> array;
    array.Add(7);
    // Each count below points past this single byte, so the size check must run before any copy.
    const unsigned char one = 1;  // the count is a lie: nothing may be read
    EXPECT_THROW(array.AddRange(&one, 1ull << 32), std::bad_alloc);
    EXPECT_THROW(array.AddRange(&one, ~0ull), std::bad_alloc);  // the new size would wrap
    EXPECT_THROW(array.SetSize(1ull << 32), std::bad_alloc);
    EXPECT_THROW(array.SetMinCapacity(~0ull), std::bad_alloc);
    EXPECT_EQ(array.GetSize(), 1u);
    EXPECT_EQ(array[0], 7);
}

}  // namespace
