#include "name_index.h"

namespace datablock {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// FNV-1a over the lower-case bytes.
std::uint64_t hashOf(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(lower(c))) * 1099511628211ull;
    }
    return hash;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::size_t NameIndex::slotOf(std::string_view name, std::uint64_t hash) const {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.value == npos || (slot.hash == hash && sameName(slot.name, name))) {
            return i;
        }
    }
}

std::size_t NameIndex::find(std::string_view name) const {
    if (slots_.empty()) {
        return npos;
    }
    return slots_[slotOf(name, hashOf(name))].value;
}

void NameIndex::insert(std::string_view name, std::size_t value, bool replace) {
    if ((used_ + 1) * 2 > slots_.size()) {
        grow();
    }
    std::uint64_t hash = hashOf(name);
    Slot& slot = slots_[slotOf(name, hash)];
    if (slot.value == npos) {
        slot = {name, value, hash};
        ++used_;
    } else if (replace) {
        slot.value = value;
    }
}

void NameIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    for (const Slot& slot : old) {
        if (slot.value != npos) {
            slots_[slotOf(slot.name, slot.hash)] = slot;
        }
    }
}

} // namespace datablock
