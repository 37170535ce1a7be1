/*
 * A hash table with open addressing: slots hold a hash and the number of an entry in a separate
 * list. Names are appended to the list and then placed into slots, in a batch by settle() or one
 * at a time by insert(). A slot is filled only while its stamp equals the current generation, so
 * clear() frees them all by raising one number.
 */
#include "name_index.h"

#include "ascii.h"
#include "large_memory.h"

#include <algorithm>

namespace datablock {

std::size_t NameIndex::slotOf(std::uint32_t parent, std::string_view name,
                              std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const auto lower = static_cast<std::uint32_t>(hash);
    // Needs a table that is not empty and has a free slot, or the walk would not end; reserve()
    // sees to both. The mask works because the size is a power of two.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.generation != generation_) {
            return i;
        }
        if (slot.hash == lower) {
            const Entry& entry = entries_[slot.entry];
            if (entry.parent == parent &&
                ascii::equalsIgnoringCase({entry.name, entry.size}, name)) {
                return i;
            }
        }
    }
}

std::uint32_t NameIndex::find(std::uint32_t parent, std::string_view name,
                              std::uint64_t hash) const {
    // The table may still have no slots at all, and slotOf() cannot run on that.
    if (settled_ == 0) {
        return npos;
    }
    const Slot& slot = slots_[slotOf(parent, name, hash)];
    return slot.generation == generation_ ? entries_[slot.entry].value : npos;
}

std::uint32_t NameIndex::place(std::uint32_t entry) {
    const Entry& added = entries_[entry];
    Slot& slot = slots_[slotOf(added.parent, {added.name, added.size}, added.hash)];
    if (slot.generation == generation_) {
        return entries_[slot.entry].value;
    }
    slot = {generation_, added.hash, entry};
    return npos;
}

std::uint32_t NameIndex::insert(std::uint32_t parent, std::string_view name, std::uint32_t value,
                                std::uint64_t hash) {
    // Names added earlier go first, so that they win over this one; duplicates among them are not
    // reported.
    settle([](std::uint32_t, std::uint32_t) {});
    add(parent, name, value, hash);
    reserve(entries_.size());
    const std::uint32_t earlier = place(static_cast<std::uint32_t>(entries_.size() - 1));
    settled_ = entries_.size();
    if (earlier != npos) {
        entries_.pop_back(); // no slot refers to it
        settled_ = entries_.size();
        return earlier;
    }
    return value;
}

std::size_t NameIndex::longestProbe() const {
    // A name's lookup walks from its hash's slot to the slot it stands in.
    const std::size_t mask = slots_.size() - 1;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].generation == generation_) {
            // The subtraction may wrap, and the mask corrects it: with 16 slots, from slot 15 to
            // slot 1 is 2 steps, so 3 slots are looked at.
            longest = std::max(longest, ((i - slots_[i].hash) & mask) + 1);
        }
    }
    return longest;
}

void NameIndex::clear() {
    entries_.clear();
    settled_ = 0;
    if (++generation_ == 0) { // after four billion clears the old stamps could match again
        slots_.assign(slots_.size(), Slot{});
        generation_ = 1;
    }
}

void NameIndex::reserve(std::size_t entries) {
    // 16 slots take 12 names; the 13th doubles them to 32.
    if (entries * 4 <= slots_.size() * 3) {
        return;
    }
    std::size_t size = slots_.empty() ? 16 : slots_.size();
    while (entries * 4 > size * 3) {
        size *= 2;
    }
    const std::vector<Slot> old = std::move(slots_);
    slots_ = {};
    slots_.reserve(size);
    // reserve() has only allocated the memory; resize() is the first to write to it, so the advice
    // goes in between.
    adviseLargeMemory(slots_.data(), size * sizeof(Slot));
    slots_.resize(size);
    const std::size_t mask = size - 1;
    for (const Slot& slot : old) {
        if (slot.generation == generation_) {
            std::size_t i = slot.hash & mask;
            // Names in the slots are already distinct, so the first free slot will do without
            // comparing any.
            while (slots_[i].generation == generation_) {
                i = (i + 1) & mask;
            }
            slots_[i] = slot;
        }
    }
}

} // namespace datablock
