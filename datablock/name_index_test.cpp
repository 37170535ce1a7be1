#include "name_index.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace datablock {
namespace {

TEST(SipHash, GivesTheReferenceValues) {
    // The test vectors of SipHash-2-4: key 00..0f, messages 00..(n-1).
    const SipKey key{0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};
    std::string message;
    EXPECT_EQ(sipHash(key, 2, 4, message, false), 0x726fdb47dd0e0e31ull);
    for (char c = 0; c < 15; ++c) {
        message.push_back(c);
    }
    EXPECT_EQ(sipHash(key, 2, 4, message, false), 0xa129ca6149be45e5ull);

    // A prefix is hashed as its eight bytes before the text.
    const std::uint64_t prefix = 0x0706050403020100ull;
    EXPECT_EQ(sipHash(key, 2, 4, message.substr(8), false, &prefix),
              sipHash(key, 2, 4, message, false));
}

TEST(SipHash, FoldsCaseAndDependsOnTheKey) {
    const SipKey key{1, 2};
    EXPECT_EQ(hashName(key, 7,
                       "Motor_Speed_\xC4"
                       "2"),
              hashName(key, 7,
                       "MOTOR_speed_\xC4"
                       "2"));
    EXPECT_NE(hashName(key, 7, "Motor\xC4"), hashName(key, 7, "Motor\xE4")); // only ASCII folds
    EXPECT_NE(hashName(key, 7, "Speed"), hashName(key, 8, "Speed"));
    EXPECT_NE(hashName(key, 7, "Speed"), hashName(SipKey{1, 3}, 7, "Speed"));
}

TEST(NameIndex, FindsNamesWithinTheirParentWithoutCase) {
    NameIndex index;
    EXPECT_EQ(index.find(0, "a"), NameIndex::npos);
    EXPECT_EQ(index.insert(NameIndex::npos, "Speed", 1), 1u);
    EXPECT_EQ(index.insert(4, "Speed", 2), 2u);
    EXPECT_EQ(index.insert(NameIndex::npos, "SPEED", 3), 1u) << "the first one stays";
    EXPECT_EQ(index.find(NameIndex::npos, "speed"), 1u);
    EXPECT_EQ(index.find(4, "sPEED"), 2u);
    EXPECT_EQ(index.find(5, "Speed"), NameIndex::npos);

    std::vector<std::string> names;
    for (int i = 0; i < 100'000; ++i) {
        names.push_back("Name_" + std::to_string(i));
    }
    for (std::uint32_t i = 0; i < names.size(); ++i) {
        index.insert(9, names[i], i);
    }
    for (std::uint32_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(index.find(9, names[i]), i) << names[i];
    }

    index.clear();
    EXPECT_EQ(index.find(NameIndex::npos, "Speed"), NameIndex::npos);
    EXPECT_EQ(index.find(9, names[5]), NameIndex::npos);
    EXPECT_EQ(index.insert(9, names[5], 42), 42u);
}

// 2^17 names of equal length whose FNV-1a hashes agree in their low 18 bits, built stage by
// stage from 3-byte pieces (a multicollision): the names with which a text once made a
// table indexed by FNV-1a walk one slot run of all its entries.
std::vector<std::string> namesCollidingUnderFnv() {
    constexpr std::uint64_t prime = 1099511628211ull;
    constexpr std::uint64_t mask = (1u << 18) - 1;
    const auto step = [](std::uint64_t hash, std::string_view bytes) {
        for (char c : bytes) {
            hash = (hash ^ static_cast<unsigned char>(c)) * prime;
        }
        return hash;
    };
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789_";
    std::uint64_t hash = step(14695981039346656037ull, "n");
    std::vector<std::pair<std::string, std::string>> stages;
    while (stages.size() < 17) {
        std::unordered_map<std::uint64_t, std::string> seen;
        bool found = false;
        for (char a : alphabet) {
            for (char b : alphabet) {
                for (char c : alphabet) {
                    const std::string piece{a, b, c};
                    const std::uint64_t low = step(hash, piece) & mask;
                    auto [it, inserted] = seen.emplace(low, piece);
                    if (!inserted && !found) {
                        stages.emplace_back(it->second, piece);
                        hash = step(hash, piece);
                        found = true;
                    }
                }
            }
        }
    }
    std::vector<std::string> names{"n"};
    for (const auto& [first, second] : stages) {
        std::vector<std::string> longer;
        for (const std::string& name : names) {
            longer.push_back(name + first);
            longer.push_back(name + second);
        }
        names = std::move(longer);
    }
    return names;
}

TEST(NameIndex, NamesAimedAtAnUnkeyedHashFindShortRuns) {
    const std::vector<std::string> names = namesCollidingUnderFnv();
    ASSERT_EQ(names.size(), 1u << 17);
    NameIndex index;
    EXPECT_EQ(index.longestProbe(), 0u);
    index.insert(NameIndex::npos, names[0], 0);
    EXPECT_EQ(index.longestProbe(), 1u); // a name alone stands in its own slot
    for (std::uint32_t i = 1; i < names.size(); ++i) {
        index.insert(NameIndex::npos, names[i], i);
    }
    for (std::uint32_t i = 0; i < names.size(); i += 97) {
        ASSERT_EQ(index.find(NameIndex::npos, names[i]), i);
    }
    // At half load a keyed hash keeps every run a few dozen slots long; the names above
    // made FNV-1a walk runs of up to 2^17 slots.
    EXPECT_LT(index.longestProbe(), 200u);
}

} // namespace
} // namespace datablock
