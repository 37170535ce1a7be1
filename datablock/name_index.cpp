#include "name_index.h"

#include "ascii.h"

#include <algorithm>

namespace datablock {

std::size_t NameIndex::slotOf(std::uint32_t parent, std::string_view name,
                              std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.generation != generation_ ||
            (slot.hash == hash && slot.parent == parent &&
             ascii::equalsIgnoringCase({slot.name, slot.size}, name))) {
            return i;
        }
    }
}

std::uint32_t NameIndex::find(std::uint32_t parent, std::string_view name) const {
    if (used_ == 0) {
        return npos;
    }
    const Slot& slot = slots_[slotOf(parent, name, hashName(key_, parent, name))];
    return slot.generation == generation_ ? slot.value : npos;
}

std::uint32_t NameIndex::insert(std::uint32_t parent, std::string_view name, std::uint32_t value) {
    if ((used_ + 1) * 2 > slots_.size()) {
        grow();
    }
    const std::uint64_t hash = hashName(key_, parent, name);
    Slot& slot = slots_[slotOf(parent, name, hash)];
    if (slot.generation == generation_) {
        return slot.value;
    }
    slot = {hash, name.data(), static_cast<std::uint32_t>(name.size()), parent, value, generation_};
    ++used_;
    return value;
}

std::size_t NameIndex::longestProbe() const {
    // A name's lookup walks from its hash's slot to the slot it stands in.
    const std::size_t mask = slots_.size() - 1;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].generation == generation_) {
            longest = std::max(longest, ((i - slots_[i].hash) & mask) + 1);
        }
    }
    return longest;
}

void NameIndex::clear() {
    used_ = 0;
    if (++generation_ == 0) { // after four billion clears the old stamps could match again
        slots_.assign(slots_.size(), Slot{});
        generation_ = 1;
    }
}

void NameIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    for (const Slot& slot : old) {
        if (slot.generation == generation_) {
            slots_[slotOf(slot.parent, {slot.name, slot.size}, slot.hash)] = slot;
        }
    }
}

} // namespace datablock
