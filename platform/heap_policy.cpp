#include "heap_policy.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void keepLargeBlocksApart() {
#if defined(__GLIBC__)
    // Setting the threshold at all also stops glibc from moving it.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

} // namespace platform
