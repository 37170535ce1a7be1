#include "siphash.h"

#include <bit>
#include <chrono>
#include <cstring>
#include <random>

namespace datablock {

namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int b) {
    return (x << b) | (x >> (64 - b));
}

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    }

    void absorb(std::uint64_t m, int rounds) {
        v3 ^= m;
        for (int i = 0; i < rounds; ++i) {
            round();
        }
        v0 ^= m;
    }
};

// Up to eight bytes as a little-endian number, whatever the machine's byte order. Names are
// short: a whole word is one load, and the bytes after the last word at most three.
std::uint64_t load(const char* bytes, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word = 0;
        if (count == 8) {
            std::memcpy(&word, bytes, 8);
        } else if (count >= 4) {
            std::uint32_t low = 0;
            std::uint32_t high = 0;
            std::memcpy(&low, bytes, 4);
            std::memcpy(&high, bytes + count - 4, 4);
            word = low | (static_cast<std::uint64_t>(high) << (8 * (count - 4)));
        } else if (count > 0) {
            word = static_cast<unsigned char>(bytes[0]) |
                   static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[count / 2]))
                       << (8 * (count / 2)) |
                   static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[count - 1]))
                       << (8 * (count - 1));
        }
        return word;
    } else {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < count; ++i) {
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        }
        return word;
    }
}

// ASCII 'A'..'Z' to 'a'..'z' in all eight bytes at once; other bytes stay as they are.
constexpr std::uint64_t foldWord(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t low7 = x & (ones * 0x7F);
    const std::uint64_t atLeastA = low7 + ones * (0x80 - 'A');
    const std::uint64_t beyondZ = low7 + ones * (0x80 - 'Z' - 1);
    const std::uint64_t upper = atLeastA & ~beyondZ & ~x & (ones * 0x80);
    return x | (upper >> 2);
}

static_assert(foldWord(0x5A41405B7A61C1ull) == 0x7A61405B7A61C1ull);

SipKey drawKey() {
    std::random_device device;
    std::seed_seq seed{
        device(), device(), device(), device(),
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::mt19937_64 generator(seed);
    return {generator(), generator()};
}

} // namespace

const SipKey& runKey() {
    static const SipKey key = drawKey();
    return key;
}

namespace {

// Inlined where sipHash() calls it with the rounds as constants, so that they unroll.
[[gnu::always_inline]] inline std::uint64_t sipHashWith(const SipKey& key, int compressionRounds,
                                                        int finalRounds, std::string_view text,
                                                        bool foldCase,
                                                        const std::uint64_t* prefix) {
    State s{key.k0 ^ 0x736f6d6570736575ull, key.k1 ^ 0x646f72616e646f6dull,
            key.k0 ^ 0x6c7967656e657261ull, key.k1 ^ 0x7465646279746573ull};
    const auto fold = [foldCase](std::uint64_t word) { return foldCase ? foldWord(word) : word; };
    std::size_t length = text.size();
    if (prefix != nullptr) {
        s.absorb(*prefix, compressionRounds);
        length += 8;
    }
    const char* bytes = text.data();
    std::size_t left = text.size();
    for (; left >= 8; left -= 8, bytes += 8) {
        s.absorb(fold(load(bytes, 8)), compressionRounds);
    }
    s.absorb(fold(load(bytes, left)) | (static_cast<std::uint64_t>(length & 0xFF) << 56),
             compressionRounds);
    s.v2 ^= 0xFF;
    for (int i = 0; i < finalRounds; ++i) {
        s.round();
    }
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

} // namespace

std::uint64_t sipHash(const SipKey& key, int compressionRounds, int finalRounds,
                      std::string_view text, bool foldCase, const std::uint64_t* prefix) {
    if (compressionRounds == 1 && finalRounds == 3) {
        return sipHashWith(key, 1, 3, text, foldCase, prefix); // the names' hash
    }
    return sipHashWith(key, compressionRounds, finalRounds, text, foldCase, prefix);
}

} // namespace datablock
