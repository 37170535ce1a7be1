// SipHash-1-3 (Aumasson and Bernstein), a keyed hash that names crafted to collide cannot
// aim at without knowing the key. Names are hashed with ASCII letter case folded, so that
// names which S7 takes for the same hash the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace datablock {

struct SipKey {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

// A key drawn once per run of the program from the system's random source.
const SipKey& runKey();

// SipHash with `compressionRounds` and `finalRounds` (1 and 3 for SipHash-1-3, 2 and 4 for
// the original SipHash-2-4) over the bytes of `prefix` (8 bytes, little-endian) and then
// `text`, with ASCII letters of `text` folded to lower case when `foldCase`.
std::uint64_t sipHash(const SipKey& key, int compressionRounds, int finalRounds,
                      std::string_view text, bool foldCase, const std::uint64_t* prefix = nullptr);

// SipHash-1-3 of a name within its parent, ignoring the case of ASCII letters.
inline std::uint64_t hashName(const SipKey& key, std::uint64_t parent, std::string_view name) {
    return sipHash(key, 1, 3, name, true, &parent);
}

} // namespace datablock
