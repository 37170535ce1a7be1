// A vector that grows by whole chunks, never moving what it holds: a block of a million
// declarations costs its records once, not once more for the moment a vector that doubles
// holds both its old and its new array.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace datablock {

template <typename T, std::size_t chunkBits = 12> class ChunkedVector {
  public:
    std::size_t size() const { return size_; }

    T& operator[](std::size_t i) { return chunks_[i >> chunkBits][i & mask]; }
    const T& operator[](std::size_t i) const { return chunks_[i >> chunkBits][i & mask]; }

    void push_back(const T& value) {
        if ((size_ >> chunkBits) == chunks_.size()) {
            chunks_.push_back(std::make_unique<T[]>(chunkSize));
        }
        (*this)[size_++] = value;
    }

    void pop_back() { --size_; }

    // Empties it, keeping the chunks for what comes next.
    void clear() { size_ = 0; }

  private:
    static constexpr std::size_t chunkSize = std::size_t{1} << chunkBits;
    static constexpr std::size_t mask = chunkSize - 1;

    std::vector<std::unique_ptr<T[]>> chunks_;
    std::size_t size_ = 0;
};

} // namespace datablock
