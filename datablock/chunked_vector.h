// A vector that grows by whole chunks, never moving what it holds: a block of a million
// declarations costs its records once, not once more for the moment a vector that doubles
// holds both its old and its new array. Each chunk is twice the one before, so a large
// vector lies in a few large pieces (see large_memory.h), and its elements are written
// only as they are added: memory set aside and not yet used is not touched.
#pragma once

#include "large_memory.h"

#include <bit>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace datablock {

template <typename T, std::size_t firstChunkBits = 12> class ChunkedVector {
    static_assert(std::is_trivially_destructible_v<T>, "elements are dropped without a call");

  public:
    ChunkedVector() = default;
    ChunkedVector(const ChunkedVector&) = delete;
    ChunkedVector& operator=(const ChunkedVector&) = delete;

    std::size_t size() const { return size_; }

    T& operator[](std::size_t i) { return *at(i); }
    const T& operator[](std::size_t i) const { return *at(i); }

    void push_back(const T& value) {
        if (size_ == capacity_) {
            const std::size_t count = firstChunk << chunks_.size();
            chunks_.push_back(Chunk(
                static_cast<T*>(::operator new (count * sizeof(T), std::align_val_t{alignof(T)}))));
            adviseLargeMemory(chunks_.back().get(), count * sizeof(T));
            capacity_ += count;
        }
        ::new (static_cast<void*>(at(size_))) T(value);
        ++size_;
    }

    void pop_back() { --size_; }

    // Empties it, keeping the chunks for what comes next.
    void clear() { size_ = 0; }

  private:
    static constexpr std::size_t firstChunk = std::size_t{1} << firstChunkBits;

    struct Free {
        void operator()(T* chunk) const {
            ::operator delete (static_cast<void*>(chunk), std::align_val_t{alignof(T)});
        }
    };
    using Chunk = std::unique_ptr<T, Free>;

    // Chunk k holds firstChunk << k elements, from firstChunk * (2^k - 1) on.
    T* at(std::size_t i) const {
        const std::size_t run = (i >> firstChunkBits) + 1;
        const int k = std::bit_width(run) - 1;
        return chunks_[static_cast<std::size_t>(k)].get() + (i + firstChunk - (firstChunk << k));
    }

    std::vector<Chunk> chunks_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace datablock
