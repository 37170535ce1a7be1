// Finds member names without regard to ASCII letter case, as S7 compares them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace datablock {

// A hash table from names to numbers. It keeps views of the names, which must outlive it,
// and allocates nothing per name: a data block may hold tens of thousands of them.
class NameIndex {
  public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The number stored for `name`, or npos.
    std::size_t find(std::string_view name) const;

    // Stores `value` for `name`; an earlier value of the same name stays unless `replace`.
    void insert(std::string_view name, std::size_t value, bool replace);

  private:
    struct Slot {
        std::string_view name;
        std::size_t value = npos; // npos marks a free slot
        std::uint64_t hash = 0;
    };

    // The slot that holds `name`, or the free slot where it would go.
    std::size_t slotOf(std::string_view name, std::uint64_t hash) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

} // namespace datablock
