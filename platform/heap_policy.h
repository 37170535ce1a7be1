// How the program's heap treats large blocks, set once at the start of a window program.
#pragma once

namespace platform {

// Blocks from 1 MiB on get pages of their own, which go back to the system as soon as they
// are freed. glibc starts so but raises that threshold to the size of each such block freed,
// up to 32 MiB: once a 5 MB paste has come and gone, the growing buffers of a text document
// (its text, its list of lines) would come from the common heap, where their old copies
// leave holes that stay resident. Elsewhere the system's heap already maps large blocks
// apart, and this does nothing.
void keepLargeBlocksApart();

} // namespace platform
