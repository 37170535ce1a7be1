// Finds declarations by name within their enclosing structure, without regard to ASCII
// letter case, as S7 compares names.
#pragma once

#include "chunked_vector.h"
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

    // The hash that the calls below take, so that a caller hashes a name once.
    std::uint64_t hashOf(std::uint32_t parent, std::string_view name) const {
        return hashName(key_, parent, name);
    }

    // The number stored for `name` within `parent`, or npos. Names added and not yet
    // settled are not found.
    std::uint32_t find(std::uint32_t parent, std::string_view name) const {
        return find(parent, name, hashOf(parent, name));
    }
    std::uint32_t find(std::uint32_t parent, std::string_view name, std::uint64_t hash) const;

    // Stores `value` for `name` within `parent` unless a number is stored for it already;
    // returns the number stored, the earlier one or `value`. Settles what was added first.
    std::uint32_t insert(std::uint32_t parent, std::string_view name, std::uint32_t value) {
        return insert(parent, name, value, hashOf(parent, name));
    }
    std::uint32_t insert(std::uint32_t parent, std::string_view name, std::uint32_t value,
                         std::uint64_t hash);

    // Notes `value` for `name`, to be stored by settle() together with the others added: a
    // run of names stored at once does not wait for each slot to come from memory in turn.
    void add(std::uint32_t parent, std::string_view name, std::uint32_t value, std::uint64_t hash) {
        entries_.push_back({name.data(), static_cast<std::uint32_t>(name.size()), parent, value,
                            static_cast<std::uint32_t>(hash)});
    }

    // Stores the names added, in the order they were added, as insert() would; calls
    // `duplicate(value, earlier)` for each one whose name was stored already.
    template <typename Duplicate> void settle(Duplicate&& duplicate) {
        reserve(entries_.size());
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = settled_; i < entries_.size(); ++i) {
            if (i + prefetchDistance < entries_.size()) {
                __builtin_prefetch(&slots_[entries_[i + prefetchDistance].hash & mask]);
            }
            const std::uint32_t earlier = place(static_cast<std::uint32_t>(i));
            if (earlier != npos) {
                duplicate(entries_[i].value, earlier);
            }
        }
        settled_ = entries_.size();
    }

    void clear();

    // The longest run of slots that finding one of the names walks: short unless the hash is
    // being aimed at.
    std::size_t longestProbe() const;

  private:
    // How many names ahead settle() asks for a slot.
    static constexpr std::size_t prefetchDistance = 16;

    // 12 bytes; the name is looked at only when the lower half of the hash matches, of
    // which the slot's place tells only the lowest bits.
    struct Slot {
        std::uint32_t generation = 0; // the slot is free unless this is the index's generation
        std::uint32_t hash = 0;       // the lower half of the name's hash
        std::uint32_t entry = 0;      // in entries_
    };
    struct Entry {
        const char* name = nullptr;
        std::uint32_t size = 0;
        std::uint32_t parent = 0;
        std::uint32_t value = 0;
        std::uint32_t hash = 0; // the lower half of the hash: it picks the first slot
    };

    // The slot that holds the key, or the free slot where it would go.
    std::size_t slotOf(std::uint32_t parent, std::string_view name, std::uint64_t hash) const;
    // Puts entries_[entry] into its slot; the value stored for its name already, or npos.
    std::uint32_t place(std::uint32_t entry);
    // Makes room for `entries` names, filling at most three slots in four.
    void reserve(std::size_t entries);

    SipKey key_;
    std::vector<Slot> slots_;
    ChunkedVector<Entry> entries_; // of this generation, in the order they were added
    std::size_t settled_ = 0;      // entries_ before this one are in the slots
    std::uint32_t generation_ = 1;
};

} // namespace datablock
