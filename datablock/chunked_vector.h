// A vector that grows by whole chunks, never moving what it holds: a block of a million
// declarations costs its records once, not once more for the moment a vector that doubles
// holds both its old and its new array. The chunks are large, so that a large vector lies
// in a few large pieces (see large_memory.h), and their elements are written only as they
// are added: memory set aside and not yet used is not touched.
#pragma once

#include "large_memory.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace datablock {

template <typename T, std::size_t chunkBits = 16> class ChunkedVector {
    static_assert(std::is_trivially_destructible_v<T>, "elements are dropped without a call");

  public:
    ChunkedVector() = default;
    ChunkedVector(const ChunkedVector&) = delete;
    ChunkedVector& operator=(const ChunkedVector&) = delete;

    std::size_t size() const { return size_; }

    T& operator[](std::size_t i) { return *at(i); }
    const T& operator[](std::size_t i) const { return *at(i); }

    void push_back(const T& value) {
        if (size_ == chunks_.size() * chunkSize) {
            chunks_.push_back(Chunk(static_cast<T*>(
                ::operator new (chunkSize * sizeof(T), std::align_val_t{alignof(T)}))));
            adviseLargeMemory(chunks_.back().get(), chunkSize * sizeof(T));
        }
        ::new (static_cast<void*>(at(size_))) T(value);
        ++size_;
    }

    void pop_back() { --size_; }

    // Empties it, keeping the chunks for what comes next.
    void clear() { size_ = 0; }

  private:
    static constexpr std::size_t chunkSize = std::size_t{1} << chunkBits;

    struct Free {
        void operator()(T* chunk) const {
            ::operator delete (static_cast<void*>(chunk), std::align_val_t{alignof(T)});
        }
    };
    using Chunk = std::unique_ptr<T, Free>;

    T* at(std::size_t i) const { return chunks_[i >> chunkBits].get() + (i & (chunkSize - 1)); }

    std::vector<Chunk> chunks_;
    std::size_t size_ = 0;
};

} // namespace datablock
