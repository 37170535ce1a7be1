// Large buffers of the reader (a big block's text, records and index) and how a program may
// have its system back them: the page faults of fresh memory cost a filter on one block of
// 40 MB about as much as reading it, and large pages take a few hundred instead of tens of
// thousands. The library itself asks the system for nothing.
#pragma once

#include <cstddef>

namespace datablock {

// Hears of a buffer of at least largeMemory bytes before it is first written.
using LargeMemoryAdvice = void (*)(void* data, std::size_t bytes);

inline constexpr std::size_t largeMemory = std::size_t{4} << 20;

// Sets the advice for the whole program; nullptr, the default, for none.
void setLargeMemoryAdvice(LargeMemoryAdvice advice);

// Passes a buffer of at least largeMemory bytes on to the advice, if any.
void adviseLargeMemory(void* data, std::size_t bytes);

} // namespace datablock
