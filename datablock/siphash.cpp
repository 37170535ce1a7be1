/*
 * Computes a keyed 64-bit hash of a text, eight bytes at a time, with an optional word ahead of
 * it. sipHash() passes the round counts to sipHashWith(), which sets up a State from the key,
 * absorbs the full words and then the tail with the length, and folds the four state words into
 * one. runKey() draws its key at the first call and keeps it, so hashes made with it compare only
 * within one run.
 */
#include "siphash.h"

#include "ascii.h"

#include <chrono>
#include <cstring>
#include <random>

namespace datablock {

namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int b) {
    // `b` must stay within 1 to 63: at 0 the right shift would be by 64, which is undefined.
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
    const auto fold = [foldCase](std::uint64_t word) {
        return foldCase ? ascii::foldWord(word) : word;
    };
    std::size_t length = text.size();
    if (prefix != nullptr) {
        s.absorb(*prefix, compressionRounds);
        // The prefix counts as eight bytes of input, so the result is that of one text with those
        // bytes in front.
        length += 8;
    }
    const char* bytes = text.data();
    std::size_t left = text.size();
    for (; left >= 8; left -= 8, bytes += 8) {
        s.absorb(fold(ascii::loadWord(bytes, 8)), compressionRounds);
    }
    // At most seven bytes are left, possibly none, so the top byte is free for the length modulo
    // 256: "abc" after a prefix puts 11 there.
    s.absorb(fold(ascii::loadWord(bytes, left)) | (static_cast<std::uint64_t>(length & 0xFF) << 56),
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
