/*
 * Holds one callback for the whole process and calls it for buffers of at least 4 MiB.
 */
#include "large_memory.h"

#include <atomic>

namespace datablock {

namespace {

std::atomic<LargeMemoryAdvice> currentAdvice{nullptr};

} // namespace

void setLargeMemoryAdvice(LargeMemoryAdvice advice) {
    // Relaxed order covers the pointer alone; data that the advice reads needs its own
    // synchronisation.
    currentAdvice.store(advice, std::memory_order_relaxed);
}

void adviseLargeMemory(void* data, std::size_t bytes) {
    if (bytes < largeMemory) {
        return;
    }
    if (const LargeMemoryAdvice advice = currentAdvice.load(std::memory_order_relaxed)) {
        advice(data, bytes);
    }
}

} // namespace datablock
