// Finds declarations by name within their enclosing structure, without regard to ASCII
// letter case, as S7 compares names.
#pragma once

#include "siphash.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace datablock {

// A hash table from (parent, name) to a number. It keeps views of the names, which must
// outlive their entries, and allocates nothing per name. The hash is keyed per run, so that
// names crafted to collide cannot make it slow. clear() empties it in constant time, so one
// index serves a text of a million small blocks.
class NameIndex {
  public:
    static constexpr std::uint32_t npos = UINT32_MAX;

    explicit NameIndex(const SipKey& key = runKey()) : key_(key) {}

    // The hash that find() and insert() take: a caller that knows a name early hashes it
    // once, and can prefetch its slot while it reads on.
    std::uint64_t hashOf(std::uint32_t parent, std::string_view name) const {
        return hashName(key_, parent, name);
    }
    void prefetch(std::uint64_t hash) const {
        if (!slots_.empty()) {
            __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
        }
    }

    // The number stored for `name` within `parent`, or npos.
    std::uint32_t find(std::uint32_t parent, std::string_view name) const {
        return find(parent, name, hashOf(parent, name));
    }
    std::uint32_t find(std::uint32_t parent, std::string_view name, std::uint64_t hash) const;

    // Stores `value` for `name` within `parent` unless a number is stored for it already;
    // returns the number stored, the earlier one or `value`.
    std::uint32_t insert(std::uint32_t parent, std::string_view name, std::uint32_t value) {
        return insert(parent, name, value, hashOf(parent, name));
    }
    std::uint32_t insert(std::uint32_t parent, std::string_view name, std::uint32_t value,
                         std::uint64_t hash);

    void clear();

    // The longest run of slots that finding one of the names walks: short unless the hash is
    // being aimed at.
    std::size_t longestProbe() const;

  private:
    // 16 bytes, so that four share a cache line; the name is looked at only when the upper
    // half of the hash matches.
    struct Slot {
        std::uint32_t generation = 0; // the slot is free unless this is the index's generation
        std::uint32_t tag = 0;        // the upper half of the hash
        std::uint32_t entry = 0;      // in entries_
        std::uint32_t value = 0;
    };
    struct Entry {
        const char* name = nullptr;
        std::uint32_t size = 0;
        std::uint32_t parent = 0;
        std::uint64_t hash = 0;
    };

    // The slot that holds the key, or the free slot where it would go.
    std::size_t slotOf(std::uint32_t parent, std::string_view name, std::uint64_t hash) const;
    void grow();

    SipKey key_;
    std::vector<Slot> slots_;
    std::vector<Entry> entries_; // of this generation, in the order they were stored
    std::uint32_t generation_ = 1;
};

} // namespace datablock
