// CQmArray: the growable array under every frame buffer.
//
// Capacity starts at 8 and doubles; storage comes from the C heap so a frame buffer can be handed
// to C code as is. Sizes are 32-bit; a request that cannot be represented, or a heap that cannot
// grow, is reported with std::bad_alloc and the old storage stays untouched.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

// The C heap. A different heap (a failing one in tests) can be given as the second argument.
struct QmCHeap {
    static void* Allocate(std::size_t bytes) { return std::malloc(bytes); }
    static void* Reallocate(void* p, std::size_t bytes) { return std::realloc(p, bytes); }
    static void Free(void* p) { std::free(p); }
};

template <typename T, typename Heap = QmCHeap>
class CQmArray {
    // Elements are moved by realloc, so they must be plain bytes.
    static_assert(std::is_trivially_copyable_v<T>);

public:
    using SizeType = std::uint32_t;
    static constexpr SizeType kInitialCapacity = 8;
    static constexpr SizeType kMaxSize = std::numeric_limits<SizeType>::max();

    CQmArray() : mData(static_cast<T*>(Heap::Allocate(sizeof(T) * kInitialCapacity))) {
        if (mData == nullptr) throw std::bad_alloc();
    }
    ~CQmArray() { Heap::Free(mData); }
    CQmArray(const CQmArray&) = delete;
    CQmArray& operator=(const CQmArray&) = delete;

    void Add(const T& value) {
        if (mSize == mCapacity) Grow(std::uint64_t{mSize} + 1);
        mData[mSize++] = value;
    }

    void AddRange(const T* values, std::uint64_t count) {
        if (count == 0) return;
        // Checked before adding: a count near the top of the range would wrap the sum.
        if (count > kMaxSize - mSize) throw std::bad_alloc();
        const std::uint64_t newSize = std::uint64_t{mSize} + count;
        if (newSize > mCapacity) Grow(newSize);
        std::memcpy(mData + mSize, values, sizeof(T) * count);
        mSize = static_cast<SizeType>(newSize);
    }

    // Growing fills the new elements with zeros, so nothing uninitialised is ever read.
    void SetSize(std::uint64_t size) {
        if (size > mCapacity) Grow(size);
        if (size > mSize)
            std::memset(static_cast<void*>(mData + mSize), 0, sizeof(T) * (size - mSize));
        mSize = static_cast<SizeType>(size);
    }

    void SetMinCapacity(std::uint64_t capacity) {
        if (capacity > mCapacity) Grow(capacity);
    }

    T& ElementAt(SizeType index) { return mData[index]; }
    const T& ElementAt(SizeType index) const { return mData[index]; }
    T& operator[](SizeType index) { return mData[index]; }
    const T& operator[](SizeType index) const { return mData[index]; }

    T* GetHead() { return mData; }
    const T* GetHead() const { return mData; }
    SizeType GetSize() const { return mSize; }
    SizeType GetCapacity() const { return mCapacity; }

private:
    // Doubles until the request fits; on failure nothing changes.
    void Grow(std::uint64_t required) {
        if (required > kMaxSize) throw std::bad_alloc();
        std::uint64_t capacity = mCapacity;
        while (capacity < required)
            capacity = capacity * 2 > kMaxSize ? kMaxSize : capacity * 2;
        void* grown = Heap::Reallocate(mData, sizeof(T) * capacity);
        if (grown == nullptr) throw std::bad_alloc();
        mData = static_cast<T*>(grown);
        mCapacity = static_cast<SizeType>(capacity);
    }

    SizeType mCapacity = kInitialCapacity;
    SizeType mSize = 0;
    T* mData;
};
