#include "name_index.h"

#include "ascii.h"

namespace datablock {

std::size_t NameIndex::slotOf(std::uint32_t parent, std::string_view name,
                              std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask, probe = 1;; i = (i + 1) & mask, ++probe) {
        const Slot& slot = slots_[i];
        if (slot.generation != generation_ ||
            (slot.hash == hash && slot.parent == parent &&
             ascii::equalsIgnoringCase({slot.name, slot.size}, name))) {
            longestProbe_ = probe > longestProbe_ ? probe : longestProbe_;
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
